// The "Advanced" page: after how many minutes without use the device turns itself off, on
// battery and on external power. Nothing is written while the page is open; the choices are
// written once, when the main window closes, and only when they differ from what was read.
#include "../powerprops.h"

#include <stdio.h>

#define ADVANCED_TIMER_ID 1005
#define TIMEOUTS_KEY L"\\System\\CurrentControlSet\\Control\\Power\\Timeouts"
#define RELOAD_EVENT L"PowerManager/ReloadActivityTimeouts"

// A timeout of 0 seconds means the device does not turn itself off. Each flag is 1 exactly when
// its seconds are not 0; ReadTimeouts and ReadChoice both keep it so, and ApplyAdvancedPage
// compares all four fields.
struct TimeoutSettings {
  DWORD dwBattSuspendTimeout;
  DWORD dwACSuspendTimeout;
  DWORD fBattEnabled;
  DWORD fACEnabled;
};

// The choices of each list: the seconds stored for an entry and the number its text starts with.
static const DWORD g_BattTimeoutSecs[] = {60, 120, 180, 240, 300};
// Matched to the seconds by index, so both arrays change together: external-power entry 3 is 600
// seconds and "10 ". The asserts below check the lengths, not the order. The trailing space
// separates the number from the word FillList adds.
static const LPCWSTR g_BattTimeoutNumbers[] = {L"1 ", L"2 ", L"3 ", L"4 ", L"5 "};
static const DWORD g_ACTimeoutSecs[] = {60, 120, 300, 600, 900, 1800};
static const LPCWSTR g_ACTimeoutNumbers[] = {L"1 ", L"2 ", L"5 ", L"10 ", L"15 ", L"30 "};
static const int kBattChoices = sizeof(g_BattTimeoutSecs) / sizeof(g_BattTimeoutSecs[0]);
static const int kACChoices = sizeof(g_ACTimeoutSecs) / sizeof(g_ACTimeoutSecs[0]);
static_assert(sizeof(g_BattTimeoutNumbers) / sizeof(g_BattTimeoutNumbers[0]) == kBattChoices,
              "one number text per battery choice");
static_assert(sizeof(g_ACTimeoutNumbers) / sizeof(g_ACTimeoutNumbers[0]) == kACChoices,
              "one number text per external-power choice");

// The entry a disabled list shows, also taken when a checked box's list has no selection.
static const int kDisabledChoice = 2;

// The settings last read or written, against which ApplyAdvancedPage compares. As a global it
// starts all zero, which equals what ReadChoice gives for a page that was never shown, so closing
// then writes nothing.
TimeoutSettings g_LastTimeouts;
HWND g_hBattCheck;
HWND g_hACCheck;
HWND g_hBattList;
HWND g_hACList;
HWND g_hAdvTitle;

// A missing key or value leaves 0 seconds, which shows as an unchecked box.
static BOOL ReadTimeouts(TimeoutSettings* pSettings) {
  memset(pSettings, 0, sizeof(*pSettings));
  HKEY hKey;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, TIMEOUTS_KEY, 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
    DWORD dwValue = 0;
    DWORD cbData = sizeof(dwValue);
    if (RegQueryValueExW(hKey, L"ACSuspendTimeout", NULL, NULL, (LPBYTE)&dwValue, &cbData) == ERROR_SUCCESS) {
      pSettings->dwACSuspendTimeout = dwValue;
    }
    // The query writes the size it found into cbData, so both variables are set afresh before the
    // second value.
    dwValue = 0;
    cbData = sizeof(dwValue);
    if (RegQueryValueExW(hKey, L"BattSuspendTimeout", NULL, NULL, (LPBYTE)&dwValue, &cbData) == ERROR_SUCCESS) {
      pSettings->dwBattSuspendTimeout = dwValue;
    }
    RegCloseKey(hKey);
  }
  pSettings->fBattEnabled = pSettings->dwBattSuspendTimeout != 0 ? 1 : 0;
  pSettings->fACEnabled = pSettings->dwACSuspendTimeout != 0 ? 1 : 0;
  return TRUE;
}

// Stores both timeouts, 0 standing for an unchecked box, and then signals the reload. The pulse
// comes after the values are written, so that a reload it sets off finds the new ones.
static BOOL WriteTimeouts(const TimeoutSettings* pSettings) {
  HANDLE hEvent = CreateEventW(NULL, FALSE, FALSE, RELOAD_EVENT);
  HKEY hKey;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, TIMEOUTS_KEY, 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
    RegSetValueExW(hKey, L"ACSuspendTimeout", 0, REG_DWORD, (const BYTE*)&pSettings->dwACSuspendTimeout,
                   sizeof(DWORD));
    RegSetValueExW(hKey, L"BattSuspendTimeout", 0, REG_DWORD, (const BYTE*)&pSettings->dwBattSuspendTimeout,
                   sizeof(DWORD));
    RegCloseKey(hKey);
  }
  // The power manager reloads its timeouts when the event is pulsed, written or not.
  if (hEvent != NULL) {
    // A pulse releases a thread waiting at that moment and leaves the event unsignalled, so no
    // signal stays behind for a later wait.
    EventModify(hEvent, EVENT_PULSE);
    CloseHandle(hEvent);
  }
  return TRUE;
}

// The first entry whose seconds are at least the stored value; above every entry, the last.
static int ChoiceForSeconds(const DWORD* pSeconds, int nChoices, DWORD dwSeconds) {
  // The seconds must be in ascending order for the first match to be the nearest choice upwards. A
  // stored 90 on battery gives entry 1 (120 seconds); 3600 on external power matches nothing and
  // gives entry 5 (1800 seconds).
  for (int i = 0; i < nChoices; i++) {
    if (pSeconds[i] >= dwSeconds) {
      return i;
    }
  }
  return nChoices - 1;
}

static void FillList(HWND hList, const LPCWSTR* pNumbers, int nChoices) {
  for (int i = 0; i < nChoices; i++) {
    WCHAR szEntry[80];
    // Only entry 0 takes the singular word, which relies on both lists starting at one minute.
    // _snwprintf adds no terminator when the text fills its limit, hence the explicit zero after
    // it.
    _snwprintf(szEntry, 79, L"%s%s", pNumbers[i], i == 0 ? g_szMinute : g_szMinutes);
    szEntry[79] = 0;
    SendMessageW(hList, CB_ADDSTRING, 0, (LPARAM)szEntry);
  }
  SendMessageW(hList, CB_SETCURSEL, 0, 0);
}

// Puts stored settings into a box and its list. The list must already be filled, since a selection
// can only name an existing entry.
static void ShowTimeout(HWND hCheck, HWND hList, const DWORD* pSeconds, int nChoices, DWORD fEnabled,
                        DWORD dwSeconds) {
  if (fEnabled) {
    SendMessageW(hCheck, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(hList, CB_SETCURSEL, ChoiceForSeconds(pSeconds, nChoices, dwSeconds), 0);
  } else {
    SendMessageW(hCheck, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(hList, CB_SETCURSEL, kDisabledChoice, 0);
    // Setting the check mark from code does not pass through the click handling in
    // AdvancedDlgProc, so the list is disabled here as well.
    EnableWindow(hList, FALSE);
  }
}

static void InitAdvancedPage(HWND hPage) {
  g_hACCheck = GetDlgItem(hPage, IDC_AC_CHECK);
  g_hBattCheck = GetDlgItem(hPage, IDC_BATT_CHECK);
  g_hACList = GetDlgItem(hPage, IDC_AC_LIST);
  g_hBattList = GetDlgItem(hPage, IDC_BATT_LIST);
  HWND hOnBattery = GetDlgItem(hPage, IDC_ON_BATTERY_LABEL);
  HWND hOnExternal = GetDlgItem(hPage, IDC_ON_EXTERNAL_LABEL);

  SendMessageW(g_hACCheck, WM_SETFONT, (WPARAM)g_hTextFont, TRUE);
  SendMessageW(g_hBattCheck, WM_SETFONT, (WPARAM)g_hTextFont, TRUE);
  SendMessageW(g_hBattList, WM_SETFONT, (WPARAM)g_hListFont, TRUE);
  SendMessageW(g_hACList, WM_SETFONT, (WPARAM)g_hListFont, TRUE);
  SendMessageW(hOnBattery, WM_SETFONT, (WPARAM)g_hTitleFont, TRUE);
  SendMessageW(hOnExternal, WM_SETFONT, (WPARAM)g_hTitleFont, TRUE);

  SendMessageW(hOnBattery, WM_SETTEXT, 0, (LPARAM)g_szOnBattery);
  SendMessageW(hOnExternal, WM_SETTEXT, 0, (LPARAM)g_szOnExternal);
  SendMessageW(g_hBattCheck, WM_SETTEXT, 0, (LPARAM)g_szBattCheck);
  SendMessageW(g_hACCheck, WM_SETTEXT, 0, (LPARAM)g_szACCheck);

  FillList(g_hBattList, g_BattTimeoutNumbers, kBattChoices);
  FillList(g_hACList, g_ACTimeoutNumbers, kACChoices);

  // Read only after the lists are filled, because ShowTimeout selects entries in them. The result
  // is also the baseline for the comparison at closing.
  ReadTimeouts(&g_LastTimeouts);
  ShowTimeout(g_hBattCheck, g_hBattList, g_BattTimeoutSecs, kBattChoices, g_LastTimeouts.fBattEnabled,
              g_LastTimeouts.dwBattSuspendTimeout);
  ShowTimeout(g_hACCheck, g_hACList, g_ACTimeoutSecs, kACChoices, g_LastTimeouts.fACEnabled,
              g_LastTimeouts.dwACSuspendTimeout);
}

// The seconds a box and its list stand for: 0 when unchecked. A page that was never shown has no
// controls, which reads as unchecked.
static void ReadChoice(HWND hCheck, HWND hList, const DWORD* pSeconds, int nChoices, DWORD* pfEnabled,
                       DWORD* pdwSeconds) {
  if (SendMessageW(hCheck, BM_GETCHECK, 0, 0) == BST_CHECKED) {
    LRESULT lSel = SendMessageW(hList, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL gives a negative value when nothing is selected. The fallback entry 2 stands
    // for 180 seconds on battery and 300 on external power, so each list needs at least three
    // entries.
    if (lSel < 0 || lSel >= nChoices) {
      lSel = kDisabledChoice;
    }
    *pfEnabled = 1;
    *pdwSeconds = pSeconds[lSel];
  } else {
    *pfEnabled = 0;
    *pdwSeconds = 0;
  }
}

// Reads both choices back from the controls, so they must still exist when this runs if the page
// was shown.
void ApplyAdvancedPage(void) {
  TimeoutSettings next;
  ReadChoice(g_hBattCheck, g_hBattList, g_BattTimeoutSecs, kBattChoices, &next.fBattEnabled,
             &next.dwBattSuspendTimeout);
  ReadChoice(g_hACCheck, g_hACList, g_ACTimeoutSecs, kACChoices, &next.fACEnabled, &next.dwACSuspendTimeout);
  if (next.dwBattSuspendTimeout == g_LastTimeouts.dwBattSuspendTimeout &&
      next.dwACSuspendTimeout == g_LastTimeouts.dwACSuspendTimeout &&
      next.fBattEnabled == g_LastTimeouts.fBattEnabled && next.fACEnabled == g_LastTimeouts.fACEnabled) {
    return;
  }
  // The new settings become the baseline, so a second call without further changes returns early.
  g_LastTimeouts = next;
  WriteTimeouts(&g_LastTimeouts);
}

// Handles the page's messages: it fills the controls at the start, keeps each list enabled only
// while its box is checked, and leaves saving to ApplyAdvancedPage.
BOOL CALLBACK AdvancedDlgProc(HWND hPage, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_INITDIALOG:
      g_hAdvTitle = GetDlgItem(hPage, IDC_PAGE_TITLE);
      SetWindowTextW(g_hAdvTitle, g_szTitle);
      SendMessageW(g_hAdvTitle, WM_SETFONT, (WPARAM)g_hTitleFont, TRUE);
      InitAdvancedPage(hPage);
      // Once a second the timer message calls CheckPageSet for as long as the page is open.
      SetTimer(hPage, ADVANCED_TIMER_ID, 1000, NULL);
      return TRUE;
    case WM_CTLCOLORSTATIC:
      // For this message lParam is the control and wParam its device context; only the title gets
      // the caption colour.
      if ((HWND)lParam == g_hAdvTitle) {
        SetTextColor((HDC)wParam, GetSysColor(COLOR_ACTIVECAPTION));
      }
      return TRUE;
    case WM_COMMAND:
      // The high word is the notification and the low word the control's id. The box is asked for
      // its state, so the list follows what is actually shown.
      if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_BATT_CHECK) {
        EnableWindow(g_hBattList, SendMessageW(g_hBattCheck, BM_GETCHECK, 0, 0) == BST_CHECKED);
      } else if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == IDC_AC_CHECK) {
        EnableWindow(g_hACList, SendMessageW(g_hACCheck, BM_GETCHECK, 0, 0) == BST_CHECKED);
      } else if (LOWORD(wParam) == IDOK) {
        // OK only asks the main window to close; no setting is written here.
        PostCloseToMainWindow();
      }
      return TRUE;
    case WM_TIMER:
      CheckPageSet();
      return TRUE;
    case WM_NOTIFY:
      if (((NMHDR*)lParam)->code == PSN_HELP) {
        StartPowerHelp();
        return TRUE;
      }
      return (BOOL)DefWindowProcW(hPage, uMsg, wParam, lParam);
    default:
      return (BOOL)DefWindowProcW(hPage, uMsg, wParam, lParam);
  }
}
