#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The upgrade flow of the kit on the host: what the batch file on an upgrade
# disk does, step by step, against the sample machine and the sample disk.
#
#   examples/upgrade.sh [MACHINE_DIR [DISK_DIR [UPDATE_DIR]]]
#
# UPDATE_DIR (default examples/updates) holds the microcode update file
# ZOK.BIN that ucload loads into the machine's update storage (nvram.bin).
#
# MACHINE_DIR (default examples/machine) is copied to a temporary directory
# first, so that a run never changes it (the port model appends to its
# ports.log); FWKIT_KEEP=1 keeps the copy and names it. DISK_DIR (default
# examples/disk) holds the images that filever reads.
#
# The programs come from $FWKIT_BIN where it is set (a folder of them, such as
# BUILD/bin after cmake -B BUILD), else from the search path (the installed
# kit), else from the build folder beside this script (build/default/bin).
#
# The parent command interpreter's environment block is a file (FWKIT_ENVBLK),
# made and read with fwkit-envblk. After each program that writes it, the
# kit's variables in it are imported into this shell's environment, so that
# later programs inherit them as they would from the interpreter. The values
# come from flash and from image files: fwkit-envblk quotes them, so that
# evaluating its lines assigns them and runs nothing they hold.
set -u

here=$(cd "$(dirname "$0")" && pwd)
build_bin=$(cd "$here/.." && pwd)/build/default/bin
me=$(basename "$0")
usage="Usage: $me [MACHINE_DIR [DISK_DIR [UPDATE_DIR]]]"

# A wrong command line: one line in the kit's shape, the usage, exit code 2.
refuse() {
    echo "$me: $1" >&2
    echo "$usage" >&2
    exit 2
}
case ${1:-} in
    --help | -h)
        echo "$usage"
        echo "Runs the kit's upgrade flow on a copy of MACHINE_DIR (default: the sample"
        echo "machine) against the images of DISK_DIR and the update of UPDATE_DIR."
        exit 0
        ;;
esac
[ $# -le 3 ] || refuse "${4}: is an extra argument (three folders at most)"
machine_src=${1:-$here/machine}
disk=${2:-$here/disk}
updates=${3:-$here/updates}
# Each folder as the steps need it: a directory that can be read and entered.
check_folder() {
    local what=$1 dir=$2
    if [ ! -e "$dir" ]; then
        refuse "$dir: does not exist ($what)"
    elif [ ! -d "$dir" ]; then
        refuse "$dir: is not a directory ($what)"
    elif [ ! -r "$dir" ] || [ ! -x "$dir" ]; then
        refuse "$dir: cannot be read ($what)"
    fi
}
check_folder "MACHINE_DIR, the machine to copy" "$machine_src"
check_folder "DISK_DIR, the images of the upgrade disk" "$disk"
check_folder "UPDATE_DIR, the folder of ZOK.BIN" "$updates"

# The parts, their images on the disk and their names in the decision.
PARTS=(MB VB BB RS)
declare -A IMAGE=([MB]=mainbios.bin [VB]=video.bin [BB]=bootblk.bin [RS]=rs.bin)

# Where each program is: $FWKIT_BIN, else the search path, else the build
# folder. The tones are optional (the signals are left out without them).
declare -A PROG
find_program() {
    local name=$1 found
    if [ -n "${FWKIT_BIN:-}" ]; then
        found=$FWKIT_BIN/$name
    elif found=$(command -v "$name"); then
        :
    else
        found=$build_bin/$name
    fi
    [ -f "$found" ] && [ -x "$found" ] || return 1
    case $found in /*) ;; *) found=$PWD/$found ;; esac # the steps change folders
    PROG[$name]=$found
}
for prog in fwkit-envblk flashinv filever lvlshow romprobe cpustep ucload; do
    if ! find_program "$prog"; then
        if [ -n "${FWKIT_BIN:-}" ]; then
            echo "$me: FWKIT_BIN=$FWKIT_BIN: holds no program $prog" >&2
        else
            echo "$me: $prog: is neither on the search path nor in $build_bin" >&2
        fi
        echo "Install the kit, or build it first:" >&2
        echo "  cmake --preset default && cmake --build --preset default" >&2
        echo "or name the folder of the programs (BUILD/bin after cmake -B BUILD):" >&2
        echo "  FWKIT_BIN=BUILD/bin $0" >&2
        exit 2
    fi
done
find_program tonea
find_program toneb

work=$(mktemp -d "${TMPDIR:-/tmp}/fwkit-upgrade.XXXXXX") || exit 2
if [ "${FWKIT_KEEP:-0}" = 1 ]; then
    trap 'echo "(machine directory kept: $work/machine)"' EXIT
else
    trap 'rm -rf "$work"' EXIT
fi
cp -r "$machine_src" "$work/machine" || exit 2
export FWKIT_MACHINE=$work/machine
export FWKIT_ENVBLK=$work/envblk
# An empty environment block of the size a DOS shell gives its batch files.
"${PROG[fwkit-envblk]}" create 1024 || exit 2

# The kit's variables for these parts: PN, VN, DVN and RCMD of each, and MBFF.
KIT_VARS=(MBFF)
for part in "${PARTS[@]}"; do
    KIT_VARS+=("${part}PN" "${part}VN" "${part}DVN" "${part}RCMD")
done

# Makes this shell's kit variables those of the block, as a batch file sees
# the interpreter's own: those the block holds (up to its closing empty
# string) are imported, and one that it does not hold (inherited from the
# caller, or removed by flashinv) is dropped.
import_block() {
    unset "${KIT_VARS[@]}"
    eval "$("${PROG[fwkit-envblk]}" export "${KIT_VARS[@]}")"
}

# Shows code-page-437 text (lvlshow's box drawing) on a UTF-8 terminal.
show_cp437() {
    if command -v iconv > /dev/null; then
        iconv -f CP437 -t UTF-8
    else
        cat
    fi
}

# The batch file's audible signals: tonea when the run has come to its
# decision, toneb when it stops on a failure. Their exit code means nothing.
play_signal() {
    if [ -n "${PROG[$1]:-}" ]; then
        "${PROG[$1]}"
    fi
    return 0
}

stop() {
    echo "Decision: STOP - $1"
    play_signal toneb
    exit 1
}

step_flashinv() {
    echo "== flashinv: the parts in flash"
    "${PROG[flashinv]}"
    local rc=$?
    import_block
    case $rc in
        0) ;;
        2) echo "Some parts could not be read from flash; they are left out." ;;
        3) stop "the environment is too small for the part table" ;;
        4) stop "no environment block to write to" ;;
        *) stop "flashinv ended with exit code $rc" ;;
    esac
}

# filever shows "Please wait, scanning binaries...." and a carriage return
# for each file, which a terminal overwrites but a log keeps on one line; the
# step prints a line per part of its own instead, and shows whatever else
# filever prints (an environment failure).
FILEVER_PROGRESS=$'Please wait, scanning binaries....\r'
step_filever() {
    echo "== filever: the images on the upgrade disk"
    local args=() part out version
    for part in "${PARTS[@]}"; do
        args+=("$part:${IMAGE[$part]}")
    done
    # filever ends with 0; 3 and 4 report an environment failure, 255 the
    # usage text.
    out=$(cd "$disk" && "${PROG[filever]}" "${args[@]}")
    local rc=$?
    out=${out//"$FILEVER_PROGRESS"/}
    [ -n "$out" ] && printf '%s\n' "$out"
    import_block
    for part in "${PARTS[@]}"; do
        version=$(printenv "${part}DVN")
        case $version in
            "") echo "$part: ${IMAGE[$part]} was not read." ;;
            XX.XX.XX) echo "$part: ${IMAGE[$part]} holds no version." ;;
            *) echo "$part: ${IMAGE[$part]} holds version $version." ;;
        esac
    done
    case $rc in
        0) ;;
        3) stop "the environment is too small for the disk versions" ;;
        4) stop "no environment block to write to" ;;
        *) stop "filever ended with exit code $rc" ;;
    esac
}

step_lvlshow() {
    echo "== lvlshow: the table of parts"
    "${PROG[lvlshow]}" "${PARTS[@]}" | show_cp437
}

# Recovery firmware running means the main BIOS is to be written again,
# whatever its version says.
RECOVERY=0
step_romprobe() {
    echo "== romprobe: which firmware runs"
    "${PROG[romprobe]}"
    local rc=$?
    case $rc in
        1) RECOVERY=1; echo "The recovery firmware is running." ;;
        2) echo "The normal BIOS is running." ;;
        *) stop "romprobe ended with exit code $rc" ;;
    esac
}

# The processor's model and stepping (cpustep's exit code, model x 16 +
# stepping) decide whether the disk's microcode update is for it.
STEPPING=
step_cpustep() {
    echo "== cpustep: the processor"
    "${PROG[cpustep]}"
    STEPPING=$?
    printf 'Processor model %X, stepping %X.\n' $((STEPPING >> 4)) $((STEPPING & 15))
}

# The disk's microcode update (ZOK.BIN) is for model 5, stepping 2: its
# revision is shown, then it is loaded into the BIOS's update storage. A
# refusal of the BIOS (ucload's message, exit code 255) does not stop the
# firmware upgrade.
UPDATE_STEPPING=82
step_ucload() {
    echo "== ucload: the microcode update"
    if [ "$STEPPING" != "$UPDATE_STEPPING" ]; then
        echo "No microcode update on the disk for this processor."
        return
    fi
    if ! (cd "$updates" && "${PROG[ucload]}" -V); then
        echo "The microcode update file cannot be used."
        return
    fi
    if (cd "$updates" && "${PROG[ucload]}"); then
        echo "Microcode update loaded."
    else
        echo "The BIOS did not take the microcode update."
    fi
}

# As a batch file would: "IF %MBRCMD%==Yes GOTO UPGRADE" for each part.
decide() {
    echo "== decision"
    local part rcmd upgrade=() current=() unknown=()
    for part in "${PARTS[@]}"; do
        rcmd=$(printenv "${part}RCMD")
        [ "$part" = MB ] && [ $RECOVERY = 1 ] && rcmd=Yes
        case $rcmd in
            Yes) upgrade+=("$part") ;;
            No) current+=("$part") ;;
            *) unknown+=("$part") ;;
        esac
    done
    for part in "${upgrade[@]}"; do
        printf 'Upgrade %s: %s -> %s\n' "$part" "$(printenv "${part}VN")" \
            "$(printenv "${part}DVN")"
    done
    [ ${#current[@]} -gt 0 ] && echo "Up to date: ${current[*]}"
    [ ${#unknown[@]} -gt 0 ] && echo "No recommendation: ${unknown[*]}"
    if [ ${#upgrade[@]} -gt 0 ]; then
        echo "Decision: UPGRADE ${upgrade[*]}"
    else
        echo "Decision: NO UPGRADE"
    fi
}

# The batch file, one step a line; the probes and signals of later steps go
# in between.
step_romprobe
step_cpustep
step_flashinv
step_filever
step_lvlshow
decide
step_ucload
play_signal tonea
