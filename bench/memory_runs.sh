#!/bin/sh
# The whole process tree's memory on the exercise list before a large activity record was opened and after it
# was left (bench/memory_probe.cpp), in interleaved pairs: the report pane keeping its document while hidden
# (as the program did before it let it go), then the program as it is; each run on a fresh copy of the
# sample course. Prints each run and, for each side, the median and minimum of the after/before ratio of the
# proportional set size and of the memory the tree holds alone (Private_Dirty; the proportional set size also
# moves with other programs that map the same libraries).
#   bench/memory_runs.sh <build folder> [pairs, 10] [rows, 100000] [settle seconds, 20]
set -eu
build=$(cd "${1:?usage: $0 <build folder> [pairs] [rows] [settle]}" && pwd)
pairs=${2:-10}
rows=${3:-100000}
settle=${4:-20}
probe="$build/bench/velmora_memory_probe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

# One run: prints "<side> <kB before> <kB shown> <kB after> <after/before>", the proportional set size then
# the private memory, or "<side> failed".
# The standard error of a failed run is kept in memory_failed.log of the current folder.
run() {
    rm -rf "$work/course"
    mkdir "$work/course"
    cp -r "$build/bin/cfg.ini" "$build/bin/dat" "$build/bin/pf_blue" "$work/course/"
    out=$("$probe" "$work/course" "$rows" "$settle" "$1" 2>"$work/stderr.txt" |
        sed -n 's/^memory //p; s/^private //p' | tr '\n' ' ')
    case "$out" in
    "" | failed*)
        { echo "== $1"; cat "$work/stderr.txt"; } >>memory_failed.log
        echo "$1 failed"
        ;;
    *) echo "$1 $out" | awk '{ printf "%s %d %d %d %.3f  private %d %d %d %.3f\n", $1, $2, $3, $4, $4 / $2,
                                      $5, $6, $7, $7 / $5 }' ;;
    esac
}

uptime
i=0
while [ "$i" -lt "$pairs" ]; do
    run keep
    run release
    i=$((i + 1))
done | tee "$work/runs.txt"
uptime
for side in keep release; do
    for column in 5 10; do
        grep "^$side " "$work/runs.txt" | grep -v failed | sort -n -k$column |
            awk -v side="$side" -v c=$column '
                { r[++n] = $c }
                END { if (n) printf "%s %s: after/before median %.3f min %.3f max %.3f (%d runs)\n", side,
                                    (c == 5 ? "Pss" : "private"),
                                    (n % 2 ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2), r[1], r[n], n }'
    done
done
