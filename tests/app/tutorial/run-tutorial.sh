#!/usr/bin/env bash
# Follows docs/tutorial.md step by step in an empty folder: the files the tutorial shows are
# taken from it (each block under a **`path`** line), the starter folder must match them, and
# the game runs headless loose and then packed, from a file:// content network.
# Usage: run-tutorial.sh BIN_DIR TUTORIAL_MD WORK_DIR
set -euo pipefail
bin=$1 tutorial=$2 work=$3
export PATH="$bin:$PATH"
rm -rf "$work" && mkdir -p "$work/shown" && cd "$work"

# The files as the tutorial shows them.
awk -v out="$work/shown" '
  /^\*\*`[^`]+`\*\*$/ { name = substr($0, 4, length($0) - 6); next }
  name != "" && /^```/ && !inside { inside = 1; file = out "/" name; system("mkdir -p \"$(dirname \"" file "\")\""); printf "" > file; next }
  inside && /^```$/ { inside = 0; close(file); name = ""; next }
  inside { print >> file }
' "$tutorial"

fail() { echo "tutorial: $*" >&2; exit 1; }
expect() {  # expect LOG LINE...: every line in the log, in this order
  local log=$1; shift
  local rest; rest=$(cat "$log")
  for line in "$@"; do
    case "$rest" in *"$line"*) rest=${rest#*"$line"} ;; *) cat "$log" >&2; fail "missing or out of order: $line" ;; esac
  done
}

# 1. The folder.
sprout-pack --init mygame >/dev/null
for f in Main.scene.json Two.scene.json scripts/main.lua scripts/two.lua play.txt; do
  cmp -s "mygame/$f" "shown/$f" || fail "docs/tutorial.md shows $f differently from sprout-pack --init"
done
[ -s mygame/art/star.png ] && [ -s mygame/sound/pop.wav ] || fail "the starter picture or sound is missing"
if sprout-pack --init mygame 2>/dev/null; then fail "--init into a folder with files must fail"; fi

# 5. Play it without a window.
sprout --assets mygame --scene Main.scene.json --headless --frames 240 --input mygame/play.txt --screenshot shot.png \
  --data data-loose 2> loose.log
expect loose.log "game: ready" "game: go" "game: the star arrived" "two: ready" "two: again" "game: ready"
[ -s shot.png ] || fail "no screenshot"
if grep -E '^\[error\]' loose.log; then fail "the loose run wrote errors"; fi

# 7. Pack it and serve it as a content network.
mkdir -p src/mygame
cp -r mygame src/mygame/game
sprout-pack src cdn/PC/StreamingAssets > pack.log
[ -f cdn/PC/StreamingAssets/mygame/game ] && [ -f cdn/PC/StreamingAssets/mygame/Version.txt ] || fail "the set was not packed"
mkdir -p shell/scripts shell/Config shell/mygame
cp shown/shell/boot.scene.json shell/boot.scene.json
cp shown/shell/scripts/boot.lua shell/scripts/boot.lua
cp shown/shell/mygame/Version.txt shell/mygame/Version.txt
printf '{"cn":{"cdn":"file://%s/cdn","api":"file://%s/cdn/api"},"en":{"cdn":"file://%s/cdn","api":"file://%s/cdn/api"}}\n' "$PWD" "$PWD" "$PWD" "$PWD" > shell/Config/service.json
mkdir -p cdn/Config && cp shell/Config/service.json cdn/Config/service.json
sprout --assets shell --data shell-data --headless --frames 600 2> packed.log
expect packed.log "boot: updating mygame" "boot: mygame is up to date" "game: ready"
if grep -E '^\[error\]' packed.log; then fail "the packed run wrote errors"; fi
echo "tutorial: every step ran"
