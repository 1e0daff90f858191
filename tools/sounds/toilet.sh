#!/usr/bin/env bash
# Builds the bathroom level's own clips into assets/sound/: the flush the flush button plays, the
# sparkle of a clean floor and a clean bowl, and the cleaner poured on the floor. The clips are
# committed, so a normal build never needs this script; re-run it only when one of these sounds
# is changed here.
#
# Needs: sox with its Ogg Vorbis writer (libsox-fmt-base).
set -euo pipefail

here="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd -P)"
source "$here/lib.sh"

# Where this level's scattered pieces fall (rnd in lib.sh).
seed=20240917

# Lays "offset_seconds:file" events, each starting at its offset, into one track of `len`
# seconds.
scatter_to() {
  local f="$1" len="$2"; shift 2
  local n parts=() i=0 ev at src
  n=$(samples "$len")
  for ev in "$@"; do
    at="${ev%%:*}" src="${ev#*:}"
    sx "$src" -e floating-point -b 32 "$tmp/sc_$i.wav" pad "$at" 0
    fit_to "$tmp/sc_fit_$i.wav" "$tmp/sc_$i.wav" "$n"
    parts+=(-v 1 "$tmp/sc_fit_$i.wav")
    i=$((i + 1))
  done
  # Unity gain for every layer: the events barely overlap, and the clip is normalised after.
  if ((i == 1)); then cp -- "$tmp/sc_fit_0.wav" "$f"; else sx -m "${parts[@]}" -e floating-point -b 32 "$f"; fi
}

# toilet_flush: the button's clunk, then the rush of water that swirls down with a falling
# gurgle and a few bubbles as the bowl refills. 2.6 s: the flush popup (and with it the sound)
# goes 3 s after the press.
FLUSH=2.6
synth_to "$tmp/clunk.wav" synth 0.09 sine 260:110 fade h 0.002 fade l 0 0.09 0.09 pad 0 2.51
synth_to "$tmp/clunk_n.wav" synth 0.03 brownnoise gain -6 lowpass 900 fade h 0.001 -0 0.025 pad 0 2.57
synth_to "$tmp/rush.wav" synth 2.4 brownnoise gain -8 lowpass 1400 tremolo 5.5 35 tremolo 2.1 25 \
  fade q 0.25 -0 1.1 pad 0.12 0.08
synth_to "$tmp/hiss.wav" synth 2.1 pinknoise gain -14 bandpass 2400 1.6k tremolo 9 40 \
  fade q 0.2 -0 0.9 pad 0.14 0.36
synth_to "$tmp/vortex.wav" synth 1.6 sine 240:80 gain -8 tremolo 11 60 fade q 0.3 -0 0.6 pad 0.5 0.5
bubbles=()
for i in $(seq 0 13); do
  rnd 400; bf=$((260 + REPLY))
  rnd 5; blen=$(awk -v r="$REPLY" 'BEGIN{printf "%.3f", 0.035 + r * 0.01}')
  synth_to "$tmp/bub_$i.wav" synth "$blen" sine "$bf:$((bf * 2))" gain -6 fade h 0.003 fade l 0 "$blen" "$blen"
  rnd 900; bubbles+=("$(awk -v r="$REPLY" 'BEGIN{printf "%.3f", 1.45 + r / 1000}'):$tmp/bub_$i.wav")
done
scatter_to "$tmp/gurgle.wav" "$FLUSH" "${bubbles[@]}"
mix_to "$tmp/flush.wav" "$tmp/clunk.wav" "$tmp/clunk_n.wav" "$tmp/rush.wav" "$tmp/hiss.wav" \
  "$tmp/vortex.wav" "$tmp/gurgle.wav"
finish toilet_flush "$tmp/flush.wav" -4 0.002 0.4

# toilet_sparkle: a little rising run of glassy twinkles, the "all clean!" gleam (0.9 s).
twinkles=()
i=0
for note in "0:1568" "0.08:1976" "0.16:2349" "0.26:3136" "0.30:2637"; do
  at="${note%%:*}" freq="${note#*:}"
  synth_to "$tmp/tw_a_$i.wav" synth 0.6 sine "$freq" fade h 0.002 fade l 0 0.6 0.6
  synth_to "$tmp/tw_b_$i.wav" synth 0.6 sine "$((freq * 3))" gain -14 fade h 0.002 fade l 0 0.25 0.25 pad 0 0.35
  mix_to "$tmp/tw_$i.wav" "$tmp/tw_a_$i.wav" "$tmp/tw_b_$i.wav"
  twinkles+=("$at:$tmp/tw_$i.wav")
  i=$((i + 1))
done
scatter_to "$tmp/twinkle_dry.wav" 0.9 "${twinkles[@]}"
sx "$tmp/twinkle_dry.wav" -e floating-point -b 32 "$tmp/twinkle.wav" gain -8 reverb 30 50 30
finish toilet_sparkle "$tmp/twinkle.wav" -5 0.002 0.2

# toilet_pour: the cleaner glugs out of its jug onto the floor: a splashy band of noise that
# swells with each glug over a low gurgle (1.3 s, as long as the pour).
synth_to "$tmp/tp_body.wav" synth 1.3 pinknoise gain -8 bandpass 1300 1.2k tremolo 6 60
synth_to "$tmp/tp_low.wav" synth 1.3 brownnoise gain -8 lowpass 500 tremolo 6 50
mix_to "$tmp/pour.wav" "$tmp/tp_body.wav" "$tmp/tp_low.wav"
finish toilet_pour "$tmp/pour.wav" -7 0.1 0.35

echo "toilet: wrote toilet_flush.ogg, toilet_sparkle.ogg and toilet_pour.ogg to $out"
