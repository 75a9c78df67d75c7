// A test program without windows that uses the device's shared pieces:
//   probe_tool wait EVENT MS        waits for the named event: exit 0 set, 1 timed out, 2 failed
//   probe_tool pulse EVENT          pulses the named event
//   probe_tool find CLASS           exit 0 when a window of the class exists (any process)
//   probe_tool foreground CLASS     brings that window to the front: exit 0 done
//   probe_tool regset KEY NAME N    writes the DWORD N under HKLM\KEY and flushes
//   probe_tool regget KEY NAME      exit code: the DWORD's value (255 when missing)
//   probe_tool exit N               ends with exit code N
//   probe_tool start PATH           starts PATH with CreateProcessW: exit 0 started, 1 not
//   probe_tool box TYPE             shows a message box of that type (decimal): exit code the
//                                   button chosen
#include <windows.h>

#include "probe_args.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int) {
  ProbeArgs a(command_line);
  if (a.is(0, L"wait") && a.argc == 3) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, a.argv[1]);
    DWORD r = WaitForSingleObject(event, a.number(2));
    return r == WAIT_OBJECT_0 ? 0 : r == WAIT_TIMEOUT ? 1 : 2;
  }
  if (a.is(0, L"pulse") && a.argc == 2) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, a.argv[1]);
    return PulseEvent(event) ? 0 : 1;
  }
  if (a.is(0, L"find") && a.argc == 2) {
    HWND found = FindWindowW(a.argv[1], nullptr);
    NKDbgPrintfW(L"find %s: 0x%x\r\n", a.argv[1], unsigned(reinterpret_cast<UINT_PTR>(found)));
    return found ? 0 : 1;
  }
  if (a.is(0, L"foreground") && a.argc == 2) {
    HWND found = FindWindowW(a.argv[1], nullptr);
    return found && SetForegroundWindow(found) && GetForegroundWindow() == found ? 0 : 1;
  }
  if (a.is(0, L"regset") && a.argc == 4) {
    HKEY key;
    DWORD disposition, value = a.number(3);
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, a.argv[1], 0, nullptr, 0, 0, nullptr, &key, &disposition) != ERROR_SUCCESS) return 1;
    LONG rc = RegSetValueExW(key, a.argv[2], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    rc |= RegFlushKey(key);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? 0 : 1;
  }
  if (a.is(0, L"regget") && a.argc == 3) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, a.argv[1], 0, 0, &key) != ERROR_SUCCESS) return 255;
    DWORD type = 0, value = 0, size = sizeof value;
    LONG rc = RegQueryValueExW(key, a.argv[2], nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return rc == ERROR_SUCCESS && type == REG_DWORD ? int(value & 0xFF) : 255;
  }
  if (a.is(0, L"exit") && a.argc == 2) return int(a.number(1));
  if (a.is(0, L"start") && a.argc == 2) {
    PROCESS_INFORMATION pi;
    if (!CreateProcessW(a.argv[1], nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &pi)) return 1;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
  }
  if (a.is(0, L"box") && a.argc == 2)
    return MessageBoxW(nullptr, L"The backpack battery is low. Charge it now?", L"Backpack", UINT(a.number(1)));
  return 100;
}
