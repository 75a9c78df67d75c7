// The battery status page ("Main"): its dialog procedure, the initialisation of its controls and
// bars, the one-second refresh and the answers to the sheet's notifications.
#include "status.h"

#include "../progress/bmp_progress.h"

#define STATUS_TIMER_ID 100

// Kept so that WM_CTLCOLORSTATIC can tell the title from the other static controls and colour only
// the title.
HWND g_hStatusTitle;

void InitStatusControls(HWND hPage) {
  static const int s_SecondLabels[] = {IDC_SECOND_HEADING, IDC_SECOND_CHEMISTRY, IDC_SECOND_REMAINING,
                                       IDC_SECOND_VALUE, IDC_SECOND_STATE_LABEL, IDC_SECOND_STATE_VALUE};
  for (int i = 0; i < 6; i++) {
    ShowWindow(GetDlgItem(hPage, s_SecondLabels[i]), SW_HIDE);
  }
  // Matches the labels just hidden; SetSecondBatteryPresent acts only when its argument differs
  // from this flag.
  g_bSecondBattery = FALSE;

  // No font is set here, because SetChemistryLabel sends it with each text.
  g_hChemistry = GetDlgItem(hPage, IDC_MAIN_CHEMISTRY);

  // The two arrays are parallel: the control with the ID at index i is stored in the global at
  // index i. ShowBatteryState and ShowBarScale work through these globals.
  HWND* const s_Handles[] = {&g_hRemainingLabel, &g_hRemainingValue, &g_hStateLabel,
                             &g_hStateValue,     &g_hScaleLow,       &g_hScaleHigh};
  static const int s_Ids[] = {IDC_MAIN_REMAINING,   IDC_MAIN_VALUE,     IDC_MAIN_STATE_LABEL,
                              IDC_MAIN_STATE_VALUE, IDC_MAIN_SCALE_LOW, IDC_MAIN_SCALE_HIGH};
  for (int i = 0; i < 6; i++) {
    *s_Handles[i] = GetDlgItem(hPage, s_Ids[i]);
    SendMessageW(*s_Handles[i], WM_SETFONT, (WPARAM)g_hTextFont, TRUE);
  }

  HWND hHeading = GetDlgItem(hPage, IDC_MAIN_HEADING);
  SendMessageW(hHeading, WM_SETFONT, (WPARAM)g_hTitleFont, TRUE);
  SendMessageW(hHeading, WM_SETTEXT, 0, (LPARAM)g_szMainBattery);
}

static void InitStatusPage(HWND hPage) {
  g_hStatusPage = hPage;
  g_hStatusTitle = GetDlgItem(hPage, IDC_PAGE_TITLE);
  SetWindowTextW(g_hStatusTitle, g_szTitle);
  SendMessageW(g_hStatusTitle, WM_SETFONT, (WPARAM)g_hTitleFont, TRUE);

  SHINITDLGINFO shidi;
  shidi.dwMask = SHIDIM_FLAGS;
  shidi.hDlg = hPage;
  shidi.dwFlags = SHIDIF_SIZEDLG | SHIDIF_SIPDOWN;
  SHInitDialog(&shidi);

  g_hActivePage = hPage;
  // The control handles and both bars must be ready before UpdatePowerStatus below, which writes
  // to them.
  InitStatusControls(hPage);

  BOOL bLarge = IsLargeScreen();
  g_MainBar.Create(g_hInstance, hPage, IDC_MAIN_BAR, bLarge ? IDB_MAIN_BAR_LARGE : IDB_MAIN_BAR);
  g_SecondBar.Create(g_hInstance, hPage, IDC_SECOND_BAR, bLarge ? IDB_SECOND_BAR_LARGE : IDB_SECOND_BAR);

  // The flags are read only here, so a registry change takes effect when the page is next
  // initialised.
  g_bHiddenUnknownBar = ReadOemPowerFlag(L"HiddenUnknownBar");
  g_bShowMovingChargeBar = ReadOemPowerFlag(L"ShowMovingChargeBar");
  UpdatePowerStatus(hPage);
  // FALSE marks the first pass: a charging battery is shown as such, but the remembered percentage
  // and the second bar stay untouched.
  StepChargeBar(FALSE);
  SetTimer(hPage, STATUS_TIMER_ID, 1000, NULL);
}

// One refresh; also run for every notification the page does not answer otherwise.
static BOOL StatusTick(HWND hPage) {
  CheckPageSet();
  // Must run before StepChargeBar, which reads the g_bChargeStarted that this call clears or sets.
  UpdatePowerStatus(hPage);
  SendHalRequest();
  return StepChargeBar(TRUE);
}

BOOL CALLBACK StatusPageProc(HWND hPage, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_INITDIALOG:
      InitStatusPage(hPage);
      return TRUE;
    case WM_TIMER:
      return StatusTick(hPage);
    case WM_NOTIFY:
      switch (((NMHDR*)lParam)->code) {
        case PSN_HELP:
          StartPowerHelp();
          return TRUE;
        // Both ways of closing the sheet end the program. The close is posted, so this
        // notification returns before the windows are destroyed.
        case PSN_APPLY:
        case PSN_RESET:
          PostCloseToMainWindow();
          return TRUE;
        // Answered separately so that switching to the page does not run an extra refresh.
        case PSN_SETACTIVE:
          return TRUE;
        default:
          return StatusTick(hPage);
      }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        KillTimer(hPage, STATUS_TIMER_ID);
      } else {
        // The refresh stops while the page is inactive. Setting a timer with the same ID replaces
        // the old one, so repeated activation never adds a second.
        SetTimer(hPage, STATUS_TIMER_ID, 1000, NULL);
      }
      return TRUE;
    case WM_CTLCOLORSTATIC:
      if ((HWND)lParam == g_hStatusTitle) {
        SetTextColor((HDC)wParam, GetSysColor(COLOR_ACTIVECAPTION));
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      KillTimer(hPage, STATUS_TIMER_ID);
      return FALSE;
    case WM_CLOSE:
      return FALSE;
    default:
      return (BOOL)DefWindowProcW(hPage, uMsg, wParam, lParam);
  }
}
