// A test program with a menu bar: probe_menus
//
// A full-screen window with the soft keys of its menu-bar resource. Logs "probe_menus command
// N" for each WM_COMMAND, "probe_menus initmenu" for each menu opened, and on a tap and hold
// opens its context menu at the stylus ("probe_menus context" once recognised).
#include <windows.h>
#include <aygshell.h>

namespace {

HINSTANCE g_instance;

void context_menu(HWND hwnd, POINT at) {
  SHRGINFO info = {sizeof info, hwnd, at, SHRG_RETURNCMD};
  if (SHRecognizeGesture(&info) != GN_CONTEXTMENU) return;
  NKDbgPrintfW(L"probe_menus context\r\n");
  HMENU menus = LoadMenuW(g_instance, MAKEINTRESOURCEW(300));
  ClientToScreen(hwnd, &at);
  TrackPopupMenuEx(GetSubMenu(menus, 0), TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, hwnd, nullptr);
  DestroyMenu(menus);
}

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE: {
      SHMENUBARINFO mb = {};
      mb.cbSize = sizeof mb;
      mb.hwndParent = hwnd;
      mb.nToolBarId = 200;
      mb.hInstRes = g_instance;
      if (!SHCreateMenuBar(&mb)) return -1;
      return 0;
    }
    case WM_COMMAND:
      NKDbgPrintfW(L"probe_menus command %u\r\n", unsigned(LOWORD(wp)));
      if (LOWORD(wp) == 203) DestroyWindow(hwnd);
      return 0;
    case WM_INITMENUPOPUP:
      NKDbgPrintfW(L"probe_menus initmenu\r\n");
      return 0;
    case WM_LBUTTONDOWN: {
      POINT at = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      context_menu(hwnd, at);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      DrawTextW(dc, L"Hold the stylus for a menu", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  g_instance = instance;
  WNDCLASSW wc = {};
  wc.lpfnWndProc = ProbeProc;
  wc.hInstance = instance;
  wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
  wc.lpszClassName = L"ProbeMenus";
  if (!RegisterClassW(&wc)) return 3;
  HWND hwnd = CreateWindowExW(0, L"ProbeMenus", L"Menus", WS_VISIBLE | WS_MAXIMIZE, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 4;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
