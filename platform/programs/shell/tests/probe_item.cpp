// A Today item for the host's tests: it writes every host message it gets to the device log
// ("probe NAME: MESSAGE wParam") and answers as HKLM "Software\ProbeItem\NAME" says:
//   Height       the height it reports on its first refresh query (default 20)
//   Changes      1: every refresh query answers TRUE and grows the height by one
//   Refuse       1: it refuses the selection
//   KeepDown     1: it keeps VK_DOWN (navigation answers TRUE); up and down go back otherwise
//   NoWindow     1: ordinal 240 makes no window
#include <windows.h>
#include <aygshell.h>
#include <todaycmn.h>

namespace {

HINSTANCE g_hInst;

struct Probe {
  WCHAR name[MAX_PATH];
  DWORD height, changes, refuse, keep_down;
};

DWORD setting(const WCHAR* name, const WCHAR* value, DWORD fallback) {
  WCHAR key[MAX_PATH + 32];
  wsprintfW(key, L"Software\\ProbeItem\\%s", name);
  DWORD data = fallback;
  if (RegistryGetDWORD(HKEY_LOCAL_MACHINE, key, value, &data) != S_OK) data = fallback;
  return data;
}

Probe* probe_of(HWND hwnd) { return reinterpret_cast<Probe*>(GetWindowLongW(hwnd, GWL_USERDATA)); }

const WCHAR* message_name(UINT message) {
  switch (message) {
    case WM_TODAYCUSTOM_CLEARCACHE: return L"clearcache";
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE: return L"query";
    case WM_TODAYCUSTOM_RECEIVEDSELECTION: return L"received";
    case WM_TODAYCUSTOM_LOSTSELECTION: return L"lost";
    case WM_TODAYCUSTOM_USERNAVIGATION: return L"navigation";
    case WM_TODAYCUSTOM_ACTION: return L"action";
    case WM_SETTINGCHANGE: return L"settingchange";
    case WM_DESTROY: return L"destroy";
    default: return nullptr;
  }
}

LRESULT CALLBACK ProbeWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Probe* p = probe_of(hwnd);
  // Keys and setting changes carry a number worth seeing; the other messages are named alone.
  if (p && message_name(message)) {
    if (message == WM_TODAYCUSTOM_RECEIVEDSELECTION || message == WM_TODAYCUSTOM_USERNAVIGATION ||
        message == WM_SETTINGCHANGE) {
      NKDbgPrintfW(L"probe %s: %s %d", p->name, message_name(message), int(wParam));
    } else {
      NKDbgPrintfW(L"probe %s: %s", p->name, message_name(message));
    }
  }
  switch (message) {
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE: {
      auto* item = reinterpret_cast<TODAYLISTITEM*>(wParam);
      HANDLE ready = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"SYSTEM/ShellAPIReady");
      BOOL signalled = ready && WaitForSingleObject(ready, 0) == WAIT_OBJECT_0;
      if (ready) CloseHandle(ready);
      NKDbgPrintfW(L"probe %s: ready %d", p->name, signalled);
      if (item && item->cyp == 0) {
        item->cyp = p->height;
        return TRUE;
      }
      if (item && p->changes) {
        item->cyp += 1;
        return TRUE;
      }
      return FALSE;
    }
    case WM_TODAYCUSTOM_RECEIVEDSELECTION:
      return !p->refuse;
    case WM_TODAYCUSTOM_USERNAVIGATION:
      return wParam == VK_DOWN ? p->keep_down : (wParam == VK_LEFT || wParam == VK_RIGHT);
    case WM_ERASEBKGND: {
      TODAYDRAWWATERMARKINFO info;
      info.hdc = (HDC)wParam;
      GetClientRect(hwnd, &info.rc);
      info.hwnd = hwnd;
      SendMessageW(GetParent(hwnd), TODAYM_DRAWWATERMARK, 0, (LPARAM)&info);
      return 1;
    }
    case WM_LBUTTONDOWN:
      PostMessageW(GetParent(hwnd), TODAYM_TOOKSELECTION, (WPARAM)hwnd, 0);
      return 0;
    case WM_DESTROY:
      SetWindowLongW(hwnd, GWL_USERDATA, 0);
      delete p;
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

extern "C" HWND WINAPI InitializeProbeItem(TODAYLISTITEM* ptli, HWND parent) {
  if (setting(ptli->szName, L"NoWindow", 0)) return NULL;
  HWND hwnd = CreateWindowExW(0, L"ProbeItem", ptli->szName, WS_CHILD, 0, 0, 0, 0, parent, NULL, g_hInst, NULL);
  if (!hwnd) return NULL;
  Probe* p = new Probe;
  wcscpy(p->name, ptli->szName);
  p->height = setting(p->name, L"Height", 20);
  p->changes = setting(p->name, L"Changes", 0);
  p->refuse = setting(p->name, L"Refuse", 0);
  p->keep_down = setting(p->name, L"KeepDown", 0);
  SetWindowLongW(hwnd, GWL_USERDATA, (LONG_PTR)p);
  COLORREF highlight = (COLORREF)SendMessageW(parent, TODAYM_GETCOLOR, TODAYCOLOR_HIGHLIGHT, 0);
  NKDbgPrintfW(L"probe %s: create order %d cyp %d highlight %06x", p->name, int(ptli->dwOrder), int(ptli->cyp),
               int(highlight));
  return hwnd;
}

// Ends at once with 77, so that a test sees the dialog opened through this procedure.
extern "C" BOOL WINAPI ProbeOptionsDlgProc(HWND hDlg, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    EndDialog(hDlg, 77);
    return TRUE;
  }
  return FALSE;
}

extern "C" BOOL WINAPI DllMain(HANDLE hModule, DWORD dwReason, LPVOID) {
  if (dwReason == DLL_PROCESS_ATTACH) {
    g_hInst = (HINSTANCE)hModule;
    WNDCLASSW wc;
    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = ProbeWndProc;
    wc.hInstance = g_hInst;
    wc.lpszClassName = L"ProbeItem";
    RegisterClassW(&wc);
    NKDbgPrintfW(L"probe: attach");
  } else if (dwReason == DLL_PROCESS_DETACH) {
    UnregisterClassW(L"ProbeItem", g_hInst);
    NKDbgPrintfW(L"probe: detach");
  }
  return TRUE;
}
