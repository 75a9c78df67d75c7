// The "Backpack" page: the backpack battery's chemistry, charging state and charge, refreshed
// once a second from the "BAT2:" device. The page paints its title, a separator, the bar frame,
// the bar and the percentage itself, at lengths scaled to the screen's DPI.
#include "../powerprops.h"

#define BACKPACK_TIMER_ID 106

HWND g_hBackpackDlg;
int g_nBackpackPercent;
BOOL g_bBackpackCharging;
int g_nBackpackChemistry = 1;
WCHAR g_szBackpackPercent[32];
BOOL g_bBarShown;
int g_nBarPercent;
int g_nLastBarPercent = 101;
HDC g_hDisplayDC;
HDC g_hBarMemDC;
HBITMAP g_hBarBitmap;

void SetBackpackBar(BOOL bShow, int nPercent) {
  if (bShow) {
    g_bBarShown = TRUE;
    if (nPercent < 0) {
      return;
    }
    g_nBarPercent = nPercent;
    if (nPercent != g_nLastBarPercent) {
      InvalidateRect(g_hActivePage, NULL, TRUE);
      g_nLastBarPercent = nPercent;
    } else {
      InvalidateRect(g_hActivePage, NULL, FALSE);
    }
  } else if (g_bBarShown) {
    g_bBarShown = FALSE;
    InvalidateRect(g_hActivePage, NULL, TRUE);
  } else {
    InvalidateRect(g_hActivePage, NULL, FALSE);
  }
}

int UpdateBackpackVisibility(HWND hDlg) {
  (void)hDlg;
  if ((g_BackpackStatus.wFlags & BACKPACK_FLAG_VALID) && g_BackpackStatus.wPercent != 255) {
    SetBackpackBar(TRUE, g_BackpackStatus.wPercent);
  } else {
    SetBackpackBar(FALSE, 0);
  }
  return 1;
}

static void SetCaption(HWND hDlg, int nId, HFONT hFont, LPCWSTR pszText) {
  HWND hCtrl = GetDlgItem(hDlg, nId);
  SendMessageW(hCtrl, WM_SETFONT, (WPARAM)hFont, TRUE);
  SendMessageW(hCtrl, WM_SETTEXT, 0, (LPARAM)pszText);
}

void ShowBackpackCaptions(HWND hDlg) {
  SetCaption(hDlg, IDC_BACKPACK_HEADING, g_hTitleFont, g_szBackpackBattery);
  LPCWSTR pszChemistry = NULL;
  switch (g_nBackpackChemistry) {
    case 1: pszChemistry = g_szLiIon; break;
    case 2: pszChemistry = g_szNiMH; break;
    case 3: pszChemistry = g_szAlkaline; break;
    default: break;
  }
  if (pszChemistry != NULL) {
    SetCaption(hDlg, IDC_BACKPACK_CHEMISTRY, g_hTitleFont, pszChemistry);
  }
  if (g_bBackpackCharging == 1) {
    SetCaption(hDlg, IDC_BACKPACK_STATE_LABEL, g_hTextFont, g_szState);
    SetCaption(hDlg, IDC_BACKPACK_STATE_VALUE, g_hTextFont, g_szCharging);
  } else {
    SetCaption(hDlg, IDC_BACKPACK_STATE_LABEL, g_hTextFont, g_szRemaining);
    SetCaption(hDlg, IDC_BACKPACK_STATE_VALUE, g_hTextFont, L"");
  }
}

int ApplyBackpackStatus(void) {
  WORD wFlags = g_BackpackStatus.wFlags;
  if ((wFlags & BACKPACK_FLAG_ABSENT) || !(wFlags & BACKPACK_FLAG_VALID) || (wFlags & BACKPACK_FLAG_NO_TAKEOVER)) {
    return 0;
  }
  g_nBackpackPercent = g_BackpackStatus.wPercent;
  g_nBackpackChemistry = (g_BackpackStatus.wType >> 6) & 3;
  g_bBackpackCharging = wFlags & BACKPACK_FLAG_CHARGING;
  wsprintfW(g_szBackpackPercent, L"%d %%", g_nBackpackPercent);
  ShowBackpackCaptions(g_hBackpackDlg);
  if (g_BackpackStatus.wPercent != 255) {
    SetBackpackBar(TRUE, g_nBackpackPercent);
  }
  return 0;
}

// The painted lengths are given at 96 DPI and scaled to the screen's, rounded, as the page's
// statics grow with their dialog units; at 96 DPI they stay as given.
static int ScaleLength(int n, int nDpi) {
  return MulDiv(n, nDpi, 96);
}

static void PaintBackpackPage(HWND hDlg) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hDlg, &ps);
  int nDpiX = GetDeviceCaps(hdc, LOGPIXELSX);
  int nDpiY = GetDeviceCaps(hdc, LOGPIXELSY);

  RECT rcClient;
  GetClientRect(hDlg, &rcClient);
  RECT rcTitle = rcClient;
  rcTitle.left += ScaleLength(8, nDpiX);
  rcTitle.bottom = rcTitle.top + ScaleLength(24, nDpiY);
  HGDIOBJ hOldFont = SelectObject(hdc, g_hTitleFont);
  SetTextColor(hdc, RGB(0, 0, 156));
  DrawTextW(hdc, g_szTitle, -1, &rcTitle, DT_SINGLELINE | DT_VCENTER);
  SelectObject(hdc, hOldFont);

  // On to the page's right edge where that lies further out, as a line of underscores runs.
  int nLineEnd = ScaleLength(240, nDpiX);
  if (rcClient.right > nLineEnd) {
    nLineEnd = rcClient.right;
  }
  MoveToEx(hdc, 0, rcTitle.bottom, NULL);
  LineTo(hdc, nLineEnd, rcTitle.bottom);

  if (g_bBarShown) {
    // The frame is an outline only; the bar and the percentage are drawn over it.
    int nLeft = ScaleLength(30, nDpiX), nRight = ScaleLength(194, nDpiX);
    int nTop = ScaleLength(65, nDpiY), nBottom = ScaleLength(78, nDpiY);
    POINT ptFrame[5] = {{nLeft, nTop}, {nRight, nTop}, {nRight, nBottom}, {nLeft, nBottom}, {nLeft, nTop}};
    Polyline(hdc, ptFrame, 5);
    if (g_nBarPercent > 0) {
      SelectObject(g_hBarMemDC, g_hBarBitmap);
      BITMAP bm;
      memset(&bm, 0, sizeof(bm));
      GetObjectW(g_hBarBitmap, sizeof(bm), &bm);
      // Not clamped: a driver's 101 to 254 draws a bar longer than its frame.
      int nWidth = bm.bmWidth * g_nBarPercent / 100;
      StretchBlt(hdc, ScaleLength(32, nDpiX), ScaleLength(67, nDpiY), ScaleLength(nWidth, nDpiX),
                 ScaleLength(bm.bmHeight, nDpiY), g_hBarMemDC, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    }
    RECT rcPercent = {ScaleLength(98, nDpiX), ScaleLength(66, nDpiY), ScaleLength(140, nDpiX), ScaleLength(77, nDpiY)};
    DrawTextW(hdc, g_szBackpackPercent, -1, &rcPercent, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  EndPaint(hDlg, &ps);
}

static void InitBackpackPage(HWND hDlg) {
  SHINITDLGINFO shidi;
  shidi.dwMask = SHIDIM_FLAGS;
  shidi.hDlg = hDlg;
  shidi.dwFlags = SHIDIF_SIZEDLG | SHIDIF_SIPDOWN;
  SHInitDialog(&shidi);

  g_hActivePage = hDlg;
  // The page paints its own title and separator. The template's title placeholder ("_Power")
  // and its line of underscores lie over them (their rectangles reach into the title's), so
  // they are put away.
  ShowWindow(GetDlgItem(hDlg, IDC_PAGE_TITLE), SW_HIDE);
  ShowWindow(GetDlgItem(hDlg, IDC_SEPARATOR), SW_HIDE);
  g_hDisplayDC = CreateDCW(L"DISPLAY", NULL, NULL, NULL);
  g_hBarMemDC = CreateCompatibleDC(g_hDisplayDC);
  g_hBarBitmap = LoadBitmapW(g_hInstance, MAKEINTRESOURCE(IDB_BACKPACK_BAR));

  IsBackpackBatteryAbsent();
  ApplyBackpackStatus();
  UpdateBackpackVisibility(hDlg);
  ShowBackpackCaptions(hDlg);
  SetTimer(hDlg, BACKPACK_TIMER_ID, 1000, NULL);
}

static void RefreshBackpackPage(HWND hDlg) {
  CheckPageSet();
  IsBackpackBatteryAbsent();
  UpdateBackpackVisibility(hDlg);
  ApplyBackpackStatus();
}

BOOL CALLBACK BackpackDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  g_hBackpackDlg = hDlg;
  switch (uMsg) {
    case WM_INITDIALOG:
      InitBackpackPage(hDlg);
      return TRUE;
    case WM_PAINT:
      PaintBackpackPage(hDlg);
      return TRUE;
    case WM_TIMER:
      RefreshBackpackPage(hDlg);
      return TRUE;
    case WM_NOTIFY:
      switch (((NMHDR*)lParam)->code) {
        case PSN_HELP:
          StartPowerHelp();
          break;
        case PSN_APPLY:
        case PSN_RESET:
          PostCloseToMainWindow();
          break;
        case PSN_SETACTIVE:
          break;
        default:
          RefreshBackpackPage(hDlg);
          break;
      }
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        SetTimer(hDlg, BACKPACK_TIMER_ID, 1000, NULL);
      } else {
        KillTimer(hDlg, BACKPACK_TIMER_ID);
      }
      return TRUE;
    case WM_DESTROY:
      KillTimer(hDlg, BACKPACK_TIMER_ID);
      return FALSE;
    case WM_CLOSE:
      return FALSE;
    default:
      return (BOOL)DefWindowProcW(hDlg, uMsg, wParam, lParam);
  }
}
