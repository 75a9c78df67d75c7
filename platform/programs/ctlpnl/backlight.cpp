// The Backlight settings: how long the backlight stays on without use, on battery and on
// external power ("Battery Power", "External Power"), and its brightness on each
// ("Brightness"). Values of HKEY_CURRENT_USER\ControlPanel\Backlight, written on "ok" only when
// they changed, after which BackLightChangeEvent is set:
//   BatteryTimeout, ACTimeout        seconds without use before the backlight dims; 0: never
//   BatteryBrightness, ACBrightness  BRIGHTNESS_MIN (dimmest) .. BRIGHTNESS_MAX (brightest)
#include "ctlpnl.h"

// Runs a three-page sheet over four registry values, two per power source, with the source number
// indexing the parallel arrays. Each page records what its controls show when it opens, and on
// PSN_APPLY writes only the values that differ from that record. A successful write sets
// s_bChanged, which RunBacklightApplet clears before the sheet and tests after it, so changes on
// several pages raise the event once.
#define POWER_BATTERY 0
#define POWER_EXTERNAL 1

// An entry's position is also its list index and its string's offset from IDS_TIMEOUT_FIRST, so a
// new entry needs a matching string, and the list must keep insertion order.
static const DWORD s_TimeoutSeconds[] = {10, 30, 60, 120, 180, 240, 300};
#define TIMEOUT_COUNT (sizeof(s_TimeoutSeconds) / sizeof(s_TimeoutSeconds[0]))
// Shown in the list while the box is unchecked and nothing else was chosen: 30 seconds on
// battery, a minute on external power.
static const int s_DefaultEntry[2] = {1, 2};

static const LPCWSTR s_TimeoutValue[2] = {L"BatteryTimeout", L"ACTimeout"};
static const LPCWSTR s_BrightnessValue[2] = {L"BatteryBrightness", L"ACBrightness"};
static const int s_SliderId[2] = {IDC_BATTERY_SLIDER, IDC_EXTERNAL_SLIDER};

// What each page showed when it opened (and, after "ok", what it stored), so that only a change
// is written.
static DWORD s_dwTimeoutShown[2];
static DWORD s_dwBrightnessShown[2];
// Set by a successful write on any page, and cleared at the start of each run.
static BOOL s_bChanged;

// The entry nearest a timeout; the power source's default for 0.
static int EntryFor(DWORD dwSeconds, int nSource) {
  if (dwSeconds == 0) {
    return s_DefaultEntry[nSource];
  }
  int nBest = 0;
  for (int i = 1; i < (int)TIMEOUT_COUNT; i++) {
    // The values are unsigned, so the smaller is subtracted from the larger to avoid wrapping
    // around.
    DWORD dwBest = s_TimeoutSeconds[nBest] > dwSeconds ? s_TimeoutSeconds[nBest] - dwSeconds : dwSeconds - s_TimeoutSeconds[nBest];
    DWORD dwThis = s_TimeoutSeconds[i] > dwSeconds ? s_TimeoutSeconds[i] - dwSeconds : dwSeconds - s_TimeoutSeconds[i];
    // Strictly less, so a tie keeps the shorter timeout: 45 is 15 away from both 30 and 60 and
    // gives 30. Anything above 300 gives the last entry.
    if (dwThis < dwBest) {
      nBest = i;
    }
  }
  return nBest;
}

static DWORD TimeoutOnPage(HWND hPage) {
  if (IsDlgButtonChecked(hPage, IDC_TIMEOUT_CHECK) != BST_CHECKED) {
    return 0;
  }
  LRESULT nSel = SendDlgItemMessageW(hPage, IDC_TIMEOUT_LIST, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL returns CB_ERR, which is negative, when nothing is selected; that counts as 0,
  // like an unchecked box.
  if (nSel < 0 || nSel >= (LRESULT)TIMEOUT_COUNT) {
    return 0;
  }
  return s_TimeoutSeconds[nSel];
}

static void InitTimeoutPage(HWND hPage, int nSource) {
  InitPageTitle(hPage);
  HWND hList = GetDlgItem(hPage, IDC_TIMEOUT_LIST);
  for (int i = 0; i < (int)TIMEOUT_COUNT; i++) {
    WCHAR szEntry[32];
    LoadStringW(g_hInstance, IDS_TIMEOUT_FIRST + i, szEntry, 32);
    SendMessageW(hList, CB_ADDSTRING, 0, (LPARAM)szEntry);
  }
  DWORD dwSeconds = ReadUserDword(BACKLIGHT_KEY, s_TimeoutValue[nSource], 0);
  SendMessageW(hList, CB_SETCURSEL, EntryFor(dwSeconds, nSource), 0);
  CheckDlgButton(hPage, IDC_TIMEOUT_CHECK, dwSeconds != 0 ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(hList, dwSeconds != 0);
  // Read back from the controls, not taken from the registry: a stored 45 shows as 30 and is
  // recorded as 30, so "ok" without a change leaves 45 stored.
  s_dwTimeoutShown[nSource] = TimeoutOnPage(hPage);
}

static void ApplyTimeoutPage(HWND hPage, int nSource) {
  DWORD dwSeconds = TimeoutOnPage(hPage);
  // When the write fails, the record keeps its old value, so a later apply tries again and no
  // change is signalled.
  if (dwSeconds != s_dwTimeoutShown[nSource] && WriteUserDword(BACKLIGHT_KEY, s_TimeoutValue[nSource], dwSeconds)) {
    s_dwTimeoutShown[nSource] = dwSeconds;
    s_bChanged = TRUE;
  }
}

static BOOL TimeoutPageProc(HWND hPage, UINT uMsg, WPARAM wParam, LPARAM lParam, int nSource) {
  switch (uMsg) {
    case WM_INITDIALOG:
      InitTimeoutPage(hPage, nSource);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDC_TIMEOUT_CHECK && HIWORD(wParam) == BN_CLICKED) {
        // Disabling the list keeps its selection, so checking the box again brings back the same
        // timeout.
        EnableWindow(GetDlgItem(hPage, IDC_TIMEOUT_LIST), IsDlgButtonChecked(hPage, IDC_TIMEOUT_CHECK) == BST_CHECKED);
        return TRUE;
      }
      return FALSE;
    case WM_NOTIFY:
      if (((NMHDR*)lParam)->code == PSN_APPLY) {
        ApplyTimeoutPage(hPage, nSource);
        // A dialog procedure passes its WM_NOTIFY answer through DWL_MSGRESULT; returning TRUE
        // only says that the answer is there. PSNRET_NOERROR lets the sheet close even if a write
        // failed.
        SetWindowLongW(hPage, DWL_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
      }
      return FALSE;
    case WM_CTLCOLORSTATIC:
      return PageTitleColor(hPage, wParam, lParam);
    default:
      return FALSE;
  }
}

// A DLGPROC has no parameter for the power source, so this wrapper and the next one each supply
// theirs.
static BOOL CALLBACK BatteryPageProc(HWND hPage, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return TimeoutPageProc(hPage, uMsg, wParam, lParam, POWER_BATTERY);
}

static BOOL CALLBACK ExternalPageProc(HWND hPage, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return TimeoutPageProc(hPage, uMsg, wParam, lParam, POWER_EXTERNAL);
}

static void InitBrightnessPage(HWND hPage) {
  InitPageTitle(hPage);
  for (int nSource = 0; nSource < 2; nSource++) {
    HWND hSlider = GetDlgItem(hPage, s_SliderId[nSource]);
    DWORD dwLevel = ReadUserDword(BACKLIGHT_KEY, s_BrightnessValue[nSource], BRIGHTNESS_MAX);
    // A stored 50 becomes 10. The value is unsigned and the minimum is 0, so no lower check is
    // needed.
    if (dwLevel > BRIGHTNESS_MAX) {
      dwLevel = BRIGHTNESS_MAX;
    }
    // The range must come before the position, since a trackbar limits the position to the range
    // it has at that moment.
    SendMessageW(hSlider, TBM_SETRANGE, FALSE, MAKELONG(BRIGHTNESS_MIN, BRIGHTNESS_MAX));
    SendMessageW(hSlider, TBM_SETTICFREQ, 1, 0);
    SendMessageW(hSlider, TBM_SETPAGESIZE, 0, 2);
    SendMessageW(hSlider, TBM_SETPOS, TRUE, (LPARAM)dwLevel);
    s_dwBrightnessShown[nSource] = (DWORD)SendMessageW(hSlider, TBM_GETPOS, 0, 0);
  }
}

static void ApplyBrightnessPage(HWND hPage) {
  for (int nSource = 0; nSource < 2; nSource++) {
    DWORD dwLevel = (DWORD)SendDlgItemMessageW(hPage, s_SliderId[nSource], TBM_GETPOS, 0, 0);
    // Each source is compared and written by itself, so moving one slider leaves the other's
    // stored value alone.
    if (dwLevel != s_dwBrightnessShown[nSource] &&
        WriteUserDword(BACKLIGHT_KEY, s_BrightnessValue[nSource], dwLevel)) {
      s_dwBrightnessShown[nSource] = dwLevel;
      s_bChanged = TRUE;
    }
  }
}

static BOOL CALLBACK BrightnessPageProc(HWND hPage, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_INITDIALOG:
      InitBrightnessPage(hPage);
      return TRUE;
    case WM_NOTIFY:
      if (((NMHDR*)lParam)->code == PSN_APPLY) {
        ApplyBrightnessPage(hPage);
        SetWindowLongW(hPage, DWL_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
      }
      return FALSE;
    case WM_CTLCOLORSTATIC:
      return PageTitleColor(hPage, wParam, lParam);
    default:
      return FALSE;
  }
}

int RunBacklightApplet(HWND hwndOwner) {
  // The three arrays are parallel: one index gives a page's template, title and procedure.
  static const UINT s_Templates[3] = {IDD_BATTERY_PAGE, IDD_EXTERNAL_PAGE, IDD_BRIGHTNESS_PAGE};
  static const UINT s_Titles[3] = {IDS_TAB_BATTERY, IDS_TAB_EXTERNAL, IDS_TAB_BRIGHTNESS};
  static const DLGPROC s_Procs[3] = {BatteryPageProc, ExternalPageProc, BrightnessPageProc};
  s_bChanged = FALSE;
  INT_PTR nResult = RunSheet(hwndOwner, IDS_BACKLIGHT, 3, s_Templates, s_Titles, s_Procs);
  if (nResult < 0) {
    return 1;
  }
  if (s_bChanged) {
    // CreateEventW opens the named event if it already exists and otherwise creates it, auto-reset
    // and unsignalled.
    HANDLE hEvent = CreateEventW(NULL, FALSE, FALSE, BACKLIGHT_CHANGE_EVENT);
    if (hEvent != NULL) {
      SetEvent(hEvent);
      CloseHandle(hEvent);
    }
  }
  return 0;
}
