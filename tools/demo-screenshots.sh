#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the demo's three sheets with live values from the simulator, taken on a
# virtual display: tools/demo-screenshots.sh [OUTDIR] [BUILDDIR]
# Needs Xvfb, xdotool and ImageMagick's import; writes OUTDIR/demo-1.png .. demo-3.png.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/docs/screenshots}
build=${2:-$here/build}
mkdir -p "$out"

# A display number nobody uses.
display=""
for n in $(seq 20 60); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "no free display between 20 and 60" >&2; exit 1; }

pids=()
log=$(mktemp)
# The program first, the display last.
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[$i]}" 2>/dev/null || true
        wait "${pids[$i]}" 2>/dev/null || true
    done
    rm -f "$log"
}
trap cleanup EXIT

Xvfb :$display -screen 0 1280x800x24 >/dev/null 2>&1 & pids+=($!)
export DISPLAY=:$display
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

"$build/quandor-sim" --quiet >/dev/null & pids+=($!)
(cd "$here/examples" && exec "$build/quandor" demo.qndr -connect) >"$log" 2>&1 & pids+=($!)

window=""
for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name Quandor 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the program's window did not appear:" >&2; cat "$log" >&2; exit 1; }
# Without a window manager the window sits at the top left; its sheet tabs are at these
# points of the bottom strip.
tabs=(78 172 265)
tabY=498
sleep 12 # long enough for the charts to draw more than half their width
for i in 0 1 2; do
    xdotool mousemove "${tabs[$i]}" "$tabY" click 1
    sleep 1.5
    import -window "$window" "$out/demo-$((i + 1)).png"
    echo "$out/demo-$((i + 1)).png"
done
