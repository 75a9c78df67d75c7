// Modal dialogs: the owner is disabled while the dialog runs its own message loop (with the
// dialog keys), and EndDialog ends the loop with the result DialogBox returns.
#include "coredll/dialogs/dialog.h"
#include "coredll/internal/dialog_template.h"
#include "base/utf.h"

namespace ce::dialogs {
namespace {

// The top-level window a dialog belongs to, for a parent that is a child window.
HWND top_level_of(HWND w) {
  while (w && (GetWindowLongW(w, GWL_STYLE) & WS_CHILD)) w = GetParent(w);
  return w;
}

// The owner is enabled again before the dialog is hidden or destroyed, so that it takes the
// activation back.
void enable_owner(DialogState& s) {
  HWND owner = s.disabled_owner;
  s.disabled_owner = nullptr;
  if (owner && IsWindow(owner)) EnableWindow(owner, TRUE);
}

INT_PTR run_modal(HINSTANCE instance, std::span<const uint8_t> bytes, HWND parent, DLGPROC proc, LPARAM param) {
  HWND owner = top_level_of(parent);
  HWND dlg = create_dialog(instance, bytes, owner, proc, param, true);
  if (!dlg) return -1;
  auto s = dialog_state(dlg);
  if (!s) s = ensure_dialog_state(dlg);
  if (owner && IsWindowEnabled(owner)) {
    EnableWindow(owner, FALSE);
    s->disabled_owner = owner;
  }
  if (!s->ended) {
    ShowWindow(dlg, SW_SHOWNORMAL);
    UpdateWindow(dlg);
  }
  MSG msg{};
  while (!s->ended && IsWindow(dlg)) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(int(msg.wParam));  // the program's own loop sees the quit too
      break;
    }
    if (got == -1) break;
    if (!IsDialogMessageW(dlg, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  enable_owner(*s);
  INT_PTR result = s->ended ? s->result : 0;
  if (IsWindow(dlg)) DestroyWindow(dlg);
  return result;
}

}  // namespace
}  // namespace ce::dialogs

using namespace ce::dialogs;

extern "C" {

INT_PTR WINAPI DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  auto bytes = find_dialog_resource(hInstance, lpTemplateName);
  if (bytes.empty()) {
    DWORD error = GetLastError();
    log_line("no dialog resource " + (IS_INTRESOURCE(lpTemplateName)
                                          ? "#" + std::to_string(uintptr_t(lpTemplateName))
                                          : "\"" + ce::to_utf8(ce::view16(lpTemplateName)) + "\""));
    SetLastError(error ? error : ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  return run_modal(hInstance, bytes, hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR WINAPI DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  if (!hDialogTemplate) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  return run_modal(hInstance, template_at(hDialogTemplate), hWndParent, lpDialogFunc, dwInitParam);
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  auto s = IsWindow(hDlg) ? dialog_state(hDlg) : nullptr;
  if (!s) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  s->ended = true;
  s->result = nResult;
  enable_owner(*s);
  ShowWindow(hDlg, SW_HIDE);
  // Wakes the modal loop, which may be waiting for a message.
  PostMessageW(hDlg, WM_NULL, 0, 0);
  return TRUE;
}

}  // extern "C"
