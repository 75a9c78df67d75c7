#!/usr/bin/env bash
# run_clock.sh CE_CXX BIN_DIR SOURCE_DIR WORK_DIR: builds the clock with ce-c++, runs it on a
# headless handset with a virtual clock, and sees the time it shows change exactly when the
# clock is advanced, its message boxes answered through cectl, and its exit.
set -euo pipefail
ce_cxx="$1" bin="$2" src="$3" work="$4"
rm -rf "$work" && mkdir -p "$work"
"$ce_cxx" -Wall -Wextra -Werror "$src/clock.cpp" --rc "$src/clock.rc" -o "$work/clock"

dev="$work/device"
"$bin/ceemu" --device "$dev" --headless --clock virtual --shell none >"$work/ceemu.out" 2>&1 &
emu=$!
stop() { kill "$emu" 2>/dev/null || true; wait "$emu" 2>/dev/null || true; }
trap stop EXIT
cectl() { "$bin/cectl" --device "$dev" "$@"; }
for _ in $(seq 1000); do cectl status >/dev/null 2>&1 && break; sleep 0.01; done
fail() { echo "$1"; cectl log; exit 1; }
shown() { cectl log | grep 'clock: ' | tail -1 | sed 's/^[0-9]* clock: //'; }
button() { cectl windows | grep "BUTTON id=[0-9]* \"$1\"" | sed 's/^ *[0-9]* \(0x[0-9a-f]*\).*/\1/'; }

cectl time set 2026-12-25 13:59:30 >/dev/null
cectl time zone -05:00 EST >/dev/null
pid="$(cectl run "$work/clock")"
cectl time advance 0 >/dev/null
[ "$(shown)" = "8:59 AM, Friday, December 25, 2026" ] || fail "at start: $(shown)"
cectl time advance 29999 >/dev/null
[ "$(shown)" = "8:59 AM, Friday, December 25, 2026" ] || fail "a millisecond early: $(shown)"
cectl time advance 1 >/dev/null
[ "$(shown)" = "9:00 AM, Friday, December 25, 2026" ] || fail "on the minute: $(shown)"

# A tap asks whether to show the seconds; the script answers yes.
cectl tap 120 60 >/dev/null
cectl time advance 0 >/dev/null
yes="$(button Yes)"
[ -n "$yes" ] || fail "no message box: $(cectl windows)"
cectl windows | grep -q '"Show the seconds?"' || fail "the box does not ask: $(cectl windows)"
cectl post "$yes" BM_CLICK >/dev/null
cectl time advance 0 >/dev/null
[ "$(shown)" = "9:00:00 AM, Friday, December 25, 2026" ] || fail "with seconds: $(shown)"
cectl time advance 1000 >/dev/null
[ "$(shown)" = "9:00:01 AM, Friday, December 25, 2026" ] || fail "a second on: $(shown)"

# Closing asks first: cancel keeps the clock, OK ends it.
clock_hwnd="$(cectl windows | grep ' ClockWnd ' | sed 's/^ *[0-9]* \(0x[0-9a-f]*\).*/\1/')"
cectl post "$clock_hwnd" WM_CLOSE >/dev/null
cectl time advance 0 >/dev/null
cectl post "$(button Cancel)" BM_CLICK >/dev/null
cectl time advance 0 >/dev/null
cectl ps | grep -q "^ *$pid " || fail "cancel ended the clock"
cectl post "$clock_hwnd" WM_CLOSE >/dev/null
cectl time advance 0 >/dev/null
cectl post "$(button OK)" BM_CLICK >/dev/null
cectl wait "$pid" --timeout 10 | grep -qx 'exited 0' || fail "the clock did not end: $(cectl ps)"
cectl quit >/dev/null
wait "$emu"
trap - EXIT
echo ok
