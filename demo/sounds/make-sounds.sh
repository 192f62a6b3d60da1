#!/bin/sh
# Makes the demo's sounds into the folder $1: the hall's background music and click (sox), and
# the hall's greeting in English and Chinese (espeak-ng). All mono 22.05 kHz WAV.
set -e
out="$1"
mkdir -p "$out"
tmp="$out/notes"
mkdir -p "$tmp"

# A click: a short high blip that dies away.
sox -q -n -r 22050 -c 1 -b 16 "$out/ui_click.wav" synth 0.07 sine 1400 fade q 0 0.07 0.06 vol 0.6

# The music: a gentle plucked tune of sixteen notes, looped by the music channel.
i=0
for note in C4 E4 G4 E4 F4 A4 C5 A4 G4 E4 C4 E4 D4 F4 G4 B3; do
  i=$((i + 1))
  sox -q -n -r 22050 -c 1 -b 16 "$tmp/$(printf %02d $i).wav" synth 0.32 pluck "$note" fade q 0 0.32 0.2 vol 0.5
done
sox -q "$tmp"/*.wav "$out/hall_bgm.wav"
rm -rf "$tmp"

# The greeting, one per language.
espeak-ng -v en -s 150 -w "$out/hello_en.wav" "Welcome to Sprout! Tap the star, or press play."
espeak-ng -v cmn -s 150 -w "$out/hello_cn.wav" "欢迎来到小芽！点一点星星，或者开始游戏。"
