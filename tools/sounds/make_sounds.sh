#!/usr/bin/env bash
# Builds every voice line, effect and loop the first screens play, into
# assets/sound/. The clips are committed, so a normal build never needs this
# script; re-run it only when a sound is changed here.
#
# Needs: sox with its Ogg Vorbis writer (libsox-fmt-base); for the voices
# festival with festvox-us-slt-hts, or else espeak-ng.
# VOICE_ENGINE=espeak-ng forces the fallback voice (to compare, or to try the
# script where festival is missing); the committed clips use festival.
set -euo pipefail

here="$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd -P)"
source "$here/lib.sh"

# The voice: festival's HTS voice of the CMU ARCTIC speaker "slt", a natural
# US English woman's voice, the warmest one Debian packages (its other English
# voices are older diphone voices that sound pieced together).
HTS_VOICE="cmu_us_slt_arctic_hts"
HTS_RATE=0.6        # hts_engine's speech rate: every sound 1/0.6 as long, slow and clear for a small child
HTS_HALFTONES=1.5   # a touch brighter than her own pitch, friendly without sounding put on
# The fallback where festival or that voice is missing: espeak-ng's formant voice.
ESPEAK_VOICE="en-us+f3"   # a soft female variant; warmer than espeak-ng's default voice
ESPEAK_PITCH=58           # a touch above the default, friendlier for small children
ESPEAK_SPEED=140          # slower than normal speech so young listeners keep up

# festival -b fails when it cannot load the voice (text2wave would quietly
# speak with another one instead).
has_hts_voice() {
  command -v festival >/dev/null 2>&1 && festival -b "(voice_$HTS_VOICE)" >/dev/null 2>&1
}
VOICE_ENGINE="${VOICE_ENGINE:-}"
case "$VOICE_ENGINE" in
  "")
    if has_hts_voice; then
      VOICE_ENGINE=festival
    else
      VOICE_ENGINE=espeak-ng
      echo "make_sounds: festival's $HTS_VOICE voice is missing; speaking with espeak-ng instead" >&2
      echo "make_sounds: (apt-get install festival festvox-us-slt-hts for the game's own voice)" >&2
    fi ;;
  festival)
    if ! has_hts_voice; then
      echo "make_sounds: festival cannot load $HTS_VOICE (apt-get install festival festvox-us-slt-hts)" >&2
      exit 1
    fi ;;
  espeak-ng) ;;
  *) echo "make_sounds: VOICE_ENGINE is festival or espeak-ng, not '$VOICE_ENGINE'" >&2; exit 1 ;;
esac
if [[ "$VOICE_ENGINE" == espeak-ng ]] && ! command -v espeak-ng >/dev/null 2>&1; then
  echo "make_sounds: neither festival with $HTS_VOICE nor espeak-ng is installed" >&2
  echo "make_sounds: (apt-get install festival festvox-us-slt-hts, or espeak-ng)" >&2
  exit 1
fi

# Where the shower's drops and then the sink's bubbles fall (rnd in lib.sh).
seed=20240611

# ---------------------------------------------------------------- voices ----

# The raw speech of one line, as a WAV file, in the chosen voice.
speak_to() {
  local f="$1" text="$2"
  if [[ "$VOICE_ENGINE" == festival ]]; then
    # The line goes into a Scheme string: nothing in it may end the string.
    if [[ "$text" == *[\"\\]* ]]; then
      echo "make_sounds: a voice line may not hold a double quote or a backslash: $text" >&2
      exit 1
    fi
    festival -b "(voice_$HTS_VOICE)" \
      "(set! hts_engine_params (append hts_engine_params '((\"-r\" $HTS_RATE) (\"-fm\" $HTS_HALFTONES))))" \
      "(utt.save.wave (SynthText \"$text\") \"$f\" 'riff)" >/dev/null
  else
    espeak-ng -v "$ESPEAK_VOICE" -s "$ESPEAK_SPEED" -p "$ESPEAK_PITCH" -w "$f" -- "$text"
  fi
}

# How each voice is shaped before it is levelled like the effects.
if [[ "$VOICE_ENGINE" == festival ]]; then
  # No rumble below the voice; a little presence at 3 kHz so the words stay
  # clear on small speakers, and the "s" and "th" above 8 kHz a little softer;
  # a gentle compander keeps soft syllables from falling away behind the music.
  VOICE_SHAPE=(highpass 80 equalizer 3000 1.5q 1.5 treble -3 8000
               compand 0.005,0.15 -50,-50,-30,-26,0,-12 0 -90 0.005)
else
  VOICE_SHAPE=(gain -6 highpass 70 equalizer 300 1.2q 2)
fi

voice() {
  local name="$1" text="$2"
  speak_to "$tmp/$name.speech.wav" "$text"
  # Trim the leading and trailing silence so the line answers the child's
  # action at once; keep a hair of air before and after.
  sx "$tmp/$name.speech.wav" -e floating-point -b 32 "$tmp/$name.voice.wav" \
    "${VOICE_SHAPE[@]}" \
    silence 1 0.01 0.4% reverse silence 1 0.01 0.4% reverse pad 0.02 0.06
  finish "$name" "$tmp/$name.voice.wav" -3 0.005 0.04
}

voice john "John"
voice jennifer "Jennifer"
voice jenny "Jenny"
voice malica "Malica"
voice help "Drag the things and help out!"
voice goodjob "Good job!"
voice welldone "Well done!"
voice order "Let's set the table!"

# --------------------------------------------------------------- effects ----

# levelClick: a soft bubble pop. The quick downward sweep reads as "pop"
# rather than a hard digital click, which can startle small children.
synth_to "$tmp/click_body.wav" synth 0.15 sine 880:260 fade h 0.002 fade l 0 0.15 0.15
synth_to "$tmp/click_air.wav" synth 0.02 pinknoise gain -16 lowpass 3000 fade h 0.001 -0 0.018 pad 0 0.13
mix_to "$tmp/click.wav" "$tmp/click_body.wav" "$tmp/click_air.wav"
finish levelClick "$tmp/click.wav" -3 0.001 0.02

# A small bell: inharmonic partials are what make a sine sound like metal.
bell() {
  local f="$1" freq="$2" len="$3" ring="$4"
  partial "$tmp/b1.wav" "$freq" "$len" "$ring" 0
  partial "$tmp/b2.wav" "$(awk -v f="$freq" 'BEGIN{printf "%d", f*2.76}')" "$len" "$(awk -v r="$ring" 'BEGIN{print r*0.45}')" -9
  partial "$tmp/b3.wav" "$(awk -v f="$freq" 'BEGIN{printf "%d", f*5.40}')" "$len" "$(awk -v r="$ring" 'BEGIN{print r*0.25}')" -15
  partial "$tmp/b4.wav" "$((freq * 2))" "$len" "$(awk -v r="$ring" 'BEGIN{print r*0.6}')" -12
  mix_to "$f" "$tmp/b1.wav" "$tmp/b2.wav" "$tmp/b3.wav" "$tmp/b4.wav"
}

# cake: the oven timer, two bright dings a major third apart going up.
bell "$tmp/ding1.wav" 1319 0.8 2.0    # E6
bell "$tmp/ding2.wav" 1661 0.5 1.6    # G#6
sx "$tmp/ding2.wav" -e floating-point -b 32 "$tmp/ding2d.wav" pad 0.3 0
sx "$tmp/ding1.wav" -e floating-point -b 32 "$tmp/ding1c.wav" trim 0 0.8
mix_to "$tmp/cake.wav" "$tmp/ding1c.wav" "$tmp/ding2d.wav"
finish cake "$tmp/cake.wav" -3 0.001 0.12

# trash: a paper rustle that settles into a dull thump at the bottom of the bin.
synth_to "$tmp/rustle.wav" synth 0.32 pinknoise gain -8 bandpass 2200 1.2k gain 8 tremolo 23 70 tremolo 9 40 \
  fade q 0.03 -0 0.12 pad 0 0.18
synth_to "$tmp/thud.wav" synth 0.22 sine 110:48 fade h 0.003 fade l 0 0.22 0.22 pad 0.26 0.02
synth_to "$tmp/thud_n.wav" synth 0.06 brownnoise gain -8 lowpass 400 gain 4 fade h 0.002 -0 0.05 pad 0.26 0.18
mix_to "$tmp/trash.wav" "$tmp/rustle.wav" "$tmp/thud.wav" "$tmp/thud_n.wav"
finish trash "$tmp/trash.wav" -3 0.005 0.05

# hammer: a wooden block. Wood rings briefly at a few mid frequencies; a burst
# of band-limited noise gives the strike its "tock".
partial "$tmp/wood1.wav" 740 0.25 0.5 0
partial "$tmp/wood2.wav" 1180 0.25 0.28 -6
partial "$tmp/wood3.wav" 2030 0.25 0.14 -12
synth_to "$tmp/wood_hit.wav" synth 0.012 whitenoise gain -8 bandpass 1600 1.5k gain 4 fade h 0.001 -0 0.01 pad 0 0.238
mix_to "$tmp/hammer.wav" "$tmp/wood1.wav" "$tmp/wood2.wav" "$tmp/wood3.wav" "$tmp/wood_hit.wav"
finish hammer "$tmp/hammer.wav" -3 0.001 0.04

# rubbing: a brush scrubbing back and forth, a few strokes in the clip with a
# quicker bristle flutter on top.
synth_to "$tmp/rub.wav" synth 0.6 pinknoise gain -8 bandpass 1800 1.4k tremolo 6.5 85 tremolo 31 35 \
  fade q 0.04 -0 0.1
finish rubbing "$tmp/rub.wav" -4 0.03 0.08

# showering: steady spray: a bright hiss with the uneven flutter of many jets.
synth_to "$tmp/spray_hi.wav" synth 1.2 whitenoise gain -8 highpass 2000 lowpass 6500 lowpass 6500 tremolo 17 25 tremolo 5.3 20
synth_to "$tmp/spray_lo.wav" synth 1.2 pinknoise gain -8 bandpass 900 1k gain -6 tremolo 11 30
mix_to "$tmp/spray.wav" "$tmp/spray_hi.wav" "$tmp/spray_lo.wav"
finish showering "$tmp/spray.wav" -6 0.12 0.35

# collision: two plates touching, a tiny bounce between the two clinks.
clink() {
  local f="$1" base="$2" gain="$3"
  partial "$tmp/c1.wav" "$base" 0.25 0.35 "$gain"
  partial "$tmp/c2.wav" "$(awk -v f="$base" 'BEGIN{printf "%d", f*1.47}')" 0.25 0.25 "$((gain - 4))"
  partial "$tmp/c3.wav" "$(awk -v f="$base" 'BEGIN{printf "%d", f*2.09}')" 0.25 0.15 "$((gain - 8))"
  mix_to "$f" "$tmp/c1.wav" "$tmp/c2.wav" "$tmp/c3.wav"
}
clink "$tmp/clinkA.wav" 2650 0
clink "$tmp/clinkB.wav" 3120 -5
sx "$tmp/clinkA.wav" -e floating-point -b 32 "$tmp/clinkA2.wav" pad 0 0.05
sx "$tmp/clinkB.wav" -e floating-point -b 32 "$tmp/clinkB2.wav" pad 0.05 0
mix_to "$tmp/collision.wav" "$tmp/clinkA2.wav" "$tmp/clinkB2.wav"
finish collision "$tmp/collision.wav" -3 0.001 0.05

# bottlePlacing: the soft knock of the bottle's base with a short glassy ring.
synth_to "$tmp/bot_knock.wav" synth 0.35 sine 210:130 fade h 0.002 fade l 0 0.2 0.2 pad 0 0.15
partial "$tmp/bot_g1.wav" 1240 0.35 0.6 -8
partial "$tmp/bot_g2.wav" 2890 0.35 0.35 -14
synth_to "$tmp/bot_hit.wav" synth 0.01 pinknoise gain -8 lowpass 2500 fade h 0.001 -0 0.008 pad 0 0.34
mix_to "$tmp/bottle.wav" "$tmp/bot_knock.wav" "$tmp/bot_g1.wav" "$tmp/bot_g2.wav" "$tmp/bot_hit.wav"
finish bottlePlacing "$tmp/bottle.wav" -3 0.001 0.06

# shower: a watering can: a soft hiss scattered with little droplet taps.
drops=()
for i in $(seq 0 23); do
  rnd 1400; freq=$((1700 + REPLY))
  rnd 8; dgain=$((-REPLY))
  synth_to "$tmp/drop_$i.wav" synth 0.03 sine "$freq:$((freq * 3 / 4))" gain "$dgain" \
    fade h 0.001 fade l 0 0.03 0.03
  rnd 450; drops+=("$((150 + REPLY)):$tmp/drop_$i.wav")
done
sequence_to "$tmp/drops.wav" "${drops[@]}"
sx "$tmp/drops.wav" -e floating-point -b 32 "$tmp/drops_late.wav" pad 0.04
fit_to "$tmp/drops1s.wav" "$tmp/drops_late.wav" "$RATE"
synth_to "$tmp/can_hiss.wav" synth 1.0 whitenoise gain -8 highpass 3500 lowpass 8000 gain -12 tremolo 13 30 \
  fade q 0.1 -0 0.4
mix_to "$tmp/shower.wav" "$tmp/drops1s.wav" "$tmp/can_hiss.wav"
finish shower "$tmp/shower.wav" -4 0.02 0.15

# noseWipe: a comic little honk that slides up, then a quick snuffle.
synth_to "$tmp/honk.wav" synth 0.22 sawtooth 300:390 gain -8 lowpass 1800 equalizer 900 1q 6 \
  tremolo 28 25 fade h 0.015 -0 0.05 pad 0 0.18
synth_to "$tmp/snuffle.wav" synth 0.14 pinknoise gain -8 bandpass 1200 1k tremolo 22 80 gain 5 \
  fade q 0.02 -0 0.06 pad 0.24 0.02
mix_to "$tmp/nose.wav" "$tmp/honk.wav" "$tmp/snuffle.wav"
finish noseWipe "$tmp/nose.wav" -4 0.005 0.05

# baked: a rising sparkle into a held chord, the "ta-da" of a finished cake.
chime() {
  local f="$1" freq="$2" len="$3" ring="$4" gain="$5"
  partial "$tmp/ch1.wav" "$freq" "$len" "$ring" "$gain"
  partial "$tmp/ch2.wav" "$((freq * 2))" "$len" "$(awk -v r="$ring" 'BEGIN{print r*0.5}')" "$((gain - 10))"
  partial "$tmp/ch3.wav" "$((freq * 3))" "$len" "$(awk -v r="$ring" 'BEGIN{print r*0.3}')" "$((gain - 16))"
  mix_to "$f" "$tmp/ch1.wav" "$tmp/ch2.wav" "$tmp/ch3.wav"
}
tada=()
i=0
for note in "0:523:-4" "0.07:659:-4" "0.14:784:-4" "0.30:1047:0" "0.30:1319:-3" "0.30:784:-5"; do
  IFS=: read -r at freq gain <<<"$note"
  len=$(awk -v a="$at" 'BEGIN{print 1.2 - a}')
  chime "$tmp/tada_raw_$i.wav" "$freq" "$len" 2.4 "$gain"
  sx "$tmp/tada_raw_$i.wav" -e floating-point -b 32 "$tmp/tada_$i.wav" pad "$at" 0
  tada+=("$tmp/tada_$i.wav")
  i=$((i + 1))
done
mix_to "$tmp/tada_dry.wav" "${tada[@]}"
sx "$tmp/tada_dry.wav" -e floating-point -b 32 "$tmp/tada.wav" gain -6 reverb 35 50 40
finish baked "$tmp/tada.wav" -3 0.001 0.25

# ----------------------------------------------------------------- loops ----

# Makes `len` samples of `src` loop seamlessly: the material just past the end
# is cross-faded (equal power) into the start, so the last sample leads
# straight into the first. `src` must hold at least len + xf samples.
wrap_loop() {
  local f="$1" src="$2" len="$3" xf="$4"
  sx "$src" -e floating-point -b 32 "$tmp/wl_head.wav" trim 0 "${xf}s" fade q "${xf}s"
  sx "$src" -e floating-point -b 32 "$tmp/wl_tail.wav" trim "${len}s" "${xf}s" fade q 0 "${xf}s" "${xf}s"
  sx "$src" -e floating-point -b 32 "$tmp/wl_mid.wav" trim "${xf}s" "$((len - xf))s"
  # Unity gain here, not mix_to's 1/count, or the join would dip by 6 dB.
  sx -m -v 1 "$tmp/wl_head.wav" -v 1 "$tmp/wl_tail.wav" -e floating-point -b 32 "$tmp/wl_join.wav"
  sx "$tmp/wl_join.wav" "$tmp/wl_mid.wav" -e floating-point -b 32 "$f"
}

# waterFilling: a tap running into a half-full sink: low gurgle, a splashy
# middle and scattered bubbles. The tap fills the sink once: 4 s that repeat
# without a seam, played three times, then the water fades out as the sink is
# full, so the sound never outlasts the washing-up (12 s).
WLEN=$((RATE * 4))
WXF=$((RATE / 2))
wsec=$(awk -v n=$((WLEN + WXF)) -v r="$RATE" 'BEGIN{print n/r}')
synth_to "$tmp/w_low.wav" synth "$wsec" brownnoise gain -8 lowpass 500 tremolo 3.1 25
synth_to "$tmp/w_mid.wav" synth "$wsec" pinknoise gain -8 bandpass 1400 1.1k gain 3 tremolo 7.3 30 tremolo 2.2 20
synth_to "$tmp/w_hiss.wav" synth "$wsec" whitenoise gain -8 highpass 4000 lowpass 8000 gain -12
bubbles=()
for i in $(seq 0 39); do
  rnd 500; bf=$((350 + REPLY))
  rnd 660; blen=$((550 + REPLY))
  rnd 8; bgain=$((-4 - REPLY))
  synth_to "$tmp/bub_$i.wav" synth "${blen}s" sine "$bf:$((bf * 2))" gain "$bgain" \
    fade h 0.003 fade l 0 "${blen}s" "${blen}s"
  rnd 2800; bubbles+=("$((500 + REPLY)):$tmp/bub_$i.wav")
done
sequence_to "$tmp/w_bub.wav" "${bubbles[@]}"
fit_to "$tmp/w_bub_fit.wav" "$tmp/w_bub.wav" "$((WLEN + WXF))"
mix_to "$tmp/w_all.wav" "$tmp/w_low.wav" "$tmp/w_mid.wav" "$tmp/w_hiss.wav" "$tmp/w_bub_fit.wav"
wrap_loop "$tmp/water.wav" "$tmp/w_all.wav" "$WLEN" "$WXF"
sx "$tmp/water.wav" "$tmp/water.wav" "$tmp/water.wav" -e floating-point -b 32 "$tmp/water3.wav"
finish waterFilling "$tmp/water3.wav" -10 0.2 2.5

# music: eight bars of a bouncy tune in C at 150 bpm, a music-box melody over
# a soft root-and-fifth bass. Every note is a whole number of samples, so the
# loop length is exact: 64 eighths of 4410 samples, 12.8 s.
EIGHTH=$((RATE / 5))
melody=(
  C5:2 E5:2 G5:2 E5:2   F5:2 A5:2 G5:4
  E5:2 G5:2 C6:2 G5:2   A5:1 G5:1 F5:1 E5:1 D5:4
  C5:2 E5:2 G5:2 A5:2   G5:1 F5:1 E5:2 D5:2 E5:2
  F5:2 A5:2 E5:2 G5:2   D5:2 B4:2 C5:4
)
bass=(
  C3:4 G2:4   F2:4 C3:4
  C3:4 E3:4   F2:4 G2:4
  C3:4 F2:4   C3:4 G2:4
  F2:4 C3:4   G2:4 C3:4
)

# One note: a quick attack and a ring that is cut short with a tiny fade so
# the next note starts cleanly. Notes are cached by pitch and length.
music_note() {
  local f="$1" pitch="$2" eighths="$3" kind="$4"
  [[ -f "$f" ]] && return
  local n=$((EIGHTH * eighths)) oct tenth
  oct="%$(note_semis "$pitch" 12)"
  tenth="%$(note_semis "$pitch" 28)"
  if [[ "$kind" == melody ]]; then
    partial "$tmp/mn1.wav" "$pitch" "${n}s" "$((EIGHTH * 8))s" 0
    partial "$tmp/mn2.wav" "$oct" "${n}s" "$((EIGHTH * 4))s" -12
    partial "$tmp/mn3.wav" "$tenth" "${n}s" "$((EIGHTH * 2))s" -22
    mix_to "$tmp/mn.wav" "$tmp/mn1.wav" "$tmp/mn2.wav" "$tmp/mn3.wav"
  else
    partial "$tmp/mn1.wav" "$pitch" "${n}s" "$((EIGHTH * 14))s" 0
    partial "$tmp/mn2.wav" "$oct" "${n}s" "$((EIGHTH * 7))s" -10 triangle
    mix_to "$tmp/mn.wav" "$tmp/mn1.wav" "$tmp/mn2.wav"
  fi
  # Close every note to silence over its last few milliseconds so the next
  # one starts from zero, without a click.
  sx "$tmp/mn.wav" -e floating-point -b 32 "$f" fade t 0 "${n}s" 120s
}

# Semitones from A4 for a note name, plus an interval; used for overtones
# (12 = an octave up, 28 = two octaves and a major third).
note_semis() {
  local name="$1" up="$2" letter octave sharp=0 base
  letter="${name:0:1}"
  if [[ "${name:1:1}" == "#" ]]; then sharp=1; octave="${name:2}"; else octave="${name:1}"; fi
  case "$letter" in
    C) base=-9 ;; D) base=-7 ;; E) base=-5 ;; F) base=-4 ;; G) base=-2 ;; A) base=0 ;; B) base=2 ;;
    *) echo "make_sounds: bad note '$name'" >&2; exit 1 ;;
  esac
  echo $((base + sharp + (octave - 4) * 12 + up))
}

render_line() {
  local f="$1" kind="$2"; shift 2
  local files=() ev pitch len
  for ev in "$@"; do
    pitch="${ev%%:*}" len="${ev#*:}"
    music_note "$tmp/note_${kind}_${pitch}_${len}.wav" "$pitch" "$len" "$kind"
    files+=("$tmp/note_${kind}_${pitch}_${len}.wav")
  done
  sx "${files[@]}" -e floating-point -b 32 "$f"
}

render_line "$tmp/mel.wav" melody "${melody[@]}"
render_line "$tmp/bas.wav" bass "${bass[@]}"

# A faint shaker on the off-beats keeps the tune bouncing along.
# Each piece is a silent eighth, then a 50 ms tick and silence to fill the
# next eighth; 32 of them cover the 64 eighths of the tune.
synth_to "$tmp/tick.wav" synth 0.05 whitenoise gain -8 highpass 6000 gain -16 \
  fade h 0.001 fade l 0 0.05 0.05
fit_to "$tmp/tick_e.wav" "$tmp/tick.wav" "$EIGHTH"
sx "$tmp/tick_e.wav" -e floating-point -b 32 "$tmp/tick_off.wav" pad "${EIGHTH}s"
ticks=()
for i in $(seq 1 32); do ticks+=("$tmp/tick_off.wav"); done
sx "${ticks[@]}" -e floating-point -b 32 "$tmp/ticks.wav"

# A mistyped note length would silently shift the loop point, so insist that
# every part fills exactly the eight bars.
MLEN=$((EIGHTH * 64))
for part in mel bas ticks; do
  if [[ "$(sox --i -s "$tmp/$part.wav")" != "$MLEN" ]]; then
    echo "make_sounds: music part '$part' is not exactly 64 eighths long" >&2
    exit 1
  fi
done

sx "$tmp/bas.wav" -e floating-point -b 32 "$tmp/bas_v.wav" gain -5
mix_to "$tmp/tune.wav" "$tmp/mel.wav" "$tmp/bas_v.wav" "$tmp/ticks.wav"

# Room sound without a seam: play the tune twice through the reverb and keep
# the second pass, whose opening already carries the tail of the first.
sx "$tmp/tune.wav" "$tmp/tune.wav" -e floating-point -b 32 "$tmp/tune2.wav" gain -6 reverb 30 60 50 100 0 -4
sx "$tmp/tune2.wav" -e floating-point -b 32 "$tmp/tune_loop.wav" trim "${MLEN}s" "${MLEN}s"
finish_loop music "$tmp/tune_loop.wav" -10

# Each level's own sounds (assets/sound/<level>_*.ogg) come from a script of its own beside this
# one, in level order.
for level in cake fridge dinner planting room dog toilet dishes; do
  if [[ -f "$here/$level.sh" ]]; then bash "$here/$level.sh"; fi
done

echo "make_sounds: wrote $(find "$out" -maxdepth 1 -name '*.ogg' | wc -l) clips to $out (voices: $VOICE_ENGINE)"
