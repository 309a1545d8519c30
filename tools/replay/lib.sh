# What recording and replaying share: a private copy of the game folder and a home of its own.
# private_game GAME_DIR OUT_DIR [copy-ini]: the program and libraries copied, the data linked, an
# empty save folder; the profile files copied from GAME_DIR only when asked (a replay writes them
# from its recording). Sets the environment the game then runs in.
private_game() {
  local game=$1 out=$2 entry name
  rm -rf "$out"
  mkdir -p "$out/game/save" "$out/home/Desktop" "$out/run"
  chmod 700 "$out/run"
  for entry in "$game"/*; do
    name=$(basename "$entry")
    case "$name" in
      save) ;;
      taigrun | *.so) cp "$entry" "$out/game/" ;;
      *.ini) [ "${3:-}" = copy-ini ] && cp "$entry" "$out/game/" ;;
      *) ln -s "$entry" "$out/game/$name" ;;
    esac
  done
  export HOME="$out/home" XDG_DATA_HOME="$out/home/.local/share" XDG_RUNTIME_DIR="$out/run"
}
