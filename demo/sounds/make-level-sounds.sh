#!/bin/sh
# Makes the levels' sounds into the packed content folder $1 (one folder per bundle, as
# demo/content): the shared praise and correction lines with their effect sounds (bundle
# demo/fx), every level's music and its spoken instruction in English and Chinese. Music and
# effects from sox, voices from espeak-ng; all mono 22.05 kHz WAV.
set -e
out="$1"
[ -n "$out" ] || { echo "usage: make-level-sounds.sh <packed content folder>" >&2; exit 2; }

tone() { sox -q -n -r 22050 -c 1 -b 16 "$@"; }
say_en() { espeak-ng -v en -s 140 -p 60 -w "$1" "$2"; }
say_cn() { espeak-ng -v cmn -s 140 -p 60 -w "$1" "$2"; }

# tune <file> <instrument> <seconds per note> <notes...>: a short loop of plucked notes.
tune() {
  file="$1"; kind="$2"; len="$3"; shift 3
  tmp="$file.notes"
  mkdir -p "$tmp"
  i=0
  for note in "$@"; do
    i=$((i + 1))
    tone "$tmp/$(printf %02d $i).wav" synth "$len" "$kind" "$note" fade q 0 "$len" 0.15 vol 0.35
  done
  sox -q "$tmp"/*.wav "$file"
  rm -rf "$tmp"
}

# Praise, correction and their effects: every level uses them.
fx="$out/demo/fx"
mkdir -p "$fx"
tone "$fx/fx_right.wav" synth 0.12 sine 1046 : synth 0.12 sine 1318 : synth 0.25 sine 1568 fade q 0 0.25 0.2 vol 0.5
tone "$fx/fx_wrong.wav" synth 0.35 sine 330-220 fade q 0.02 0.35 0.2 vol 0.4
tone "$fx/fx_win.wav" synth 0.14 pluck C5 : synth 0.14 pluck E5 : synth 0.14 pluck G5 : synth 0.5 pluck C6 fade q 0 0.5 0.4 vol 0.6
say_en "$fx/praise_en_1.wav" "Well done!"
say_en "$fx/praise_en_2.wav" "Great job!"
say_en "$fx/praise_en_3.wav" "Yes, that's right!"
say_cn "$fx/praise_cn_1.wav" "真棒！"
say_cn "$fx/praise_cn_2.wav" "做得好！"
say_cn "$fx/praise_cn_3.wav" "对了，太好了！"
say_en "$fx/again_en_1.wav" "Oops, try again."
say_en "$fx/again_en_2.wav" "Almost! Have another go."
say_cn "$fx/again_cn_1.wav" "哎呀，再试一次。"
say_cn "$fx/again_cn_2.wav" "差一点！再来一次。"

# Every level: its music and its instruction, spoken in both languages.
level() {
  dir="$out/demo/$1"; mkdir -p "$dir"
  say_en "$dir/$1_hint_en.wav" "$2"
  say_cn "$dir/$1_hint_cn.wav" "$3"
}
mkdir -p "$out/demo/level1"
say_en "$out/demo/level1/level1_apple_en.wav" "Touch the apple."
say_cn "$out/demo/level1/level1_apple_cn.wav" "摸一摸苹果。"
say_en "$out/demo/level1/level1_pear_en.wav" "Touch the pear."
say_cn "$out/demo/level1/level1_pear_cn.wav" "摸一摸梨。"
say_en "$out/demo/level1/level1_banana_en.wav" "Touch the banana."
say_cn "$out/demo/level1/level1_banana_cn.wav" "摸一摸香蕉。"
level sort "Put the fruit in the basket, and the toys in the box." "把水果放进篮子，把玩具放进箱子。"
level trace "Trace the number two." "描一描数字二。"
level maze "Lead the ducks to the pond." "带小鸭子们回到池塘。"
level swipe "Swipe across all the dots." "一下划过所有的圆点。"
level colour "Colour the house." "给小房子涂上颜色。"
level count "Count, and press the number." "数一数，按下数字。"
tune "$out/demo/level1/level1_bgm.wav" pluck 0.3 C4 E4 G4 C5 G4 E4 D4 G4
tune "$out/demo/sort/sort_bgm.wav" pluck 0.26 G3 B3 D4 G4 E4 C4 D4 B3 A3 C4 E4 D4
tune "$out/demo/trace/trace_bgm.wav" sine 0.36 E4 G4 A4 G4 E4 D4 C4 D4
tune "$out/demo/maze/maze_bgm.wav" pluck 0.22 C4 C4 G4 G4 A4 A4 G4 F4 F4 E4 E4 D4 D4 C4
tune "$out/demo/swipe/swipe_bgm.wav" pluck 0.2 A3 C4 E4 A4 G4 E4 C4 E4
tune "$out/demo/colour/colour_bgm.wav" sine 0.4 F4 A4 C5 A4 G4 Bb4 D5 Bb4
tune "$out/demo/count/count_bgm.wav" pluck 0.28 D4 F#4 A4 F#4 G4 B4 D5 A4

# The story: Pip's lines in both languages, and its music.
story="$out/demo/story"
mkdir -p "$story"
say_en "$story/hello_en.wav" "Hello! I am Pip."
say_cn "$story/hello_cn.wav" "你好！我是小皮。"
say_en "$story/garden_en.wav" "Come and see my garden."
say_cn "$story/garden_cn.wav" "来看看我的小花园吧。"
say_en "$story/bye_en.wav" "Bye bye! See you soon."
say_cn "$story/bye_cn.wav" "再见！下次见。"
tune "$story/story_bgm.wav" sine 0.45 C4 E4 G4 E4 F4 A4 G4 E4
