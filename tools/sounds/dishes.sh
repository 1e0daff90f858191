#!/usr/bin/env bash
# Builds the kitchen sink's own sounds into assets/sound/dishes_*.ogg: the squirt of dish liquid,
# the dirty plates clattering onto the counter, the sponge squishing into its place and the
# squeaky-clean ring of a rinsed plate. The clips are committed, so a normal build never needs
# this script; re-run it only when a sound is changed here.
#
# Needs: sox with its Ogg Vorbis writer (libsox-fmt-base).
set -euo pipefail

here="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd -P)"
source "$here/lib.sh"

# Moves a clip `at` seconds into a clip `len` seconds long (silence after it up to `len`).
place() {
  local f="$1" src="$2" at="$3" len="$4" rest
  rest=$(awk -v l="$len" -v a="$at" -v d="$(soxi -D "$src")" 'BEGIN{r = l - a - d; print (r > 0 ? r : 0)}')
  sx "$src" -e floating-point -b 32 "$f" pad "$at" "$rest" trim 0 "$len"
}

# dishes_squirt: the bottle squeezed, a wet squirt that ends in two little bubbles popping.
synth_to "$tmp/squirt_hiss.wav" synth 0.34 pinknoise gain -6 bandpass 1400 1.4k tremolo 28 40 fade q 0.03 -0 0.12
synth_to "$tmp/squirt_tone.wav" synth 0.3 sine 330:520 gain -10 fade q 0.02 -0 0.1 pad 0 0.04
partial "$tmp/squirt_b1.wav" 900 0.06 0.05 -6
partial "$tmp/squirt_b2.wav" 1250 0.05 0.04 -8
place "$tmp/squirt_p1.wav" "$tmp/squirt_b1.wav" 0.3 0.42
place "$tmp/squirt_p2.wav" "$tmp/squirt_b2.wav" 0.36 0.42
sx "$tmp/squirt_hiss.wav" -e floating-point -b 32 "$tmp/squirt_hiss2.wav" pad 0 0.08
sx "$tmp/squirt_tone.wav" -e floating-point -b 32 "$tmp/squirt_tone2.wav" pad 0 0.08
mix_to "$tmp/squirt.wav" "$tmp/squirt_hiss2.wav" "$tmp/squirt_tone2.wav" "$tmp/squirt_p1.wav" "$tmp/squirt_p2.wav"
finish dishes_squirt "$tmp/squirt.wav" -4 0.005 0.05

# dishes_clatter: five plates set down on the counter one after another, a china clink each.
parts=()
freqs=(1780 1960 1660 2100 1850)
for i in "${!freqs[@]}"; do
  at=$(awk -v i="$i" 'BEGIN{print i * 0.09}')
  f="${freqs[$i]}"
  partial "$tmp/clink_a$i.wav" "$f" 0.3 0.22 -4
  partial "$tmp/clink_b$i.wav" "$(awk -v f="$f" 'BEGIN{print f * 2.7}')" 0.3 0.09 -12
  synth_to "$tmp/clink_t$i.wav" synth 0.012 whitenoise gain -10 highpass 3000 fade h 0.001 -0 0.01 pad 0 0.288
  mix_to "$tmp/clink_$i.wav" "$tmp/clink_a$i.wav" "$tmp/clink_b$i.wav" "$tmp/clink_t$i.wav"
  place "$tmp/clink_p$i.wav" "$tmp/clink_$i.wav" "$at" 0.7
  parts+=("$tmp/clink_p$i.wav")
done
mix_to "$tmp/clatter.wav" "${parts[@]}"
finish dishes_clatter "$tmp/clatter.wav" -5 0.002 0.08

# dishes_squish: the sponge plops into its place, a soft wet squish.
synth_to "$tmp/squish_noise.wav" synth 0.22 brownnoise gain -6 lowpass 1200 tremolo 35 50 fade q 0.02 -0 0.12
synth_to "$tmp/squish_tone.wav" synth 0.18 sine 260:140 gain -8 fade h 0.005 -0 0.1 pad 0 0.04
mix_to "$tmp/squish.wav" "$tmp/squish_noise.wav" "$tmp/squish_tone.wav"
finish dishes_squish "$tmp/squish.wav" -5 0.004 0.05

# dishes_squeak: a finger run over a clean plate, squeak-squeak, and a bright ring of clean china.
synth_to "$tmp/sq1.wav" synth 0.1 sine 1500:2300 gain -6 tremolo 55 40 fade h 0.01 -0 0.03 pad 0 0.02
synth_to "$tmp/sq2.wav" synth 0.1 sine 1700:2500 gain -6 tremolo 60 40 fade h 0.01 -0 0.03
place "$tmp/sq2p.wav" "$tmp/sq2.wav" 0.14 0.7
place "$tmp/sq1p.wav" "$tmp/sq1.wav" 0 0.7
partial "$tmp/ring1.wav" 2637 0.46 0.4 -8
partial "$tmp/ring2.wav" 3951 0.46 0.25 -14
place "$tmp/ring1p.wav" "$tmp/ring1.wav" 0.24 0.7
place "$tmp/ring2p.wav" "$tmp/ring2.wav" 0.24 0.7
mix_to "$tmp/squeak.wav" "$tmp/sq1p.wav" "$tmp/sq2p.wav" "$tmp/ring1p.wav" "$tmp/ring2p.wav"
finish dishes_squeak "$tmp/squeak.wav" -4 0.003 0.1
