// A test program with text: probe_edit form | copy TEXT | paste | hold EVENT
//
// form: a top-level window "ProbeEdit" with a multi-line edit (id 10, a vertical scroll bar)
//   that has the focus, and a password edit (id 11) below it; logs "ProbeEdit hwnd 0x..", and at WM_CLOSE logs
//   "ProbeEdit text <the note's text>" and ends with exit code 5.
// copy TEXT: puts TEXT on the clipboard as CF_UNICODETEXT and ends with 0.
// paste: logs "ProbeEdit pasted <CF_UNICODETEXT> / <CF_TEXT>" and ends with 0 (1 when the
//   clipboard has no text, 2 when it cannot be opened).
// hold EVENT: opens the clipboard and keeps it open until the named event is set (exit 6).
#include <windows.h>

#include "probe_args.h"

namespace {

HWND g_note = nullptr;

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CLOSE: {
      WCHAR text[256] = {};
      GetWindowTextW(g_note, text, 256);
      NKDbgPrintfW(L"ProbeEdit text %s\r\n", text);
      DestroyWindow(hwnd);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(5);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

int form(HINSTANCE instance) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = FormProc;
  wc.hInstance = instance;
  wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
  wc.lpszClassName = L"ProbeEdit";
  if (!RegisterClassW(&wc)) return 3;
  HWND hwnd = CreateWindowExW(0, L"ProbeEdit", L"Notes", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 4;
  g_note = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN, 10, 10,
                           220, 100, hwnd, HMENU(10), instance, nullptr);
  HWND secret = CreateWindowExW(0, L"EDIT", L"hidden", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_PASSWORD, 10, 120, 220,
                                22, hwnd, HMENU(11), instance, nullptr);
  if (!g_note || !secret) return 4;
  SetFocus(g_note);
  NKDbgPrintfW(L"ProbeEdit hwnd 0x%x\r\n", unsigned(reinterpret_cast<UINT_PTR>(hwnd)));
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return int(msg.wParam);
}

int copy(LPCWSTR text) {
  if (!OpenClipboard(nullptr)) return 2;
  EmptyClipboard();
  UINT bytes = UINT((wcslen(text) + 1) * sizeof(WCHAR));
  HLOCAL mem = LocalAlloc(LMEM_MOVEABLE, bytes);
  memcpy(LocalLock(mem), text, bytes);
  LocalUnlock(mem);
  HANDLE put = SetClipboardData(CF_UNICODETEXT, mem);
  CloseClipboard();
  return put ? 0 : 3;
}

int paste() {
  if (!OpenClipboard(nullptr)) return 2;
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  HANDLE narrow = GetClipboardData(CF_TEXT);
  if (!wide || !narrow) {
    CloseClipboard();
    return 1;
  }
  WCHAR ansi[256] = {};
  MultiByteToWideChar(CP_ACP, 0, static_cast<LPCSTR>(LocalLock(narrow)), -1, ansi, 256);
  NKDbgPrintfW(L"ProbeEdit pasted %s / %s\r\n", static_cast<LPCWSTR>(LocalLock(wide)), ansi);
  LocalUnlock(wide);
  LocalUnlock(narrow);
  CloseClipboard();
  return 0;
}

int hold(LPCWSTR event_name) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, event_name);
  if (!OpenClipboard(nullptr)) return 2;
  NKDbgPrintfW(L"ProbeEdit holds the clipboard\r\n");
  DWORD r = WaitForSingleObject(event, INFINITE);
  CloseClipboard();
  return r == WAIT_OBJECT_0 ? 6 : 7;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  ProbeArgs args(command_line);
  if (args.is(0, L"form")) return form(instance);
  if (args.is(0, L"copy") && args.argc > 1) return copy(args.argv[1]);
  if (args.is(0, L"paste")) return paste();
  if (args.is(0, L"hold") && args.argc > 1) return hold(args.argv[1]);
  return 2;
}
