#!/usr/bin/env bash
# Starts the built program on an X server of its own, kills the server under the running game and
# expects the game to end by itself, soon, with a line on the error output and a non-zero status.
set -u
game=$1
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work
xvfb=""
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  [ -n "$xvfb" ] && kill -KILL "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display number and writes it to the pipe.
exec 3> >(cat >"$work/display")
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 & xvfb=$!
exec 3>&-
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"

"$game" 2>"$work/stderr" & pid=$!
# The sanitizer build on a busy machine may take a while to open its window.
seen=""
for _ in $(seq 1 1200); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Taiga Run"'; then seen=1; break; fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$seen" ]; then
  if kill -0 "$pid" 2>/dev/null; then echo "no game window appeared in 60 s"; else wait "$pid"; echo "the game ended with $? before its window appeared"; pid=""; fi
  cat "$work/stderr"; exit 1
fi
sleep 1

kill -KILL "$xvfb"; wait "$xvfb" 2>/dev/null; xvfb=""
# A hang is what this looks for; the bound is generous for the sanitizer build.
ended=""
for _ in $(seq 1 200); do
  if ! kill -0 "$pid" 2>/dev/null; then ended=1; break; fi
  sleep 0.05
done
[ -n "$ended" ] || { echo "the game still runs 10 s after the display went away"; exit 1; }
wait "$pid"; rc=$?; pid=""
echo "exit status $rc; error output:"
cat "$work/stderr"
[ "$rc" -ne 0 ] || { echo "expected a non-zero status"; exit 1; }
grep -q "display" "$work/stderr" || { echo "no line about the display on the error output"; exit 1; }
echo ok
