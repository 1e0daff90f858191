# shellcheck shell=bash
# The helpers every sound script shares: where the clips go, their format, the checks for sox,
# the scratch folder, and the building blocks (sox with a fixed seed, synthesis, mixing, struck
# partials, sequencing, the final levelling). make_sounds.sh and each level's script source it
# right after `set -euo pipefail`:
#
#   here="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd -P)"
#   source "$here/lib.sh"
#
# Messages start with the sourcing script's own name (`me`, e.g. "dog"), so a failure in a level
# run from make_sounds.sh still says which script it came from.

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  echo "lib.sh: source this from a sound script, do not run it (e.g. bash tools/sounds/dog.sh)" >&2
  exit 2
fi

me="$(basename -- "${BASH_SOURCE[1]}" .sh)"
root="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/../.." && pwd -P)"
out="$root/assets/sound"

RATE=22050          # plenty for small tablet speakers, half the size of 44.1k
QUALITY=3           # Vorbis -q3: clean for voices and bells, still tiny

if ! command -v sox >/dev/null 2>&1; then
  echo "$me: 'sox' is missing (apt-get install sox libsox-fmt-base)" >&2
  exit 1
fi
if ! sox -h 2>/dev/null | grep -q '^AUDIO FILE FORMATS:.* vorbis'; then
  echo "$me: this sox cannot write Ogg Vorbis (apt-get install libsox-fmt-base)" >&2
  exit 1
fi

tmp="$(mktemp -d)"
trap 'rm -rf -- "$tmp"' EXIT

mkdir -p -- "$out"

# -R seeds sox's noise generators and dither with a fixed value (and fixes the Ogg stream
# serial), so the same script always produces byte-identical files. Any sox warning (clipping, a
# fade or trim past the end) means a recipe is wrong, so it stops the build instead of scrolling
# past.
sx() {
  local err
  if ! err=$(sox -R -V2 "$@" 2>&1 >/dev/null) || [[ -n "$err" ]]; then
    printf '%s: sox %s\n%s\n' "$me" "$*" "$err" >&2
    return 1
  fi
}

# Raw material for one clip: mono float at the final rate. The rate goes on the null input too,
# or sox would synthesise at 48 kHz, count "NNNs" sample lengths at that rate, and quietly
# resample.
synth_to() { local f="$1"; shift; sx -r "$RATE" -c 1 -n -e floating-point -b 32 "$f" "$@"; }

# Time argument ("0.25" seconds or "5512s" samples) as a sample count.
samples() {
  if [[ "$1" == *s ]]; then echo "${1%s}"; else awk -v t="$1" -v r="$RATE" 'BEGIN{printf "%d", t*r + 0.5}'; fi
}

# Sums layers, the shorter ones padded with silence. sox -m scales every input by 1/count, which
# keeps the relative levels a recipe chose and can never clip; each clip is normalised at the end.
mix_to() {
  local f="$1"; shift
  if (($# == 1)); then cp -- "$1" "$f"; return; fi
  sx -m "$@" -e floating-point -b 32 "$f"
}

# Every one-shot ends here: peak-normalised so taps, bells and voices sit at a similar level, with
# short fades so no clip starts or stops with a click.
finish() {
  local name="$1" src="$2" peak="$3" fade_in="$4" fade_out="$5"
  sx "$src" -r "$RATE" -c 1 -C "$QUALITY" "$tmp/$name.ogg" \
    norm "$peak" fade q "$fade_in" -0 "$fade_out"
  mv -f -- "$tmp/$name.ogg" "$out/$name.ogg"
}

# Loops must not be faded: the last sample has to run straight into the first.
finish_loop() {
  local name="$1" src="$2" peak="$3"
  sx "$src" -r "$RATE" -c 1 -C "$QUALITY" "$tmp/$name.ogg" norm "$peak"
  mv -f -- "$tmp/$name.ogg" "$out/$name.ogg"
}

# A struck partial: near-instant attack, exponential ring-down. `ring` is the time over which the
# level falls about 100 dB; the note is cut (or padded with silence) to `len`. Both are counted
# in whole samples first, so a clip is exactly as long as asked whatever the rounding.
# partial FILE FREQ LEN RING GAIN [WAVE]   (WAVE: a sox synth type, sine by default)
partial() {
  local f="$1" freq="$2" len ring gain="$5" wave="${6:-sine}" tail
  len=$(samples "$3") ring=$(samples "$4")
  if ((ring >= len)); then tail=(trim 0 "${len}s"); else tail=(pad 0 "$((len - ring))s"); fi
  synth_to "$f" synth "${ring}s" "$wave" "$freq" gain "$gain" fade h 0.002 \
    fade l 0 "${ring}s" "${ring}s" "${tail[@]}"
}

# Small fixed-seed generator for scattering drops, bubbles and ticks: bash's own $RANDOM differs
# between bash versions, this does not. Each script sets `seed` to its own start value before
# the first call (an unset seed stops the script, under set -u).
rnd() { # rnd MAX -> REPLY in [0, MAX)
  seed=$(((seed * 1103515245 + 12345) % 2147483648))
  REPLY=$(((seed / 65536) % $1))
}

# Turns a list of "gap_samples:file" into one track, each event after its pause.
sequence_to() {
  local f="$1"; shift
  local parts=() i=0 ev gap src
  for ev in "$@"; do
    gap="${ev%%:*}" src="${ev#*:}"
    sx "$src" -e floating-point -b 32 "$tmp/seq_$i.wav" pad "${gap}s" 0
    parts+=("$tmp/seq_$i.wav")
    i=$((i + 1))
  done
  sx "${parts[@]}" -e floating-point -b 32 "$f"
}

# Cuts or pads a track with silence to exactly `n` samples.
fit_to() {
  local f="$1" src="$2" n="$3" have
  have=$(sox --i -s "$src")
  if ((have >= n)); then
    sx "$src" -e floating-point -b 32 "$f" trim 0 "${n}s"
  else
    sx "$src" -e floating-point -b 32 "$f" pad 0 "$((n - have))s"
  fi
}
