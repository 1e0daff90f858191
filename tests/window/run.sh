#!/usr/bin/env bash
# The game in a real X server, looked at pixel by pixel. For every screen size below, full screen
# and in a window, with software and with OpenGL drawing, each in an X server (Xvfb) of its own:
#   1. start the game and wait for its window;
#   2. wait until the screen shows the main menu as the headless screenshot of that moment shows
#      it, then click Jenny with real X input (xdotool); the same for the level selection, then
#      click the cake; the same for the cake kitchen. Screens are captured from the X server
#      (xwd -root) and compared letterbox aware by tumblebrook_screen_match;
#   3. kill the X server under the game: it must end within 2 s, with a non-zero status and a line
#      that says why, and its save must hold the character chosen.
# Prints one line per run and "N passed, M failed"; the captures, the differences and what the
# game printed are kept in BUILD/window-test/.
#
#   tests/window/run.sh [BUILD]     (default build/ci, built with the ci preset)
#
# TB_WINDOW_DISPLAYS=FIRST-LAST takes the X display numbers from that range (default: any that
# is free); TB_WINDOW_JOBS=N runs that many at once (default: half the cores, 2 to 4).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$(cd "${1:-$root/build/ci}" && pwd)"
game="$build/tumblebrook"
match="$build/tumblebrook_screen_match"
for p in "$game" "$match"; do
  [[ -x "$p" ]] || { echo "window test: $p is missing; build first (cmake --build --preset ci)" >&2; exit 2; }
done
bash "$root/tools/deps.sh" --with-display

sizes=(1024x768 1280x1024 1920x1080 800x600)
modes=(fullscreen windowed)
renderers=(software opengl)
# Canvas points (1024 x 768) of what is clicked: Jenny on the main menu, the cake on the
# selection screen.
jenny=(652 600)
cake=(240 183)

work="$build/window-test"
rm -rf "$work"
mkdir -p "$work/reference"
refs="$work/reference"

# The same moments played headless: each screen once it has settled.
cat >"$refs/script.txt" <<EOF
wait 3
screenshot $refs/menu.png
tap Jenny
wait 3.5
screenshot $refs/selection.png
tap cookingfun
wait 3.5
screenshot $refs/level.png
EOF
"$game" --headless --script "$refs/script.txt"
printf 'expect pref Jenny 1\n' >"$refs/saved.txt"

cores=$(nproc)
jobs=${TB_WINDOW_JOBS:-$(( cores / 2 < 2 ? 2 : (cores / 2 > 4 ? 4 : cores / 2) ))}
displays=()
if [[ -n "${TB_WINDOW_DISPLAYS:-}" ]]; then
  for ((d = ${TB_WINDOW_DISPLAYS%-*}; d <= ${TB_WINDOW_DISPLAYS#*-}; d++)); do displays+=("$d"); done
  (( ${#displays[@]} >= jobs )) || jobs=${#displays[@]}
fi

now_ms() { date +%s%3N; }

# One run: size mode renderer slot, in a subshell of its own. Writes its verdict to $dir/result.
play() {
  local size=$1 mode=$2 renderer=$3 slot=$4
  dir="$work/$size-$mode-$renderer"
  local width=${size%x*} height=${size#*x}
  mkdir -p "$dir/home"
  xvfb="" gamepid=""
  local display="" wid=""
  verdict() { echo "$1" >"$dir/result"; }
  # shellcheck disable=SC2317  # run by the trap
  cleanup() {
    [[ -n "$gamepid" ]] && kill -KILL "$gamepid" 2>/dev/null
    [[ -n "$xvfb" ]] && kill -KILL "$xvfb" 2>/dev/null
    wait 2>/dev/null
    return 0
  }
  trap cleanup EXIT

  # The X server, on a display number of the range or on whatever is free; it writes the number
  # once it is ready.
  local -a server=(Xvfb -screen 0 "${size}x24" -nolisten tcp -noreset)
  (( ${#displays[@]} )) && server+=(":${displays[$slot]}")
  exec {fd}>"$dir/display"
  "${server[@]}" -displayfd "$fd" >"$dir/xvfb.log" 2>&1 &
  xvfb=$!
  exec {fd}>&-
  local tries=0
  until [[ -s "$dir/display" ]]; do
    if (( ++tries > 200 )) || ! kill -0 "$xvfb" 2>/dev/null; then
      verdict "FAIL: Xvfb did not start: $(tail -1 "$dir/xvfb.log")"
      return
    fi
    sleep 0.05
  done
  display=$(head -1 "$dir/display")
  export DISPLAY=":$display"

  local -a args=(--renderer "$renderer" --verbose --prefs "$dir/prefs.json")
  [[ $mode == windowed ]] && args+=(--windowed)
  HOME="$dir/home" XDG_DATA_HOME="$dir/home/data" XDG_CACHE_HOME="$dir/home/cache" \
    "$game" "${args[@]}" >"$dir/game.out" 2>"$dir/game.err" &
  gamepid=$!
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tumblebrook$' 2>/dev/null | head -1) || true
  [[ -n "$wid" ]] || { verdict "FAIL: no window within 20 s"; return; }
  grep -q "renderer: $renderer" "$dir/game.err" ||
    { verdict "FAIL: asked for $renderer, drew with: $(grep renderer: "$dir/game.err")"; return; }

  # Where the game's window is: the whole screen in full screen.
  local rect
  window_rect() {
    if [[ $mode == fullscreen ]]; then
      rect="0 0 $width $height"
    else
      # shellcheck disable=SC2034  # what --shell prints besides
      local X Y WIDTH HEIGHT SCREEN WINDOW
      eval "$(xdotool getwindowgeometry --shell "$wid")"
      rect="$X $Y $WIDTH $HEIGHT"
    fi
  }
  # Waits until the screen shows the reference picture, 20 s at most.
  shows() {
    local name=$1 deadline=$((SECONDS + 20))
    while :; do
      window_rect
      xwd -root -silent >"$dir/$name.xwd"
      # shellcheck disable=SC2086
      if "$match" "$dir/$name.xwd" "$refs/$name.png" $rect >"$dir/$name.txt" 2>&1; then return 0; fi
      if (( SECONDS >= deadline )); then
        # shellcheck disable=SC2086
        "$match" "$dir/$name.xwd" "$refs/$name.png" $rect --diff "$dir/$name-diff.png" >/dev/null 2>&1 || true
        verdict "FAIL: the screen never showed the $name ($(cat "$dir/$name.txt")); see $dir/$name-diff.png"
        return 1
      fi
      sleep 0.25
    done
  }
  # Clicks a canvas point where the game's letterbox puts it.
  click() {
    window_rect
    local at
    # shellcheck disable=SC2086
    at=$(echo $rect "$1" "$2" | awk '{ s = ($3 / 1024 < $4 / 768) ? $3 / 1024 : $4 / 768;
      printf "%d %d", $1 + ($3 - 1024 * s) / 2 + $5 * s, $2 + ($4 - 768 * s) / 2 + $6 * s }')
    # shellcheck disable=SC2086
    xdotool mousemove $at sleep 0.1 click 1
  }

  shows menu || return
  click "${jenny[@]}"
  shows selection || return
  click "${cake[@]}"
  shows level || return

  # The display goes away under the game.
  local killed status
  kill -KILL "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
  killed=$(now_ms)
  while kill -0 "$gamepid" 2>/dev/null && (( $(now_ms) - killed < 5000 )); do sleep 0.02; done
  local took=$(( $(now_ms) - killed ))
  if kill -0 "$gamepid" 2>/dev/null; then
    verdict "FAIL: the game still ran 5 s after its display went away"
    return
  fi
  status=0
  wait "$gamepid" || status=$?
  gamepid=""
  (( took <= 2000 )) || { verdict "FAIL: the game took $took ms to end after its display went away"; return; }
  (( status != 0 )) || { verdict "FAIL: the game ended with status 0 when its display went away"; return; }
  grep -q "display" "$dir/game.err" ||
    { verdict "FAIL: nothing said the display went away: $(tail -2 "$dir/game.err")"; return; }
  if ! env -u DISPLAY "$game" --headless --prefs "$dir/prefs.json" --script "$refs/saved.txt" \
      >"$dir/saved.out" 2>&1 || [[ -s "$dir/saved.out" ]]; then
    verdict "FAIL: the save is not intact: $(head -c 300 "$dir/saved.out")"
    return
  fi
  verdict "ok (display gone: ended in $took ms, status $status)"
}

runs=()
for size in "${sizes[@]}"; do
  for mode in "${modes[@]}"; do
    for renderer in "${renderers[@]}"; do runs+=("$size $mode $renderer"); done
  done
done

started=$SECONDS
declare -A slotOf=()
free=()
for ((i = 0; i < jobs; i++)); do free+=("$i"); done
for run in "${runs[@]}"; do
  while (( ${#free[@]} == 0 )); do
    wait -n || true
    for pid in "${!slotOf[@]}"; do
      if ! kill -0 "$pid" 2>/dev/null; then free+=("${slotOf[$pid]}"); unset "slotOf[$pid]"; fi
    done
  done
  slot=${free[0]}
  free=("${free[@]:1}")
  # shellcheck disable=SC2086
  ( play $run "$slot" ) &
  slotOf[$!]=$slot
done
wait

passed=0 failed=0
for run in "${runs[@]}"; do
  read -r size mode renderer <<<"$run"
  result=$(cat "$work/$size-$mode-$renderer/result" 2>/dev/null || echo "FAIL: no result")
  printf 'window %-9s %-10s %-8s %s\n' "$size" "$mode" "$renderer" "$result"
  if [[ $result == ok* ]]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
done
echo "window test: $(( SECONDS - started )) s, $jobs at once"
echo "$passed passed, $failed failed"
(( failed == 0 ))
