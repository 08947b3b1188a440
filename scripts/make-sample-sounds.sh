#!/usr/bin/env bash
# Writes the sample sounds of resources/sample/: the five preset effects, the
# screens' music and a few character voices, as small mono Ogg Vorbis files of
# plain tones. Needs sox with Vorbis support; the committed files are the result,
# so neither the build nor the tests run this.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/resources/sample"
mkdir -p "$out"

# tone NAME SECONDS SYNTH...: one file; each SYNTH word is one sox synth voice.
tone() {
  local name=$1 seconds=$2
  shift 2
  local voices=()
  for v in "$@"; do
    voices+=(sine "$v")
  done
  sox -n -r 8000 -c 1 -C -1 --comment "" "$out/$name.ogg" \
    synth "$seconds" "${voices[@]}" remix - fade q 0.01 "$seconds" 0.05 vol 0.4
}

# Preset effects: each its own pitch and length, so tests can tell them apart.
tone se_01 0.25 880
tone se_02 0.20 660
tone se_03 0.30 440
tone se_04 0.40 1047
tone se_05 0.35 523

# Music: chords of a few seconds; each piece has its own length.
tone bgm_title      3.0 262 330 392
tone bgm_home       4.0 294 370 440
tone bgm_home_noon  4.5 330 415 494
tone bgm_home_night 5.0 220 277 330
tone bgm_chara      3.5 349 440 523
tone bgm_setting    2.5 392 494 587
tone bgm_alarm      2.0 523 659 784
tone bgm_skinship   3.2 440 554 659

# Voices of the sample characters.
tone v_akari_001   1.20 600 900
tone v_akari_002   0.80 650 975
tone v_tsubame_001 1.00 500 750
tone v_shion_001   1.50 450 675
