// The Today items the registry names: one subkey of HKLM "Software\Microsoft\Today\Items" per
// item, named by the item, with the values
//   DLL      REG_SZ     the item library: a host path, or a device path ("\windows\x.dll") that
//                       the device's program map resolves, as a launch does
//   Order    REG_DWORD  position from the top (smaller first; equal orders by name)
//   Enabled  REG_DWORD  0 leaves the item out; absent counts as enabled
//   Options  REG_DWORD  non-zero: the item has an options dialog (ordinal 241, dialog 500)
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ce::shell {

inline constexpr WCHAR kItemsKey[] = L"Software\\Microsoft\\Today\\Items";

struct ItemEntry {
  std::u16string name;
  std::u16string dll;
  DWORD order = 0;
  bool enabled = true;
  bool options = false;
};

// Every item subkey that names a DLL, in display order. Subkeys without a DLL value are logged
// and left out.
std::vector<ItemEntry> read_item_entries();

}  // namespace ce::shell
