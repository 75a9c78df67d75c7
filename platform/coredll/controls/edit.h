// The EDIT control: shared between its messages, its input and its view.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "base/state_value.h"
#include "coredll/controls/edit_lines.h"
#include "coredll/controls/edit_text.h"

namespace ce::controls {

struct EditState {
  EditText model;
  HFONT font = nullptr;
  WCHAR password = 0;  // the character shown for each one of the text, or 0
  bool read_only = false;
  bool focus = false;
  bool tracking = false;  // the stylus went down in the edit and is still down
  DWORD last_down_time = 0;  // of the last stylus down, to see a double tap
  POINT last_down{};
  int margin_left = 1, margin_right = 1;  // pixels
  // The view: the first line shown and how far the text is scrolled to the left (pixels).
  int first_line = 0;
  int scroll_x = 0;
  // The layout of the text as shown, made again after each change (lay_out).
  std::vector<int> advances;
  std::vector<EditLine> lines{EditLine{}};  // never empty
  int line_height = 13;
};

std::shared_ptr<EditState> edit_state(HWND edit);

// The text as the screen and the window tree show it: each character replaced by the
// password character when there is one.
std::u16string shown_text(const EditState& s);

// Rules from the window's style (ES_MULTILINE, ES_NUMBER, ES_LOWERCASE, ES_UPPERCASE).
void apply_style(HWND edit, EditState& s);

// The view (edit_view.cpp).
void lay_out(HWND edit, EditState& s);
RECT text_area(HWND edit, const EditState& s);  // the client area inside the margins
int visible_lines(HWND edit, const EditState& s);
POINT position_of(HWND edit, const EditState& s, size_t pos);  // client coordinates, top left
size_t char_at(HWND edit, const EditState& s, POINT client);
size_t char_in_line(HWND edit, const EditState& s, size_t line, int client_x);
// Scrolls so that the caret is in view; true when the view moved (EN_HSCROLL / EN_VSCROLL are
// sent for it when `notify`).
bool scroll_to_caret(HWND edit, EditState& s, bool notify);
void place_caret(HWND edit, const EditState& s);
// The vertical scroll bar of a WS_VSCROLL edit follows the lines and the first one shown; it
// stays (disabled) when everything fits, so the text area keeps its width.
void sync_scroll_bar(HWND edit, const EditState& s);
// WM_VSCROLL and EM_SCROLL: scrolls by the request (SB_* code) without moving the caret;
// returns how many lines the view moved (negative: up).
int scroll_by_bar(HWND edit, EditState& s, WORD request);
void paint_edit(HWND edit, HDC hdc, const EditState& s);

// After the text changed: lays it out again, scrolls to the caret, repaints, puts the text the
// window tree shows in step and notifies the parent (EN_UPDATE, EN_CHANGE; EN_MAXTEXT when the
// limit cut or refused text). `outcome` is what the model did.
void text_changed(HWND edit, EditState& s, EditOutcome outcome, bool notify = true);
// After only the selection moved: scrolls to the caret and repaints.
void selection_changed(HWND edit, EditState& s);

// Input (edit_input.cpp): true when the message was handled.
bool edit_key(HWND edit, EditState& s, WPARAM vk);
void edit_char(HWND edit, EditState& s, WCHAR ch);
void edit_stylus(HWND edit, EditState& s, UINT msg, LPARAM lp);
// WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, WM_UNDO.
bool edit_clipboard(HWND edit, EditState& s, UINT msg);

// The selection (start and end), the caret, the lines and the first one shown, and whether the
// text is modified, read-only or a password's.
StateValue describe_edit(HWND edit);

}  // namespace ce::controls
