#!/usr/bin/env bash
# run_notes.sh CE_CXX BIN_DIR SOURCE_DIR WORK_DIR: builds the notes example with ce-c++, runs it
# on a headless handset with a virtual clock and works it through cectl: text typed, saved
# under a name (a bad one refused first), the note pulled from the device's files and its time
# checked, changes kept by Cancel, dropped by No (the left soft key, New), the note opened again
# from the list, and saved by Yes on Exit. The menu is worked through the right soft key and
# cectl menu.
# Screenshots are left in WORK_DIR.
set -euo pipefail
ce_cxx="$1" bin="$2" src="$3" work="$4"
rm -rf "$work" && mkdir -p "$work"
"$ce_cxx" -Wall -Wextra -Werror "$src/notes.c" --rc "$src/notes.rc" -o "$work/notes"

. "$(dirname "$0")/../../handset_session.sh"
said() { cectl log | grep 'notes: ' | tail -1 | sed 's/^[0-9]* notes: //'; }
# A value of the first window that passes `test`: Python expressions over `w`.
field() {
  cectl --json windows | python3 -c '
import json, sys
test, expr = sys.argv[1], sys.argv[2]
for w in json.load(sys.stdin):
    if eval(test):
        print(eval(expr))
        break' "$1" "$2"
}
button() { field "w[\"class\"] == \"BUTTON\" and w[\"text\"] == \"$1\"" 'w["hwnd"]'; }
note_text() { field 'w["class"] == "EDIT" and w["id"] == 1003' 'w["text"]'; }
title() { field 'w["class"] == "NotesMain"' 'w["text"]'; }
nav_title() { cectl --json status | python3 -c 'import json,sys; print(json.load(sys.stdin)["navbar_title"])'; }
# The soft keys: "New" a command, "Menu" the menu of the rest.
softkey() { cectl key "$1" >/dev/null; settle; }
pick() { cectl menu "$1" >/dev/null; settle; }
pulled() { cectl files pull "\\My Documents\\$1" "$work/$1" >/dev/null && cat "$work/$1"; }

cectl time set 2026-12-25 09:30:00 >/dev/null
pid="$(cectl run "$work/notes")"
settle
main="$(field 'w["class"] == "NotesMain"' 'w["hwnd"]')"
[ -n "$main" ] || fail "no main window"
[ "$(title)" = Untitled ] || fail "a new note's title: $(title)"

cectl type 'Shopping:\nmilk' >/dev/null
settle
[ "$(note_text)" = "$(printf 'Shopping:\r\nmilk')" ] || fail "typed: $(note_text)"

# Save on a new note asks for a name; one with a backslash is refused and the dialog stays.
softkey softkey2
cectl windows | grep -q '"Save As..."' || fail "the right soft key did not open the menu"
pick Save
cectl windows | grep -q '"Save As"' || fail "Save did not ask for a name"
cectl type 'a\\b' >/dev/null
settle
cectl post "$(button Save)" BM_CLICK >/dev/null
settle
cectl windows | grep -q 'cannot be empty' || fail "a bad name was not refused"
cectl post "$(button OK)" BM_CLICK >/dev/null
settle
name_edit="$(field 'w["class"] == "EDIT" and w["id"] == 1002' 'w["hwnd"]')"
cectl send "$name_edit" 0xB1 0 -1 >/dev/null  # EM_SETSEL: all of it, typed over
cectl type 'shopping' >/dev/null
settle
cectl post "$(button Save)" BM_CLICK >/dev/null
settle
[ "$(said)" = 'saved \My Documents\shopping.txt' ] || fail "saving: $(said)"
[ "$(title)" = shopping ] || fail "the saved note's title: $(title)"
[ "$(nav_title)" = shopping ] || fail "the navigation bar shows: $(nav_title)"
[ "$(pulled shopping.txt)" = "$(printf 'Shopping:\r\nmilk')" ] || fail "the file holds: $(pulled shopping.txt)"
cectl --json files ls '\My Documents\shopping.txt' | grep -q '"modified":"2026-12-25T09:30:00Z"' \
  || fail "the file's time is not the device's: $(cectl files ls '\My Documents')"

# Closing with changes asks; Cancel keeps the program and the text.
cectl type '\neggs' >/dev/null
settle
cectl post "$main" WM_CLOSE >/dev/null
settle
cectl windows | grep -q '"Save changes to shopping?"' || fail "closing did not ask"
cectl screenshot "$work/notes-ask.png" >/dev/null
cectl post "$(button Cancel)" BM_CLICK >/dev/null
settle
cectl ps | grep -q "^ *$pid " || fail "Cancel ended the program"
[ "$(note_text)" = "$(printf 'Shopping:\r\nmilk\r\neggs')" ] || fail "Cancel lost the text: $(note_text)"

# New drops the changes on No; Open lists the notes and takes one back.
softkey softkey1
cectl post "$(button No)" BM_CLICK >/dev/null
settle
[ "$(title)" = Untitled ] && [ -z "$(note_text)" ] || fail "New: $(title) '$(note_text)'"
[ "$(pulled shopping.txt)" = "$(printf 'Shopping:\r\nmilk')" ] || fail "No saved the note"
pick "Open..."
[ "$(field 'w["class"] == "LISTBOX"' '[i["text"] for i in w["items"]]')" = "['shopping']" ] || fail "the list of notes"
cectl post "$(button Open)" BM_CLICK >/dev/null
settle
[ "$(said)" = 'opened \My Documents\shopping.txt' ] || fail "opening: $(said)"
[ "$(note_text)" = "$(printf 'Shopping:\r\nmilk')" ] || fail "opened: $(note_text)"
cectl screenshot "$work/notes.png" >/dev/null

# Exit with changes: Yes saves them, and the program ends.
cectl type '\nbread' >/dev/null
cectl time advance 60000 >/dev/null
pick Exit
cectl post "$(button Yes)" BM_CLICK >/dev/null
cectl wait "$pid" --timeout 10 | grep -qx 'exited 0' || fail "Exit did not end the program: $(cectl ps)"
[ "$(pulled shopping.txt)" = "$(printf 'Shopping:\r\nmilk\r\nbread')" ] || fail "Yes did not save: $(pulled shopping.txt)"
cectl --json files ls '\My Documents\shopping.txt' | grep -q '"modified":"2026-12-25T09:31:00Z"' \
  || fail "the second save's time: $(cectl files ls '\My Documents')"

cectl quit >/dev/null
wait "$emu" || true
trap - EXIT
echo ok
