#!/usr/bin/env bash
# Headless soak, run by hand (not by CTest or CI): cycles of forming a galaxy, deploying satellites
# while stepping the focus, holding at the peak, retiring and going back to the start screen, all at
# the fixed 1/60 s step of a generated scenario script. Prints RSS at start, peak and end, and the
# frame time at each cycle's peak satellite count.
#   tests/soak/soak.sh [cycles, default 60] [binary, default build/skyloom]
# e.g. tests/soak/soak.sh 6 build-sanitize/skyloom   (a shorter run under the sanitizers)
set -euo pipefail
cd "$(dirname "$0")/../.."
cycles=${1:-60}
binary=${2:-build/skyloom}
fire=${SOAK_FIRE_FRAMES:-6000}   # frames Fire1 is held each cycle (it polls every 0.05 s)
hold=120                         # frames between the two focus steps that time the peak
work=$(mktemp -d /tmp/skyloom-soak.XXXXXX)
trap '[ -n "${SOAK_KEEP:-}" ] || rm -rf "$work"' EXIT

# The script: galaxy keys 1..4 in turn, Fire1 held with a focus step every 300 frames, then two
# focus steps $hold frames apart at the peak, a retire on three bodies, and back to the start.
frame=10
{
  for ((c = 0; c < cycles; ++c)); do
    echo "$frame key $((c % 4 + 1)) down"; echo "$((frame + 1)) key $((c % 4 + 1)) up"
    frame=$((frame + 30))
    echo "$frame button Fire1 down"
    for ((f = 300; f < fire; f += 300)); do
      echo "$((frame + f)) key tab down"; echo "$((frame + f + 1)) key tab up"
    done
    frame=$((frame + fire))
    echo "$frame button Fire1 up"
    echo "$((frame + 10)) key tab down"; echo "$((frame + 11)) key tab up"
    echo "$((frame + 10 + hold)) key tab down"; echo "$((frame + 11 + hold)) key tab up"
    frame=$((frame + 20 + hold))
    for ((r = 0; r < 3; ++r)); do
      echo "$frame key r down"; echo "$((frame + 1)) key r up"
      echo "$((frame + 5)) key tab down"; echo "$((frame + 6)) key tab up"
      frame=$((frame + 10))
    done
    echo "$frame key b down"; echo "$((frame + 1)) key b up"
    frame=$((frame + 30))
  done
  echo "$frame quit"
} > "$work/script.txt"
echo "soak: $cycles cycles, $frame frames, $(wc -l < "$work/script.txt") script lines, binary $binary"

start=$EPOCHREALTIME
: > "$work/out.txt"
"$binary" --headless --seed 7 --frames $((frame + 10)) --data "$work/data" --cache "$work/cache" \
  --script "$work/script.txt" > "$work/out.txt" 2> "$work/err.txt" &
pid=$!
# RSS in KiB, sampled twice a second while the game runs.
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$EPOCHREALTIME $rss" >> "$work/rss.txt"
  sleep 0.5
done &
sampler=$!
# Timestamp every log line as it arrives.
tail -n +1 -f --pid="$pid" "$work/out.txt" | while IFS= read -r line; do echo "$EPOCHREALTIME $line"; done > "$work/log.txt" &
stamper=$!
status=0
wait "$pid" || status=$?
wait "$sampler" || true
wait "$stamper" || true
end=$EPOCHREALTIME
echo "exit status $status after $(awk -v a="$start" -v b="$end" 'BEGIN {printf "%.1f", b - a}') s"
[ -s "$work/err.txt" ] && { echo "stderr:"; tail -5 "$work/err.txt"; }

awk '{t[NR] = $1; r[NR] = $2; if ($2 > peak) peak = $2}
     END {
       printf "RSS start %.1f MiB, peak %.1f MiB, end %.1f MiB (%d samples)\n", r[1] / 1024, peak / 1024, r[NR] / 1024, NR
       printf "RSS at each quarter of the run:"
       for (q = 1; q <= 4; ++q) printf " %.1f", r[int(NR * q / 4)] / 1024
       print " MiB"
     }' "$work/rss.txt"
# Per cycle: satellites deployed, and the two focus steps at the peak (the 4th and 5th from the end
# of the cycle's focus steps: three more follow the retires).
awk -v hold="$hold" '
  function report() {
    if (n >= 5) {
      ms = (z[n - 3] - z[n - 4]) * 1000 / hold
      printf "cycle %2d: %5d satellites deployed, %.3f ms per frame at the peak\n", ++cycle, deployed, ms
      sum += ms; if (ms > worst) worst = ms
    }
    deployed = 0; n = 0
  }
  / log: Travelled to / { report(); next }
  / log: Deployed satellite/ { ++deployed; next }
  / log: Zooming to / { z[++n] = $1; next }
  END { report(); if (cycle) printf "frame time at the peak: mean %.3f ms, worst %.3f ms over %d cycles\n", sum / cycle, worst, cycle }
' "$work/log.txt"
exit "$status"
