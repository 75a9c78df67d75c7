// The device's user-interface language, which chooses among a resource's languages.
#pragma once

#include <cstdint>

namespace ce::modules {

// HKEY_LOCAL_MACHINE\MUI "SysLang" (a DWORD language id); English (United States) when the
// device names none. Read once for each device the process boots or reaches.
uint16_t device_language();

}  // namespace ce::modules
