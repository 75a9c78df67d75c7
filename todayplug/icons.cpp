// The battery and rotation icons, reading and changing the screen angle, and the rotation
// throttle.
#include "todayplug.h"

// Keeps the battery and rotation icon ids that the item window paints, and turns the screen. The
// registry's Angle value links the parts: RotateScreen writes it before changing the display, and
// GetRotationAngle reads it back to choose the icon. RequestRotation is the throttled way in and
// passes the current angle on to RotateScreen. The allowed landscape directions come from
// g_dwLandscapeMode, so ReadLandscapeFlags has to run before the first rotation.
#define ROTATION_KEY L"SYSTEM\\GDI\\ROTATION"

// Each bound belongs to the lower icon: 25 still gives IDI_POWER_ONE, 26 gives IDI_POWER_TWO.
void SelectBatteryIcon(DWORD dwPercent) {
  if (dwPercent <= 5) {
    g_nPowerIconId = IDI_POWER_EMPTY;
  } else if (dwPercent <= 10) {
    g_nPowerIconId = IDI_POWER_LOW;
  } else if (dwPercent <= 25) {
    g_nPowerIconId = IDI_POWER_ONE;
  } else if (dwPercent <= 50) {
    g_nPowerIconId = IDI_POWER_TWO;
  } else if (dwPercent <= 75) {
    g_nPowerIconId = IDI_POWER_THREE;
  } else if (dwPercent <= 100) {
    g_nPowerIconId = IDI_POWER_FULL;
  }
  // Above 100 (255 included) the icon stays as it was.
}

BOOL UpdatePowerIcon(void) {
  int nPrevious = g_nPowerIconId;
  SYSTEM_POWER_STATUS_EX status;
  memset(&status, 0, sizeof(status));
  GetSystemPowerStatusEx(&status, TRUE);
  // Tested before the mains check, so the alert icon wins even while external power is connected.
  if (status.Reserved3 == 1) {
    g_nPowerIconId = IDI_POWER_ALERT;
  } else if (status.ACLineStatus == AC_LINE_ONLINE) {
    g_nPowerIconId = IDI_POWER_AC;
  } else {
    SelectBatteryIcon(status.BatteryLifePercent);
  }
  return g_nPowerIconId != nPrevious;
}

// Any angle other than 90 or 270 shows the 0 icon.
void SetRotateIcon(int nAngle) {
  if (nAngle == 90) {
    g_nRotateIconId = IDI_ROTATE_90;
  } else if (nAngle == 270) {
    g_nRotateIconId = IDI_ROTATE_270;
  } else {
    g_nRotateIconId = IDI_ROTATE_0;
  }
}

static void PrepareDisplayMode(DEVMODEW* pMode, DWORD dwOrientation) {
  memset(pMode, 0, sizeof(*pMode));
  pMode->dmSize = sizeof(*pMode);
  pMode->dmFields = DM_DISPLAYORIENTATION;
  pMode->dmDisplayOrientation = dwOrientation;
}

int GetRotationAngle(void) {
  DWORD dwAngle = 0;
  // A stored angle is returned as it stands, and the display is asked only when none can be read.
  if (RegistryGetDWORD(HKEY_LOCAL_MACHINE, ROTATION_KEY, L"Angle", &dwAngle) == S_OK) {
    return (int)dwAngle;
  }
  DEVMODEW mode;
  PrepareDisplayMode(&mode, DMDO_0);
  ChangeDisplaySettingsEx(NULL, &mode, NULL, CDS_TEST, NULL);
  if (mode.dmDisplayOrientation == DMDO_270) {
    return 270;
  }
  if (mode.dmDisplayOrientation == DMDO_90) {
    return 90;
  }
  return 0;
}

void ReadLandscapeFlags(void) {
  DWORD dwValue = 0;
  if (RegistryGetDWORD(HKEY_LOCAL_MACHINE, ROTATION_KEY, L"LandscapeFixed", &dwValue) != S_OK || dwValue == 0) {
    g_dwLandscapeMode = DMDO_90 | DMDO_270;
    return;
  }
  DWORD dwMode = 0;
  if (RegistryGetDWORD(HKEY_LOCAL_MACHINE, ROTATION_KEY, L"LandscapeMode", &dwMode) == S_OK) {
    // Without a readable LandscapeMode, the nonzero LandscapeFixed value itself serves as the
    // mask.
    dwValue = dwMode;
  }
  g_dwLandscapeMode = dwValue;
}


// With both landscape bits set the angles run 0, 90, 270, 0. With only DMDO_90 they alternate
// between 0 and 90, with only DMDO_270 between 0 and 270.
void RotateScreen(int nCurrentAngle) {
  DWORD dwOrientation = DMDO_0;
  DWORD dwAngle = 0;
  if (nCurrentAngle == 0) {
    if (g_dwLandscapeMode & DMDO_90) {
      dwOrientation = DMDO_90, dwAngle = 90;
    } else {
      dwOrientation = DMDO_270, dwAngle = 270;
    }
  } else if (nCurrentAngle == 90 && (g_dwLandscapeMode & DMDO_270)) {
    dwOrientation = DMDO_270, dwAngle = 270;
  }

  DEVMODEW mode;
  PrepareDisplayMode(&mode, dwOrientation);

  HKEY hKey;
  DWORD dwDisposition = 0;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, ROTATION_KEY, 0, NULL, 0, 0, NULL, &hKey, &dwDisposition) !=
      ERROR_SUCCESS) {
    NKDbgPrintfW(L"Tessaly : RegCreateKeyEx - HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION failed!");
    return;
  }
  // The stored angle names the wanted orientation while the change is under way.
  if (RegSetValueExW(hKey, L"Angle", 0, REG_DWORD, (const BYTE*)&dwAngle, sizeof(dwAngle)) != ERROR_SUCCESS) {
    NKDbgPrintfW(L"Tessaly : RegSetValueEx - HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION\\Angle failed!");
  } else {
    SetRotateIcon(GetRotationAngle());
    if (ChangeDisplaySettingsEx(NULL, &mode, NULL, CDS_RESET, NULL) != DISP_CHANGE_SUCCESSFUL) {
      DWORD dwPrevious = (DWORD)nCurrentAngle;
      // The display refused the change, so the old angle goes back before the icon is chosen again
      // from the registry.
      RegSetValueExW(hKey, L"Angle", 0, REG_DWORD, (const BYTE*)&dwPrevious, sizeof(dwPrevious));
      SetRotateIcon(GetRotationAngle());
    }
  }
  RegFlushKey(hKey);
  RegCloseKey(hKey);
}

void RequestRotation(void) {
  DWORD dwNow = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right when the tick count wraps: from 0xFFFFFF00
  // to 0x00000200 is 768 ms. At an interval of 1000, exactly 1000 ms is still too early.
  if (dwNow - g_dwLastRotateTick > g_dwRotateInterval) {
    RotateScreen(GetRotationAngle());
    g_dwLastRotateTick = dwNow;
  }
}
