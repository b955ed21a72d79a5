#!/bin/sh
# A real click on the home strip's list buttons (video, exercise and exam lists), timed from the click to the
# screen settled on the list, for the program beside a bare browser program that shows the same pages at the
# same places (bench/click_bare.cpp), in interleaved pairs (bare, program, bare, program, ...) on an X server
# of its own. Each run starts its program afresh (the program on a fresh copy of the sample course) and
# clicks one list first, then the three lists in turn until each has been clicked twice more; the first click
# of each run is reported apart.
# Prints each run, then the median and minimum seconds of each list's later clicks and of the first clicks,
# the ratio of the medians, and the machine's load before and after.
#   bench/click_pairs.sh <build folder> [pairs, 10]
# Needs Xvfb. The standard error of each run is kept in click_runs/ of the current folder.
set -eu
build=$(cd "${1:?usage: $0 <build folder> [pairs]}" && pwd)
pairs=${2:-10}
probe="$build/bench/velmora_click_probe"
bare="$build/bench/velmora_click_bare"
work=$(mktemp -d)
display=
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# An X server of its own, on the first free display from :90 on.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
i=0
while [ ! -e "/tmp/.X11-unix/X$n" ]; do
    i=$((i + 1))
    [ "$i" -gt 100 ] && { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
display=":$n"
mkdir -m 700 "$work/runtime"
unset QT_QPA_PLATFORM
export DISPLAY="$display" XDG_RUNTIME_DIR="$work/runtime"
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
mkdir -p click_runs

# The program and its modules, once; each run gets them beside a fresh copy of the course.
mkdir "$work/program"
cp "$build/bin/PLIX" "$build"/bin/*.so "$work/program/"
fresh_course() {
    rm -rf "$work/course"
    mkdir "$work/course"
    cp -r "$build/bin/cfg.ini" "$build/bin/dat" "$build/bin/pf_blue" "$work/course/"
    ln "$work/program"/* "$work/course/"
}

# The pages the bare program shows are the ones the program writes: one run of the program, not counted,
# keeps the left pane it writes for each list beside the lists in a skin folder for the bare program.
fresh_course
"$probe" run video,exer,exam click_runs/written.log --keep "$work/course/pf_blue" -- "$work/course/PLIX" >/dev/null ||
    { echo "the program's first run failed (click_runs/written.log)" >&2; exit 1; }
cp -r "$work/course/pf_blue" "$work/bareskin"

: >"$work/clicks.txt"
# One run: <side> <round> <first list>; appends "<side> <list> <first|later> <seconds>" to clicks.txt.
run() {
    side=$1
    round=$2
    case $3 in
    video) lists=video,exer,exam,video,exer,exam,video ;;
    exer) lists=exer,exam,video,exer,exam,video,exer ;;
    *) lists=exam,video,exer,exam,video,exer,exam ;;
    esac
    if [ "$side" = bare ]; then
        set -- --arm -- "$bare" "$work/bareskin"
    else
        fresh_course
        set -- -- "$work/course/PLIX"
    fi
    out=$("$probe" run "$lists" "click_runs/$side-$round.log" "$@") || true
    echo "$side $round: $(echo "$out" | awk '$1 == "click" { printf "%s %.3f  ", $3, $4 }')"
    echo "$out" | awk -v side="$side" '$1 == "click" && $4 >= 0 { print side, $3, ($2 == 1 ? "first" : "later"), $4 }' \
        >>"$work/clicks.txt"
}

echo "load before: $(uptime)"
r=1
while [ "$r" -le "$pairs" ]; do
    case $((r % 3)) in 1) first=video ;; 2) first=exer ;; *) first=exam ;; esac
    run bare "$r" "$first"
    run program "$r" "$first"
    r=$((r + 1))
done
echo "load after: $(uptime)"

# Median and minimum of the seconds of <side> <list> <first|later>, "-" when none.
stats() {
    awk -v side="$1" -v list="$2" -v kind="$3" '
        $1 == side && (list == "all" || $2 == list) && $3 == kind { v[++n] = $4 }
        END {
            if (!n) { print "- - 0"; exit }
            for (j = 2; j <= n; ++j) { x = v[j]; k = j - 1; while (k > 0 && v[k] > x) { v[k + 1] = v[k]; --k } v[k + 1] = x }
            printf "%.3f %.3f %d\n", (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2, v[1], n
        }' "$work/clicks.txt"
}
report() { # <list> <first|later>
    set -- "$1" "$2" $(stats bare "$1" "$2") $(stats program "$1" "$2")
    printf "%-6s %-6s bare median %s min %s (%s)  program median %s min %s (%s)  ratio %s\n" "$1" "$2" "$3" "$4" "$5" \
        "$6" "$7" "$8" "$(awk -v p="$6" -v b="$3" 'BEGIN { if (b > 0) printf "%.2f", p / b; else print "-" }')"
}
echo "seconds from the click to the list drawn:"
for list in video exer exam; do report "$list" later; done
for list in video exer exam all; do report "$list" first; done
