#!/usr/bin/env bash
# The editor in a real window on a virtual X display (Xvfb, no window
# manager), with a generated diagram: how long after the start logo goes
# the editor is still busy, and how long after the release of a drag of an
# object. "Busy" is the editor's CPU time (user + system, /proc/PID/stat)
# still growing; the editor is idle once it has not grown for 300 ms, and
# the figure is the time from the event to its last growth (the clock of
# the CPU time counts in 10 ms steps).
#
#   bench/xvfb_idle.sh [N] [FAMILY]        (defaults: 5000 random)
#   bench/xvfb_idle.sh N FAMILY open       File > Open in a new editor
#
# With "open" the editor starts without a diagram; once it is idle after
# the logo, File > Open opens the generated diagram (typed into the OPEN
# dialog) and the figure is how long the editor is busy after the name was
# entered; then the same diagram is opened again in the same editor.
#
# GENFLAGS passes more options to the generator (--fonts-of-their-own).
#
# Needs Xvfb, xdotool and ImageMagick's import; uses build/bin/orvan and
# build/bench/orvan_gendiagram (cmake -DORVAN_BENCH=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
n="${1:-5000}"
family="${2:-random}"
mode="${3:-start}"
work=$(mktemp -d)
display=":$((90 + RANDOM % 100))"
cleanup() {
  [ -n "${editor:-}" ] && kill "$editor" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# shellcheck disable=SC2086
build/bench/orvan_gendiagram "$n" "$work/diagram.ov1" --family "$family" --allow-overlap ${GENFLAGS:-} 2>/dev/null
build/bin/orvan dump "$work/diagram.ov1" >"$work/dump.json"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY="$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

now_ms() { echo $(($(date +%s%N) / 1000000)); }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Waits until the editor's CPU time has not grown for 300 ms; prints the
# milliseconds from $1 (a now_ms value) to its last growth.
idle_after() {
  local since=$1 last ticks changed
  last=$(cpu_ticks "$editor")
  changed=$(now_ms)
  while [ $(($(now_ms) - changed)) -lt 300 ]; do
    sleep 0.01
    ticks=$(cpu_ticks "$editor")
    if [ "$ticks" != "$last" ]; then
      last=$ticks
      changed=$(now_ms)
    fi
  done
  echo $((changed - since))
}

if [ "$mode" = open ]; then
  HOME="$work" build/bin/orvan &
else
  HOME="$work" build/bin/orvan "$work/diagram.ov1" &
fi
editor=$!
# The logo shows, then goes.
for _ in $(seq 600); do xdotool search --name '^Logo$' >/dev/null 2>&1 && break; sleep 0.05; done
shown=$(cpu_ticks "$editor")
while xdotool search --name '^Logo$' >/dev/null 2>&1; do sleep 0.01; done
gone=$(now_ms)
# While the logo shows the diagram is drawn ahead; its CPU time (10 ms
# ticks) says how much of the logo's 3 s that took.
echo "busy while the logo showed: $((($(cpu_ticks "$editor") - shown) * 10)) ms CPU"
echo "idle after the logo went: $(idle_after "$gone") ms"

window=$(xdotool search --name "^ORVANTA - " | head -1)
xdotool windowmove --sync "$window" 0 0
xdotool windowfocus --sync "$window"
sleep 0.5

# File > Open of the diagram, typed into the OPEN dialog's name field (it
# has the focus), timed from the Return that opens it.
open_diagram() {
  xdotool windowfocus --sync "$window"
  xdotool key alt+f
  sleep 0.2
  xdotool key o
  local dialog=""
  for _ in $(seq 300); do
    dialog=$(xdotool search --name '^Open$' 2>/dev/null | head -1) && [ -n "$dialog" ] && break
    sleep 0.05
  done
  [ -n "$dialog" ] || { echo "no OPEN dialog" >&2; exit 1; }
  xdotool windowfocus --sync "$dialog"
  sleep 0.3
  xdotool key ctrl+a
  xdotool type "$work/diagram.ov1"
  sleep 0.2
  local entered
  entered=$(now_ms)
  xdotool key Return
  echo "idle after File > Open ($1): $(idle_after "$entered") ms"
  for _ in $(seq 300); do xdotool search --name '^Open$' >/dev/null 2>&1 || break; sleep 0.05; done
}
if [ "$mode" = open ]; then
  open_diagram "new editor"
  sleep 0.5
  open_diagram "again"
  echo "peak memory: $(awk '/VmHWM/ {print $2, $3}' "/proc/$editor/status")"
  exit 0
fi
# The canvas's top: below the menu bar (its last row is the first at the
# window's left edge that is not the menu's grey) and the 25-pixel toolbar.
import -window root "$work/screen.png"
bar=$(convert "$work/screen.png" -crop 1x100+3+0 -depth 8 txt:- |
  awk -F'[,: ]+' 'NR > 1 && !/#EFEFEF/ && !found {print $2; found = 1}')
top=$((bar + 1 + 25))
pick='
import json, sys
d = json.load(open(sys.argv[1]))
for o in reversed(d["objects"]):
    l, t, r, b = o["pictureRect"]
    x, y = (l + r) // 30, -(t + b) // 30
    if (t - b) // 15 >= 24 and 40 < x < 600 and 40 < y < 500:
        print(x, y)
        break
'
read -r cx cy < <(python3 -c "$pick" "$work/dump.json") || true
if [ -z "${cx:-}" ] || [ -z "$top" ]; then
  echo "no object to drag found" >&2
  exit 1
fi
xdotool mousemove "$cx" $((top + cy)) mousedown 1
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove $((cx + step * 10)) $((top + cy + step * 6))
  sleep 0.02
done
released=$(now_ms)
xdotool mouseup 1
echo "idle after the release of a drag: $(idle_after "$released") ms"
echo "peak memory: $(awk '/VmHWM/ {print $2, $3}' "/proc/$editor/status")"
