// The item window: drawing the strip over the host's watermark, the host's item messages, taps,
// navigation and launching.
#include "todayplug.h"

// Runs the item window: ItemWndProc receives the host's and the user's messages and hands them to
// the painting, tapping, refreshing, navigating and launching helpers. The helpers share
// g_nSelected and g_bHighlight, change them and invalidate the slots concerned, and PaintStrip
// later draws from that state. A press selects a slot and the release launches it, while the
// host's action message launches the selected slot directly. Erasing always goes through the
// host's watermark, so a slot is invalidated with erase whenever something old must vanish from
// it.
#define CONFIG_KEY L"software\\trovik\\Tessaly"
#define BATTERY_PROGRAM L"\\windows\\battpanel.exe"

// The shell's readiness event, opened on the first query that finds it and kept until detach.
static HANDLE s_hShellReady;

void CloseShellReadyEvent(void) {
  // Clearing the handle makes a second call harmless and lets a later query open the event again.
  if (s_hShellReady != NULL) {
    CloseHandle(s_hShellReady);
    s_hShellReady = NULL;
  }
}

static BOOL IsShellNotReady(void) {
  if (s_hShellReady == NULL) {
    s_hShellReady = OpenEventW(EVENT_ALL_ACCESS, FALSE, L"SYSTEM/ShellAPIReady");
  }
  // An event that cannot be waited on lets the query go on.
  return s_hShellReady != NULL && WaitForSingleObject(s_hShellReady, 0) == WAIT_TIMEOUT;
}

// With bErase the next BeginPaint first sends WM_ERASEBKGND, which brings the watermark back under
// the slot; without it the new drawing lands on what is there.
static void InvalidateSlot(HWND hwnd, int nSlot, BOOL bErase) {
  RECT rc = GetSlotRect(nSlot);
  InvalidateRect(hwnd, &rc, bErase);
}

static void DrawBuiltInIcon(HDC hdc, int x, int nIconId) {
  // Id 0 is the initial value of the icon globals, meaning that no icon has been chosen yet.
  if (nIconId == 0) {
    return;
  }
  HICON hIcon = (HICON)LoadImageW(g_hInst, MAKEINTRESOURCE(nIconId), IMAGE_ICON, ScaleY(24), ScaleY(24),
                                  LR_DEFAULTCOLOR);
  if (hIcon == NULL) {
    return;
  }
  DrawIconEx(hdc, x, ScaleY(1), hIcon, ScaleY(24), ScaleY(24), 0, NULL, DI_NORMAL);
  // The icon is loaded without LR_SHARED for each drawing, so it must be destroyed here or every
  // paint would leak one.
  DestroyIcon(hIcon);
}

static void PaintStrip(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (g_bHighlight) {
    COLORREF crHighlight = (COLORREF)SendMessageW(GetParent(hwnd), TODAYM_GETCOLOR, TODAYCOLOR_HIGHLIGHT, 0);
    SetBkColor(hdc, crHighlight);
    RECT rc = GetSlotRect(g_nSelected);
    // An opaque text call with no text fills the rectangle with the background colour. It comes
    // before the icons, which would otherwise be covered.
    ExtTextOutW(hdc, 0, 0, ETO_OPAQUE, &rc, NULL, 0, NULL);
  }
  SetBkMode(hdc, TRANSPARENT);
  for (DWORD i = 0; i < g_dwIconCount; i++) {
    int x = g_IconSlots[i].xLeft;
    // The battery is tested first, so when both special slots have the same index the battery icon
    // is drawn; LaunchSlot uses the same order.
    if ((int)i == g_nPowerIconSlot) {
      DrawBuiltInIcon(hdc, x, g_nPowerIconId);
    } else if ((int)i == g_nRotateIconSlot) {
      // Read afresh at each paint, so the icon follows an angle changed elsewhere.
      SetRotateIcon(GetRotationAngle());
      DrawBuiltInIcon(hdc, x, g_nRotateIconId);
    } else if (g_IconSlots[i].hIcon != NULL) {
      DrawIconEx(hdc, x, ScaleY(1), g_IconSlots[i].hIcon, ScaleY(24), ScaleY(24), 0, NULL, DI_NORMAL);
    }
  }
  EndPaint(hwnd, &ps);
}

static void OnTap(HWND hwnd, LPARAM lParam) {
  // Cleared first so that a tap between icons leaves the highlight off, and the button's release
  // then launches nothing.
  g_bHighlight = FALSE;
  InvalidateSlot(hwnd, g_nSelected, TRUE);
  int x = (int)LOWORD(lParam);
  for (DWORD i = 0; i < g_dwIconCount; i++) {
    // The right edge is exclusive. At 96 DPI slot 0 takes x from 2 to 25, and 26 and 27 fall in
    // the gap before slot 1.
    if (g_IconSlots[i].xLeft <= x && x < g_IconSlots[i].xLeft + ScaleY(24)) {
      g_bHighlight = TRUE;
      g_nSelected = (int)i;
      PostMessageW(GetParent(hwnd), TODAYM_TOOKSELECTION, (WPARAM)hwnd, 0);
      InvalidateSlot(hwnd, (int)i, FALSE);
      break;
    }
  }
  UpdateWindow(hwnd);
}

static BOOL OnRefreshQuery(HWND hwnd, TODAYLISTITEM* ptliItem) {
  // Checked before anything else, so until the shell is ready neither the height is set nor the
  // battery polled.
  if (IsShellNotReady()) {
    return FALSE;
  }
  BOOL bResult = FALSE;
  if (ptliItem == NULL) {
    bResult = TRUE;
  } else if (ptliItem->cyp == 0) {
    NKDbgPrintfW(L"Tessaly : 0 == ptliItem->cyp\r\n");
    // The 24 units of the icon plus one above and one below.
    ptliItem->cyp = ScaleY(26);
    bResult = TRUE;
  }
  // An index of -1 means no battery slot, and the power status is then not read at all.
  if (g_nPowerIconSlot != -1 && UpdatePowerIcon()) {
    // Erased first: the battery icons' outlines differ (the alert one's most), and painting
    // never erases, so the new icon drawn over the old would leave parts of it showing.
    InvalidateSlot(hwnd, g_nPowerIconSlot, TRUE);
    bResult = TRUE;
  }
  return bResult;
}

static BOOL OnNavigation(HWND hwnd, WPARAM wKey) {
  InvalidateSlot(hwnd, g_nSelected, TRUE);
  switch (wKey) {
    case VK_LEFT:
      if (g_dwIconCount > 0) {
        // Wraps at both ends: with 7 slots, left from 0 goes to 6 and right from 6 goes to 0. The
        // count check keeps an empty strip from yielding -1.
        g_nSelected = g_nSelected == 0 ? (int)g_dwIconCount - 1 : g_nSelected - 1;
      }
      break;
    case VK_RIGHT:
      if (g_dwIconCount > 0) {
        g_nSelected = g_nSelected + 1 >= (int)g_dwIconCount ? 0 : g_nSelected + 1;
      }
      break;
    case VK_UP:
    case VK_DOWN:
      return FALSE;  // the host moves the selection to another item
    default:
      break;
  }
  InvalidateSlot(hwnd, g_nSelected, FALSE);
  return TRUE;
}

void LaunchSlot(int nSlot) {
  WCHAR szPath[MAX_PATH];
  WCHAR szParams[MAX_PATH];
  memset(szPath, 0, sizeof(szPath));
  memset(szParams, 0, sizeof(szParams));

  // Special slots are recognised before the registry is consulted, so a subkey with the same
  // number is never launched.
  if (nSlot == g_nPowerIconSlot) {
    wcscpy(szPath, BATTERY_PROGRAM);
  } else if (nSlot == g_nRotateIconSlot) {
    RequestRotation();
    return;
  } else {
    WCHAR szKey[64];
    // The slot index is the subkey's name: slot 3 reads its program from the subkey 3.
    wsprintfW(szKey, CONFIG_KEY L"\\%d", nSlot);
    if (RegistryGetString(HKEY_LOCAL_MACHINE, szKey, L"LaunchApPath", szPath, MAX_PATH) != S_OK) {
      return;
    }
    if (RegistryGetString(HKEY_LOCAL_MACHINE, szKey, L"LaunchApParam", szParams, MAX_PATH) != S_OK) {
      // Parameters are optional; a missing value launches the program with an empty string, while
      // a missing path launches nothing.
      szParams[0] = 0;
    }
  }

  SHELLEXECUTEINFO sei;
  memset(&sei, 0, sizeof(sei));
  sei.cbSize = sizeof(sei);
  sei.fMask = SEE_MASK_NOCLOSEPROCESS;
  sei.hwnd = NULL;
  sei.lpVerb = L"open";
  sei.lpFile = szPath;
  sei.lpParameters = szParams;
  sei.lpDirectory = NULL;
  sei.nShow = SW_SHOW;
  if (!ShellExecuteEx(&sei)) {
    NKDbgPrintfW(L"Tessaly : Can't open AP");
  } else if (sei.hProcess != NULL) {
    // SEE_MASK_NOCLOSEPROCESS leaves the process handle to the caller. It can be NULL after a
    // success, when no new process was started.
    CloseHandle(sei.hProcess);
  }
}

LRESULT CALLBACK ItemWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (g_nPowerIconSlot != -1) {
        UpdatePowerIcon();
      }
      if (g_nRotateIconSlot != -1) {
        SetRotateIcon(GetRotationAngle());
        ReadLandscapeFlags();
      }
      break;
    case WM_DESTROY:
      NKDbgPrintfW(L"Tessaly :  WM_DESTROY");
      return 0;
    case WM_PAINT:
      PaintStrip(hwnd);
      return 0;
    case WM_CLOSE:
      NKDbgPrintfW(L"Tessaly :  WM_CLOSE");
      // Returning without DefWindowProcW keeps the default handling from destroying the window.
      return 0;
    case WM_ERASEBKGND: {
      TODAYDRAWWATERMARKINFO dwi;
      dwi.hdc = (HDC)wParam;
      GetClientRect(hwnd, &dwi.rc);
      dwi.hwnd = hwnd;
      SendMessageW(GetParent(hwnd), TODAYM_DRAWWATERMARK, 0, (LPARAM)&dwi);
      // Nonzero tells BeginPaint that the background is done, so the class's white brush is not
      // used.
      return 1;
    }
    case WM_WININICHANGE:
      SetRotateIcon(GetRotationAngle());
      return 0;
    case WM_LBUTTONDOWN:
      OnTap(hwnd, lParam);
      break;
    case WM_LBUTTONUP:
      if (g_bHighlight) {
        LaunchSlot(g_nSelected);
      }
      break;
    case WM_TODAYCUSTOM_CLEARCACHE:
      NKDbgPrintfW(L"Tessaly : WM_TODAYCUSTOM_CLEARCACHE");
      break;
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE:
      return OnRefreshQuery(hwnd, (TODAYLISTITEM*)wParam);
    case WM_TODAYCUSTOM_RECEIVEDSELECTION:
      InvalidateSlot(hwnd, g_nSelected, FALSE);
      g_bHighlight = TRUE;
      return TRUE;
    case WM_TODAYCUSTOM_LOSTSELECTION:
      // The host does not repaint an item's background by itself, so the old highlight is erased
      // here, as a tap and the navigation keys erase theirs.
      InvalidateSlot(hwnd, g_nSelected, TRUE);
      g_bHighlight = FALSE;
      break;
    case WM_TODAYCUSTOM_USERNAVIGATION:
      return OnNavigation(hwnd, wParam);
    case WM_TODAYCUSTOM_ACTION:
      LaunchSlot(g_nSelected);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
