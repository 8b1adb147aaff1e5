#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs one fuzz target for a bounded time:
#   run-target.sh TARGET SEEDS WORK SECONDS [libFuzzer options...]
# New inputs go to WORK/corpus (the committed seeds stay as they are); a
# finding is saved as WORK/crash-*, leak-*, oom-* or timeout-* and fails the
# run, after the input has been run once more with its output shown.
target=$1 seeds=$2 work=$3 seconds=$4
shift 4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/tmp"
# The targets' private files and directories (the modelled files, the machine
# directory) go below the work directory, so that a run that ended by a
# finding leaves nothing behind in the system's temporary directory.
export TMPDIR="$work/tmp"
# The logic's own standard output and error are closed (-close_fd_mask=3);
# libFuzzer's report still reaches standard error.
if "$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$work/" "$@" \
    "$work/corpus" "$seeds"; then
    exit 0
fi
for finding in "$work"/crash-* "$work"/leak-* "$work"/oom-* "$work"/timeout-*; do
    [ -f "$finding" ] || continue
    echo "=== finding $finding (base64):"
    base64 "$finding"
    "$target" -timeout=25 "$finding"
done
exit 1
