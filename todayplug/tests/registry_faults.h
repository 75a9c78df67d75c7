// Registry faults for the rotation tests: this test program's RegCreateKeyExW and RegSetValueExW
// stand in front of coredll's (the item's code is linked into the program, so its calls reach
// these first). They pass every call on unless told to fail, and record the DWORDs written.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace todayplug_test {

struct RegistryFaults {
  bool fail_create = false;
  bool fail_set = false;
  std::vector<std::pair<std::string, DWORD>> dwords_written;  // value name, data
};

RegistryFaults& registry_faults();

}  // namespace todayplug_test
