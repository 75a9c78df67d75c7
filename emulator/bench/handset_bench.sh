#!/bin/bash
# Whole-process measurements of the emulated handset (run by hand, not part of make test):
#  1. `cectl run powerprops` until its first frame is composed: the time from the launch until
#     the sheet is in front with its title and a screenshot of the composed frame is written
#     (median of N runs, each on a fresh headless handset with the Today shell);
#  2. the idle CPU of the whole handset (ceemu, the shell, powerprops on its Main page with its
#     one-second timer) over 10 seconds, in % of one core.
# usage: handset_bench.sh [BUILD_DIR] [N]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
bin=$(cd "$build/bin" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

boot() {  # $1: device folder; leaves ceemu's pid in $emu
  "$bin/ceemu" --device "$1" --headless >"$1.out" 2>&1 &
  emu=$!
  for _ in $(seq 500); do "$bin/cectl" --device "$1" status 2>/dev/null | grep -q 'navigation bar "Today"' && return; sleep 0.01; done
  echo "the handset did not come up" >&2
  exit 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

times=()
for i in $(seq "$runs"); do
  dev="$work/dev$i"
  boot "$dev"
  start=$(now_ms)
  pid=$("$bin/cectl" --device "$dev" run '\windows\battpanel.exe')
  until "$bin/cectl" --device "$dev" --json status | grep -q "\"foreground_pid\":$pid,.*\"navbar_title\":\"Settings\""; do :; done
  "$bin/cectl" --device "$dev" screenshot "$work/frame$i.png" >/dev/null
  times+=($(($(now_ms) - start)))
  "$bin/cectl" --device "$dev" quit
  wait "$emu" || true
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "run powerprops to the first composed frame: median ${sorted[$((runs / 2))]} ms (min ${sorted[0]}, max ${sorted[$((runs - 1))]}, $runs runs)"

dev="$work/idle"
boot "$dev"
pid=$("$bin/cectl" --device "$dev" run '\windows\battpanel.exe')
sleep 2
pids="$emu $(pgrep -P "$emu" | tr '\n' ' ')"
ticks() { local t=0; for p in $pids; do read -r -a f <"/proc/$p/stat"; t=$((t + f[13] + f[14])); done; echo $t; }
before=$(ticks)
sleep 10
after=$(ticks)
hz=$(getconf CLK_TCK)
echo "idle CPU of the handset (ceemu, shell, powerprops) over 10 s: $(echo "scale=3; 100 * ($after - $before) / ($hz * 10)" | bc) % of one core (pids $pids)"
"$bin/cectl" --device "$dev" quit
wait "$emu" || true
