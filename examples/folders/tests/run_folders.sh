#!/usr/bin/env bash
# run_folders.sh CE_CXX BIN_DIR SOURCE_DIR WORK_DIR: builds the folders example with ce-c++ (C,
# -Wall -Wextra -Werror), runs it on a headless handset and works it with the stylus through
# cectl: a folder opened by its box, one selected by its label, a folder added and the details
# switched on from the command bar, the program closed by the bar's close box. The window tree
# and the debug output show each change; a screenshot is left in WORK_DIR.
set -euo pipefail
ce_cxx="$1" bin="$2" src="$3" work="$4"
rm -rf "$work" && mkdir -p "$work"
"$ce_cxx" -Wall -Wextra -Werror "$src/folders.c" --rc "$src/folders.rc" -o "$work/folders"

. "$(dirname "$0")/../../handset_session.sh"
said() { cectl log | grep 'folders: ' | tail -1 | sed 's/^[0-9]* folders: //'; }
# A value from the window tree: a Python expression over `w`, the first window of the class.
tree() {
  cectl --json windows | python3 -c '
import json, sys
cls, expr = sys.argv[1], sys.argv[2]
w = next(w for w in json.load(sys.stdin) if w["class"] == cls)
print(eval(expr))' "$1" "$2"
}
rows() { tree SysTreeView32 '",".join("  " * r["depth"] + r["text"] for r in w["rows"])'; }
# The middle of a rectangle the tree gives: a row's label or box, a bar item.
centre() { tree "$1" "(lambda r: f'{(r[0] + r[2]) // 2} {(r[1] + r[3]) // 2}')($2)"; }
row() { echo "next(r for r in w[\"rows\"] if r[\"text\"] == \"$1\")"; }
item() { echo "next(i for i in w[\"items\"] if str(i.get(\"command\")) == \"$1\" or i[\"kind\"] == \"$1\")"; }
tap() { cectl tap "$1" "$2" >/dev/null; settle; }

pid="$(cectl run "$work/folders")"
settle
[ "$(rows)" = "My Documents,Program Files,Temp" ] || fail "the top folders: $(rows)"

# The box before My Documents opens it.
read -r x y < <(centre SysTreeView32 "$(row 'My Documents')[\"button\"]")
tap "$x" "$y"
[ "$(said)" = "opened My Documents" ] || fail "opening My Documents: $(said)"
[ "$(rows)" = "My Documents,  Personal,  Work,Program Files,Temp" ] || fail "after opening: $(rows)"

# A tap on Work's label selects it.
read -r x y < <(centre SysTreeView32 "$(row Work)[\"rect\"]")
tap "$x" "$y"
[ "$(said)" = "selected Work" ] || fail "selecting Work: $(said)"

# The bar's new-folder button adds a folder under Work and selects it, opening Work.
read -r x y < <(centre ToolbarWindow32 "$(item 201)[\"rect\"]")
tap "$x" "$y"
[ "$(said)" = "selected New folder 1" ] || fail "adding a folder: $(said)"
cectl log | grep -q 'folders: added under Work' || fail "the folder was not added under Work"
[ "$(tree SysTreeView32 "$(row 'New folder 1')[\"depth\"]")" = 2 ] || fail "the new folder's place: $(rows)"
[ "$(tree SysTreeView32 "$(row 'New folder 1')[\"selected\"]")" = True ] || fail "the new folder is not selected"

# The details button is a check button.
read -r x y < <(centre ToolbarWindow32 "$(item 203)[\"rect\"]")
tap "$x" "$y"
[ "$(said)" = "details on" ] || fail "details: $(said)"
[ "$(tree ToolbarWindow32 "$(item 203).get(\"checked\", False)")" = True ] || fail "the details button is not checked"

cectl screenshot "$work/folders.png" >/dev/null

# The close box ends the program.
read -r x y < <(centre ToolbarWindow32 "$(item close)[\"rect\"]")
tap "$x" "$y"
cectl wait-window --pid "$pid" --gone --timeout 10 >/dev/null 2>&1 || fail "the close box did not end the program"
cectl quit >/dev/null
wait "$emu" || true
trap - EXIT
echo ok
