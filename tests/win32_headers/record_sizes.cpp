// The records the deliverables hand to the platform, with their 32-bit sizes. The handset's
// property sheet records are the first version of the desktop's.
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>
#include <shellapi.h>
#include <stddef.h>

#include "powerprops.h"

static_assert(offsetof(PROPSHEETHEADERW, pfnCallback) + sizeof(PFNPROPSHEETCALLBACK) == 40,
              "the property sheet header is 40 bytes");
static_assert(sizeof(PROPSHEETPAGEW_V1) == 40, "the property sheet page is 40 bytes");
static_assert(sizeof(SHELLEXECUTEINFOW) == 60, "SHELLEXECUTEINFO is 60 bytes");
static_assert(sizeof(SYSTEM_POWER_STATUS_EX) == 24, "SYSTEM_POWER_STATUS_EX is 24 bytes");
static_assert(sizeof(SYSTEM_POWER_STATUS_EX2) == 56, "SYSTEM_POWER_STATUS_EX2 is 56 bytes");
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryChemistry) == 52, "the chemistry is at 52");
static_assert(sizeof(BACKPACK_STATUS) == 22, "the backpack status record is 22 bytes");
