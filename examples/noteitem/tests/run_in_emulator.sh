#!/usr/bin/env bash
# run_in_emulator.sh CE_CXX BIN_DIR SOURCE_DIR WORK_DIR: builds the note item with ce-c++, boots
# a headless handset with the item registered, and sees its DllMain attach run, its window on the
# Today screen, and its detach run when the Today screen closes.
set -euo pipefail
ce_cxx="$1" bin="$2" src="$3" work="$4"
rm -rf "$work" && mkdir -p "$work"
"$ce_cxx" -shared "$src/noteitem.c" --def "$src/noteitem.def" --rc "$src/noteitem.rc" -o "$work/noteitem.dll"

cat > "$work/noteitem.reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\NoteItem]
"DLL"="$work/noteitem.dll"
"Order"=dword:00000005
"Enabled"=dword:00000001
"Options"=dword:00000001
REG

dev="$work/device"
"$bin/ceemu" --device "$dev" --headless --import "$work/noteitem.reg" >"$work/ceemu.out" 2>&1 &
emu=$!
stop() { kill "$emu" 2>/dev/null || true; wait "$emu" 2>/dev/null || true; }
trap stop EXIT
cectl() { "$bin/cectl" --device "$dev" "$@"; }
for _ in $(seq 1000); do
  cectl status 2>/dev/null | grep -q 'navigation bar "Today"' && break
  sleep 0.01
done
cectl status | grep -q 'navigation bar "Today"' || { echo "the handset did not come up"; cat "$work/ceemu.out"; exit 1; }

cectl log | grep -q 'noteitem: attach' || { echo "no attach in the log"; cectl log; exit 1; }
window="$(cectl windows | grep ' NoteItem ' || true)"
case "$window" in
  *'"NoteItem"'*' visible '*) ;;
  *) echo "no visible NoteItem window on the Today screen:"; cectl windows; exit 1 ;;
esac
# rect=left,top,right,bottom: two lines of 20 pixels at 96 DPI.
rect="$(echo "$window" | sed -n 's/.*rect=\([-0-9,]*\).*/\1/p')"
IFS=, read -r left top right bottom <<< "$rect"
[ $((bottom - top)) = 40 ] || { echo "the item is $((bottom - top)) pixels high: $window"; exit 1; }

# The Today screen closed, the shell ends and frees its items: the detach runs.
status="$(cectl --json status)"
host="$(echo "$status" | sed -n 's/.*"foreground_hwnd":"\{0,1\}\([0-9a-fx]*\).*/\1/p')"
shell="$(echo "$status" | sed -n 's/.*"foreground_pid":\([0-9]*\).*/\1/p')"
cectl post "$host" WM_CLOSE >/dev/null
cectl wait "$shell" --timeout 10 | grep -qx 'exited 0' || { echo "the shell did not end"; cectl ps; exit 1; }
cectl log | grep -q 'noteitem: detach' || { echo "no detach in the log"; cectl log; exit 1; }
cectl quit >/dev/null
wait "$emu"
trap - EXIT
echo ok
