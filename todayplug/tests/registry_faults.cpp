/*
 * Each replacement looks at the shared switches first, so a call told to fail leaves the registry
 * untouched; otherwise it goes on to the next definition in the dynamic linker's search order.
 */
#include "registry_faults.h"

#include <dlfcn.h>

#include <cstring>

#include "plugin_fixture.h"

namespace todayplug_test {

RegistryFaults& registry_faults() {
  static RegistryFaults faults;
  return faults;
}

namespace {

template <typename Fn>
Fn next(const char* name) {
  // RTLD_NEXT searches only the objects after this one. A default search would find the
  // replacement itself and recurse without end.
  void* sym = dlsym(RTLD_NEXT, name);
  if (!sym) throw std::runtime_error(std::string("no ") + name + " after the test program's");
  return reinterpret_cast<Fn>(sym);
}

}  // namespace
}  // namespace todayplug_test

using todayplug_test::registry_faults;

extern "C" LONG WINAPI RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                                       REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                                       LPDWORD lpdwDisposition) {
  if (registry_faults().fail_create) return ERROR_ACCESS_DENIED;
  // Looked up once, on the first call that is passed on.
  static auto real = todayplug_test::next<decltype(&RegCreateKeyExW)>("RegCreateKeyExW");
  return real(hKey, lpSubKey, Reserved, lpClass, dwOptions, samDesired, lpSecurityAttributes, phkResult,
              lpdwDisposition);
}

extern "C" LONG WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                                      DWORD cbData) {
  if (registry_faults().fail_set) return ERROR_ACCESS_DENIED;
  // Recorded before the real call, so a write that it then refuses is listed too; a write failed
  // by fail_set is not.
  if (dwType == REG_DWORD && lpData && cbData == sizeof(DWORD)) {
    DWORD value;
    std::memcpy(&value, lpData, sizeof(value));
    registry_faults().dwords_written.emplace_back(todayplug_test::utf8(lpValueName), value);
  }
  static auto real = todayplug_test::next<decltype(&RegSetValueExW)>("RegSetValueExW");
  return real(hKey, lpValueName, Reserved, dwType, lpData, cbData);
}
