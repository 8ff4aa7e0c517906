#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one stage of `make test` and notes how long it took, so that a stage that became
# slow is seen the day it happens. On a failure it prints the stages so far.
#
#   time-stage.sh LOG NAME COMMAND...   run COMMAND, append "NAME seconds" to LOG
#   time-stage.sh LOG --report          print LOG as a table with the total
set -u
log=$1
shift

report() {
    [ -f "$log" ] || return 0
    echo
    echo "Stages of this run (wall-clock seconds):"
    awk -F'\t' '{ printf "  %-34s %7.1f %s\n", $1, $2, $3; total += $2 }
                END { printf "  %-34s %7.1f\n", "total", total }' "$log"
}

if [ "$1" = "--report" ]; then
    report
    exit 0
fi

name=$1
shift
start=$(date +%s.%N)
"$@"
status=$?
end=$(date +%s.%N)
mark=""
[ $status -eq 0 ] || mark="FAILED"
printf '%s\t%s\t%s\n' "$name" "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", b - a }')" "$mark" >>"$log"
if [ $status -ne 0 ]; then
    report
fi
exit $status
