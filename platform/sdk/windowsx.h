// Convenience macros over the window manager and graphics calls: coordinates from mouse
// messages, selecting and deleting typed graphics objects, the standard controls' messages, and
// the message crackers that unpack a message's parameters for a handler and pack them again.
#pragma once

#include "windows.h"

#ifndef RC_INVOKED

#ifndef GET_X_LPARAM
// windef.h, reached through windows.h, defines the same pair, so the guard normally skips these.
// The test of the X name stands for both, so the two must be defined together.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#endif

// Graphics objects.
#define SelectFont(hdc, hfont) ((HFONT)SelectObject((hdc), (HGDIOBJ)(HFONT)(hfont)))
// The result is the brush that was selected before. Keep it and select it back before deleting the
// new one, because an object still selected into a device context must not be deleted.
#define SelectBrush(hdc, hbr) ((HBRUSH)SelectObject((hdc), (HGDIOBJ)(HBRUSH)(hbr)))
#define SelectPen(hdc, hpen) ((HPEN)SelectObject((hdc), (HGDIOBJ)(HPEN)(hpen)))
// A bitmap can be selected into memory device contexts, and into one of them at a time; select the
// old bitmap back before using this one elsewhere.
#define SelectBitmap(hdc, hbm) ((HBITMAP)SelectObject((hdc), (HGDIOBJ)(HBITMAP)(hbm)))
#define DeleteFont(hfont) DeleteObject((HGDIOBJ)(HFONT)(hfont))
#define DeleteBrush(hbr) DeleteObject((HGDIOBJ)(HBRUSH)(hbr))
#define DeletePen(hpen) DeleteObject((HGDIOBJ)(HPEN)(hpen))
#define DeleteBitmap(hbm) DeleteObject((HGDIOBJ)(HBITMAP)(hbm))
// The cast gives the handle a type but does not check it, so i must name a stock object of the
// matching kind. Stock objects belong to the system and need no deletion.
#define GetStockBrush(i) ((HBRUSH)GetStockObject(i))
#define GetStockPen(i) ((HPEN)GetStockObject(i))
#define GetStockFont(i) ((HFONT)GetStockObject(i))

// Windows.
#define GetWindowInstance(hwnd) ((HMODULE)GetWindowLong((hwnd), GWL_HINSTANCE))
// The DWORD cast makes the style unsigned, so testing or shifting the top bit is not disturbed by
// the sign of the value that GetWindowLong returns.
#define GetWindowStyle(hwnd) ((DWORD)GetWindowLong((hwnd), GWL_STYLE))
#define GetWindowExStyle(hwnd) ((DWORD)GetWindowLong((hwnd), GWL_EXSTYLE))
#define GetWindowID(hwnd) GetDlgCtrlID(hwnd)
// A null result means that the control draws with the system font, not that the call failed.
#define GetWindowFont(hwnd) ((HFONT)SendMessage((hwnd), WM_GETFONT, 0, 0))
// The control uses the font without taking it over. The caller must keep it alive while the
// control needs it and delete it afterwards.
#define SetWindowFont(hwnd, hfont, fRedraw) \
  ((void)SendMessage((hwnd), WM_SETFONT, (WPARAM)(HFONT)(hfont), (LPARAM)(BOOL)(fRedraw)))
#define GetWindowOwner(hwnd) GetWindow((hwnd), GW_OWNER)
// Gives the child at the top of the Z order, or null if there is none. Together with
// GetNextSibling it walks the children; fetch the next window before destroying or reordering the
// current one.
#define GetFirstChild(hwnd) GetTopWindow(hwnd)
#define GetFirstSibling(hwnd) GetWindow((hwnd), GW_HWNDFIRST)
#define GetLastSibling(hwnd) GetWindow((hwnd), GW_HWNDLAST)
#define GetNextSibling(hwnd) GetWindow((hwnd), GW_HWNDNEXT)
#define GetPrevSibling(hwnd) GetWindow((hwnd), GW_HWNDPREV)
// Turning redraw on again does not by itself repaint what changed in between, so pair the TRUE
// call with an invalidation of the window.
#define SetWindowRedraw(hwnd, fRedraw) ((void)SendMessage((hwnd), WM_SETREDRAW, (WPARAM)(BOOL)(fRedraw), 0L))
// Returns the procedure that was in place. Store it, pass unhandled messages to it through
// CallWindowProc, and set it again to undo the subclassing; lpfn replaces it at once.
#define SubclassWindow(hwnd, lpfn) ((WNDPROC)SetWindowLong((hwnd), GWL_WNDPROC, (LONG_PTR)(WNDPROC)(lpfn)))
// Treats the rectangle as two points, (left, top) and (right, bottom), hence the count of 2. It is
// changed in place, so lprc must point to a writable RECT.
#define MapWindowRect(hwndFrom, hwndTo, lprc) MapWindowPoints((hwndFrom), (hwndTo), (POINT*)(lprc), 2)
#define DeleteRgn(hrgn) DeleteObject((HGDIOBJ)(HRGN)(hrgn))

// Buttons.
#define Button_Enable(hwndCtl, fEnable) EnableWindow((hwndCtl), (fEnable))
// cchMax counts characters, not bytes, and includes the terminator: with 8, at most 7 characters
// of text arrive. ARRAYSIZE of the buffer is the fitting value.
#define Button_GetText(hwndCtl, lpch, cchMax) GetWindowText((hwndCtl), (lpch), (cchMax))
// The terminator is not counted, so a buffer for the whole text needs one character more than this
// result.
#define Button_GetTextLength(hwndCtl) GetWindowTextLength(hwndCtl)
#define Button_SetText(hwndCtl, lpsz) SetWindowText((hwndCtl), (lpsz))
// The casts keep the low 32 bits of the result and read them as signed, a pattern repeated by the
// control macros below. An error result of -1 becomes 0xFFFFFFFF and then -1 again, whatever the
// width of LRESULT.
#define Button_GetCheck(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), BM_GETCHECK, 0L, 0L))
#define Button_SetCheck(hwndCtl, check) ((void)SendMessage((hwndCtl), BM_SETCHECK, (WPARAM)(int)(check), 0L))
#define Button_GetState(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), BM_GETSTATE, 0L, 0L))
#define Button_SetState(hwndCtl, state) ((UINT)(DWORD)SendMessage((hwndCtl), BM_SETSTATE, (WPARAM)(int)(state), 0L))
// LOWORD limits the change to the button's own style bits, since the upper half of a window style
// holds the general WS_ flags. The redraw flag is reduced to TRUE or FALSE before it is packed
// into the low half of lParam.
#define Button_SetStyle(hwndCtl, style, fRedraw) \
  ((void)SendMessage((hwndCtl), BM_SETSTYLE, (WPARAM)LOWORD(style), MAKELPARAM(((fRedraw) ? TRUE : FALSE), 0)))

// Static texts.
#define Static_Enable(hwndCtl, fEnable) EnableWindow((hwndCtl), (fEnable))
#define Static_GetText(hwndCtl, lpch, cchMax) GetWindowText((hwndCtl), (lpch), (cchMax))
#define Static_GetTextLength(hwndCtl) GetWindowTextLength(hwndCtl)
#define Static_SetText(hwndCtl, lpsz) SetWindowText((hwndCtl), (lpsz))
// Returns the icon shown before, or null. UINT_PTR keeps the full pointer width, unlike the DWORD
// step used for numeric results.
#define Static_SetIcon(hwndCtl, hIcon) ((HICON)(UINT_PTR)SendMessage((hwndCtl), STM_SETICON, (WPARAM)(HICON)(hIcon), 0L))
#define Static_GetIcon(hwndCtl, hIcon) ((HICON)(UINT_PTR)SendMessage((hwndCtl), STM_GETICON, 0L, 0L))

// Edit controls.
#define Edit_Enable(hwndCtl, fEnable) EnableWindow((hwndCtl), (fEnable))
#define Edit_GetText(hwndCtl, lpch, cchMax) GetWindowText((hwndCtl), (lpch), (cchMax))
#define Edit_GetTextLength(hwndCtl) GetWindowTextLength(hwndCtl)
#define Edit_SetText(hwndCtl, lpsz) SetWindowText((hwndCtl), (lpsz))
// Limits what the user can type; text set by the program may be longer. A limit of 0 asks for the
// control's default maximum rather than for no text.
#define Edit_LimitText(hwndCtl, cchMax) ((void)SendMessage((hwndCtl), EM_LIMITTEXT, (WPARAM)(cchMax), 0L))
#define Edit_GetLineCount(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), EM_GETLINECOUNT, 0L, 0L))
// The message has no separate place for the buffer size, so the size is first written into the
// start of the buffer. lpch must therefore be writable, aligned for int and at least sizeof(int)
// bytes long, even for a short line. The copied text has no terminator; use the returned count to
// add one, and leave room for it.
#define Edit_GetLine(hwndCtl, line, lpch, cchMax) \
  ((*((int*)(lpch)) = (cchMax)), ((int)(DWORD)SendMessage((hwndCtl), EM_GETLINE, (WPARAM)(int)(line), (LPARAM)(LPTSTR)(lpch))))
#define Edit_GetRect(hwndCtl, lprc) ((void)SendMessage((hwndCtl), EM_GETRECT, 0L, (LPARAM)(RECT*)(lprc)))
// Reformats and repaints the text, while Edit_SetRectNoPaint below leaves the repainting to the
// caller. Both affect multiline controls.
#define Edit_SetRect(hwndCtl, lprc) ((void)SendMessage((hwndCtl), EM_SETRECT, 0L, (LPARAM)(const RECT*)(lprc)))
#define Edit_SetRectNoPaint(hwndCtl, lprc) ((void)SendMessage((hwndCtl), EM_SETRECTNP, 0L, (LPARAM)(const RECT*)(lprc)))
// Packs the start in the low word and the end, one past the last selected character, in the high
// word: 0x00050002 selects characters 2 to 4. Equal halves mean a bare caret. Positions above
// 65535 do not fit this form.
#define Edit_GetSel(hwndCtl) ((DWORD)SendMessage((hwndCtl), EM_GETSEL, 0L, 0L))
// The positions travel in separate parameters, so they are not limited to 16 bits. A start of 0
// with an end of -1 selects the whole text, and a start of -1 removes the selection.
#define Edit_SetSel(hwndCtl, ichStart, ichEnd) ((void)SendMessage((hwndCtl), EM_SETSEL, (ichStart), (ichEnd)))
// The zero wParam makes the replacement one that the user cannot undo. With no selection the text
// is inserted at the caret.
#define Edit_ReplaceSel(hwndCtl, lpszReplace) \
  ((void)SendMessage((hwndCtl), EM_REPLACESEL, 0L, (LPARAM)(LPCTSTR)(lpszReplace)))
#define Edit_GetModify(hwndCtl) ((BOOL)(DWORD)SendMessage((hwndCtl), EM_GETMODIFY, 0L, 0L))
#define Edit_SetModify(hwndCtl, fModified) ((void)SendMessage((hwndCtl), EM_SETMODIFY, (WPARAM)(UINT)(fModified), 0L))
#define Edit_ScrollCaret(hwndCtl) ((BOOL)(DWORD)SendMessage((hwndCtl), EM_SCROLLCARET, 0, 0L))
// Passing -1 asks for the line holding the caret, or the line where the selection starts. The int
// cast before WPARAM carries the -1 over at full width.
#define Edit_LineFromChar(hwndCtl, ich) ((int)(DWORD)SendMessage((hwndCtl), EM_LINEFROMCHAR, (WPARAM)(int)(ich), 0L))
// Gives the character position at which the line begins, with -1 standing for the caret's line. A
// line number past the end yields -1.
#define Edit_LineIndex(hwndCtl, line) ((int)(DWORD)SendMessage((hwndCtl), EM_LINEINDEX, (WPARAM)(int)(line), 0L))
// EM_LINELENGTH expects a character position, not a line number. To measure line n, pass
// Edit_LineIndex(hwndCtl, n), which gives the position where that line begins.
#define Edit_LineLength(hwndCtl, line) ((int)(DWORD)SendMessage((hwndCtl), EM_LINELENGTH, (WPARAM)(int)(line), 0L))
// The macro takes the vertical amount first, but the message carries the horizontal one in wParam
// and the vertical one in lParam, hence the swap. The amounts are characters and lines, not
// pixels.
#define Edit_Scroll(hwndCtl, dv, dh) ((void)SendMessage((hwndCtl), EM_LINESCROLL, (WPARAM)(dh), (LPARAM)(dv)))
#define Edit_CanUndo(hwndCtl) ((BOOL)(DWORD)SendMessage((hwndCtl), EM_CANUNDO, 0L, 0L))
#define Edit_Undo(hwndCtl) ((BOOL)(DWORD)SendMessage((hwndCtl), EM_UNDO, 0L, 0L))
#define Edit_EmptyUndoBuffer(hwndCtl) ((void)SendMessage((hwndCtl), EM_EMPTYUNDOBUFFER, 0L, 0L))
// A ch of 0 removes the mask and shows the typed text. An already visible control may need
// invalidating before the change shows.
#define Edit_SetPasswordChar(hwndCtl, ch) ((void)SendMessage((hwndCtl), EM_SETPASSWORDCHAR, (WPARAM)(UINT)(ch), 0L))
#define Edit_GetPasswordChar(hwndCtl) ((TCHAR)(DWORD)SendMessage((hwndCtl), EM_GETPASSWORDCHAR, 0L, 0L))
// lpTabs points to cTabs ints measured in dialog units, not pixels. One entry sets an even
// spacing, and a count of 0 brings back the default stops.
#define Edit_SetTabStops(hwndCtl, cTabs, lpTabs) \
  ((void)SendMessage((hwndCtl), EM_SETTABSTOPS, (WPARAM)(int)(cTabs), (LPARAM)(const int*)(lpTabs)))
#define Edit_FmtLines(hwndCtl, fAddEOL) ((BOOL)(DWORD)SendMessage((hwndCtl), EM_FMTLINES, (WPARAM)(BOOL)(fAddEOL), 0L))
#define Edit_GetFirstVisibleLine(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), EM_GETFIRSTVISIBLELINE, 0L, 0L))
#define Edit_SetReadOnly(hwndCtl, fReadOnly) \
  ((BOOL)(DWORD)SendMessage((hwndCtl), EM_SETREADONLY, (WPARAM)(BOOL)(fReadOnly), 0L))

// List boxes.
#define ListBox_Enable(hwndCtl, fEnable) EnableWindow((hwndCtl), (fEnable))
#define ListBox_GetCount(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), LB_GETCOUNT, 0L, 0L))
#define ListBox_ResetContent(hwndCtl) ((BOOL)(DWORD)SendMessage((hwndCtl), LB_RESETCONTENT, 0L, 0L))
// Returns the index where the item landed. In a sorted list that need not be the end, so use this
// index for a following ListBox_SetItemData. Negative results report an error or a lack of space.
#define ListBox_AddString(hwndCtl, lpsz) ((int)(DWORD)SendMessage((hwndCtl), LB_ADDSTRING, 0L, (LPARAM)(LPCTSTR)(lpsz)))
// An index of -1 appends. The item goes exactly where asked even in a sorted list, so it can break
// the order that ListBox_AddString keeps.
#define ListBox_InsertString(hwndCtl, index, lpsz) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_INSERTSTRING, (WPARAM)(int)(index), (LPARAM)(LPCTSTR)(lpsz)))
// Sends the same message as ListBox_AddString with a value in place of the text pointer. This
// suits owner-drawn lists that do not store strings; a list that does would read data as the
// address of a text.
#define ListBox_AddItemData(hwndCtl, data) ((int)(DWORD)SendMessage((hwndCtl), LB_ADDSTRING, 0L, (LPARAM)(data)))
#define ListBox_InsertItemData(hwndCtl, index, data) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_INSERTSTRING, (WPARAM)(int)(index), (LPARAM)(data)))
// The items after the deleted one move up by one index, so delete several from the highest index
// to the lowest. The result is the number of items left.
#define ListBox_DeleteString(hwndCtl, index) ((int)(DWORD)SendMessage((hwndCtl), LB_DELETESTRING, (WPARAM)(int)(index), 0L))
#define ListBox_GetTextLen(hwndCtl, index) ((int)(DWORD)SendMessage((hwndCtl), LB_GETTEXTLEN, (WPARAM)(int)(index), 0L))
// No buffer size is passed, so the control cannot limit the copy. Ask ListBox_GetTextLen first and
// provide that many characters plus one for the terminator.
#define ListBox_GetText(hwndCtl, index, lpszBuffer) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_GETTEXT, (WPARAM)(int)(index), (LPARAM)(LPCTSTR)(lpszBuffer)))
// Keeps the full width so that a stored pointer survives. Stored data of -1 looks the same as the
// error result, so check the index beforehand if that value is possible.
#define ListBox_GetItemData(hwndCtl, index) ((LRESULT)(ULONG_PTR)SendMessage((hwndCtl), LB_GETITEMDATA, (WPARAM)(int)(index), 0L))
#define ListBox_SetItemData(hwndCtl, index, data) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_SETITEMDATA, (WPARAM)(int)(index), (LPARAM)(data)))
// Matches items that begin with the text, ignoring case. The search starts after indexStart and
// wraps round to the top, so -1 covers the list from its first item.
#define ListBox_FindString(hwndCtl, indexStart, lpszFind) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_FINDSTRING, (WPARAM)(int)(indexStart), (LPARAM)(LPCTSTR)(lpszFind)))
#define ListBox_FindItemData(hwndCtl, indexStart, data) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_FINDSTRING, (WPARAM)(int)(indexStart), (LPARAM)(data)))
// Compares the whole item text instead of its beginning, still without regard to case. Use it when
// one entry may be the start of another, as with "Home" and "Home 2".
#define ListBox_FindStringExact(hwndCtl, indexStart, lpszFind) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_FINDSTRINGEXACT, (WPARAM)(int)(indexStart), (LPARAM)(LPCTSTR)(lpszFind)))
// The flag goes in wParam and the index in lParam, the reverse of what the other index macros do.
// An index of -1 applies the flag to the whole list. This is for multiple-selection lists.
#define ListBox_SetSel(hwndCtl, fSelect, index) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_SETSEL, (WPARAM)(BOOL)(fSelect), (LPARAM)(index)))
// Both ends are packed into one 32-bit value, so each must fit 16 bits: items 3 to 7 travel as
// 0x00070003. The range includes both ends.
#define ListBox_SelItemRange(hwndCtl, fSelect, first, last) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_SELITEMRANGE, (WPARAM)(BOOL)(fSelect), MAKELPARAM((first), (last))))
// Gives -1 when nothing is selected, so test the result before using it as an index. It is meant
// for single-selection lists.
#define ListBox_GetCurSel(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), LB_GETCURSEL, 0L, 0L))
// An index of -1 clears the selection; the control then also returns -1, which in that case is not
// a failure.
#define ListBox_SetCurSel(hwndCtl, index) ((int)(DWORD)SendMessage((hwndCtl), LB_SETCURSEL, (WPARAM)(int)(index), 0L))
#define ListBox_SelectString(hwndCtl, indexStart, lpszFind) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_SELECTSTRING, (WPARAM)(int)(indexStart), (LPARAM)(LPCTSTR)(lpszFind)))
#define ListBox_SelectItemData(hwndCtl, indexStart, data) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_SELECTSTRING, (WPARAM)(int)(indexStart), (LPARAM)(data)))
#define ListBox_GetSel(hwndCtl, index) ((int)(DWORD)SendMessage((hwndCtl), LB_GETSEL, (WPARAM)(int)(index), 0L))
#define ListBox_GetSelCount(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), LB_GETSELCOUNT, 0L, 0L))
// lpItems must have room for cItems ints. Size it with ListBox_GetSelCount; the result tells how
// many entries were really filled in.
#define ListBox_GetSelItems(hwndCtl, cItems, lpItems) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_GETSELITEMS, (WPARAM)(int)(cItems), (LPARAM)(int*)(lpItems)))
#define ListBox_GetTopIndex(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), LB_GETTOPINDEX, 0L, 0L))
#define ListBox_SetTopIndex(hwndCtl, indexTop) ((int)(DWORD)SendMessage((hwndCtl), LB_SETTOPINDEX, (WPARAM)(int)(indexTop), 0L))
#define ListBox_GetCaretIndex(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), LB_GETCARETINDEX, 0L, 0L))
#define ListBox_SetCaretIndex(hwndCtl, index) ((int)(DWORD)SendMessage((hwndCtl), LB_SETCARETINDEX, (WPARAM)(int)(index), 0L))
// The rectangle is in the list box's client coordinates. Use MapWindowRect when it is needed
// relative to another window.
#define ListBox_GetItemRect(hwndCtl, index, lprc) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_GETITEMRECT, (WPARAM)(int)(index), (LPARAM)(RECT*)(lprc)))
#define ListBox_GetItemHeight(hwndCtl, index) ((int)(DWORD)SendMessage((hwndCtl), LB_GETITEMHEIGHT, (WPARAM)(int)(index), 0L))
// The height travels in the low word of lParam. The index matters for lists whose items vary in
// height; otherwise it should be 0.
#define ListBox_SetItemHeight(hwndCtl, index, cy) \
  ((int)(DWORD)SendMessage((hwndCtl), LB_SETITEMHEIGHT, (WPARAM)(int)(index), MAKELPARAM((cy), 0)))
#define ListBox_SetColumnWidth(hwndCtl, cxColumn) ((void)SendMessage((hwndCtl), LB_SETCOLUMNWIDTH, (WPARAM)(int)(cxColumn), 0L))
#define ListBox_GetHorizontalExtent(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), LB_GETHORIZONTALEXTENT, 0L, 0L))
// Sets the width in pixels that can be scrolled sideways. The control does not derive it from its
// items, so the caller must measure the longest text and update this when the items change.
#define ListBox_SetHorizontalExtent(hwndCtl, cxExtent) \
  ((void)SendMessage((hwndCtl), LB_SETHORIZONTALEXTENT, (WPARAM)(int)(cxExtent), 0L))
#define ListBox_SetTabStops(hwndCtl, cTabs, lpTabs) \
  ((BOOL)(DWORD)SendMessage((hwndCtl), LB_SETTABSTOPS, (WPARAM)(int)(cTabs), (LPARAM)(int*)(lpTabs)))

// Combo boxes.
#define ComboBox_Enable(hwndCtl, fEnable) EnableWindow((hwndCtl), (fEnable))
#define ComboBox_GetText(hwndCtl, lpch, cchMax) GetWindowText((hwndCtl), (lpch), (cchMax))
#define ComboBox_GetTextLength(hwndCtl) GetWindowTextLength(hwndCtl)
#define ComboBox_SetText(hwndCtl, lpsz) SetWindowText((hwndCtl), (lpsz))
#define ComboBox_LimitText(hwndCtl, cchLimit) ((int)(DWORD)SendMessage((hwndCtl), CB_LIMITTEXT, (WPARAM)(int)(cchLimit), 0L))
// Same packed form as Edit_GetSel: the start in the low word and the end in the high word.
#define ComboBox_GetEditSel(hwndCtl) ((DWORD)SendMessage((hwndCtl), CB_GETEDITSEL, 0L, 0L))
// Unlike Edit_SetSel, both positions share lParam at 16 bits each. Passing 0 and -1 packs
// 0xFFFF0000, which selects the whole text, because the upper 0xFFFF is read as -1.
#define ComboBox_SetEditSel(hwndCtl, ichStart, ichEnd) \
  ((int)(DWORD)SendMessage((hwndCtl), CB_SETEDITSEL, 0L, MAKELPARAM((ichStart), (ichEnd))))
#define ComboBox_GetCount(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), CB_GETCOUNT, 0L, 0L))
#define ComboBox_ResetContent(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), CB_RESETCONTENT, 0L, 0L))
// As with the list box, a sorted combo box chooses the place itself; use the returned index
// instead of assuming that the item is last.
#define ComboBox_AddString(hwndCtl, lpsz) ((int)(DWORD)SendMessage((hwndCtl), CB_ADDSTRING, 0L, (LPARAM)(LPCTSTR)(lpsz)))
#define ComboBox_InsertString(hwndCtl, index, lpsz) \
  ((int)(DWORD)SendMessage((hwndCtl), CB_INSERTSTRING, (WPARAM)(int)(index), (LPARAM)(LPCTSTR)(lpsz)))
// For owner-drawn combo boxes without stored strings; data takes the place of the text pointer in
// the same message.
#define ComboBox_AddItemData(hwndCtl, data) ((int)(DWORD)SendMessage((hwndCtl), CB_ADDSTRING, 0L, (LPARAM)(data)))
#define ComboBox_InsertItemData(hwndCtl, index, data) \
  ((int)(DWORD)SendMessage((hwndCtl), CB_INSERTSTRING, (WPARAM)(int)(index), (LPARAM)(data)))
#define ComboBox_DeleteString(hwndCtl, index) ((int)(DWORD)SendMessage((hwndCtl), CB_DELETESTRING, (WPARAM)(int)(index), 0L))
#define ComboBox_GetLBTextLen(hwndCtl, index) ((int)(DWORD)SendMessage((hwndCtl), CB_GETLBTEXTLEN, (WPARAM)(int)(index), 0L))
// The control copies without knowing the buffer's size, so allocate ComboBox_GetLBTextLen plus one
// characters first.
#define ComboBox_GetLBText(hwndCtl, index, lpszBuffer) \
  ((int)(DWORD)SendMessage((hwndCtl), CB_GETLBTEXT, (WPARAM)(int)(index), (LPARAM)(LPCTSTR)(lpszBuffer)))
// Returned at pointer width, so item data may hold an address. An invalid index gives -1, which
// cannot be told apart from stored data of -1.
#define ComboBox_GetItemData(hwndCtl, index) ((LRESULT)(ULONG_PTR)SendMessage((hwndCtl), CB_GETITEMDATA, (WPARAM)(int)(index), 0L))
#define ComboBox_SetItemData(hwndCtl, index, data) \
  ((int)(DWORD)SendMessage((hwndCtl), CB_SETITEMDATA, (WPARAM)(int)(index), (LPARAM)(data)))
#define ComboBox_FindString(hwndCtl, indexStart, lpszFind) \
  ((int)(DWORD)SendMessage((hwndCtl), CB_FINDSTRING, (WPARAM)(int)(indexStart), (LPARAM)(LPCTSTR)(lpszFind)))
#define ComboBox_FindItemData(hwndCtl, indexStart, data) \
  ((int)(DWORD)SendMessage((hwndCtl), CB_FINDSTRING, (WPARAM)(int)(indexStart), (LPARAM)(data)))
#define ComboBox_FindStringExact(hwndCtl, indexStart, lpszFind) \
  ((int)(DWORD)SendMessage((hwndCtl), CB_FINDSTRINGEXACT, (WPARAM)(int)(indexStart), (LPARAM)(LPCTSTR)(lpszFind)))
#define ComboBox_GetCurSel(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), CB_GETCURSEL, 0L, 0L))
// Changing the selection from code does not send the parent the selection-change notice, so the
// caller must do itself whatever that handler would have done. An index of -1 clears the selection
// and the edit text.
#define ComboBox_SetCurSel(hwndCtl, index) ((int)(DWORD)SendMessage((hwndCtl), CB_SETCURSEL, (WPARAM)(int)(index), 0L))
// Finds an item by the beginning of its text, selects it and returns its index. If nothing
// matches, the result is -1 and the current selection stays.
#define ComboBox_SelectString(hwndCtl, indexStart, lpszSelect) \
  ((int)(DWORD)SendMessage((hwndCtl), CB_SELECTSTRING, (WPARAM)(int)(indexStart), (LPARAM)(LPCTSTR)(lpszSelect)))
#define ComboBox_SelectItemData(hwndCtl, indexStart, data) \
  ((int)(DWORD)SendMessage((hwndCtl), CB_SELECTSTRING, (WPARAM)(int)(indexStart), (LPARAM)(data)))
#define ComboBox_ShowDropdown(hwndCtl, fShow) ((BOOL)(DWORD)SendMessage((hwndCtl), CB_SHOWDROPDOWN, (WPARAM)(BOOL)(fShow), 0L))
#define ComboBox_GetDroppedState(hwndCtl) ((BOOL)(DWORD)SendMessage((hwndCtl), CB_GETDROPPEDSTATE, 0L, 0L))
// Fills lprc in screen coordinates, so convert it before comparing it with client positions.
#define ComboBox_GetDroppedControlRect(hwndCtl, lprc) \
  ((void)SendMessage((hwndCtl), CB_GETDROPPEDCONTROLRECT, 0L, (LPARAM)(RECT*)(lprc)))
// The zero wParam asks for the height of the list items. The selection field has its own height,
// which the message reports for -1 and this macro does not ask for.
#define ComboBox_GetItemHeight(hwndCtl) ((int)(DWORD)SendMessage((hwndCtl), CB_GETITEMHEIGHT, 0L, 0L))
// An index of -1 sets the height of the selection field, and 0 that of the list items; other
// indexes serve boxes whose items vary in height.
#define ComboBox_SetItemHeight(hwndCtl, index, cyItem) \
  ((int)(DWORD)SendMessage((hwndCtl), CB_SETITEMHEIGHT, (WPARAM)(int)(index), (LPARAM)(int)(cyItem)))

// Scroll bar controls.
#define ScrollBar_Enable(hwndCtl, flags) EnableScrollBar((hwndCtl), SB_CTL, (flags))
#define ScrollBar_Show(hwndCtl, fShow) ShowWindow((hwndCtl), (fShow) ? SW_SHOWNORMAL : SW_HIDE)
// SB_CTL makes the call act on hwndCtl as a scroll bar itself, not on a bar at the edge of that
// window. The result is the previous position.
#define ScrollBar_SetPos(hwndCtl, pos, fRedraw) SetScrollPos((hwndCtl), SB_CTL, (pos), (fRedraw))
#define ScrollBar_GetPos(hwndCtl) GetScrollPos((hwndCtl), SB_CTL)
#define ScrollBar_SetRange(hwndCtl, posMin, posMax, fRedraw) \
  SetScrollRange((hwndCtl), SB_CTL, (posMin), (posMax), (fRedraw))
#define ScrollBar_GetRange(hwndCtl, lpposMin, lpposMax) GetScrollRange((hwndCtl), SB_CTL, (lpposMin), (lpposMax))

// Message crackers. In a window procedure whose parameters are named hwnd, wParam and lParam,
// HANDLE_MSG(hwnd, WM_X, fn) calls fn with the message's parts and returns what the window
// procedure should; FORWARD_WM_X(hwnd, parts..., fn) packs the parts again and calls fn (for
// instance DefWindowProc) with the message.
#define HANDLE_MSG(hwnd, message, fn) \
  case (message):                     \
    return HANDLE_##message((hwnd), (wParam), (lParam), (fn))

// BOOL fn(HWND, LPCREATESTRUCT); a false result fails the creation.
#define HANDLE_WM_CREATE(hwnd, wParam, lParam, fn) ((fn)((hwnd), (LPCREATESTRUCT)(lParam)) ? 0L : (LRESULT)-1L)
// Sends wParam as 0 because WM_CREATE does not use it. lParam carries the address itself, so the
// structure must stay valid until fn returns.
#define FORWARD_WM_CREATE(hwnd, lpCreateStruct, fn) \
  (BOOL)(DWORD)(fn)((hwnd), WM_CREATE, 0L, (LPARAM)(LPCREATESTRUCT)(lpCreateStruct))
// Here fn's BOOL becomes the result unchanged, because WM_NCCREATE itself uses zero to refuse the
// window. WM_CREATE needs 0 for success and -1 for refusal, hence the different macro above.
#define HANDLE_WM_NCCREATE(hwnd, wParam, lParam, fn) (LRESULT)(DWORD)(BOOL)(fn)((hwnd), (LPCREATESTRUCT)(lParam))
#define FORWARD_WM_NCCREATE(hwnd, lpCreateStruct, fn) \
  (BOOL)(DWORD)(fn)((hwnd), WM_NCCREATE, 0L, (LPARAM)(LPCREATESTRUCT)(lpCreateStruct))
// void fn(HWND)
#define HANDLE_WM_DESTROY(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
// fn is called with the four parameters of a window procedure, so DefWindowProc fits directly.
// CallWindowProc takes the old procedure as an extra first argument and needs a small wrapper.
#define FORWARD_WM_DESTROY(hwnd, fn) (void)(fn)((hwnd), WM_DESTROY, 0L, 0L)
// The comma expression runs fn, which may return void, and then gives 0 as the message's result.
// As this is the last message a window receives, it is the place to free data tied to the window.
#define HANDLE_WM_NCDESTROY(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
#define FORWARD_WM_NCDESTROY(hwnd, fn) (void)(fn)((hwnd), WM_NCDESTROY, 0L, 0L)
#define HANDLE_WM_CLOSE(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
#define FORWARD_WM_CLOSE(hwnd, fn) (void)(fn)((hwnd), WM_CLOSE, 0L, 0L)
// Returning 0 without DefWindowProc means that fn must validate the window itself, normally with
// BeginPaint and EndPaint. Otherwise the area stays invalid and WM_PAINT keeps coming.
#define HANDLE_WM_PAINT(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
#define FORWARD_WM_PAINT(hwnd, fn) (void)(fn)((hwnd), WM_PAINT, 0L, 0L)
#define HANDLE_WM_CANCELMODE(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
#define FORWARD_WM_CANCELMODE(hwnd, fn) (void)(fn)((hwnd), WM_CANCELMODE, 0L, 0L)
#define HANDLE_WM_CUT(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
#define FORWARD_WM_CUT(hwnd, fn) (void)(fn)((hwnd), WM_CUT, 0L, 0L)
#define HANDLE_WM_COPY(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
#define FORWARD_WM_COPY(hwnd, fn) (void)(fn)((hwnd), WM_COPY, 0L, 0L)
#define HANDLE_WM_PASTE(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
#define FORWARD_WM_PASTE(hwnd, fn) (void)(fn)((hwnd), WM_PASTE, 0L, 0L)
#define HANDLE_WM_CLEAR(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
#define FORWARD_WM_CLEAR(hwnd, fn) (void)(fn)((hwnd), WM_CLEAR, 0L, 0L)
#define HANDLE_WM_UNDO(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
#define FORWARD_WM_UNDO(hwnd, fn) (void)(fn)((hwnd), WM_UNDO, 0L, 0L)
// void fn(HWND, int exitCode)
#define HANDLE_WM_QUIT(hwnd, wParam, lParam, fn) ((fn)((hwnd), (int)(wParam)), 0L)
// WM_QUIT ends the message loop by making GetMessage return 0, so it does not normally reach a
// window procedure through DispatchMessage.
#define FORWARD_WM_QUIT(hwnd, exitCode, fn) (void)(fn)((hwnd), WM_QUIT, (WPARAM)(exitCode), 0L)
// BOOL fn(HWND, HDC)
#define HANDLE_WM_ERASEBKGND(hwnd, wParam, lParam, fn) (LRESULT)(DWORD)(BOOL)(fn)((hwnd), (HDC)(wParam))
// A nonzero result says that the background was erased; zero leaves it marked for erasing at the
// next BeginPaint.
#define FORWARD_WM_ERASEBKGND(hwnd, hdc, fn) (BOOL)(DWORD)(fn)((hwnd), WM_ERASEBKGND, (WPARAM)(HDC)(hdc), 0L)
// void fn(HWND, UINT state, int cx, int cy)
#define HANDLE_WM_SIZE(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)(wParam), (int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam)), 0L)
// Packs the client width in the low word and the height in the high word: 240 by 320 becomes
// 0x014000F0. HANDLE_WM_SIZE reads both as signed, so sizes up to 32767 come back unchanged.
#define FORWARD_WM_SIZE(hwnd, state, cx, cy, fn) \
  (void)(fn)((hwnd), WM_SIZE, (WPARAM)(UINT)(state), MAKELPARAM((cx), (cy)))
// void fn(HWND, int x, int y)
#define HANDLE_WM_MOVE(hwnd, wParam, lParam, fn) ((fn)((hwnd), (int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam)), 0L)
// Negative positions survive the trip: x = -5 is packed as 0xFFFB, and the handler's short cast
// turns it back into -5.
#define FORWARD_WM_MOVE(hwnd, x, y, fn) (void)(fn)((hwnd), WM_MOVE, 0L, MAKELPARAM((x), (y)))
// void fn(HWND, BOOL fShow, UINT status)
#define HANDLE_WM_SHOWWINDOW(hwnd, wParam, lParam, fn) ((fn)((hwnd), (BOOL)(wParam), (UINT)(lParam)), 0L)
// A status of 0 means that the message comes from a ShowWindow call; other values tell of a change
// in the owner or parent window.
#define FORWARD_WM_SHOWWINDOW(hwnd, fShow, status, fn) \
  (void)(fn)((hwnd), WM_SHOWWINDOW, (WPARAM)(BOOL)(fShow), (LPARAM)(UINT)(status))
// void fn(HWND, BOOL fEnable)
#define HANDLE_WM_ENABLE(hwnd, wParam, lParam, fn) ((fn)((hwnd), (BOOL)(wParam)), 0L)
#define FORWARD_WM_ENABLE(hwnd, fEnable, fn) (void)(fn)((hwnd), WM_ENABLE, (WPARAM)(BOOL)(fEnable), 0L)
// void fn(HWND, LPCTSTR lpszText)
#define HANDLE_WM_SETTEXT(hwnd, wParam, lParam, fn) ((fn)((hwnd), (LPCTSTR)(lParam)), 0L)
#define FORWARD_WM_SETTEXT(hwnd, lpszText, fn) (void)(fn)((hwnd), WM_SETTEXT, 0L, (LPARAM)(LPCTSTR)(lpszText))
// int fn(HWND, int cchTextMax, LPTSTR lpszText)
#define HANDLE_WM_GETTEXT(hwnd, wParam, lParam, fn) (LRESULT)(DWORD)(int)(fn)((hwnd), (int)(wParam), (LPTSTR)(lParam))
// cchTextMax includes the terminator, while the returned count of copied characters does not.
#define FORWARD_WM_GETTEXT(hwnd, cchTextMax, lpszText, fn) \
  (int)(DWORD)(fn)((hwnd), WM_GETTEXT, (WPARAM)(int)(cchTextMax), (LPARAM)(LPTSTR)(lpszText))
// int fn(HWND)
#define HANDLE_WM_GETTEXTLENGTH(hwnd, wParam, lParam, fn) (LRESULT)(DWORD)(int)(fn)(hwnd)
#define FORWARD_WM_GETTEXTLENGTH(hwnd, fn) (int)(DWORD)(fn)((hwnd), WM_GETTEXTLENGTH, 0L, 0L)
// void fn(HWND, HWND hwndOldFocus) and void fn(HWND, HWND hwndNewFocus)
#define HANDLE_WM_SETFOCUS(hwnd, wParam, lParam, fn) ((fn)((hwnd), (HWND)(wParam)), 0L)
#define FORWARD_WM_SETFOCUS(hwnd, hwndOldFocus, fn) (void)(fn)((hwnd), WM_SETFOCUS, (WPARAM)(HWND)(hwndOldFocus), 0L)
// hwndNewFocus may be null when no window takes the focus. Changing the focus from within this
// handler can upset the switch that is under way.
#define HANDLE_WM_KILLFOCUS(hwnd, wParam, lParam, fn) ((fn)((hwnd), (HWND)(wParam)), 0L)
#define FORWARD_WM_KILLFOCUS(hwnd, hwndNewFocus, fn) (void)(fn)((hwnd), WM_KILLFOCUS, (WPARAM)(HWND)(hwndNewFocus), 0L)
// void fn(HWND, UINT state, HWND hwndActDeact, BOOL fMinimized)
#define HANDLE_WM_ACTIVATE(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)LOWORD(wParam), (HWND)(lParam), (BOOL)HIWORD(wParam)), 0L)
// State and the minimized flag share wParam, with the state in the low word. The flag is cut to 16
// bits, so pass TRUE or FALSE. The handler receives the other window between these two, not in the
// order of the message's fields.
#define FORWARD_WM_ACTIVATE(hwnd, state, hwndActDeact, fMinimized, fn) \
  (void)(fn)((hwnd), WM_ACTIVATE, MAKEWPARAM((state), (fMinimized)), (LPARAM)(HWND)(hwndActDeact))
// void fn(HWND, LPCTSTR lpszSectionName)
#define HANDLE_WM_WININICHANGE(hwnd, wParam, lParam, fn) ((fn)((hwnd), (LPCTSTR)(lParam)), 0L)
// The handler is given lParam but not wParam, and forwarding sends 0 in its place. Code that needs
// the original wParam must read it in the window procedure and forward the message itself.
#define FORWARD_WM_WININICHANGE(hwnd, lpszSectionName, fn) \
  (void)(fn)((hwnd), WM_WININICHANGE, 0L, (LPARAM)(LPCTSTR)(lpszSectionName))
// The newer name shares the older one's macros so that HANDLE_MSG can build either name. Both
// stand for the same message number, so one switch cannot hold a case for each.
#define HANDLE_WM_SETTINGCHANGE HANDLE_WM_WININICHANGE
#define FORWARD_WM_SETTINGCHANGE FORWARD_WM_WININICHANGE
// void fn(HWND)
#define HANDLE_WM_TIMECHANGE(hwnd, wParam, lParam, fn) ((fn)(hwnd), 0L)
#define FORWARD_WM_TIMECHANGE(hwnd, fn) (void)(fn)((hwnd), WM_TIMECHANGE, 0L, 0L)
// void fn(HWND, UINT id)
#define HANDLE_WM_TIMER(hwnd, wParam, lParam, fn) ((fn)((hwnd), (UINT)(wParam)), 0L)
// The handler gets the timer's id but not the callback address in lParam, and forwarding sends 0
// there. For a timer set with a callback, pass the original message on instead.
#define FORWARD_WM_TIMER(hwnd, id, fn) (void)(fn)((hwnd), WM_TIMER, (WPARAM)(UINT)(id), 0L)
// void fn(HWND, int id, HWND hwndCtl, UINT codeNotify)
#define HANDLE_WM_COMMAND(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (int)(LOWORD(wParam)), (HWND)(lParam), (UINT)HIWORD(wParam)), 0L)
// The id uses 16 bits and comes back unsigned, so an id of -1 reaches the handler as 65535. For
// menu and accelerator commands hwndCtl is null, and codeNotify is then 0 or 1.
#define FORWARD_WM_COMMAND(hwnd, id, hwndCtl, codeNotify, fn) \
  (void)(fn)((hwnd), WM_COMMAND, MAKEWPARAM((UINT)(id), (UINT)(codeNotify)), (LPARAM)(HWND)(hwndCtl))
// LRESULT fn(HWND, int idFrom, NMHDR* pnmhdr)
#define HANDLE_WM_NOTIFY(hwnd, wParam, lParam, fn) (fn)((hwnd), (int)(wParam), (NMHDR*)(lParam))
// The result stays a full LRESULT in both directions because its meaning depends on the
// notification, and some of them return handles or flags.
#define FORWARD_WM_NOTIFY(hwnd, idFrom, pnmhdr, fn) \
  (LRESULT)(fn)((hwnd), WM_NOTIFY, (WPARAM)(int)(idFrom), (LPARAM)(NMHDR*)(pnmhdr))
// void fn(HWND, UINT vk, BOOL fDown, int cRepeat, UINT flags)
#define HANDLE_WM_KEYDOWN(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)(wParam), TRUE, (int)(short)LOWORD(lParam), (UINT)HIWORD(lParam)), 0L)
// There is no fDown parameter here; the choice of message carries it. Flags is the upper half of
// lParam, so its bit positions are 16 lower: the previous-state bit 30 appears in flags as 0x4000,
// which tells a repeat from a first press.
#define FORWARD_WM_KEYDOWN(hwnd, vk, cRepeat, flags, fn) \
  (void)(fn)((hwnd), WM_KEYDOWN, (WPARAM)(UINT)(vk), MAKELPARAM((cRepeat), (flags)))
// Has the same signature as the key-down handler, with FALSE for fDown, so one function can serve
// both messages.
#define HANDLE_WM_KEYUP(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)(wParam), FALSE, (int)(short)LOWORD(lParam), (UINT)HIWORD(lParam)), 0L)
#define FORWARD_WM_KEYUP(hwnd, vk, cRepeat, flags, fn) \
  (void)(fn)((hwnd), WM_KEYUP, (WPARAM)(UINT)(vk), MAKELPARAM((cRepeat), (flags)))
// Returning 0 keeps the system from acting on the key, such as opening a menu with Alt. A handler
// should forward the keys it does not use to DefWindowProc.
#define HANDLE_WM_SYSKEYDOWN(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)(wParam), TRUE, (int)(short)LOWORD(lParam), (UINT)HIWORD(lParam)), 0L)
#define FORWARD_WM_SYSKEYDOWN(hwnd, vk, cRepeat, flags, fn) \
  (void)(fn)((hwnd), WM_SYSKEYDOWN, (WPARAM)(UINT)(vk), MAKELPARAM((cRepeat), (flags)))
#define HANDLE_WM_SYSKEYUP(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)(wParam), FALSE, (int)(short)LOWORD(lParam), (UINT)HIWORD(lParam)), 0L)
#define FORWARD_WM_SYSKEYUP(hwnd, vk, cRepeat, flags, fn) \
  (void)(fn)((hwnd), WM_SYSKEYUP, (WPARAM)(UINT)(vk), MAKELPARAM((cRepeat), (flags)))
// void fn(HWND, TCHAR ch, int cRepeat)
#define HANDLE_WM_CHAR(hwnd, wParam, lParam, fn) ((fn)((hwnd), (TCHAR)(wParam), (int)(short)LOWORD(lParam)), 0L)
// Only the repeat count is packed; the scan code and key flags in the upper half of lParam are
// sent as 0, because the handler does not receive them.
#define FORWARD_WM_CHAR(hwnd, ch, cRepeat, fn) (void)(fn)((hwnd), WM_CHAR, (WPARAM)(TCHAR)(ch), MAKELPARAM((cRepeat), 0))
#define HANDLE_WM_DEADCHAR(hwnd, wParam, lParam, fn) ((fn)((hwnd), (TCHAR)(wParam), (int)(short)LOWORD(lParam)), 0L)
#define FORWARD_WM_DEADCHAR(hwnd, ch, cRepeat, fn) \
  (void)(fn)((hwnd), WM_DEADCHAR, (WPARAM)(TCHAR)(ch), MAKELPARAM((cRepeat), 0))
#define HANDLE_WM_SYSCHAR(hwnd, wParam, lParam, fn) ((fn)((hwnd), (TCHAR)(wParam), (int)(short)LOWORD(lParam)), 0L)
#define FORWARD_WM_SYSCHAR(hwnd, ch, cRepeat, fn) \
  (void)(fn)((hwnd), WM_SYSCHAR, (WPARAM)(TCHAR)(ch), MAKELPARAM((cRepeat), 0))
// void fn(HWND, int x, int y, UINT keyFlags)
#define HANDLE_WM_MOUSEMOVE(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam), (UINT)(wParam)), 0L)
// The coordinates are cut to 16 bits each and read back as signed, so positions left of or above
// the client area, seen while the mouse is captured, arrive as negative numbers.
#define FORWARD_WM_MOUSEMOVE(hwnd, x, y, keyFlags, fn) \
  (void)(fn)((hwnd), WM_MOUSEMOVE, (WPARAM)(UINT)(keyFlags), MAKELPARAM((x), (y)))
// void fn(HWND, BOOL fDoubleClick, int x, int y, UINT keyFlags)
#define HANDLE_WM_LBUTTONDOWN(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), FALSE, (int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam), (UINT)(wParam)), 0L)
// Uses the same fn signature as the button-down macro, with TRUE for fDoubleClick. A window
// receives this message if its class has CS_DBLCLKS; the first click has already arrived as an
// ordinary press and release.
#define HANDLE_WM_LBUTTONDBLCLK(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), TRUE, (int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam), (UINT)(wParam)), 0L)
// One macro serves both messages, with fDoubleClick choosing which is sent. There is no separate
// macro for forwarding a double click.
#define FORWARD_WM_LBUTTONDOWN(hwnd, fDoubleClick, x, y, keyFlags, fn) \
  (void)(fn)((hwnd), (fDoubleClick) ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, (WPARAM)(UINT)(keyFlags), MAKELPARAM((x), (y)))
// void fn(HWND, int x, int y, UINT keyFlags)
#define HANDLE_WM_LBUTTONUP(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam), (UINT)(wParam)), 0L)
#define FORWARD_WM_LBUTTONUP(hwnd, x, y, keyFlags, fn) \
  (void)(fn)((hwnd), WM_LBUTTONUP, (WPARAM)(UINT)(keyFlags), MAKELPARAM((x), (y)))
// void fn(HWND, HWND hwndCtl, UINT code, int pos)
#define HANDLE_WM_HSCROLL(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (HWND)(lParam), (UINT)(LOWORD(wParam)), (int)(short)HIWORD(wParam)), 0L)
// pos has 16 bits and is read as signed, so a position of 40000 would arrive as -25536. For larger
// ranges ask the scroll bar for its position. hwndCtl is null when the message comes from a
// window's own scroll bar.
#define FORWARD_WM_HSCROLL(hwnd, hwndCtl, code, pos, fn) \
  (void)(fn)((hwnd), WM_HSCROLL, MAKEWPARAM((UINT)(int)(code), (UINT)(int)(pos)), (LPARAM)(HWND)(hwndCtl))
#define HANDLE_WM_VSCROLL(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (HWND)(lParam), (UINT)(LOWORD(wParam)), (int)(short)HIWORD(wParam)), 0L)
#define FORWARD_WM_VSCROLL(hwnd, hwndCtl, code, pos, fn) \
  (void)(fn)((hwnd), WM_VSCROLL, MAKEWPARAM((UINT)(int)(code), (UINT)(int)(pos)), (LPARAM)(HWND)(hwndCtl))
// BOOL fn(HWND, HWND hwndFocus, LPARAM lParam)
#define HANDLE_WM_INITDIALOG(hwnd, wParam, lParam, fn) (LRESULT)(DWORD)(UINT)(BOOL)(fn)((hwnd), (HWND)(wParam), lParam)
// lParam passes through untouched because it is the creator's own value. A handler returning TRUE
// lets the dialog set the focus to hwndFocus; it returns FALSE after setting the focus elsewhere.
#define FORWARD_WM_INITDIALOG(hwnd, hwndFocus, lParam, fn) \
  (BOOL)(DWORD)(fn)((hwnd), WM_INITDIALOG, (WPARAM)(HWND)(hwndFocus), (lParam))
// UINT fn(HWND, LPMSG lpmsg)
#define HANDLE_WM_GETDLGCODE(hwnd, wParam, lParam, fn) (LRESULT)(DWORD)(UINT)(fn)((hwnd), (LPMSG)(lParam))
// lpmsg may be null when the system asks in general rather than about one key, so it is tested
// before its wParam is read. It appears several times in the expansion, so pass an expression
// without side effects.
#define FORWARD_WM_GETDLGCODE(hwnd, lpmsg, fn) (UINT)(DWORD)(fn)((hwnd), WM_GETDLGCODE, (lpmsg) ? (lpmsg)->wParam : 0, (LPARAM)(LPMSG)(lpmsg))
// void fn(HWND, HFONT hfont, BOOL fRedraw) and HFONT fn(HWND)
#define HANDLE_WM_SETFONT(hwnd, wParam, lParam, fn) ((fn)((hwnd), (HFONT)(wParam), (BOOL)(lParam)), 0L)
#define FORWARD_WM_SETFONT(hwnd, hfont, fRedraw, fn) \
  (void)(fn)((hwnd), WM_SETFONT, (WPARAM)(HFONT)(hfont), (LPARAM)(BOOL)(fRedraw))
// Goes through UINT_PTR rather than DWORD so that the font handle is not cut where pointers are 64
// bits wide.
#define HANDLE_WM_GETFONT(hwnd, wParam, lParam, fn) (LRESULT)(UINT_PTR)(HFONT)(fn)(hwnd)
#define FORWARD_WM_GETFONT(hwnd, fn) (HFONT)(UINT_PTR)(fn)((hwnd), WM_GETFONT, 0L, 0L)
// HBRUSH fn(HWND, HDC hdc, HWND hwndChild, int type)
#define HANDLE_WM_CTLCOLORMSGBOX(hwnd, wParam, lParam, fn) \
  (LRESULT)(UINT_PTR)(HBRUSH)(fn)((hwnd), (HDC)(wParam), (HWND)(lParam), CTLCOLOR_MSGBOX)
// The seven colour messages share one fn signature and differ in the CTLCOLOR_ constant added at
// the end, so a single handler can serve them. The system does not free the returned brush, so
// create it once and keep it instead of making a new one per message.
#define HANDLE_WM_CTLCOLOREDIT(hwnd, wParam, lParam, fn) \
  (LRESULT)(UINT_PTR)(HBRUSH)(fn)((hwnd), (HDC)(wParam), (HWND)(lParam), CTLCOLOR_EDIT)
#define HANDLE_WM_CTLCOLORLISTBOX(hwnd, wParam, lParam, fn) \
  (LRESULT)(UINT_PTR)(HBRUSH)(fn)((hwnd), (HDC)(wParam), (HWND)(lParam), CTLCOLOR_LISTBOX)
#define HANDLE_WM_CTLCOLORBTN(hwnd, wParam, lParam, fn) \
  (LRESULT)(UINT_PTR)(HBRUSH)(fn)((hwnd), (HDC)(wParam), (HWND)(lParam), CTLCOLOR_BTN)
#define HANDLE_WM_CTLCOLORDLG(hwnd, wParam, lParam, fn) \
  (LRESULT)(UINT_PTR)(HBRUSH)(fn)((hwnd), (HDC)(wParam), (HWND)(lParam), CTLCOLOR_DLG)
#define HANDLE_WM_CTLCOLORSCROLLBAR(hwnd, wParam, lParam, fn) \
  (LRESULT)(UINT_PTR)(HBRUSH)(fn)((hwnd), (HDC)(wParam), (HWND)(lParam), CTLCOLOR_SCROLLBAR)
#define HANDLE_WM_CTLCOLORSTATIC(hwnd, wParam, lParam, fn) \
  (LRESULT)(UINT_PTR)(HBRUSH)(fn)((hwnd), (HDC)(wParam), (HWND)(lParam), CTLCOLOR_STATIC)
// The handler's type argument is not passed on, since the message number already says it. Pick the
// macro that matches the type, or DefWindowProc will choose colours for another kind of control.
#define FORWARD_WM_CTLCOLORMSGBOX(hwnd, hdc, hwndChild, fn) \
  (HBRUSH)(UINT_PTR)(fn)((hwnd), WM_CTLCOLORMSGBOX, (WPARAM)(HDC)(hdc), (LPARAM)(HWND)(hwndChild))
#define FORWARD_WM_CTLCOLOREDIT(hwnd, hdc, hwndChild, fn) \
  (HBRUSH)(UINT_PTR)(fn)((hwnd), WM_CTLCOLOREDIT, (WPARAM)(HDC)(hdc), (LPARAM)(HWND)(hwndChild))
#define FORWARD_WM_CTLCOLORLISTBOX(hwnd, hdc, hwndChild, fn) \
  (HBRUSH)(UINT_PTR)(fn)((hwnd), WM_CTLCOLORLISTBOX, (WPARAM)(HDC)(hdc), (LPARAM)(HWND)(hwndChild))
#define FORWARD_WM_CTLCOLORBTN(hwnd, hdc, hwndChild, fn) \
  (HBRUSH)(UINT_PTR)(fn)((hwnd), WM_CTLCOLORBTN, (WPARAM)(HDC)(hdc), (LPARAM)(HWND)(hwndChild))
#define FORWARD_WM_CTLCOLORDLG(hwnd, hdc, hwndChild, fn) \
  (HBRUSH)(UINT_PTR)(fn)((hwnd), WM_CTLCOLORDLG, (WPARAM)(HDC)(hdc), (LPARAM)(HWND)(hwndChild))
#define FORWARD_WM_CTLCOLORSCROLLBAR(hwnd, hdc, hwndChild, fn) \
  (HBRUSH)(UINT_PTR)(fn)((hwnd), WM_CTLCOLORSCROLLBAR, (WPARAM)(HDC)(hdc), (LPARAM)(HWND)(hwndChild))
#define FORWARD_WM_CTLCOLORSTATIC(hwnd, hdc, hwndChild, fn) \
  (HBRUSH)(UINT_PTR)(fn)((hwnd), WM_CTLCOLORSTATIC, (WPARAM)(HDC)(hdc), (LPARAM)(HWND)(hwndChild))
// void fn(HWND, const DRAWITEMSTRUCT*), void fn(HWND, MEASUREITEMSTRUCT*),
// void fn(HWND, const DELETEITEMSTRUCT*), int fn(HWND, const COMPAREITEMSTRUCT*)
#define HANDLE_WM_DRAWITEM(hwnd, wParam, lParam, fn) ((fn)((hwnd), (const DRAWITEMSTRUCT*)(lParam)), 0L)
// Reads CtlID out of the structure to rebuild wParam, so lpDrawItem must not be null, and it is
// evaluated twice. The same holds for the three forwarding macros that follow.
#define FORWARD_WM_DRAWITEM(hwnd, lpDrawItem, fn) \
  (void)(fn)((hwnd), WM_DRAWITEM, (WPARAM)(((const DRAWITEMSTRUCT*)(lpDrawItem))->CtlID), (LPARAM)(const DRAWITEMSTRUCT*)(lpDrawItem))
// The structure is not const, unlike in the neighbouring macros: fn answers by writing the item's
// width and height into it.
#define HANDLE_WM_MEASUREITEM(hwnd, wParam, lParam, fn) ((fn)((hwnd), (MEASUREITEMSTRUCT*)(lParam)), 0L)
#define FORWARD_WM_MEASUREITEM(hwnd, lpMeasureItem, fn) \
  (void)(fn)((hwnd), WM_MEASUREITEM, (WPARAM)(((MEASUREITEMSTRUCT*)(lpMeasureItem))->CtlID), (LPARAM)(MEASUREITEMSTRUCT*)(lpMeasureItem))
// Gives fn the chance to free what an item's data points to. It is sent for each removed item,
// including when the list is emptied or destroyed.
#define HANDLE_WM_DELETEITEM(hwnd, wParam, lParam, fn) ((fn)((hwnd), (const DELETEITEMSTRUCT*)(lParam)), 0L)
#define FORWARD_WM_DELETEITEM(hwnd, lpDeleteItem, fn) \
  (void)(fn)((hwnd), WM_DELETEITEM, (WPARAM)(((const DELETEITEMSTRUCT*)(lpDeleteItem))->CtlID), (LPARAM)(const DELETEITEMSTRUCT*)(lpDeleteItem))
// The sign of fn's result orders the items: -1 if the first sorts before the second, 0 if equal, 1
// if after. Keep the comparison consistent, because sorted insertion depends on it.
#define HANDLE_WM_COMPAREITEM(hwnd, wParam, lParam, fn) (LRESULT)(DWORD)(int)(fn)((hwnd), (const COMPAREITEMSTRUCT*)(lParam))
#define FORWARD_WM_COMPAREITEM(hwnd, lpCompareItem, fn) \
  (int)(DWORD)(fn)((hwnd), WM_COMPAREITEM, (WPARAM)(((const COMPAREITEMSTRUCT*)(lpCompareItem))->CtlID), (LPARAM)(const COMPAREITEMSTRUCT*)(lpCompareItem))
// int fn(HWND, UINT vk, HWND hwndListbox, int iCaret) and int fn(HWND, UINT ch, HWND, int iCaret)
#define HANDLE_WM_VKEYTOITEM(hwnd, wParam, lParam, fn) \
  (LRESULT)(DWORD)(int)(fn)((hwnd), (UINT)LOWORD(wParam), (HWND)(lParam), (int)(short)HIWORD(wParam))
// The caret index is read back as signed, so -1 is packed as 0xFFFF and returns as -1. In the
// result, -1 asks for the default action, -2 for none, and 0 or more names an item to act on.
#define FORWARD_WM_VKEYTOITEM(hwnd, vk, hwndListBox, iCaret, fn) \
  (int)(DWORD)(fn)((hwnd), WM_VKEYTOITEM, MAKEWPARAM((vk), (iCaret)), (LPARAM)(hwndListBox))
// Same layout as the virtual-key macro above, but the low word holds a character, so letters
// arrive in their typed case.
#define HANDLE_WM_CHARTOITEM(hwnd, wParam, lParam, fn) \
  (LRESULT)(DWORD)(int)(fn)((hwnd), (UINT)LOWORD(wParam), (HWND)(lParam), (int)(short)HIWORD(wParam))
#define FORWARD_WM_CHARTOITEM(hwnd, ch, hwndListBox, iCaret, fn) \
  (int)(DWORD)(fn)((hwnd), WM_CHARTOITEM, MAKEWPARAM((UINT)(ch), (UINT)(iCaret)), (LPARAM)(hwndListBox))
// void fn(HWND, HMENU hMenu, UINT item, BOOL fSystemMenu)
#define HANDLE_WM_INITMENUPOPUP(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (HMENU)(wParam), (UINT)LOWORD(lParam), (BOOL)HIWORD(lParam)), 0L)
// item is the position of the submenu within its parent, not a command id. fSystemMenu is cut to
// 16 bits, so pass TRUE or FALSE.
#define FORWARD_WM_INITMENUPOPUP(hwnd, hMenu, item, fSystemMenu, fn) \
  (void)(fn)((hwnd), WM_INITMENUPOPUP, (WPARAM)(HMENU)(hMenu), MAKELPARAM((item), (fSystemMenu)))
// void fn(HWND, UINT cmd, int x, int y)
#define HANDLE_WM_SYSCOMMAND(hwnd, wParam, lParam, fn) \
  ((fn)((hwnd), (UINT)(wParam), (int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam)), 0L)
// Commands that fn does not handle should be forwarded, because DefWindowProc carries out moving,
// sizing and closing in response to this message.
#define FORWARD_WM_SYSCOMMAND(hwnd, cmd, x, y, fn) (void)(fn)((hwnd), WM_SYSCOMMAND, (WPARAM)(UINT)(cmd), MAKELPARAM((x), (y)))
// BOOL fn(HWND, WINDOWPOS*) and void fn(HWND, const WINDOWPOS*)
#define HANDLE_WM_WINDOWPOSCHANGING(hwnd, wParam, lParam, fn) (LRESULT)(DWORD)(BOOL)(fn)((hwnd), (LPWINDOWPOS)(lParam))
// fn may change the structure to adjust the coming move or size, so forward the same pointer, not
// a copy, to let the changes reach the system.
#define FORWARD_WM_WINDOWPOSCHANGING(hwnd, lpwpos, fn) \
  (BOOL)(DWORD)(fn)((hwnd), WM_WINDOWPOSCHANGING, 0L, (LPARAM)(LPWINDOWPOS)(lpwpos))
#define HANDLE_WM_WINDOWPOSCHANGED(hwnd, wParam, lParam, fn) ((fn)((hwnd), (const LPWINDOWPOS)(lParam)), 0L)
// The move has already happened here. DefWindowProc sends WM_SIZE and WM_MOVE in response to this
// message, so a handler that does not forward it will stop those two from arriving.
#define FORWARD_WM_WINDOWPOSCHANGED(hwnd, lpwpos, fn) \
  (void)(fn)((hwnd), WM_WINDOWPOSCHANGED, 0L, (LPARAM)(const LPWINDOWPOS)(lpwpos))
// void fn(HWND, int idHotKey, UINT fuModifiers, UINT vk)
#define HANDLE_WM_HOTKEY(hwnd, wParam, lParam, fn) ((fn)((hwnd), (int)(wParam), (UINT)LOWORD(lParam), (UINT)HIWORD(lParam)), 0L)
// Modifiers go in the low word and the key in the high word. idHotKey is the id given at
// registration, which tells several hot keys of one window apart.
#define FORWARD_WM_HOTKEY(hwnd, idHotKey, fuModifiers, vk, fn) \
  (void)(fn)((hwnd), WM_HOTKEY, (WPARAM)(idHotKey), MAKELPARAM((fuModifiers), (vk)))
// BOOL fn(HWND, HWND hwndFrom, PCOPYDATASTRUCT pcds)
#define HANDLE_WM_COPYDATA(hwnd, wParam, lParam, fn) (LRESULT)(DWORD)(BOOL)(fn)((hwnd), (HWND)(wParam), (PCOPYDATASTRUCT)(lParam))
// The data behind pcds is valid for the duration of the call, so a receiver must copy what it
// wants to keep. It has to be sent, not posted, for the same reason.
#define FORWARD_WM_COPYDATA(hwnd, hwndFrom, pcds, fn) \
  (BOOL)(DWORD)(fn)((hwnd), WM_COPYDATA, (WPARAM)(hwndFrom), (LPARAM)(pcds))

#endif  // RC_INVOKED
