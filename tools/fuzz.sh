#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer, with AddressSanitizer and UBSan) and runs each for
# a bounded time, starting from its seed corpus in tests/fuzz/corpus/. A finding stops the run
# with a non-zero status and is kept under build/fuzz/findings/.
#
#   tools/fuzz.sh [SECONDS] [TARGET...]    (default: 20 seconds each for scene, save, script
#                                          and picture)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-20}"
[[ $# -gt 0 ]] && shift
targets=("$@")
[[ ${#targets[@]} -eq 0 ]] && targets=(scene save script picture)
bash tools/deps.sh --with-clang
cmake --preset fuzz >/dev/null
jobs=$(nproc)
((jobs > 6)) && jobs=6
cmake --build --preset fuzz -j "$jobs"
findings="build/fuzz/findings"
mkdir -p "$findings"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
for t in "${targets[@]}"; do
  corpus="tests/fuzz/corpus/$t"
  [[ -d "$corpus" ]] || { echo "fuzz.sh: no target $t" >&2; exit 2; }
  # New inputs go to a scratch folder: the seed corpus in the tree stays small and reviewed.
  mkdir -p "$work/$t"
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$findings/$t-")
  [[ -f "tests/fuzz/$t.dict" ]] && options+=(-dict="tests/fuzz/$t.dict")
  # The script target keeps one game for the whole run, which looks to libFuzzer like a leak
  # after every input: its leak check would take half the time and mean nothing. Leaks are still
  # reported when the run ends.
  [[ "$t" == script ]] && options+=(-detect_leaks=0)
  # SDL_image keeps the parsed picture of an SVG whose size comes out as zero (its own leak,
  # suppressed by name in lsan.supp); naming it takes the slower, exact unwinding.
  unwind=()
  [[ "$t" == picture ]] && unwind=(ASAN_OPTIONS=fast_unwind_on_malloc=0)
  echo "fuzz_$t: $seconds s" >&2
  env "${unwind[@]}" "build/fuzz/fuzz_$t" "${options[@]}" "$work/$t" "$corpus" 2>"$work/$t.log" || {
    tail -n 60 "$work/$t.log" >&2
    echo "fuzz.sh: fuzz_$t found a fault; the input is under $findings/" >&2
    exit 1
  }
  grep -E '^stat::number_of_executed_units|^Done' "$work/$t.log" >&2 || true
done
