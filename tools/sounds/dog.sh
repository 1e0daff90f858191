#!/usr/bin/env bash
# Builds the dog level's own sounds into assets/sound/: the bin taking the
# shovel's load, water poured from the bottle, food poured from the pack, the
# two loops that play while the dog drinks and eats, a germ's pop and the
# scoop picking up a poo. The clips are
# committed, so a normal build never needs this script; re-run it only when a
# sound is changed here.
#
# Needs: sox with its Ogg Vorbis writer (libsox-fmt-base). Same rate, quality,
# levelling and fades as make_sounds.sh, so these sit beside its clips.
set -euo pipefail

here="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd -P)"
source "$here/lib.sh"

# Where this level's scattered pieces fall (rnd in lib.sh).
seed=20250316

# dog_bin: the lid clanks open, the load lands with a soft plop, the lid
# clanks shut. A plastic bin: low, short partials rather than a bright ring.
clank() {
  local f="$1" base="$2" gain="$3"
  partial "$tmp/k1.wav" "$base" 0.18 0.16 "$gain"
  partial "$tmp/k2.wav" "$(awk -v b="$base" 'BEGIN{printf "%d", b*1.83}')" 0.18 0.1 "$((gain - 6))"
  synth_to "$tmp/k3.wav" synth 0.015 whitenoise gain -10 bandpass 2500 1.5k fade h 0.001 -0 0.012 pad 0 0.165
  mix_to "$f" "$tmp/k1.wav" "$tmp/k2.wav" "$tmp/k3.wav"
}
clank "$tmp/open.wav" 620 0
clank "$tmp/shut.wav" 540 -2
synth_to "$tmp/plop_body.wav" synth 0.2 sine 190:62 fade h 0.003 fade l 0 0.2 0.2
synth_to "$tmp/plop_air.wav" synth 0.05 brownnoise gain -6 lowpass 600 fade h 0.002 -0 0.045 pad 0 0.15
mix_to "$tmp/plop.wav" "$tmp/plop_body.wav" "$tmp/plop_air.wav"
sequence_to "$tmp/bin.wav" "0:$tmp/open.wav" "$(samples 0.12):$tmp/plop.wav" "$(samples 0.2):$tmp/shut.wav"
finish dog_bin "$tmp/bin.wav" -3 0.001 0.05

# dog_pour: water glugging out of a bottle into a bowl: a splashy band of
# noise that swells and falls with each glug, and a few bubbles on top.
synth_to "$tmp/pour_body.wav" synth 2.6 pinknoise gain -8 bandpass 1100 1.2k tremolo 5.5 60 tremolo 1.7 25
synth_to "$tmp/pour_low.wav" synth 2.6 brownnoise gain -8 lowpass 450 tremolo 5.5 50
bubbles=()
for i in $(seq 0 13); do
  rnd 300; bf=$((420 + REPLY))
  rnd 400; blen=$((700 + REPLY))
  synth_to "$tmp/pb_$i.wav" synth "${blen}s" sine "$bf:$((bf * 2))" gain -6 fade h 0.003 fade l 0 "${blen}s" "${blen}s"
  rnd 3000; bubbles+=("$((900 + REPLY)):$tmp/pb_$i.wav")
done
sequence_to "$tmp/pour_bub.wav" "${bubbles[@]}"
fit_to "$tmp/pour_bub_fit.wav" "$tmp/pour_bub.wav" "$(samples 2.6)"
mix_to "$tmp/pour.wav" "$tmp/pour_body.wav" "$tmp/pour_low.wav" "$tmp/pour_bub_fit.wav"
finish dog_pour "$tmp/pour.wav" -5 0.15 0.4

# dog_kibble: dry food rattling into a bowl: many tiny hard ticks, thick at
# first and thinning out, over a faint hiss.
ticks=()
for i in $(seq 0 59); do
  rnd 2200; tf=$((2600 + REPLY))
  rnd 9; tg=$((-REPLY))
  synth_to "$tmp/kt_$i.wav" synth 0.012 sine "$tf:$((tf * 2 / 3))" gain "$tg" fade h 0.0005 fade l 0 0.012 0.012
  rnd $((400 + i * 40)); ticks+=("$((200 + REPLY)):$tmp/kt_$i.wav")
done
sequence_to "$tmp/kib_ticks.wav" "${ticks[@]}"
fit_to "$tmp/kib_fit.wav" "$tmp/kib_ticks.wav" "$(samples 2.2)"
synth_to "$tmp/kib_hiss.wav" synth 2.2 whitenoise gain -8 highpass 3000 gain -14 fade q 0.05 -0 1.4
mix_to "$tmp/kibble.wav" "$tmp/kib_fit.wav" "$tmp/kib_hiss.wav"
finish dog_kibble "$tmp/kibble.wav" -5 0.01 0.3

# dog_lap: lapping, a loop of 1.2 s: four wet flicks of the tongue, each a
# short band of noise with a quick upward slurp. Every flick ends before the
# loop does, so the loop has no seam.
LAP=$(samples 0.3)
synth_to "$tmp/lap_splash.wav" synth 0.07 pinknoise gain -6 bandpass 1500 1.4k fade h 0.004 -0 0.05
synth_to "$tmp/lap_slurp.wav" synth 0.07 sine 300:700 gain -14 fade h 0.004 fade l 0 0.07 0.07
mix_to "$tmp/lap_one.wav" "$tmp/lap_splash.wav" "$tmp/lap_slurp.wav"
fit_to "$tmp/lap_cell.wav" "$tmp/lap_one.wav" "$LAP"
sx "$tmp/lap_cell.wav" "$tmp/lap_cell.wav" "$tmp/lap_cell.wav" "$tmp/lap_cell.wav" -e floating-point -b 32 "$tmp/lap.wav"
finish_loop dog_lap "$tmp/lap.wav" -8

# dog_munch: crunching food, a loop of 1.2 s: three bites, each a crackle of
# tiny clicks over a dull chew, with the gap a chewing mouth leaves.
BITE=$(samples 0.4)
crackle=()
for i in $(seq 0 9); do
  rnd 1500; cf=$((1500 + REPLY))
  synth_to "$tmp/cr_$i.wav" synth 0.008 sine "$cf:$((cf / 2))" gain -4 fade h 0.0005 fade l 0 0.008 0.008
  rnd 500; crackle+=("$((60 + REPLY)):$tmp/cr_$i.wav")
done
sequence_to "$tmp/crackle.wav" "${crackle[@]}"
synth_to "$tmp/chew.wav" synth 0.16 brownnoise gain -6 lowpass 700 fade q 0.01 -0 0.08
mix_to "$tmp/bite_raw.wav" "$tmp/crackle.wav" "$tmp/chew.wav"
fit_to "$tmp/bite.wav" "$tmp/bite_raw.wav" "$BITE"
sx "$tmp/bite.wav" -e floating-point -b 32 "$tmp/bite_f.wav" fade t 0 "${BITE}s" 400s
sx "$tmp/bite_f.wav" "$tmp/bite_f.wav" "$tmp/bite_f.wav" -e floating-point -b 32 "$tmp/munch.wav"
finish_loop dog_munch "$tmp/munch.wav" -8

# dog_germ_pop: a germ tapped away bursts like a soap bubble: a quick upward blip, a tiny click
# and a breath of fizz (0.25 s).
synth_to "$tmp/gp_body.wav" synth 0.09 sine 520:1500 fade h 0.002 fade l 0 0.09 0.09 pad 0 0.16
synth_to "$tmp/gp_click.wav" synth 0.012 whitenoise gain -8 bandpass 3000 1.5k fade h 0.0005 -0 0.01 pad 0 0.238
synth_to "$tmp/gp_fizz.wav" synth 0.16 whitenoise gain -18 highpass 4000 fade q 0.005 -0 0.15 pad 0.06 0.03
mix_to "$tmp/germ_pop.wav" "$tmp/gp_body.wav" "$tmp/gp_click.wav" "$tmp/gp_fizz.wav"
finish dog_germ_pop "$tmp/germ_pop.wav" -6 0.001 0.05

# dog_scoop: the scoop slides under a poo and lifts it: a short scrape and a soft plop (0.3 s).
synth_to "$tmp/sc_scrape.wav" synth 0.14 pinknoise gain -10 bandpass 1600 1k fade h 0.01 -0 0.08 pad 0 0.16
synth_to "$tmp/sc_plop.wav" synth 0.16 sine 230:80 fade h 0.003 fade l 0 0.16 0.16 pad 0.12 0.02
mix_to "$tmp/scoop.wav" "$tmp/sc_scrape.wav" "$tmp/sc_plop.wav"
finish dog_scoop "$tmp/scoop.wav" -6 0.002 0.05

echo "dog: wrote dog_bin, dog_pour, dog_kibble, dog_lap, dog_munch, dog_germ_pop, dog_scoop to $out"
