# Sourced by the examples' end-to-end scripts after they set `bin` (the build's bin folder) and
# `work` (their folder): boots a headless handset with a virtual clock and no shell in
# $work/device, ends it when the script exits, and gives the script `cectl` on that device,
# `fail MESSAGE` (says why, with the window tree and the log) and `settle` (runs what is due and
# waits until every program is idle).
dev="$work/device"
"$bin/ceemu" --device "$dev" --headless --clock virtual --shell none >"$work/ceemu.out" 2>&1 &
emu=$!
stop() { kill "$emu" 2>/dev/null || true; wait "$emu" 2>/dev/null || true; }
trap stop EXIT
cectl() { "$bin/cectl" --device "$dev" "$@"; }
for _ in $(seq 1000); do cectl status >/dev/null 2>&1 && break; sleep 0.01; done
fail() { echo "$1"; cectl windows; cectl log; exit 1; }
settle() { cectl time advance 0 >/dev/null; }
