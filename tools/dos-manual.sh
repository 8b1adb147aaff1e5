#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders a manual page as the plain text a DOS user reads with TYPE or EDIT:
# groff's 78-column ASCII output without overstrikes or escape sequences
# (grotty -c -b -u) and without hyphenation, with CR LF line ends.
#   dos-manual.sh PAGE OUT
set -e
groff -t -man -Tascii -P-cbu -rHY=0 "$1" | sed 's/$/\r/' > "$2"
