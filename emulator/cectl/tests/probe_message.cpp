// A test program that posts and sends to the windows of other processes:
//   probe_message echo CLASS    a window of class CLASS. WM_APP+1 answers wParam * lParam;
//                               WM_APP+2 sends WM_APP+1 (wParam, 10) back to the window lParam
//                               names and answers that plus 1; WM_APP+3 ends the process (exit 9)
//                               while the message is handled; a posted WM_APP+4 logs
//                               "CLASS posted WP LP"; WM_CLOSE ends the program with exit 5.
//   probe_message ask CLASS     finds the window of CLASS and talks to it (a window of its own,
//                               class ProbeAsk, answers WM_APP+1 like the echo): exit 0 when all
//                               went as expected, otherwise the number of the step that did not.
//   probe_message dying CLASS   sends WM_APP+3 to the window of CLASS: exit 0 when the send
//                               came back with 0 and ERROR_INVALID_WINDOW_HANDLE.
//   probe_message send HWND     sends WM_APP+1 (6, 7) to the window (HWND in decimal): exit code
//                               the result, or 101 when it failed with ERROR_INVALID_WINDOW_HANDLE
//                               (102 with another error).
//   probe_message post HWND     posts WM_APP+4 (1, 2): exit 0, or 101 / 102 as for send.
#include <windows.h>

#include "probe_args.h"

namespace {

LPCWSTR g_class = L"";

LRESULT CALLBACK EchoProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_APP + 1:
      return LRESULT(wp) * lp;
    case WM_APP + 2:
      return SendMessageW(reinterpret_cast<HWND>(lp), WM_APP + 1, wp, 10) + 1;
    case WM_APP + 3:
      TerminateProcess(GetCurrentProcess(), 9);
      return 0;
    case WM_APP + 4:
      NKDbgPrintfW(L"%s posted %u %d\r\n", g_class, unsigned(wp), int(lp));
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(5);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND make_window(HINSTANCE instance, LPCWSTR cls, DWORD style) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = EchoProc;
  wc.hInstance = instance;
  wc.lpszClassName = cls;
  if (!RegisterClassW(&wc)) return nullptr;
  return CreateWindowExW(0, cls, cls, style, 0, 26, 240, 294, nullptr, nullptr, instance, nullptr);
}

int run_loop() {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return int(msg.wParam);
}

bool failed_with(DWORD error) { return GetLastError() == error; }

int ask(HINSTANCE instance, LPCWSTR peer_class) {
  HWND own = make_window(instance, L"ProbeAsk", 0);
  HWND peer = FindWindowW(peer_class, nullptr);
  if (!own || !peer) return 1;
  if (SendMessageW(peer, WM_APP + 1, 6, 7) != 42) return 2;
  // The peer sends back to this thread's window while it handles the message.
  if (SendMessageW(peer, WM_APP + 2, 3, reinterpret_cast<LPARAM>(own)) != 31) return 3;
  SetLastError(0);
  if (SendMessageW(peer, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"text")) != 0 || !failed_with(ERROR_INVALID_PARAMETER)) return 4;
  WCHAR buffer[16];
  SetLastError(0);
  if (PostMessageW(peer, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(buffer)) || !failed_with(ERROR_INVALID_PARAMETER)) return 5;
  if (!PostMessageW(peer, WM_APP + 4, 8, -9)) return 6;
  if (!PostMessageW(peer, WM_CLOSE, 0, 0)) return 7;
  return 0;
}

int outcome(bool ok, int result) {
  if (ok) return result;
  return failed_with(ERROR_INVALID_WINDOW_HANDLE) ? 101 : 102;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  ProbeArgs a(command_line);
  if (a.argc != 2) return 100;
  if (a.is(0, L"echo")) {
    g_class = a.argv[1];
    HWND hwnd = make_window(instance, g_class, WS_VISIBLE);
    if (!hwnd) return 4;
    NKDbgPrintfW(L"%s hwnd %u\r\n", g_class, unsigned(reinterpret_cast<UINT_PTR>(hwnd)));
    return run_loop();
  }
  if (a.is(0, L"ask")) return ask(instance, a.argv[1]);
  if (a.is(0, L"dying")) {
    HWND peer = FindWindowW(a.argv[1], nullptr);
    SetLastError(0);
    return peer && SendMessageW(peer, WM_APP + 3, 0, 0) == 0 && failed_with(ERROR_INVALID_WINDOW_HANDLE) ? 0 : 1;
  }
  HWND target = reinterpret_cast<HWND>(UINT_PTR(a.number(1)));
  SetLastError(0);
  if (a.is(0, L"send")) {
    LRESULT r = SendMessageW(target, WM_APP + 1, 6, 7);
    return outcome(r != 0, int(r));
  }
  if (a.is(0, L"post")) return outcome(PostMessageW(target, WM_APP + 4, 1, 2) != FALSE, 0);
  return 100;
}
