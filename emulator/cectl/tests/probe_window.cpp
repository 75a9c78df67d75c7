// A test program with a window: probe_window CLASS TITLE [wait EVENT | popup LEFT TOP RIGHT BOTTOM]
//
// Creates a visible top-level window of class CLASS titled TITLE (with "popup", a WS_POPUP
// window of that screen rectangle), logs its handle, and ticks a one-second timer, logging
// "CLASS tick N" each time, and logs the WM_SETTINGCHANGE and WM_ACTIVATE ("CLASS activate N",
// N the WA_ code) it gets.
// WM_APP+1 answers wParam * lParam; WM_APP+2 sets the wait cursor (wParam 1) or the arrow (0); WM_CLOSE
// ends the program with exit code 5. With "wait EVENT" the program then blocks in a wait on the
// named event (holding its window) and ends with exit code 6 once the event is set.
#include <windows.h>

#include "probe_args.h"

namespace {

LPCWSTR g_class = L"";
int g_ticks = 0;

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      ++g_ticks;
      NKDbgPrintfW(L"%s tick %d\r\n", g_class, g_ticks);
      return 0;
    case WM_APP + 1:
      return LRESULT(wp) * lp;
    case WM_APP + 2:
      SetCursor(LoadCursorW(nullptr, wp ? IDC_WAIT : IDC_ARROW));
      return 0;
    case WM_KEYDOWN:
      NKDbgPrintfW(L"%s key 0x%x\r\n", g_class, unsigned(wp));
      return 0;
    case WM_SETTINGCHANGE:
      NKDbgPrintfW(L"%s setting change 0x%x\r\n", g_class, unsigned(wp));
      return 0;
    case WM_ACTIVATE:
      NKDbgPrintfW(L"%s activate %d\r\n", g_class, int(LOWORD(wp)));
      break;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(5);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR command_line, int) {
  ProbeArgs args(command_line);
  if (args.argc < 2) return 2;
  g_class = args.argv[0];
  WNDCLASSW wc = {};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = instance;
  wc.lpszClassName = g_class;
  if (!RegisterClassW(&wc)) return 3;
  HWND hwnd;
  if (args.is(2, L"popup")) {
    int left = int(args.number(3)), top = int(args.number(4));
    hwnd = CreateWindowExW(0, g_class, args.argv[1], WS_POPUP | WS_VISIBLE, left, top, int(args.number(5)) - left,
                           int(args.number(6)) - top, nullptr, nullptr, instance, nullptr);
  } else {
    hwnd = CreateWindowExW(0, g_class, args.argv[1], WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, instance, nullptr);
  }
  if (!hwnd) return 4;
  NKDbgPrintfW(L"%s hwnd 0x%x\r\n", g_class, unsigned(reinterpret_cast<UINT_PTR>(hwnd)));
  if (args.is(2, L"wait") && args.argc > 3) {
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, args.argv[3]);
    return WaitForSingleObject(event, INFINITE) == WAIT_OBJECT_0 ? 6 : 7;
  }
  SetTimer(hwnd, 1, 1000, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return int(msg.wParam);
}
