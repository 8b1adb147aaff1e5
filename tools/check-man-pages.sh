#!/bin/sh
# SPDX-License-Identifier: MIT
# Fails when a manual page of the tree draws a troff warning (groff -ww, with
# tbl for the tables), lacks one of the sections every program's page has, or
# is not dated as every page is: by the kit's release that it documents, the
# newest entry of packaging/changelog, as YYYY-MM-DD.
# Usage: check-man-pages.sh [source-dir]
src=${1:-.}
command -v groff >/dev/null || { echo "groff not installed"; exit 1; }
pages=$("$(dirname "$0")/list-sources.sh" "$src" '*.1') || exit 2
[ -n "$pages" ] || { echo "no manual pages found"; exit 1; }
cd "$src" || exit 2
status=0
release=$(sed -n 's/^ -- .*>  //p' packaging/changelog | head -1)
release=$(date -u -d "$release" +%Y-%m-%d) || { echo "packaging/changelog: no date"; exit 1; }
for page in $pages; do
    dated=$(sed -n 's/^\.TH [^ ]* [^ ]* "\([^"]*\)".*/\1/p' "$page")
    if [ "$dated" != "$release" ]; then
        echo "$page: dated \"$dated\", not $release (the newest entry of packaging/changelog)"
        status=1
    fi
    warnings=$(groff -t -man -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$warnings"
        status=1
    fi
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT FILES LIMITS \
        EXAMPLES; do
        if ! grep -q "^\.SH \"\{0,1\}$section\"\{0,1\}\$" "$page"; then
            echo "$page: no $section section"
            status=1
        fi
    done
done
[ $status -eq 0 ] && echo "manual pages: ok"
exit $status
