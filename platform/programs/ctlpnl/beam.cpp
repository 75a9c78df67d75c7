// The Beam settings: whether the handset receives incoming beams, HKEY_CURRENT_USER\ControlPanel\Beam
// "ReceiveAll" (1 yes, 0 no; missing: yes), written on "ok" only when it changed.
#include "ctlpnl.h"

// Shows one checkbox backed by one registry value, remembering the state shown at opening so that
// PSN_APPLY can skip an unchanged box. Nothing is signalled after a write.
static DWORD s_dwReceiveShown;

static BOOL CALLBACK BeamPageProc(HWND hPage, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_INITDIALOG:
      InitPageTitle(hPage);
      // The comparison reduces any nonzero value to 1, so a stored 5 matches a checked box and is
      // not rewritten.
      s_dwReceiveShown = ReadUserDword(BEAM_KEY, L"ReceiveAll", 1) != 0;
      CheckDlgButton(hPage, IDC_RECEIVE_BEAMS, s_dwReceiveShown ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    case WM_NOTIFY:
      if (((NMHDR*)lParam)->code == PSN_APPLY) {
        DWORD dwReceive = IsDlgButtonChecked(hPage, IDC_RECEIVE_BEAMS) == BST_CHECKED;
        // The remembered state moves on only after a successful write, so a failed one is tried
        // again at the next apply.
        if (dwReceive != s_dwReceiveShown && WriteUserDword(BEAM_KEY, L"ReceiveAll", dwReceive)) {
          s_dwReceiveShown = dwReceive;
        }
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

int RunBeamApplet(HWND hwndOwner) {
  static const UINT s_Templates[1] = {IDD_BEAM_PAGE};
  static const UINT s_Titles[1] = {IDS_TAB_BEAM};
  static const DLGPROC s_Procs[1] = {BeamPageProc};
  return RunSheet(hwndOwner, IDS_BEAM, 1, s_Templates, s_Titles, s_Procs) < 0 ? 1 : 0;
}
