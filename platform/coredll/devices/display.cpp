// Display settings: reading and changing the screen orientation through the display driver.
// After a change this process's windows follow the new screen (gwes.h); the device tells the
// other processes.
#include <windows.h>

#include "coredll/internal/window_manager.h"
#include "device/core/device.h"
#include "device/drivers/drivers.h"

namespace {

constexpr DWORD kAllOrientations = DMDO_0 | DMDO_90 | DMDO_180 | DMDO_270;

DWORD dmdo_of(int degrees) {
  switch (degrees) {
    case 90: return DMDO_90;
    case 180: return DMDO_180;
    case 270: return DMDO_270;
    default: return DMDO_0;
  }
}

// -1 for a value that is not one orientation.
int degrees_of(DWORD dmdo) {
  switch (dmdo) {
    case DMDO_0: return 0;
    case DMDO_90: return 90;
    case DMDO_180: return 180;
    case DMDO_270: return 270;
    default: return -1;
  }
}

}  // namespace

// Only the default display (no device name) and its orientation can be asked about or changed.
extern "C" LONG WINAPI ChangeDisplaySettingsEx(LPCWSTR lpszDeviceName, LPDEVMODEW lpDevMode, HWND, DWORD dwflags,
                                               LPVOID) {
  if (!lpDevMode || lpDevMode->dmSize != sizeof(DEVMODEW)) return DISP_CHANGE_BADPARAM;
  if (lpszDeviceName && lpszDeviceName[0]) return DISP_CHANGE_BADPARAM;
  auto& drivers = ce::device::current().drivers();

  if (lpDevMode->dmFields & DM_DISPLAYQUERYORIENTATION) {
    lpDevMode->dmDisplayOrientation = kAllOrientations;
    return DISP_CHANGE_SUCCESSFUL;
  }
  if (!(lpDevMode->dmFields & DM_DISPLAYORIENTATION)) return DISP_CHANGE_BADMODE;
  if (dwflags & CDS_TEST) {
    lpDevMode->dmDisplayOrientation = dmdo_of(drivers.display_orientation());
    return DISP_CHANGE_SUCCESSFUL;
  }
  int degrees = degrees_of(lpDevMode->dmDisplayOrientation);
  if (degrees < 0) return DISP_CHANGE_BADMODE;
  switch (drivers.set_display_orientation(degrees)) {
    case ce::device::DisplayChange::Successful:
      ce::gwes::follow_rotation();
      return DISP_CHANGE_SUCCESSFUL;
    case ce::device::DisplayChange::BadMode:
      return DISP_CHANGE_BADMODE;
    case ce::device::DisplayChange::Failed:
      break;
  }
  return DISP_CHANGE_FAILED;
}
