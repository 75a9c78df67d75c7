#!/usr/bin/env bash
# run_pick.sh CE_CXX BIN_DIR SOURCE_DIR WORK_DIR: builds pick.c with ce-c++ (C, -Wall -Wextra
# -Werror), runs it on a headless handset and answers its file dialogs through cectl: a bad name
# refused and corrected, a name that exists replaced after the question, a file of a subfolder
# chosen to open by the stylus, and a cancel by Escape. Screenshots are left in WORK_DIR.
set -euo pipefail
ce_cxx="$1" bin="$2" src="$3" work="$4"
rm -rf "$work" && mkdir -p "$work"
"$ce_cxx" -Wall -Wextra -Werror "$src/pick.c" -o "$work/pick"

dev="$work/device"
"$bin/ceemu" --device "$dev" --headless --clock virtual --shell none >"$work/ceemu.out" 2>&1 &
emu=$!
stop() { kill "$emu" 2>/dev/null || true; wait "$emu" 2>/dev/null || true; }
trap stop EXIT
cectl() { "$bin/cectl" --device "$dev" "$@"; }
for _ in $(seq 1000); do cectl status >/dev/null 2>&1 && break; sleep 0.01; done
fail() { echo "$1"; cectl windows; cectl log; exit 1; }
said() { cectl log | grep 'pick: ' | tail -1 | sed 's/^[0-9]* pick: //'; }
settle() { cectl time advance 0 >/dev/null; cectl idle --timeout 10 >/dev/null; }
# A value from the window tree: a Python expression over `w`, the first window of the class
# whose text is TEXT (any text when empty).
tree() {
  cectl --json windows | python3 -c '
import json, sys
cls, text, expr = sys.argv[1], sys.argv[2], sys.argv[3]
w = next(w for w in json.load(sys.stdin) if w["class"] == cls and (not text or w["text"] == text))
print(eval(expr))' "$@"
}
rows() { tree LISTBOX "" '",".join(i["text"] for i in w["items"])'; }
dialog() { cectl wait-window --text "$1" --timeout 10 >/dev/null || fail "no \"$1\" dialog"; settle; }

cectl files mkdir '\My Documents\Work' >/dev/null
printf 'old' >"$work/old.txt"
cectl files push "$work/old.txt" '\My Documents\Work\old.txt' >/dev/null
printf 'x' >"$work/photo.jpg"
cectl files push "$work/photo.jpg" '\My Documents\photo.jpg' >/dev/null

pid="$(cectl run "$work/pick")"
dialog "Save As"
[ "$(tree COMBOBOX "" '",".join(i["text"] for i in w["items"])')" = "All folders,My Documents,Work" ] ||
  fail "the folders offered"
[ "$(rows)" = "old.txt (Work)" ] || fail "the text files listed: $(rows)"
cectl screenshot "$work/save.png" >/dev/null

# A name with a colon is refused in a message box and the dialog stays.
cectl type 'bad:name' >/dev/null
settle
cectl ok >/dev/null
settle
[[ "$(cectl windows)" == *'is not a valid file name'* ]] || fail "the bad name was not refused"
cectl key action >/dev/null
settle
cectl type '\b\b\b\b\b\b\b\breport' >/dev/null
settle
cectl ok >/dev/null
settle
[ "$(said)" = 'saved \My Documents\report.txt title report.txt index 1' ] || fail "the first save: $(said)"

# The same name again: the question, answered Yes.
dialog "Save As"
cectl type 'report' >/dev/null
settle
cectl ok >/dev/null
settle
[[ "$(cectl windows)" == *'report.txt already exists. Replace it?'* ]] || fail "no overwrite question"
cectl key action >/dev/null
settle
[ "$(cectl log | grep -c 'pick: saved')" = 2 ] || fail "the second save: $(said)"

# Open: every text file of every folder; a tap on Work's file and ok.
dialog "Open"
[ "$(rows)" = "old.txt (Work),report.txt (My Documents)" ] || fail "the files to open: $(rows)"
cectl screenshot "$work/open.png" >/dev/null
read -r x y < <(tree LISTBOX "" '(lambda r: f"{(r[0] + r[2]) // 2} {(r[1] + r[3]) // 2}")(w["items"][0]["rect"])')
cectl tap "$x" "$y" >/dev/null
settle
cectl ok >/dev/null
settle
[ "$(said)" = 'opened \My Documents\Work\old.txt title old.txt index 1' ] || fail "the open: $(said)"

# Escape cancels, with no error.
dialog "Open"
cectl key escape >/dev/null
settle
[ "$(said)" = 'opened cancelled error 0' ] || fail "the cancel: $(said)"
cectl wait --timeout 10 "$pid" >/dev/null 2>&1 || fail "pick did not end"
cectl quit >/dev/null
wait "$emu" || true
trap - EXIT
echo ok
