// The backpack battery driver "BAT2:": is a backpack battery usable, and its last status record.
#include "../powerprops.h"

#include <stddef.h>

static_assert(sizeof(BACKPACK_STATUS) == 22, "the backpack status record is 22 bytes");
static_assert(offsetof(BACKPACK_STATUS, wPercent) == 6, "wPercent at 6");
static_assert(offsetof(BACKPACK_STATUS, wFlags) == 10, "wFlags at 10");
static_assert(offsetof(BACKPACK_STATUS, wType) == 20, "wType at 20");

BACKPACK_STATUS g_BackpackStatus;

// 1 when no backpack battery is usable (no device, a failed request, or the absent bit), else 0.
// On a successful request g_BackpackStatus holds the new record; otherwise it keeps the last.
BOOL IsBackpackBatteryAbsent(void) {
  HANDLE hDevice = CreateFileW(L"BAT2:", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
  if (hDevice == INVALID_HANDLE_VALUE) {
    return 1;
  }
  DWORD cbReturned = 0;
  BOOL fOk = DeviceIoControl(hDevice, IOCTL_BACKPACK_GET_STATUS, NULL, 0, &g_BackpackStatus,
                             sizeof(g_BackpackStatus), &cbReturned, NULL);
  CloseHandle(hDevice);
  if (!fOk) {
    return 1;
  }
  return (g_BackpackStatus.wFlags & BACKPACK_FLAG_ABSENT) ? 1 : 0;
}
