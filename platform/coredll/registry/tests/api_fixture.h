// A clean private device for each registry API test, and small helpers around the calls.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/core/device.h"
#include "base/utf.h"

namespace regtest {

inline std::u16string text(const WCHAR* s) { return std::u16string(reinterpret_cast<const char16_t*>(s)); }

class RegApi : public ::testing::Test {
 protected:
  void SetUp() override { ce::device::boot_private(ce::device::BootOptions{}); }

  // The caller owns the returned handle and must close it. A failed create is recorded without
  // stopping the test, and null is returned.
  static HKEY create(LPCWSTR path, HKEY parent = HKEY_LOCAL_MACHINE) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyExW(parent, path, 0, nullptr, 0, 0, nullptr, &key, &disposition), ERROR_SUCCESS)
        << "creating a key";
    return key;
  }

  // Stores the four bytes of the DWORD as they lie in memory.
  static void set_dword(HKEY key, LPCWSTR name, DWORD value) {
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
  }

  // Any failure to open counts as absent, not just a missing key. Opening never creates, so the
  // probe leaves the registry as it was.
  static bool exists(LPCWSTR path, HKEY parent = HKEY_LOCAL_MACHINE) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, path, 0, 0, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
};

}  // namespace regtest
