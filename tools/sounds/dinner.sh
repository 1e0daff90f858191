#!/usr/bin/env bash
# Builds the dinner table's own sounds into assets/sound/: a chair pushed in at the table, the
# candle catching light, the champagne's cork and fizz, and the whoosh of a dish arriving from the
# kitchen. The clips are committed, so a normal build never needs this script; re-run it only
# when a sound is changed here. Same conventions as make_sounds.sh: mono Ogg Vorbis at 22050 Hz,
# peak-normalised, short fades at both ends, byte-identical output on every run.
#
# Needs: sox with its Ogg Vorbis writer (libsox-fmt-base).
set -euo pipefail

here="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd -P)"
source "$here/lib.sh"

# dinner_chair: a wooden chair pushed in. A short scrape of the legs on the floor, then the soft
# knock of the seat against the table, wood ringing briefly.
synth_to "$tmp/scrape.wav" synth 0.26 brownnoise gain -6 bandpass 700 0.9k tremolo 38 60 \
  fade q 0.03 -0 0.08 pad 0 0.16
partial "$tmp/knock1.wav" 420 0.16 0.3 0
partial "$tmp/knock2.wav" 760 0.16 0.12 -7
sx "$tmp/knock1.wav" -e floating-point -b 32 "$tmp/knock1d.wav" pad 0.26 0
sx "$tmp/knock2.wav" -e floating-point -b 32 "$tmp/knock2d.wav" pad 0.26 0
mix_to "$tmp/chair.wav" "$tmp/scrape.wav" "$tmp/knock1d.wav" "$tmp/knock2d.wav"
finish dinner_chair "$tmp/chair.wav" -4 0.005 0.05

# dinner_flame: the candle catches. A quick match strike (bright noise flick), then a soft low
# "fwoomp" of the flame taking hold.
synth_to "$tmp/strike.wav" synth 0.07 whitenoise gain -6 highpass 2500 fade h 0.002 -0 0.05 pad 0 0.53
synth_to "$tmp/fwoomp.wav" synth 0.45 pinknoise gain -6 lowpass 900 lowpass 900 \
  fade q 0.12 -0 0.3 pad 0.12 0.03
mix_to "$tmp/flame.wav" "$tmp/strike.wav" "$tmp/fwoomp.wav"
finish dinner_flame "$tmp/flame.wav" -5 0.002 0.08

# dinner_pop: the champagne opened for the table. A round cork pop, loudest, then a soft fizz of
# tiny bubbles that fades away under it.
synth_to "$tmp/pop.wav" synth 0.09 sine 620:180 fade h 0.001 fade l 0 0.09 0.09 pad 0 0.71
synth_to "$tmp/pop_air.wav" synth 0.02 pinknoise gain -4 bandpass 1200 1k fade h 0.001 -0 0.015 pad 0 0.78
synth_to "$tmp/fizz.wav" synth 0.7 whitenoise gain -22 highpass 3000 lowpass 9000 tremolo 41 70 tremolo 13 40 \
  fade q 0.05 -0 0.45 pad 0.1 0
mix_to "$tmp/champagne.wav" "$tmp/pop.wav" "$tmp/pop_air.wav" "$tmp/fizz.wav"
finish dinner_pop "$tmp/champagne.wav" -4 0.001 0.1

# dinner_whoosh: a dish sliding in from the kitchen, a soft airy sweep that rises and settles.
synth_to "$tmp/whoosh.wav" synth 0.4 pinknoise gain -6 sinc 300-2400 \
  fade q 0.16 -0 0.22 tremolo 3 20
finish dinner_whoosh "$tmp/whoosh.wav" -8 0.02 0.1

echo "dinner: wrote dinner_chair, dinner_flame, dinner_pop and dinner_whoosh to $out"
