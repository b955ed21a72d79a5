#!/bin/sh
# The program at rest in the video player (stopped, paused) and in an exam beside a bare browser view of the
# page it shows, in interleaved pairs (bare, program, bare, program, ...) on a fresh copy of the sample
# course; prints each run and the median and minimum of wake-ups a second (the process; its helper
# processes) and CPU % of the whole process tree. `settle`: seconds from the state (or the bare page loaded)
# to the start of the measurement. With `first` instead, it measures the first `seconds` seconds from the
# state, and prints the median and minimum of each second and of the rate after the third second:
#   bench/idle_pairs.sh <build folder> [pairs, 10] [seconds measured, 20] [player|paused|exam|all] [settle, 1]
#   bench/idle_pairs.sh build 10 10 all first   (coming to rest: the first ten seconds)
set -eu
build=$(cd "${1:?usage: $0 <build folder> [pairs] [seconds] [player|paused|exam|all] [settle]}" && pwd)
pairs=${2:-10}
seconds=${3:-20}
which=${4:-all}
settle=${5:-1}
probe="$build/bench/velmora_idle_probe"
course=$(mktemp -d)
runtime=$(mktemp -d)
trap 'rm -rf "$course" "$runtime"' EXIT
cp -r "$build/bin/cfg.ini" "$build/bin/dat" "$build/bin/pf_blue" "$course/"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} XDG_RUNTIME_DIR="$runtime"
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

first=
if [ "$settle" = first ]; then
    first=$seconds
    seconds=1
    settle=0
fi

# One run: prints "<wake-ups/s> <helpers' wake-ups/s> <CPU %>" or "failed"; with `first`, "<wake-ups/s>
# <helpers' wake-ups/s>" after the third second, and each second's two in $course/seconds.txt.
# The standard error of a failed run is kept in idle_failed.log of the current folder.
run() {
    VELMORA_IDLE_TIMELINE=$first "$probe" "$@" 2>"$course/stderr.txt" >"$course/stdout.txt" || true
    if [ -n "$first" ]; then
        out=$(sed -n 's/^after3 //p' "$course/stdout.txt")
        sed -n 's/^second [0-9]* //p' "$course/stdout.txt" | tr '\n' ' ' >"$course/seconds.txt"
        grep -q '^rest [0-9]' "$course/stdout.txt" || out=
    else
        out=$(sed -n 's/^rest //p' "$course/stdout.txt")
    fi
    case "$out" in
    "" | failed)
        { echo "== $*"; cat "$course/stderr.txt"; } >>idle_failed.log
        echo failed
        ;;
    *) echo "$out" ;;
    esac
}

# Median and minimum of each column of standard input.
summary() {
    awk '{ for (i = 1; i <= NF; ++i) v[i, NR] = $i; n = NR; c = NF }
         END {
             for (i = 1; i <= c; ++i) {
                 for (j = 1; j <= n; ++j) a[j] = v[i, j]
                 for (j = 2; j <= n; ++j) { x = a[j]; k = j - 1; while (k > 0 && a[k] > x) { a[k + 1] = a[k]; --k } a[k + 1] = x }
                 m = (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
                 printf "%s median %.2f min %.2f", (i > 1 ? ";" : ""), m, a[1]
             }
             printf "\n"
         }'
}

pair() { # <state> <bare page>
    state=$1
    page=$course/pf_blue/$2
    for side in bare program; do : >"$course/$side.txt" && : >"$course/$side.seconds.txt"; done
    i=0
    while [ "$i" -lt "$pairs" ]; do
        b=$(run bare "$page" "$seconds" "$settle")
        [ "$b" != failed ] && echo "$b" >>"$course/bare.txt" && [ -n "$first" ] &&
            { cat "$course/seconds.txt" && echo; } >>"$course/bare.seconds.txt"
        p=$(run "$state" "$course" "$seconds" "$settle")
        [ "$p" != failed ] && echo "$p" >>"$course/program.txt" && [ -n "$first" ] &&
            { cat "$course/seconds.txt" && echo; } >>"$course/program.seconds.txt"
        echo "$state pair $((i + 1)): bare $b | program $p"
        i=$((i + 1))
    done
    if [ -n "$first" ]; then
        for side in bare program; do
            echo "$state $side, each second from the state (wake-ups/s; helpers' wake-ups/s):"
            s=1
            while [ "$s" -le "$first" ]; do
                echo "  second $s: $(awk -v s="$s" '{ print $(2 * s - 1), $(2 * s) }' "$course/$side.seconds.txt" | summary)"
                s=$((s + 1))
            done
        done
        echo "$state bare    after the third second (wake-ups/s; helpers' wake-ups/s): $(summary <"$course/bare.txt")"
        echo "$state program after the third second (wake-ups/s; helpers' wake-ups/s): $(summary <"$course/program.txt")"
        return
    fi
    echo "$state bare    (wake-ups/s; helpers' wake-ups/s; CPU %): $(summary <"$course/bare.txt")"
    echo "$state program (wake-ups/s; helpers' wake-ups/s; CPU %): $(summary <"$course/program.txt")"
}

# The home strip the bare view shows is a page the program writes when it starts: one run, not counted.
run player "$course" 1 0 >/dev/null
echo "load before: $(uptime)"
for state in player paused exam; do
    case "$which" in all | "$state") ;; *) continue ;; esac
    # The page the learner sees beside the player is the home strip; in an exam, the exam's page.
    [ "$state" = exam ] && pair exam TestPlay.htm || pair "$state" .home.htm
done
echo "load after: $(uptime)"
