#!/usr/bin/env bash
# Builds the cake level's own clips into assets/sound/: the oven door swinging open and clunking
# shut. The clips are committed, so a normal build never needs this script; re-run it only when
# one of these sounds is changed here.
#
# Needs: sox with its Ogg Vorbis writer (libsox-fmt-base).
set -euo pipefail

here="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd -P)"
source "$here/lib.sh"

# cake_door_shut: the heavy door meets the oven: a low thunk with a short metal rattle (0.3 s).
synth_to "$tmp/ds_thunk.wav" synth 0.16 sine 170:70 fade h 0.002 fade l 0 0.16 0.16 pad 0 0.14
synth_to "$tmp/ds_knock.wav" synth 0.03 brownnoise gain -4 lowpass 1200 fade h 0.001 -0 0.025 pad 0 0.27
partial "$tmp/ds_ring.wav" 1240 0.3 0.12 -16
mix_to "$tmp/door_shut.wav" "$tmp/ds_thunk.wav" "$tmp/ds_knock.wav" "$tmp/ds_ring.wav"
finish cake_door_shut "$tmp/door_shut.wav" -6 0.001 0.05

# cake_door_open: the latch clicks and the door swings down with a soft airy whoosh (0.35 s).
synth_to "$tmp/do_click.wav" synth 0.02 whitenoise gain -6 bandpass 2600 1.2k fade h 0.0005 -0 0.015 pad 0 0.33
synth_to "$tmp/do_air.wav" synth 0.3 pinknoise gain -12 bandpass 700 1k fade q 0.08 -0 0.18 pad 0.03 0.02
synth_to "$tmp/do_hinge.wav" synth 0.2 sine 420:300 gain -18 fade q 0.03 -0 0.12 pad 0.04 0.11
mix_to "$tmp/door_open.wav" "$tmp/do_click.wav" "$tmp/do_air.wav" "$tmp/do_hinge.wav"
finish cake_door_open "$tmp/door_open.wav" -8 0.001 0.08

echo "cake: wrote cake_door_shut.ogg and cake_door_open.ogg to $out"
