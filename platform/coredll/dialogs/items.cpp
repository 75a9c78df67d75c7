// The dialog item helpers and the dialog-unit queries.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "coredll/controls/controls.h"
#include "coredll/dialogs/dialog.h"

using namespace ce::dialogs;

namespace {

// A decimal number with an optional sign, blanks allowed around it; nothing for anything else
// or a number beyond 64 bits.
std::optional<int64_t> parse_item_number(std::u16string_view s) {
  // Only spaces and tabs count as blanks, so a line break makes the text no number.
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  bool negative = false;
  // One sign is taken, and the digits must follow it directly: "- 5" fails at the blank and "--5"
  // at the second sign.
  if (!s.empty() && (s.front() == u'-' || s.front() == u'+')) {
    negative = s.front() == u'-';
    s.remove_prefix(1);
  }
  // At most 18 digits are taken, leading zeros included. This keeps the value below 10^18, so the
  // loop cannot overflow 64 bits.
  if (s.empty() || s.size() > 18) return std::nullopt;
  int64_t v = 0;
  for (char16_t c : s) {
    if (c < u'0' || c > u'9') return std::nullopt;
    // For "-42" the value goes from 4 to 42, and the sign is applied at the end.
    v = v * 10 + (c - u'0');
  }
  return negative ? -v : v;
}

}  // namespace

extern "C" {

LRESULT WINAPI SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  // A missing control gives 0, which a caller cannot tell from a control that answered 0.
  return item ? SendMessageW(item, Msg, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item ? SetWindowTextW(item, lpString) : FALSE;
}

UINT WINAPI GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  // The buffer is emptied first, so a missing control leaves a terminated empty text and not old
  // contents.
  if (lpString && cchMax > 0) lpString[0] = 0;
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (!item || !lpString || cchMax <= 0) return 0;
  return UINT(GetWindowTextW(item, lpString, cchMax));
}

UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  // Set to FALSE at the start, so each early return reports failure. The returned 0 alone could
  // also be a real zero.
  if (lpTranslated) *lpTranslated = FALSE;
  WCHAR text[64];
  HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (!item) return 0;
  // The buffer takes 63 characters and a terminator, so a length of 63 may mean that the text was
  // cut.
  int n = GetWindowTextW(item, text, 64);
  // Longer than any number with blanks around it: not a number.
  if (n >= 63) return 0;
  std::optional<int64_t> value = parse_item_number(std::u16string_view(reinterpret_cast<const char16_t*>(text), size_t(n)));
  if (!value) return 0;
  // The range follows bSigned: "4294967295" is accepted only as unsigned and "-1" only as signed.
  if (bSigned ? (*value < INT32_MIN || *value > INT32_MAX) : (*value < 0 || *value > UINT32_MAX)) return 0;
  if (lpTranslated) *lpTranslated = TRUE;
  // A negative value comes back as its 32-bit pattern, so -1 is returned as 0xFFFFFFFF and the
  // caller converts it to int.
  return UINT(*value);
}

BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  WCHAR text[16];
  // The longest result, "-2147483648", needs 12 places with its terminator, so 16 are enough.
  wsprintfW(text, bSigned ? L"%d" : L"%u", uValue);
  return SetDlgItemTextW(hDlg, nIDDlgItem, text);
}

BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  if (!item) return FALSE;
  SendMessageW(item, BM_SETCHECK, uCheck, 0);
  // TRUE says only that the control was found; its answer to BM_SETCHECK is not looked at.
  return TRUE;
}

// The buttons are found by identifier, so the range may hold identifiers no control has.
BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  if (!IsWindow(hDlg) || nIDFirstButton > nIDLastButton) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Each button found in the range is set or cleared, so an nIDCheckButton outside the range
  // clears them all.
  for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
    if (HWND item = GetDlgItem(hDlg, id)) SendMessageW(item, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  HWND item = GetDlgItem(hDlg, nIDButton);
  // A missing control reads as 0, the same as BST_UNCHECKED.
  return item ? UINT(SendMessageW(item, BM_GETCHECK, 0, 0)) : 0;
}

// The base units of the system font, as MAKELONG(horizontal, vertical).
LONG WINAPI GetDialogBaseUnits(void) {
  BaseUnits u = measure_base_units(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  return MAKELONG(u.x, u.y);
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect) {
  // The units come from the dialog's state, so a window that has none fails just as an invalid
  // handle does.
  auto s = IsWindow(hDlg) ? dialog_state(hDlg) : nullptr;
  if (!s || !lpRect) {
    // If the state was found, the null rectangle must be what stopped the call, and the error is
    // chosen accordingly.
    SetLastError(s ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *lpRect = units_to_pixels(*lpRect, s->units);
  return TRUE;
}

}  // extern "C"
