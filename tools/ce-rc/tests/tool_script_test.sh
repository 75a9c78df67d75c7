#!/usr/bin/env bash
# tool_script_test.sh CE_RC SDK_DIR SCRIPT_DIR: the script written as the usual tools write it
# compiles, and its menu-bar RCDATA holds the values of its expressions: 100, 1, then
# I_IMAGENONE (0xFFFE), 101, TBSTATE_ENABLED (4), TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE (0x10),
# 102, 0, NOMENU (0xFFFF), each a little-endian WORD.
set -euo pipefail
ce_rc="$1" sdk="$2" dir="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$dir" && "$ce_rc" -C 65001 -I "$sdk" -I "$dir" -fo "$work/tool.res" tool.rc)
bytes="$(od -An -tx1 -v "$work/tool.res" | tr -d ' \n')"
menu_bar="64000100feff65000400100066000000ffff"
case "$bytes" in
  *"$menu_bar"*) ;;
  *) echo "the menu bar's values are not in the resources"; exit 1 ;;
esac
# A bad item is refused with its place, and no resources are written.
printf '#include <commctrl.h>\n1 RCDATA\nBEGIN\n  TBSTATE_ENABLED, TBSTYLE_UNKNOWN\nEND\n' > "$work/bad.rc"
if (cd "$work" && "$ce_rc" -I "$sdk" -fo "$work/bad.res" bad.rc 2>"$work/err"); then
  echo "a bad script was compiled"; exit 1
fi
grep -q 'bad.rc:4: raw data: "TBSTYLE_UNKNOWN" is not a number' "$work/err" || { cat "$work/err"; exit 1; }
[ ! -e "$work/bad.res" ] || { echo "resources were written for a bad script"; exit 1; }
echo ok
