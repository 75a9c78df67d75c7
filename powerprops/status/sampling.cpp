// Power status sampling and interpretation for the battery status page.
#include "status.h"

#include "../progress/bmp_progress.h"

// The last sample taken over by UpdatePowerStatus, and the base for detecting changes. It starts
// as zeros, and a zero BatteryFlag matches none of the named states, so the first sample with a
// named flag and a known line status fills in the labels.
SYSTEM_POWER_STATUS_EX2 g_LastPowerStatus;
// The percentage from the last tick, or 0 when charging has just begun. UpdatePowerStatus puts it
// in the bar on a state change, before the new percentage is known to be usable.
int g_nLastMainPercent;
// The position of the charging display, kept between ticks so that the moving bar can advance.
int g_nChargeBarPos;
// True only from the update that sees charging begin until the next update clears it.
BOOL g_bChargeStarted;
WORD g_bSecondBattery;
DWORD g_bHiddenUnknownBar;
DWORD g_bShowMovingChargeBar;

HWND g_hStatusPage;
HWND g_hChemistry;
HWND g_hRemainingLabel;
HWND g_hRemainingValue;
HWND g_hStateLabel;
HWND g_hStateValue;
HWND g_hScaleLow;
HWND g_hScaleHigh;

// The second battery's group is never shown: its six labels, and with them the scale and the bar.
static const int s_SecondLabels[] = {IDC_SECOND_HEADING, IDC_SECOND_CHEMISTRY, IDC_SECOND_REMAINING,
                                     IDC_SECOND_VALUE, IDC_SECOND_STATE_LABEL, IDC_SECOND_STATE_VALUE};
static const int s_SecondGroup[] = {IDC_SECOND_SCALE_LOW,   IDC_SECOND_SCALE_HIGH, IDC_SECOND_BAR,
                                    IDC_SECOND_HEADING,     IDC_SECOND_CHEMISTRY,  IDC_SECOND_REMAINING,
                                    IDC_SECOND_VALUE,       IDC_SECOND_STATE_LABEL, IDC_SECOND_STATE_VALUE};

static void ShowControls(HWND hPage, const int* pIds, int nIds, int nShow) {
  for (int i = 0; i < nIds; i++) {
    ShowWindow(GetDlgItem(hPage, pIds[i]), nShow);
  }
}

// Returns 0 if the key or value is missing or the type is not REG_DWORD. The callers of the two
// flags compare with 1, so any other number also means off.
DWORD ReadOemPowerFlag(LPCWSTR pszName) {
  HKEY hKey;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"\\Software\\OEM\\Power", 0, 0x2001F, &hKey) != ERROR_SUCCESS) {
    return 0;
  }
  DWORD dwValue = 0;
  DWORD dwType = 0;
  DWORD cbData = sizeof(dwValue);
  DWORD dwResult = 0;
  if (RegQueryValueExW(hKey, pszName, NULL, &dwType, (LPBYTE)&dwValue, &cbData) == ERROR_SUCCESS &&
      dwType == REG_DWORD) {
    dwResult = dwValue;
  }
  RegCloseKey(hKey);
  return dwResult;
}

static LPCWSTR ChemistryText(BYTE bChemistry) {
  switch (bChemistry) {
    case 1: return g_szAlkaline;
    case 2: return g_szNiCd;
    case 3: return g_szNiMH;
    case 4: return g_szLiIon;
    case 5: return g_szLiIon2;
    case 255: return g_szUnknown;
    default: return g_szBlank;
  }
}

// The chemistry label gets the title font with every text.
static void SetChemistryLabel(LPCWSTR pszText) {
  SendMessageW(g_hChemistry, WM_SETFONT, (WPARAM)g_hTitleFont, TRUE);
  SendMessageW(g_hChemistry, WM_SETTEXT, 0, (LPARAM)pszText);
}

// Charging replaces the remaining pair with the state pair. All four texts are written each time,
// so nothing from an earlier mode remains when UpdatePowerStatus later shows the controls again.
void ShowBatteryState(int nMode) {
  int nRemaining = SW_SHOW, nValue = SW_SHOW, nStateLabel = SW_HIDE, nStateValue = SW_HIDE;
  LPCWSTR pszRemaining = g_szBlank, pszValue = g_szBlank, pszStateLabel = g_szBlank, pszStateValue = g_szBlank;
  switch (nMode) {
    case ModeCharging:
      nRemaining = SW_HIDE, nValue = SW_HIDE, nStateLabel = SW_SHOW, nStateValue = SW_SHOW;
      pszStateLabel = g_szState;
      pszStateValue = g_szCharging;
      break;
    case ModeLevel:
      pszRemaining = g_szRemaining;
      break;
    case ModeUnknown:
      nValue = SW_HIDE;
      pszRemaining = g_szRemaining;
      pszValue = g_szUnknown;
      break;
    case ModeAcOnly:
    default:
      nValue = SW_HIDE;
      break;
  }
  ShowWindow(g_hRemainingLabel, nRemaining);
  ShowWindow(g_hRemainingValue, nValue);
  ShowWindow(g_hStateLabel, nStateLabel);
  ShowWindow(g_hStateValue, nStateValue);
  SendMessageW(g_hRemainingLabel, WM_SETTEXT, 0, (LPARAM)pszRemaining);
  SendMessageW(g_hRemainingValue, WM_SETTEXT, 0, (LPARAM)pszValue);
  SendMessageW(g_hStateLabel, WM_SETTEXT, 0, (LPARAM)pszStateLabel);
  SendMessageW(g_hStateValue, WM_SETTEXT, 0, (LPARAM)pszStateValue);
}

void ShowBarScale(BOOL bShow) {
  int nShow = bShow ? SW_SHOW : SW_HIDE;
  ShowWindow(g_hScaleLow, nShow);
  ShowWindow(g_hScaleHigh, nShow);
}

void SetSecondBatteryPresent(BOOL bPresent) {
  // The argument is reduced to 0 or 1 before the comparison, so only a real change goes further.
  // The flag then decides whether StepChargeBar feeds the second bar.
  if ((WORD)(bPresent ? 1 : 0) == g_bSecondBattery) {
    return;
  }
  g_bSecondBattery = (WORD)(bPresent ? 1 : 0);
  ShowControls(g_hStatusPage, s_SecondLabels, 6, SW_HIDE);
}

// Takes a fresh sample and compares it with the last. A new line status or battery flag rewrites
// the labels; otherwise only a changed percentage moves the bar. The visibility rules at the end
// run on every update that gets that far.
void UpdatePowerStatus(HWND hPage) {
  g_bChargeStarted = FALSE;

  SYSTEM_POWER_STATUS_EX2 status;
  memset(&status, 0, sizeof(status));
  // TRUE asks for current values from the driver instead of cached ones. On failure the display
  // and the last sample stay as they were.
  if (GetSystemPowerStatusEx2(&status, sizeof(status), TRUE) == 0) {
    return;
  }
  SetSecondBatteryPresent(status.BackupBatteryFlag != BATTERY_FLAG_NO_BATTERY);

  BOOL bStateChanged = status.ACLineStatus != g_LastPowerStatus.ACLineStatus ||
                       status.BatteryFlag != g_LastPowerStatus.BatteryFlag;
  BOOL bSetPercent;
  if (bStateChanged) {
    // While the line status is unknown nothing is taken over, so every update stops here.
    if (status.ACLineStatus == AC_LINE_UNKNOWN) {
      return;
    }
    SetChemistryLabel(ChemistryText(status.BatteryChemistry));
    switch (status.BatteryFlag) {
      case BATTERY_FLAG_HIGH:
      case BATTERY_FLAG_LOW:
      case BATTERY_FLAG_CRITICAL:
        ShowBatteryState(ModeLevel);
        ShowBarScale(TRUE);
        break;
      case BATTERY_FLAG_CHARGING:
        g_bChargeStarted = TRUE;
        ShowBatteryState(ModeCharging);
        ShowBarScale(TRUE);
        break;
      case BATTERY_FLAG_NO_BATTERY:
        if (status.ACLineStatus == AC_LINE_ONLINE) {
          ShowBatteryState(ModeAcOnly);
          ShowBarScale(FALSE);
          break;
        }
        ShowBatteryState(ModeUnknown);
        ShowBarScale(FALSE);
        break;
      default:
        ShowBatteryState(ModeUnknown);
        ShowBarScale(FALSE);
        break;
    }
    if (g_bChargeStarted) {
      // Suppose a battery at 62 percent begins charging: the bar is set to 0 here, then to 62
      // below, and StepChargeBar then chooses the charging position. SetPos only invalidates, so
      // the intermediate values are not painted one by one.
      g_nLastMainPercent = 0;
    }
    g_MainBar.SetPos(g_nLastMainPercent);
    bSetPercent = TRUE;
  } else {
    bSetPercent = status.BatteryLifePercent != g_LastPowerStatus.BatteryLifePercent;
  }

  // An unknown percentage leaves the bar where it is, and so does external power without a
  // battery, where there is no level to show.
  if (bSetPercent && status.BatteryLifePercent != BATTERY_PERCENTAGE_UNKNOWN &&
      !(status.ACLineStatus == AC_LINE_ONLINE && status.BatteryFlag == BATTERY_FLAG_NO_BATTERY)) {
    g_MainBar.SetPos(status.BatteryLifePercent);
  }

  // Unknown or absent battery.
  HWND hBar = GetDlgItem(hPage, IDC_MAIN_BAR);
  // Has to follow the switch above, because it overrides the chemistry text and the visibility
  // chosen there. The bar and the two captions are hidden only when HiddenUnknownBar is 1; the two
  // values are hidden in either case.
  if (status.BatteryFlag == BATTERY_FLAG_NO_BATTERY || status.BatteryFlag == BATTERY_FLAG_UNKNOWN) {
    SetChemistryLabel(status.BatteryFlag == BATTERY_FLAG_NO_BATTERY ? g_szUnknownBattery : g_szUnknown);
    if (g_bHiddenUnknownBar == 1) {
      ShowWindow(hBar, SW_HIDE);
      ShowWindow(g_hRemainingLabel, SW_HIDE);
    }
    ShowWindow(g_hRemainingValue, SW_HIDE);
    if (g_bHiddenUnknownBar == 1) {
      ShowWindow(g_hStateLabel, SW_HIDE);
    }
    ShowWindow(g_hStateValue, SW_HIDE);
  } else {
    // Undoes the hiding above once a battery with a known flag is back.
    ShowWindow(hBar, SW_SHOW);
    ShowWindow(g_hRemainingLabel, SW_SHOW);
    ShowWindow(g_hRemainingValue, SW_SHOW);
    ShowWindow(g_hStateLabel, SW_SHOW);
    ShowWindow(g_hStateValue, SW_SHOW);
  }

  // Taken over only at the end, so an update that returned early is compared with the same old
  // sample next time.
  g_LastPowerStatus = status;
  ShowControls(hPage, s_SecondGroup, 9, SW_HIDE);
}

// Takes its own sample and moves the main bar by one step. It returns FALSE only when a timed
// refresh gets no sample.
BOOL StepChargeBar(BOOL bTick) {
  SYSTEM_POWER_STATUS_EX2 status;
  memset(&status, 0, sizeof(status));
  BOOL bSampled = GetSystemPowerStatusEx2(&status, sizeof(status), TRUE) != 0;
  // On the first pass a failed sample goes on with a zeroed record; the bTick test further down
  // keeps that zero from being shown as a level.
  if (!bSampled && bTick) {
    return FALSE;
  }

  if (bSampled && status.BatteryFlag == BATTERY_FLAG_CHARGING) {
    if (g_bShowMovingChargeBar == 1) {
      // The moving position is not the charge level, so its number is not drawn. The flag is set
      // before SetPos, which triggers the repaint.
      g_MainBar.m_bHideText = 1;
      g_nChargeBarPos += 10;
    } else {
      g_MainBar.m_bHideText = 0;
      g_nChargeBarPos = status.BatteryLifePercent;
    }
    g_MainBar.SetPos(g_nChargeBarPos);
    ShowBatteryState(ModeCharging);
    // Reset after drawing, so the full bar stays for one tick: 90 is followed by 100, then 10.
    // Without the moving bar the next charging tick overwrites the position anyway.
    if (g_nChargeBarPos >= 100) {
      g_nChargeBarPos = 0;
    }
  } else {
    g_MainBar.m_bHideText = 0;
    g_nChargeBarPos = 0;
    if (bTick && status.BatteryLifePercent != BATTERY_PERCENTAGE_UNKNOWN) {
      // The 0 applies when UpdatePowerStatus saw charging begin in this tick but this later sample
      // no longer reports it.
      g_MainBar.SetPos(g_bChargeStarted ? 0 : status.BatteryLifePercent);
    }
  }

  if (!bTick) {
    return TRUE;
  }
  g_nLastMainPercent = status.BatteryLifePercent;
  if (status.BatteryLifePercent == BATTERY_PERCENTAGE_UNKNOWN) {
    return TRUE;
  }
  if (g_bChargeStarted) {
    g_nLastMainPercent = 0;
  }
  if (g_bSecondBattery) {
    // Values above 100 are cut, so 130 becomes 100 and the bar never copies more than its inner
    // width.
    g_SecondBar.SetPos(status.Reserved2 > 100 ? 100 : status.Reserved2);
  }
  return TRUE;
}

// The result and the four output bytes are ignored, so a failed request does not affect the
// refresh.
void SendHalRequest(void) {
  BYTE abOut[4];
  KernelIoControl(CTL_CODE(FILE_DEVICE_HAL, 250, METHOD_BUFFERED, FILE_ANY_ACCESS), NULL, 0, abOut,
                  sizeof(abOut), NULL);
}
