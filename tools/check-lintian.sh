#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian package of a build folder and runs lintian over it with
# every tag shown (experimental, informational, pedantic); fails on any error
# or warning tag. Exits 77 (a skip) without lintian.
#   check-lintian.sh CPACK BUILD_DIR
set -u
cpack=$1 build=$2
if ! command -v lintian > /dev/null; then
    echo "lintian is not installed (scripts/setup-deps installs it): not checked"
    exit 77
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/fwkit-lintian.XXXXXX") || exit 2
trap 'rm -rf "$tmp"' EXIT
if ! "$cpack" -G DEB -B "$tmp/out" --config "$build/CPackConfig.cmake" > "$tmp/cpack.log" 2>&1; then
    cat "$tmp/cpack.log"
    echo "lintian: cpack failed"
    exit 1
fi
lintian -EvIL +pedantic --fail-on error,warning "$tmp"/out/*.deb > "$tmp/lintian.log" 2>&1
status=$?
# Its tags, without the remark on running as root (no tag).
grep -v '^running with root privileges' "$tmp/lintian.log"
if [ $status -ne 0 ]; then
    echo "lintian: an error or warning tag, or lintian failed (exit $status)"
    exit 1
fi
echo "lintian: no error or warning tag"
