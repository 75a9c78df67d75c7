// SHInitDialog: sizing a dialog to the screen the shell leaves it (a page to its sheet's page
// area), the navigation bar's OK button and the empty menu bar.
#include <windows.h>
#include <aygshell.h>

#include "aygshell/shell_common.h"
#include "commctrl/sheet_protocol.h"

#include <string>
#include <string_view>

using ce::aygshell::refuse;
using ce::aygshell::top_level_of;

namespace {

bool is_sheet(HWND hwnd) {
  WCHAR name[64] = {};
  int n = GetClassNameW(hwnd, name, 64);
  std::u16string_view got(reinterpret_cast<const char16_t*>(name), size_t(n > 0 ? n : 0));
  return got == std::u16string_view(ce::commctrl::kSheetClass);
}

// Where SHIDIF_SIZEDLG puts a dialog: a page fills its sheet's page area, another child dialog
// its parent's client area, a top-level dialog the work area (down to the bottom of the screen
// with SHIDIF_FULLSCREENNOMENUBAR). Parent client coordinates for a child.
RECT dialog_area(HWND dlg, DWORD flags) {
  HWND parent = (GetWindowLongW(dlg, GWL_STYLE) & WS_CHILD) ? GetParent(dlg) : nullptr;
  RECT r{};
  if (parent) {
    if (!is_sheet(parent) || !SendMessageW(parent, ce::commctrl::kSheetGetPageRect, 0, reinterpret_cast<LPARAM>(&r)))
      GetClientRect(parent, &r);
    return r;
  }
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0);
  if (flags & SHIDIF_FULLSCREENNOMENUBAR) r.bottom = GetSystemMetrics(SM_CYSCREEN);
  return r;
}

constexpr DWORD kKnownDialogFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN |
                                    SHIDIF_FULLSCREENNOMENUBAR | SHIDIF_EMPTYMENU | SHIDIF_WANTSCROLLBAR;

}  // namespace

extern "C" BOOL WINAPI SHInitDialog(PSHINITDLGINFO pshidi) {
  if (!pshidi) return refuse(ERROR_INVALID_PARAMETER, "SHInitDialog: no SHINITDLGINFO");
  if (pshidi->dwMask & ~DWORD(SHIDIM_FLAGS))
    return refuse(ERROR_INVALID_PARAMETER, "SHInitDialog: unknown mask bits " + std::to_string(pshidi->dwMask));
  if (!IsWindow(pshidi->hDlg)) return refuse(ERROR_INVALID_WINDOW_HANDLE, "SHInitDialog: hDlg is not a window");
  if (!(pshidi->dwMask & SHIDIM_FLAGS)) return TRUE;  // nothing asked
  DWORD flags = pshidi->dwFlags;
  if (flags & ~kKnownDialogFlags)
    return refuse(ERROR_INVALID_PARAMETER, "SHInitDialog: unknown flags " + std::to_string(flags & ~kKnownDialogFlags));
  HWND dlg = pshidi->hDlg;
  if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) {
    RECT r = dialog_area(dlg, flags);
    SetWindowPos(dlg, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (flags & SHIDIF_DONEBUTTON) {
    HWND top = top_level_of(dlg);
    SetWindowLongW(top, GWL_EXSTYLE, GetWindowLongW(top, GWL_EXSTYLE) | WS_EX_CAPTIONOKBTN);
  }
  if (flags & SHIDIF_EMPTYMENU) {
    SHMENUBARINFO mb{};
    mb.cbSize = sizeof mb;
    mb.hwndParent = dlg;
    mb.dwFlags = SHCMBF_EMPTYBAR;
    if (!SHCreateMenuBar(&mb)) return FALSE;
  }
  // SHIDIF_SIPDOWN: the handset's input panel is never up, so there is nothing to lower.
  return TRUE;
}
