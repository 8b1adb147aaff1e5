#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian package of a build folder, unpacks it into a temporary
# root (dpkg-deb -x: the machine's own package database is never touched) and
# runs the kit from there.
#   check-package.sh CPACK BUILD_DIR SOURCE_DIR PROGRAM...
# Fails unless the package depends on the C library (the C++ run time is
# linked in), holds the kit's programs (PROGRAM..., the rows of
# platform/dos/programs.txt), a compressed manual page for every program in
# usr/bin, the README, the copyright file, the changelog and the examples, and unless each run below
# and the installed examples/upgrade.sh give the same output and exit status
# as the build folder's programs and the source tree's script.
set -u
cpack=$1 build=$2 src=$3
shift 3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/fwkit-package.XXXXXX") || exit 2
trap 'rm -rf "$tmp"' EXIT
status=0
fail() {
    echo "package: $*"
    status=1
}

if ! "$cpack" -G DEB -B "$tmp/out" --config "$build/CPackConfig.cmake" > "$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log"
    fail "cpack failed"
    exit 1
fi
deb=$(ls "$tmp"/out/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "$(basename "$deb"): Depends: $depends"
# The programs link the C++ runtime statically (quick start-up), so the C
# library is the one shared library every one of them needs.
for lib in libc6; do
    case ", $depends" in *", $lib "* | *", $lib,"* | *", $lib") ;; *) fail "no dependency on $lib" ;; esac
done

root=$tmp/root
dpkg-deb -x "$deb" "$root" || exit 1
for p in "$@"; do
    [ -x "$root/usr/bin/$p" ] || fail "usr/bin/$p missing"
done
for p in "$root"/usr/bin/*; do
    name=$(basename "$p")
    [ -e "$root/usr/share/man/man1/$name.1.gz" ] || fail "usr/bin/$name has no manual page"
done
doc=$root/usr/share/doc/fwkit
for f in README.md copyright changelog.gz examples/upgrade.sh examples/machine/flash.bin \
    examples/disk/mainbios.bin examples/updates/ZOK.BIN examples/dos/upgrade.bat; do
    [ -e "$doc/$f" ] || fail "usr/share/doc/fwkit/$f missing"
done

# Runs a command with the kit's variables unset and standard input empty;
# its output, then its exit status.
run() {
    env -u FWKIT_MACHINE -u FWKIT_ENVBLK -u FWKIT_BIN -u FWKIT_KEEP "$@" < /dev/null 2>&1
    echo "exit $?"
}
# Each line a program and its arguments, run from the package and from the
# build folder.
while read -r program args; do
    # shellcheck disable=SC2086 # the arguments are split on purpose
    run "$root/usr/bin/$program" $args > "$tmp/installed"
    # shellcheck disable=SC2086
    run "$build/bin/$program" $args > "$tmp/built"
    if cmp -s "$tmp/installed" "$tmp/built"; then
        echo "$program${args:+ $args}: $(tail -1 "$tmp/installed")"
    else
        fail "$program${args:+ $args} differs from the build folder's:"
        diff "$tmp/built" "$tmp/installed"
    fi
done <<'EOF'
lvlshow --help
lvlshow MB
filever
EOF

# The installed demo as a user runs it: the installed programs on the search
# path, no FWKIT_BIN.
run env PATH="$root/usr/bin:$PATH" "$doc/examples/upgrade.sh" > "$tmp/installed"
run env FWKIT_BIN="$build/bin" "$src/examples/upgrade.sh" > "$tmp/built"
if cmp -s "$tmp/installed" "$tmp/built"; then
    echo "examples/upgrade.sh: $(tail -1 "$tmp/installed")"
else
    fail "the installed examples/upgrade.sh differs from the source tree's:"
    diff "$tmp/built" "$tmp/installed"
fi
[ $status -eq 0 ] && echo "package: ok"
exit $status
