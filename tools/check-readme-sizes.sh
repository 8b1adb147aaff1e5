#!/bin/sh
# SPDX-License-Identifier: MIT
# The README's table of the DOS executables' sizes is the one that
# tools/dos-sizes.sh prints for the build: fails, showing the table to paste,
# when the README holds another.
#   check-readme-sizes.sh README BIN_DOS_DIR
readme=$1 bin=$2
table=$("$(dirname "$0")/dos-sizes.sh" "$bin")
case $(cat "$readme") in
    *"$table"*)
        echo "README.md: the size table is the build's"
        ;;
    *)
        echo "README.md: the size table differs from the build's; this is the build's:"
        echo "$table"
        exit 1
        ;;
esac
