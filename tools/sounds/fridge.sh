#!/usr/bin/env bash
# Builds the fridge level's own sounds into assets/sound/fridge_*.ogg: the door unsealing, the
# bubbles of the soap, the sponge's sparkle, the full bin, the food stage and the letter magnets.
# The clips are committed, so a normal build never needs this script; re-run it only when one of
# these sounds is changed here.
#
# Needs: sox with its Ogg Vorbis writer (libsox-fmt-base).
set -euo pipefail

here="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd -P)"
source "$here/lib.sh"

# Delays a layer by `at` seconds.
delay_to() { sx "$2" -e floating-point -b 32 "$1" pad "$3" 0; }

# A small bell: the inharmonic partials make a sine ring like metal.
bell() {
  local f="$1" freq="$2" len="$3" ring="$4"
  partial "$tmp/b1.wav" "$freq" "$len" "$ring" 0
  partial "$tmp/b2.wav" "$(awk -v f="$freq" 'BEGIN{printf "%d", f*2.76}')" "$len" "$(awk -v r="$ring" 'BEGIN{print r*0.45}')" -9
  partial "$tmp/b3.wav" "$((freq * 2))" "$len" "$(awk -v r="$ring" 'BEGIN{print r*0.6}')" -12
  mix_to "$f" "$tmp/b1.wav" "$tmp/b2.wav" "$tmp/b3.wav"
}

# fridge_open: the seal lets go with a soft suck-pop, cold air breathes out, the lamp pings on.
synth_to "$tmp/pop.wav" synth 0.12 sine 90:260 fade h 0.002 fade l 0 0.12 0.12 pad 0 0.58
synth_to "$tmp/air.wav" synth 0.6 pinknoise gain -8 lowpass 1800 highpass 200 fade q 0.08 -0 0.4 pad 0.06 0.04
bell "$tmp/ping_raw.wav" 1760 0.4 0.5
delay_to "$tmp/ping.wav" "$tmp/ping_raw.wav" 0.18
sx "$tmp/ping.wav" -e floating-point -b 32 "$tmp/ping_q.wav" gain -10
mix_to "$tmp/open.wav" "$tmp/pop.wav" "$tmp/air.wav" "$tmp/ping_q.wav"
finish fridge_open "$tmp/open.wav" -4 0.002 0.08

# Lays the notes that `make_note FILE FREQ START` makes at their start times ("START:FREQ", in
# seconds and hertz) and mixes them into one clip.
arpeggio() {
  local f="$1" make="$2"; shift 2
  local layers=() i=0 at freq note
  for note in "$@"; do
    IFS=: read -r at freq <<<"$note"
    "$make" "$tmp/arp_raw_$i.wav" "$freq" "$at"
    delay_to "$tmp/arp_$i.wav" "$tmp/arp_raw_$i.wav" "$at"
    layers+=("$tmp/arp_$i.wav")
    i=$((i + 1))
  done
  mix_to "$f" "${layers[@]}"
}

# fridge_bubbles: a handful of bubbles rising and popping, each a quick upward chirp.
bubble() { synth_to "$1" synth 0.07 sine "$2:$(($2 * 2))" fade h 0.003 fade l 0 0.07 0.07; }
arpeggio "$tmp/bubbles.wav" bubble "0:500" "0.09:720" "0.2:610" "0.3:900" "0.43:680" "0.55:1040" "0.68:820"
finish fridge_bubbles "$tmp/bubbles.wav" -5 0.002 0.06

# fridge_shine: a sparkle, five high bell notes running up quickly, all ringing out by 1 s.
twinkle() { bell "$1" "$2" "$(awk -v a="$3" 'BEGIN{print 1.0 - a}')" 0.7; }
arpeggio "$tmp/shine_dry.wav" twinkle "0:1568" "0.07:1976" "0.14:2349" "0.21:2637" "0.3:3136"
sx "$tmp/shine_dry.wav" -e floating-point -b 32 "$tmp/shine.wav" gain -6 reverb 30 50 40
finish fridge_shine "$tmp/shine.wav" -5 0.002 0.2

# fridge_binfull: the lid shuts with a plastic clunk, then two happy dings.
synth_to "$tmp/clunk.wav" synth 0.16 sine 180:70 fade h 0.002 fade l 0 0.16 0.16 pad 0 0.74
synth_to "$tmp/clunk_n.wav" synth 0.03 brownnoise gain -8 lowpass 900 fade h 0.001 -0 0.028 pad 0 0.87
bell "$tmp/d1_raw.wav" 1047 0.5 0.7
bell "$tmp/d2_raw.wav" 1319 0.45 0.8
delay_to "$tmp/d1.wav" "$tmp/d1_raw.wav" 0.22
delay_to "$tmp/d2.wav" "$tmp/d2_raw.wav" 0.45
mix_to "$tmp/binfull.wav" "$tmp/clunk.wav" "$tmp/clunk_n.wav" "$tmp/d1.wav" "$tmp/d2.wav"
finish fridge_binfull "$tmp/binfull.wav" -3 0.001 0.1

# fridge_food: the shelves are clean, here comes the food: three marimba notes going up.
marimba() {
  local len
  len=$(awk -v a="$3" 'BEGIN{print 0.7 - a}')
  partial "$tmp/m1.wav" "$2" "$len" 0.35 0
  partial "$tmp/m2.wav" "$(($2 * 4))" "$len" 0.06 -14
  mix_to "$1" "$tmp/m1.wav" "$tmp/m2.wav"
}
arpeggio "$tmp/food.wav" marimba "0:523" "0.1:659" "0.2:784"
finish fridge_food "$tmp/food.wav" -4 0.001 0.08

# fridge_magnet: a letter snaps onto the door: a short knock with a tiny ring.
synth_to "$tmp/knock.wav" synth 0.05 sine 420:200 fade h 0.001 fade l 0 0.05 0.05 pad 0 0.15
synth_to "$tmp/tick.wav" synth 0.01 whitenoise gain -8 bandpass 3000 1k fade h 0.001 -0 0.009 pad 0 0.19
partial "$tmp/ring.wav" 2400 0.2 0.12 -10
mix_to "$tmp/magnet.wav" "$tmp/knock.wav" "$tmp/tick.wav" "$tmp/ring.wav"
finish fridge_magnet "$tmp/magnet.wav" -4 0.001 0.03

echo "fridge: wrote $(find "$out" -maxdepth 1 -name 'fridge_*.ogg' | wc -l) clips to $out"
