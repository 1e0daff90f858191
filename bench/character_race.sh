#!/bin/sh
# Copies of the game choosing characters at the same moment on one save, round after round: how
# many rounds end with exactly one character chosen (each must).
#
#   bench/character_race.sh [PROGRAM] [ROUNDS] [COPIES]
#
# PROGRAM defaults to build/release/tumblebrook, ROUNDS to 300, COPIES to 3 (at most 4). Each round
# starts every copy at once on a fresh save, each taps a different character as soon as the main
# menu is up, and the save is read once all have ended.
set -eu
program=${1:-build/release/tumblebrook}
rounds=${2:-300}
copies=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
set -- John Jennifer Jenny Malica
i=0
for name in "$@"; do
    i=$((i + 1))
    printf 'tap %s\nwait 0.1\n' "$name" >"$work/choose$i.txt"
done
one=0 none=0 several=0 round=0
while [ "$round" -lt "$rounds" ]; do
    round=$((round + 1))
    rm -f "$work/prefs.json"
    c=0
    while [ "$c" -lt "$copies" ]; do
        c=$((c + 1))
        "$program" --headless --prefs "$work/prefs.json" --script "$work/choose$c.txt" \
            2>>"$work/errors" &
    done
    wait
    chosen=$(grep -cE '"(John|Jennifer|Jenny|Malica)": 1' "$work/prefs.json" || true)
    case "$chosen" in
        1) one=$((one + 1)) ;;
        0) none=$((none + 1)) ;;
        *) several=$((several + 1)) ;;
    esac
done
echo "$copies copies, $rounds rounds: $one with exactly one character chosen, $none with none, $several with more than one"
[ "$one" -eq "$rounds" ]
