#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the kit twice from clean clones in two folders of different paths,
# one build after the other, with no variable set by hand (SOURCE_DATE_EPOCH
# unset: the build takes the last commit's time), and compares what a user
# gets: the Debian package, the DOS zip, the upgrade floppy and the DOS
# executables must be the same bytes. A difference is shown by diffoscope
# where it is installed, else by cmp.
#   check-reproducible.sh SOURCE_DIR
# The clones hold the source tree as it is: its last commit, or, when the
# working tree differs from it, a commit of the working tree (the files git
# does not ignore) on top of it, made with an index of the test's own, so
# that the source tree's index, branch and files stay as they are. Exits 77
# (a skip) outside a git checkout.
set -u
src=$1
if ! git -C "$src" rev-parse --git-dir > /dev/null 2>&1; then
    echo "$src is no git checkout: nothing to clone; not checked"
    exit 77
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/fwkit-reproducible.XXXXXX") || exit 2
trap 'rm -rf "$tmp"' EXIT
rev=$(git -C "$src" rev-parse HEAD) || exit 2
cp "$(git -C "$src" rev-parse --path-format=absolute --git-path index)" "$tmp/index" || exit 2
tree=$(GIT_INDEX_FILE=$tmp/index && export GIT_INDEX_FILE &&
    git -C "$src" add -A && git -C "$src" write-tree) || exit 2
if [ "$tree" != "$(git -C "$src" rev-parse "HEAD^{tree}")" ]; then
    rev=$(GIT_AUTHOR_NAME=test GIT_AUTHOR_EMAIL=test@localhost GIT_COMMITTER_NAME=test \
        GIT_COMMITTER_EMAIL=test@localhost git -C "$src" commit-tree "$tree" -p HEAD \
        -m "the working tree") || exit 2
fi

# build DIR: clones the sources into DIR and builds the programs, the DOS
# executables, the floppy, the zip and the package there.
build() {
    dir=$1
    mkdir -p "$(dirname "$dir")"
    git clone -q --shared --no-checkout "$src" "$dir" && git -C "$dir" checkout -q "$rev" || return 1
    env -u SOURCE_DATE_EPOCH cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DFWKIT_DOS=ON -DFWKIT_TESTS=OFF > "$dir.log" 2>&1 &&
        env -u SOURCE_DATE_EPOCH cmake --build "$dir/build" >> "$dir.log" 2>&1 &&
        (cd "$dir/build" && env -u SOURCE_DATE_EPOCH cpack -G DEB >> "$dir.log" 2>&1)
}
one=$tmp/one/fwkit
two=$tmp/second/build/place/fwkit
for dir in "$one" "$two"; do
    if ! build "$dir"; then
        tail -30 "$dir.log"
        echo "reproducible: the build in $dir failed"
        exit 1
    fi
    sleep 2  # the second build starts at another time, also to DOS's 2 seconds
done

# show_difference A B: what differs, diffoscope's report where it is
# installed. A floppy image is shown as its bytes, its directory and its
# files (diffoscope would open it in a virtual machine of its own).
show_difference() {
    cmp -l "$1" "$2" | head -10
    if ! command -v diffoscope > /dev/null; then
        echo "(diffoscope, which scripts/setup-deps installs, shows more)"
        return
    fi
    case $1 in
        *.img)
            for side in "$1" "$2"; do
                mkdir -p "$side.files"
                mcopy -s -m -n -i "$side" ::* "$side.files/" 2> /dev/null
                TZ=UTC mdir -a -i "$side" :: > "$side.dir" 2>&1
            done
            diff "$1.dir" "$2.dir"
            set -- "$1.files" "$2.files"
            ;;
    esac
    timeout 300 diffoscope --text - --exclude-directory-metadata yes "$1" "$2" < /dev/null | head -200
}

status=0
count=0
for f in fwkit_1.0_amd64.deb fwkit-1.0-dos.zip fwkit-upgrade.img $(cd "$one/build" && ls bin-dos/*.COM bin-dos/*.EXE); do
    count=$((count + 1))
    a=$one/build/$f b=$two/build/$f
    if [ ! -e "$a" ] || [ ! -e "$b" ]; then
        echo "reproducible: $f missing"
        status=1
    elif ! cmp -s "$a" "$b"; then
        echo "reproducible: $f differs between the two builds"
        status=1
        show_difference "$a" "$b"
    fi
done
[ $status -eq 0 ] && echo "reproducible: $count artefacts the same bytes in both builds"
exit $status
