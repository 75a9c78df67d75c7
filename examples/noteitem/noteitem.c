// noteitem.c : A Today screen item that shows a note and the battery level.
//
// Written as handset programs of its kind are: C, generic-text names, the Today item contract
// of todaycmn.h, its texts and options dialog in the resource script.

#include <windows.h>
#include <tchar.h>
#include <aygshell.h>
#include <todaycmn.h>
#include <DeviceResolutionAware.h>
#include "resource.h"

// Shows a two-line item in a child window of the Today screen. DllMain stores the module handle
// first, because string loading and class registration depend on it; InitializeCustomItem then
// registers the class and creates the window. From there WndProc reports the height wanted, has
// the parent paint the background and calls PaintItem for the text. g_hWnd links the window to
// unloading: it is set on creation, cleared on WM_DESTROY and read on detach.
#define NOTEITEM_CLASS  _T("NoteItem")
#define LINE_HEIGHT     20      // pixels at 96 DPI, two lines

static HINSTANCE g_hInst;
static HWND      g_hWnd;

// Draws the two lines on the Today screen's background.
static void PaintItem(HWND hwnd, HDC hdc)
{
    TCHAR szNote[64], szFormat[32], szBattery[64];
    SYSTEM_POWER_STATUS_EX sps;
    RECT rc;
    COLORREF crText;

    GetClientRect(hwnd, &rc);
    if (!LoadString(g_hInst, IDS_NOTE, szNote, sizeof(szNote) / sizeof(TCHAR)))
        _tcscpy(szNote, _T("?"));
    // A percentage above 100 is not a charge level: Windows reports 255 when the level is unknown,
    // and that takes the no-battery text. A failed query goes the same way.
    if (GetSystemPowerStatusEx(&sps, TRUE) && sps.BatteryLifePercent <= 100) {
        LoadString(g_hInst, IDS_BATTERY, szFormat, sizeof(szFormat) / sizeof(TCHAR));
        _stprintf(szBattery, szFormat, sps.BatteryLifePercent);
    } else {
        LoadString(g_hInst, IDS_NO_BATTERY, szBattery, sizeof(szBattery) / sizeof(TCHAR));
    }

    // The parent supplies the text colour, so the item follows the Today theme.
    crText = (COLORREF)SendMessage(GetParent(hwnd), TODAYM_GETCOLOR, (WPARAM)TODAYCOLOR_TEXT, 0);
    SetTextColor(hdc, crText);
    SetBkMode(hdc, TRANSPARENT);
    rc.left += SCALEX(28);
    // The rectangle is cut to one line and then moved down by the same height. At 192 DPI the
    // lines cover 0 to 40 and 40 to 80.
    rc.bottom = rc.top + SCALEY(LINE_HEIGHT);
    DrawText(hdc, szNote, -1, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    OffsetRect(&rc, 0, SCALEY(LINE_HEIGHT));
    DrawText(hdc, szBattery, -1, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

static LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TODAYCUSTOM_QUERYREFRESHCACHE: {
        TODAYLISTITEM *ptli = (TODAYLISTITEM *)wParam;
        if (ptli == NULL)
            return FALSE;
        // The height is filled in while it is still 0, and TRUE reports the change. Later queries
        // find it set and return FALSE, so they ask for no refresh.
        if (ptli->cyp == 0) {
            ptli->cyp = SCALEY(2 * LINE_HEIGHT);
            return TRUE;
        }
        return FALSE;
    }
    // The class has no background brush, so the parent draws its watermark here; returning 1 says
    // the erasing is done.
    case WM_ERASEBKGND: {
        TODAYDRAWWATERMARKINFO dwi;
        dwi.hdc = (HDC)wParam;
        GetClientRect(hwnd, &dwi.rc);
        dwi.hwnd = hwnd;
        SendMessage(GetParent(hwnd), TODAYM_DRAWWATERMARK, 0, (LPARAM)&dwi);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        PaintItem(hwnd, hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONUP:
        PostMessage(GetParent(hwnd), TODAYM_TOOKSELECTION, (WPARAM)hwnd, 0);
        return 0;
    case WM_DESTROY:
        // Clearing the handle keeps the detach code from destroying a window that is already gone.
        g_hWnd = NULL;
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Ordinal 240: the Today screen asks for the item's window.
HWND WINAPI InitializeCustomItem(TODAYLISTITEM *ptli, HWND hwndParent)
{
    WNDCLASS wc;

    if (!ptli->fEnabled)
        return NULL;
    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = WndProc;
    wc.hInstance = g_hInst;
    wc.lpszClassName = NOTEITEM_CLASS;
    // A registration left from an earlier load would make RegisterClass fail, so it is removed
    // first. When there is none the call fails harmlessly and its result is ignored.
    UnregisterClass(NOTEITEM_CLASS, g_hInst);
    if (!RegisterClass(&wc))
        return NULL;
    // The window starts with no height; the height it needs is given through cyp in WndProc.
    g_hWnd = CreateWindow(NOTEITEM_CLASS, ptli->szName, WS_CHILD | WS_VISIBLE, 0, 0,
                          GetSystemMetrics(SM_CXSCREEN), 0, hwndParent, NULL, g_hInst, NULL);
    return g_hWnd;
}

// Ordinal 241: the options dialog shows the note.
BOOL WINAPI CustomItemOptionsDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    switch (message) {
    case WM_INITDIALOG: {
        SHINITDLGINFO shidi;
        TCHAR szNote[64];
        shidi.dwMask = SHIDIM_FLAGS;
        shidi.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_SIZEDLGFULLSCREEN;
        shidi.hDlg = hDlg;
        SHInitDialog(&shidi);
        if (LoadString(g_hInst, IDS_NOTE, szNote, sizeof(szNote) / sizeof(TCHAR)))
            SetDlgItemText(hDlg, IDC_NOTE, szNote);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            // The dialog edits nothing, so OK and Cancel both just close it.
            EndDialog(hDlg, LOWORD(wParam));
            return TRUE;
        }
        break;
    }
    return FALSE;
}

BOOL WINAPI DllMain(HINSTANCE hinstDLL, DWORD fdwReason, LPVOID lpvReserved)
{
    (void)lpvReserved;
    switch (fdwReason) {
    case DLL_PROCESS_ATTACH:
        g_hInst = hinstDLL;
        OutputDebugString(_T("noteitem: attach"));
        break;
    case DLL_PROCESS_DETACH:
        // The window goes before its class, since a class with a live window cannot be
        // unregistered.
        if (g_hWnd)
            DestroyWindow(g_hWnd);
        UnregisterClass(NOTEITEM_CLASS, g_hInst);
        OutputDebugString(_T("noteitem: detach"));
        break;
    }
    return TRUE;
}
