#!/usr/bin/env bash
# run_hello.sh PROGRAM: PROGRAM exits with 3 and writes its greeting to the device log, which
# goes to CE_LOG when it is set and to standard error otherwise.
set -uo pipefail
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

CE_LOG="$work/device.log" "$program" 2>"$work/stderr"
status=$?
[ "$status" = 3 ] || { echo "exit code $status, expected 3"; cat "$work/stderr"; exit 1; }
grep -qx 'hello: Hello from the handset' "$work/device.log" || { echo "no greeting in the log:"; cat "$work/device.log"; exit 1; }

env -u CE_LOG "$program" 2>"$work/stderr"
status=$?
[ "$status" = 3 ] || { echo "exit code $status without CE_LOG"; exit 1; }
grep -qx 'hello: Hello from the handset' "$work/stderr" || { echo "no greeting on standard error:"; cat "$work/stderr"; exit 1; }
echo ok
