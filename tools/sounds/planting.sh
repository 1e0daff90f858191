#!/usr/bin/env bash
# Builds the garden bed's own sounds into assets/sound/planting_*.ogg: the pop of a tool coming
# onto the stepping stone, the broom's sweep, the seed plopping into the hole and the chime of
# the plant growing (played a step higher for each stage through the source's pitch). The clips
# are committed, so a normal build never needs this script; re-run it only when a sound here
# changes. Same format and levels as make_sounds.sh: Ogg Vorbis, mono, 22050 Hz, quality 3,
# peak-normalised with short fades, byte-identical on every run (sox -R).
#
# Needs: sox with its Ogg Vorbis writer (libsox-fmt-base).
set -euo pipefail

here="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd -P)"
source "$here/lib.sh"

# planting_pop: a tool arrives. A round bubble pop that slides up, with a little bell on top,
# bright enough to turn a child's head towards the stepping stone (0.35 s).
synth_to "$tmp/pop_body.wav" synth 0.14 sine 320:980 fade h 0.003 fade l 0 0.14 0.14 pad 0 0.21
partial "$tmp/pop_bell1.wav" 1568 0.3 0.3 -6
partial "$tmp/pop_bell2.wav" 4328 0.3 0.12 -16
sx "$tmp/pop_bell1.wav" -e floating-point -b 32 "$tmp/pop_b1.wav" pad 0.05 0
sx "$tmp/pop_bell2.wav" -e floating-point -b 32 "$tmp/pop_b2.wav" pad 0.05 0
mix_to "$tmp/pop.wav" "$tmp/pop_body.wav" "$tmp/pop_b1.wav" "$tmp/pop_b2.wav"
finish planting_pop "$tmp/pop.wav" -3 0.002 0.04

# planting_sweep: two strokes of a stiff broom over soil: airy noise swelling and fading, the
# second stroke a little brighter, as the bristles flick the leaves away (0.8 s).
synth_to "$tmp/swish1.wav" synth 0.34 pinknoise gain -6 highpass 900 lowpass 5200 \
  fade t 0.12 0.34 0.2 pad 0 0.46
synth_to "$tmp/swish2.wav" synth 0.36 pinknoise gain -6 highpass 1400 lowpass 7000 \
  fade t 0.12 0.36 0.22 pad 0.4 0.04
synth_to "$tmp/rustle.wav" synth 0.8 whitenoise gain -14 bandpass 3000 2k tremolo 19 70 \
  fade q 0.1 0.8 0.3
mix_to "$tmp/sweep.wav" "$tmp/swish1.wav" "$tmp/swish2.wav" "$tmp/rustle.wav"
finish planting_sweep "$tmp/sweep.wav" -5 0.02 0.08

# planting_plop: the seed lands in the soft earth: a low, damp thump with a small wet pop (0.3 s).
synth_to "$tmp/plop_thud.wav" synth 0.18 sine 190:70 fade h 0.002 fade l 0 0.18 0.18 pad 0 0.12
synth_to "$tmp/plop_earth.wav" synth 0.08 brownnoise gain -6 lowpass 600 fade h 0.002 -0 0.07 pad 0 0.22
synth_to "$tmp/plop_pop.wav" synth 0.06 sine 600:1100 gain -8 fade h 0.002 fade l 0 0.06 0.06 pad 0.02 0.22
mix_to "$tmp/plop.wav" "$tmp/plop_thud.wav" "$tmp/plop_earth.wav" "$tmp/plop_pop.wav"
finish planting_plop "$tmp/plop.wav" -3 0.001 0.05

# planting_grow: the plant grows a stage: a soft upward "bloop" into a two-note chime (0.7 s).
# The four stages play it at pitch 1, 1.122, 1.26 and 1.498 (do, re, mi, sol).
synth_to "$tmp/grow_bloop.wav" synth 0.18 sine 392:784 fade h 0.01 fade l 0 0.18 0.18 pad 0 0.52
partial "$tmp/grow_c1.wav" 784 0.6 0.9 -4
partial "$tmp/grow_c2.wav" 1175 0.52 0.7 -6
partial "$tmp/grow_c3.wav" 2352 0.6 0.3 -16
sx "$tmp/grow_c1.wav" -e floating-point -b 32 "$tmp/grow_n1.wav" pad 0.1 0
sx "$tmp/grow_c2.wav" -e floating-point -b 32 "$tmp/grow_n2.wav" pad 0.18 0
sx "$tmp/grow_c3.wav" -e floating-point -b 32 "$tmp/grow_n3.wav" pad 0.1 0
mix_to "$tmp/grow.wav" "$tmp/grow_bloop.wav" "$tmp/grow_n1.wav" "$tmp/grow_n2.wav" "$tmp/grow_n3.wav"
finish planting_grow "$tmp/grow.wav" -3 0.003 0.1
