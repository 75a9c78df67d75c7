#!/usr/bin/env bash
# run_lists.sh CE_CXX BIN_DIR SOURCE_DIR WORK_DIR: builds the lists example with ce-c++, runs it
# on a headless handset, and works it with the stylus through cectl: a fruit tapped in the list
# box, the page of lines scrolled by its arrow and by dragging its thumb, a radio button chosen;
# the window tree and the debug output show each change, and a screenshot is left in WORK_DIR.
set -euo pipefail
ce_cxx="$1" bin="$2" src="$3" work="$4"
rm -rf "$work" && mkdir -p "$work"
"$ce_cxx" -Wall -Wextra -Werror "$src/lists.cpp" --rc "$src/lists.rc" -o "$work/lists"

. "$(dirname "$0")/../../handset_session.sh"
said() { cectl log | grep 'lists: ' | tail -1 | sed 's/^[0-9]* lists: //'; }
# A value from the window tree: a Python expression over `w`, the first window of the class.
tree() {
  cectl --json windows | python3 -c '
import json, sys
cls, expr = sys.argv[1], sys.argv[2]
w = next(w for w in json.load(sys.stdin) if w["class"] == cls)
print(eval(expr))' "$1" "$2"
}

pid="$(cectl run "$work/lists")"
settle
[ "$(tree LISTBOX 'len(w["items"])')" = 12 ] || fail "the list does not hold the fruit"
[ "$(tree LISTBOX 'w["items"][0]["text"]')" = Apple ] || fail "the list is not sorted"

# A tap on an entry chooses it; the program shows it under the list.
read -r x y < <(tree LISTBOX '" ".join(str(v) for v in (lambda r: ((r[0] + r[2]) // 2, (r[1] + r[3]) // 2))(next(i for i in w["items"] if i["text"] == "Cherry")["rect"]))')
cectl tap "$x" "$y" >/dev/null
settle
[ "$(said)" = "chose Cherry" ] || fail "tapping Cherry: $(said)"
[ "$(tree LISTBOX 'w["selection"]')" = 2 ] || fail "Cherry is not selected"
cectl windows | grep -q 'STATIC id=1002 "Cherry"' || fail "the choice is not shown"

# The list's own scroll bar: its down arrow shows the next entry at the top.
read -r l t r b < <(tree LISTBOX '" ".join(str(v) for v in w["rect"])')
cectl tap $((r - 5)) $((b - 5)) >/dev/null
settle
[ "$(tree LISTBOX 'w["top"]')" = 1 ] || fail "the list's arrow did not scroll it"

# The page of lines: its down arrow scrolls a line, a drag of its thumb many.
read -r l t r b < <(tree NumberLines '" ".join(str(v) for v in w["rect"])')
cectl tap $((r - 7)) $((b - 7)) >/dev/null
settle
[ "$(said)" = "lines from 2" ] || fail "the arrow: $(said)"
[ "$(tree NumberLines 'w["vscroll"]["pos"]')" = 1 ] || fail "the bar's position after the arrow"
thumb=$((t + 1 + 13 + 3))
cectl down $((r - 7)) "$thumb" >/dev/null
cectl move $((r - 7)) $((thumb + 30)) >/dev/null
cectl move $((r - 7)) $((thumb + 60)) >/dev/null
settle
dragged="$(tree NumberLines 'w["vscroll"]["pos"]')"
[ "$dragged" -gt 10 ] || fail "the thumb did not follow the stylus: $dragged"
cectl up $((r - 7)) $((thumb + 60)) >/dev/null
settle
[ "$(said)" = "lines from $((dragged + 1))" ] || fail "the drag: $(said), the tree said $dragged"

# The radio buttons: the program checked Small; a tap on Large moves the check.
[ "$(cectl --json windows | python3 -c 'import json,sys; print([w["checked"] for w in json.load(sys.stdin) if w["class"] == "BUTTON" and w["text"] in ("Small", "Large")])')" = "[True, False]" ] \
  || fail "Small is not checked at the start"
read -r x y < <(cectl --json windows | python3 -c 'import json,sys; r = next(w["rect"] for w in json.load(sys.stdin) if w["text"] == "Large"); print((r[0] + r[2]) // 2, (r[1] + r[3]) // 2)')
cectl tap "$x" "$y" >/dev/null
settle
[ "$(said)" = "size large" ] || fail "tapping Large: $(said)"
[ "$(cectl --json windows | python3 -c 'import json,sys; print([w["checked"] for w in json.load(sys.stdin) if w["class"] == "BUTTON" and w["text"] in ("Small", "Large")])')" = "[False, True]" ] \
  || fail "the check did not move to Large"

cectl screenshot "$work/lists.png" >/dev/null
cectl kill "$pid" >/dev/null 2>&1 || true
cectl quit >/dev/null
wait "$emu" || true
trap - EXIT
echo ok
