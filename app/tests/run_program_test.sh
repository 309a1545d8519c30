#!/usr/bin/env bash
# Starts the built program on an X display (run under xvfb-run): one window of 1024x768 centred on
# the screen; a second start returns at once with 0, one line on the error output and no second
# window; SIGTERM ends the first one cleanly with 0.
set -u
game=$1
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

"$game" & pid=$!
geometry=""
for _ in $(seq 1 100); do
  geometry=$(xwininfo -root -tree 2>/dev/null | grep '"Taiga Run"' | head -1)
  [ -n "$geometry" ] && break
  sleep 0.05
done
[ -n "$geometry" ] || { echo "no game window appeared"; kill "$pid"; exit 1; }
echo "window: $geometry"
read -r sw sh < <(xwininfo -root | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
expected="1024x768+$(( (sw - 1024) / 2 ))+$(( (sh - 768) / 2 ))"
case "$geometry" in
  *"$expected"*) ;;
  *) echo "expected $expected"; kill "$pid"; exit 1 ;;
esac

errors=$(timeout 5 "$game" 2>&1 >/dev/null); second=$?
[ "$second" -eq 0 ] || { echo "second start returned $second"; kill "$pid"; exit 1; }
lines=$(printf '%s' "$errors" | grep -c '')
case "$errors" in
  *"already running"*) [ "$lines" -eq 1 ] || { echo "second start wrote $lines lines: $errors"; kill "$pid"; exit 1; } ;;
  *) echo "second start said nothing of the running copy: '$errors'"; kill "$pid"; exit 1 ;;
esac
echo "second start: $errors"
count=$(xwininfo -root -tree | grep -c '"Taiga Run"')
[ "$count" -eq 1 ] || { echo "$count game windows"; kill "$pid"; exit 1; }

kill -TERM "$pid"
wait "$pid"; rc=$?
[ "$rc" -eq 0 ] || { echo "exit status $rc after SIGTERM"; exit 1; }
echo ok
