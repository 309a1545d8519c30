#!/usr/bin/env bash
# Starts the built program, and the headless driver, on copies of the game folder with one file
# taken away, cut or replaced by junk: each refuses at once with status 1 and a line that names
# the file and says to rebuild with ./play. A settings file without its folders is mended instead.
#   damaged_data_test.sh <game folder> <worldsim>
set -u
game_dir=$1
worldsim=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=$work
failed=0

# A folder that shares the built files through links; the program itself is copied, since it
# finds its folder through its own path.
fresh() {
  rm -rf "$work/g"
  mkdir -p "$work/g/data" "$work/g/Playlets" "$work/g/save"
  cp "$game_dir/taigrun" "$game_dir/Taigrun.ini" "$game_dir/manifest.txt" "$work/g/"
  for f in "$game_dir"/*.so "$game_dir"/docs "$game_dir"/cursors; do ln -s "$f" "$work/g/"; done
  for f in "$game_dir"/data/* "$game_dir"/Playlets/*; do ln -s "$f" "$work/g/${f#"$game_dir"/}"; done
}

# expect_refusal <what> <file named> <program...>
expect_refusal() {
  local what=$1 file=$2
  shift 2
  timeout 20 "$@" >"$work/out" 2>&1
  local rc=$?
  if [ "$rc" -ne 1 ] || ! grep -qF "\"$file\"" "$work/out" || ! grep -qF "./play" "$work/out"; then
    echo "FAIL $what: status $rc, output:"; cat "$work/out"; failed=1
  else
    echo "ok   $what: $(head -1 "$work/out")"
  fi
}

junk() { head -c "$(stat -L -c %s "$game_dir/$1")" /dev/zero | tr '\0' '\377' >"$work/g/$1.new"; rm "$work/g/$1"; mv "$work/g/$1.new" "$work/g/$1"; }
cut_short() { head -c 100 "$game_dir/$1" >"$work/g/$1.new"; rm "$work/g/$1"; mv "$work/g/$1.new" "$work/g/$1"; }

for file in data/gfx.pak data/math.cod data/fnt.pak data/txt1.pak Playlets/Playlets.gam manifest.txt; do
  fresh; rm "$work/g/$file"
  expect_refusal "without $file" "$file" "$work/g/taigrun"
done
for file in data/gfx.pak data/snd.pak data/math.cod data/txt2.pak; do
  fresh; junk "$file"
  expect_refusal "$file replaced by junk" "$file" "$work/g/taigrun"
  fresh; cut_short "$file"
  expect_refusal "$file cut short" "$file" "$work/g/taigrun"
done

# The driver reads the rule tables and the region pictures, not the sounds.
fresh; rm "$work/g/data/math.cod"
expect_refusal "worldsim without data/math.cod" "data/math.cod" "$worldsim" "$work/g" --days 1
fresh; junk data/gfx.pak
expect_refusal "worldsim with a junk data/gfx.pak" "data/gfx.pak" "$worldsim" "$work/g" --days 1
fresh; rm "$work/g/data/snd.pak"
if ! timeout 60 "$worldsim" "$work/g" --days 1 >"$work/out" 2>&1; then
  echo "FAIL worldsim needs no sounds:"; cat "$work/out"; failed=1
fi

# The driver's --save writes only plain files, and never through a link at the temporary name.
fresh
for target in /dev/null "$work/g/save"; do
  timeout 20 "$worldsim" "$work/g" --days 1 --save "$target" >"$work/out" 2>&1; rc=$?
  if [ "$rc" -ne 2 ] || ! grep -q "not a regular file" "$work/out"; then
    echo "FAIL worldsim --save $target: status $rc"; cat "$work/out"; failed=1
  fi
done
echo precious >"$work/victim"
ln -s "$work/victim" "$work/g/save/w.sav.tmp"
if ! timeout 60 "$worldsim" "$work/g" --days 1 --save "$work/g/save/w.sav" >"$work/out" 2>&1 ||
   [ "$(cat "$work/victim")" != precious ] || [ ! -s "$work/g/save/w.sav" ]; then
  echo "FAIL worldsim --save with a link planted at the temporary name"; cat "$work/out"; failed=1
fi

# Settings without [folders] and with junk lines: the missing keys come back from the defaults and
# the game starts.
for kind in no-folders junk empty; do
  fresh
  case $kind in
    no-folders) grep -v '^[12]=' "$game_dir/Taigrun.ini" >"$work/g/Taigrun.ini" ;;
    junk) head -c 2000 "$game_dir/data/gfx.pak" | tr -d '[]=' >"$work/g/Taigrun.ini" ;;
    empty) : >"$work/g/Taigrun.ini" ;;
  esac
  "$work/g/taigrun" >"$work/out" 2>&1 & pid=$!
  sleep 3
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"; echo "FAIL Taigrun.ini $kind: the game ended with $?"; cat "$work/out"; failed=1; continue
  fi
  kill -TERM "$pid"; wait "$pid"
  for key in '^1=data' '^2=cursors' '^intro=' '^wave_vol=' '^be_member='; do
    # Lines end as the file's first line does, which in junk may be a lone CR.
    tr '\r' '\n' <"$work/g/Taigrun.ini" | grep -qa "$key" || { echo "FAIL Taigrun.ini $kind: no $key written"; failed=1; }
  done
  echo "ok   Taigrun.ini $kind mended"
done
exit "$failed"
