#!/usr/bin/env bash
# Builds the playroom's own sounds into assets/sound/room_*.ogg: the bin lid, the bag landing in
# the bin, the towel going into the water, the room tidying itself up and the towel snapping onto
# the mop. The clips are committed, so a normal build never needs this script; re-run it only
# when a sound is changed here.
#
# Needs: sox with its Ogg Vorbis writer (libsox-fmt-base).
set -euo pipefail

here="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd -P)"
source "$here/lib.sh"

# room_lid: the bin's lid flips open, a plastic clack with a short hollow ring.
synth_to "$tmp/lid_click.wav" synth 0.015 whitenoise gain -6 bandpass 2400 1.6k fade h 0.001 -0 0.012 pad 0 0.2
partial "$tmp/lid_ring1.wav" 620 0.22 0.18 -6
partial "$tmp/lid_ring2.wav" 1460 0.22 0.09 -12
mix_to "$tmp/lid.wav" "$tmp/lid_click.wav" "$tmp/lid_ring1.wav" "$tmp/lid_ring2.wav"
finish room_lid "$tmp/lid.wav" -4 0.001 0.03

# room_thud: the tied bag lands softly at the bottom of the bin, a rustle then a dull bump.
synth_to "$tmp/thud_rustle.wav" synth 0.18 pinknoise gain -8 bandpass 1800 1.2k tremolo 19 60 fade q 0.02 -0 0.08 pad 0 0.2
synth_to "$tmp/thud_bump.wav" synth 0.24 sine 95:45 fade h 0.003 fade l 0 0.24 0.24 pad 0.14 0
mix_to "$tmp/thud.wav" "$tmp/thud_rustle.wav" "$tmp/thud_bump.wav"
finish room_thud "$tmp/thud.wav" -3 0.003 0.04

# room_splash: the towel dropped in the bucket, a splash that settles into a few bubbles.
synth_to "$tmp/splash_hit.wav" synth 0.35 whitenoise gain -8 bandpass 1100 1.8k gain 4 fade h 0.004 -0 0.3
synth_to "$tmp/splash_low.wav" synth 0.3 brownnoise gain -8 lowpass 500 fade h 0.003 -0 0.25 pad 0 0.05
synth_to "$tmp/splash_b1.wav" synth 0.05 sine 520:1040 gain -6 fade h 0.003 fade l 0 0.05 0.05 pad 0.2 0.1
synth_to "$tmp/splash_b2.wav" synth 0.04 sine 700:1400 gain -9 fade h 0.003 fade l 0 0.04 0.04 pad 0.28 0.03
mix_to "$tmp/splash.wav" "$tmp/splash_hit.wav" "$tmp/splash_low.wav" "$tmp/splash_b1.wav" "$tmp/splash_b2.wav"
finish room_splash "$tmp/splash.wav" -3 0.002 0.06

# room_tidy: the room tidies itself up, a quick rising shimmer of little bells.
notes=(1047 1319 1568 2093 2637)
parts=()
for i in "${!notes[@]}"; do
  at=$(awk -v i="$i" 'BEGIN{print i * 0.07}')
  partial "$tmp/tidy_n$i.wav" "${notes[$i]}" 0.6 0.5 -3
  sx "$tmp/tidy_n$i.wav" -e floating-point -b 32 "$tmp/tidy_p$i.wav" pad "$at" "$(awk -v a="$at" 'BEGIN{print 0.3 - a}')"
  parts+=("$tmp/tidy_p$i.wav")
done
synth_to "$tmp/tidy_air.wav" synth 0.9 whitenoise gain -8 highpass 5000 gain -14 fade q 0.2 -0 0.5
mix_to "$tmp/tidy_dry.wav" "${parts[@]}" "$tmp/tidy_air.wav"
sx "$tmp/tidy_dry.wav" -e floating-point -b 32 "$tmp/tidy.wav" reverb 30 50 30
finish room_tidy "$tmp/tidy.wav" -4 0.002 0.2

# room_squeak: the towel snaps onto the mop, a bright little squeak sliding up.
synth_to "$tmp/squeak.wav" synth 0.16 sine 900:1700 gain -6 tremolo 40 30 fade h 0.01 -0 0.05
synth_to "$tmp/squeak_pop.wav" synth 0.03 pinknoise gain -10 lowpass 3000 fade h 0.001 -0 0.025 pad 0 0.13
mix_to "$tmp/snap.wav" "$tmp/squeak.wav" "$tmp/squeak_pop.wav"
finish room_squeak "$tmp/snap.wav" -4 0.002 0.03
