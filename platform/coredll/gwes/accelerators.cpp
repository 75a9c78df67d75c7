// Accelerator tables: LoadAcceleratorsW (an ACCELERATORS resource), CreateAcceleratorTableW,
// DestroyAcceleratorTable, and TranslateAcceleratorW, which turns a key of a table into the
// WM_COMMAND of its command, unless the window's menu bar has that command grayed.
#include <windows.h>

#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <vector>

#include "coredll/gwes/state.h"
#include "coredll/modules/resources.h"

namespace {

constexpr BYTE kKnownFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;
constexpr WORD kLastEntry = 0x80;  // flag of a resource table's last entry

struct Tables {
  std::mutex lock;
  std::map<HACCEL, std::vector<ACCEL>> tables;
  uintptr_t next = 1;
};

// The process's tables, by handle. Never destroyed: a program may destroy its tables at exit.
Tables& tables() {
  alignas(Tables) static unsigned char storage[sizeof(Tables)];
  static Tables* t = ::new (storage) Tables;
  return *t;
}

HACCEL insert(std::vector<ACCEL> entries) {
  Tables& t = tables();
  std::lock_guard guard(t.lock);
  // Handles look like no pointer of the process: a high tag and a counter.
  auto handle = reinterpret_cast<HACCEL>(uintptr_t{0xACC0} << 32 | t.next++);
  t.tables.emplace(handle, std::move(entries));
  return handle;
}

// The resource's 8-byte entries (flags, key, command, padding), the last one flagged; empty when
// the data is not such a table.
std::vector<ACCEL> parse(std::span<const uint8_t> data) {
  std::vector<ACCEL> entries;
  for (size_t at = 0; at + 8 <= data.size(); at += 8) {
    WORD flags, key, cmd;
    std::memcpy(&flags, &data[at], 2);
    std::memcpy(&key, &data[at + 2], 2);
    std::memcpy(&cmd, &data[at + 4], 2);
    if (flags & ~(kKnownFlags | kLastEntry)) return {};
    entries.push_back(ACCEL{BYTE(flags & kKnownFlags), key, cmd});
    if (flags & kLastEntry) return at + 8 == data.size() ? entries : std::vector<ACCEL>{};
  }
  return {};
}

bool down(int vk) { return GetKeyState(vk) < 0; }

// Whether the message is the entry's key: a virtual key with exactly the entry's shift, control
// and alt, or a character (alt as the entry says, from WM_SYSCHAR).
bool matches(const ACCEL& a, const MSG& m) {
  if (a.fVirt & FVIRTKEY) {
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
    return m.wParam == a.key && down(VK_SHIFT) == bool(a.fVirt & FSHIFT) &&
           down(VK_CONTROL) == bool(a.fVirt & FCONTROL) && down(VK_MENU) == bool(a.fVirt & FALT);
  }
  if (m.message != WM_CHAR && m.message != WM_SYSCHAR) return false;
  return m.wParam == a.key && (m.message == WM_SYSCHAR) == bool(a.fVirt & FALT);
}

}  // namespace

extern "C" {

HACCEL WINAPI LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName) {
  auto data = ce::modules::find_resource(hInstance, RT_ACCELERATOR, lpTableName);
  if (!data) return nullptr;
  std::vector<ACCEL> entries = parse(*data);
  if (entries.empty()) {
    NKDbgPrintfW(L"LoadAccelerators: the accelerator table is damaged (%u bytes)", unsigned(data->size()));
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  return insert(std::move(entries));
}

HACCEL WINAPI CreateAcceleratorTableW(LPACCEL lpaccl, int cEntries) {
  if (!lpaccl || cEntries <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<ACCEL> entries(lpaccl, lpaccl + cEntries);
  for (const ACCEL& a : entries) {
    if (a.fVirt & ~kKnownFlags) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  return insert(std::move(entries));
}

BOOL WINAPI DestroyAcceleratorTable(HACCEL hAccel) {
  Tables& t = tables();
  std::lock_guard guard(t.lock);
  if (!t.tables.erase(hAccel)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

int WINAPI TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
  if (!lpMsg || !IsWindow(hWnd)) return 0;
  WORD command = 0;
  bool found = false;
  {
    Tables& t = tables();
    std::lock_guard guard(t.lock);
    auto table = t.tables.find(hAccTable);
    if (table == t.tables.end()) {
      if (hAccTable) SetLastError(ERROR_INVALID_HANDLE);
      return 0;
    }
    for (const ACCEL& a : table->second) {
      if (matches(a, *lpMsg)) {
        command = a.cmd;
        found = true;
        break;
      }
    }
  }
  if (!found) return 0;
  // The key is the command's even when its menu item is grayed: then it does nothing.
  if (HMENU menu = ce::gwes::window_menu(hWnd)) {
    UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
    if (state != 0xFFFFFFFF && (state & (MF_GRAYED | MF_DISABLED))) return 1;
  }
  SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(command, 1), 0);
  return 1;
}

}  // extern "C"
