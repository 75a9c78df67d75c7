// lists.cpp : A sorted list of fruit beside a long page of numbered lines.
//
// Tapping a fruit shows it under the list; the page scrolls with its scroll bar (arrows, page
// taps, the thumb dragged); the radio buttons choose a size. What changes is also written to
// the debug output, one line each.

#include <windows.h>
#include <tchar.h>
#include "resource.h"

#define LINES_CLASS _T("NumberLines")
#define LINE_COUNT  60

static HINSTANCE g_hInst;

static const TCHAR* const g_aszFruit[] = {
    _T("Pear"), _T("Apple"), _T("Fig"), _T("Cherry"), _T("Banana"), _T("Plum"), _T("Kiwi"),
    _T("Mango"), _T("Lemon"), _T("Grape"), _T("Orange"), _T("Peach"),
};

// The numbered page: the first line shown is its vertical scroll position.
static int LineHeight(HWND hWnd)
{
    TEXTMETRIC tm;
    HDC hdc = GetDC(hWnd);
    GetTextMetrics(hdc, &tm);
    ReleaseDC(hWnd, hdc);
    return tm.tmHeight + 2;
}

// Counts whole lines only: a page 100 pixels high with lines of 15 shows 6, and the cut seventh is
// left to WM_PAINT.
static int LinesShown(HWND hWnd)
{
    RECT rc;
    GetClientRect(hWnd, &rc);
    return rc.bottom / LineHeight(hWnd);
}

static void ScrollLinesTo(HWND hWnd, int nTop)
{
    SCROLLINFO si;
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(hWnd, SB_VERT, &si);
    if (nTop > si.nMax - (int)si.nPage + 1)
        nTop = si.nMax - (int)si.nPage + 1;
    if (nTop < 0)
        nTop = 0;
    // At either end a further tap changes nothing, so nothing is scrolled or logged.
    if (nTop == si.nPos)
        return;
    // si.nPos still holds the old position afterwards and gives the distance to move: from 10 to
    // 13 with lines of 15 pixels is -45, which is upwards.
    SetScrollPos(hWnd, SB_VERT, nTop, TRUE);
    // The lines still shown move; only those coming into view are painted.
    ScrollWindowEx(hWnd, 0, (si.nPos - nTop) * LineHeight(hWnd), NULL, NULL, NULL, NULL, SW_INVALIDATE | SW_ERASE);
    NKDbgPrintfW(_T("lists: lines from %d\r\n"), nTop + 1);
}

static LRESULT CALLBACK LinesWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_CREATE:
    {
        SCROLLINFO si;
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        // The range includes its last value, so 60 lines run from 0 to 59.
        si.nMax = LINE_COUNT - 1;
        si.nPage = LinesShown(hWnd);
        si.nPos = 0;
        SetScrollInfo(hWnd, SB_VERT, &si, TRUE);
        return 0;
    }
    case WM_VSCROLL:
    {
        int nPos = GetScrollPos(hWnd, SB_VERT);
        switch (LOWORD(wParam))
        {
        case SB_LINEUP:        nPos -= 1; break;
        case SB_LINEDOWN:      nPos += 1; break;
        case SB_PAGEUP:        nPos -= LinesShown(hWnd); break;
        case SB_PAGEDOWN:      nPos += LinesShown(hWnd); break;
        case SB_TOP:           nPos = 0; break;
        // One past the last line on purpose; ScrollLinesTo cuts it to the last full page.
        case SB_BOTTOM:        nPos = LINE_COUNT; break;
        case SB_THUMBTRACK:
        // The thumb's position comes in the upper 16 bits of wParam, which is ample for 60 lines.
        case SB_THUMBPOSITION: nPos = (short)HIWORD(wParam); break;
        // Other codes, such as the end of scrolling, move nothing.
        default:               return 0;
        }
        ScrollLinesTo(hWnd, nPos);
        return 0;
    }
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        TCHAR szLine[32];
        // One line more than fits whole, so the partly visible one at the bottom is drawn too. The
        // loop also stops at LINE_COUNT when the page is near its end.
        int i, nTop = GetScrollPos(hWnd, SB_VERT), cy = LineHeight(hWnd), nShown = LinesShown(hWnd) + 1;
        HDC hdc = BeginPaint(hWnd, &ps);
        SetBkMode(hdc, TRANSPARENT);
        for (i = 0; i < nShown && nTop + i < LINE_COUNT; i++)
        {
            wsprintf(szLine, _T("Line %d"), nTop + i + 1);
            // The + 1 puts one of the two spacing pixels above the text and leaves the other
            // below.
            ExtTextOut(hdc, 4, i * cy + 1, 0, NULL, szLine, _tcslen(szLine), NULL);
        }
        EndPaint(hWnd, &ps);
        return 0;
    }
    }
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}

static void ShowChosen(HWND hDlg)
{
    TCHAR szFruit[32];
    HWND hList = GetDlgItem(hDlg, IDC_FRUIT);
    // LB_ERR means that no fruit is selected; the text shown before then stays.
    int i = (int)SendMessage(hList, LB_GETCURSEL, 0, 0);
    if (i == LB_ERR)
        return;
    // The name is read from the list, not from g_aszFruit, because a sorted list's indexes do not
    // follow the array's order. The buffer has room for every name in the array.
    SendMessage(hList, LB_GETTEXT, i, (LPARAM)szFruit);
    SetDlgItemText(hDlg, IDC_CHOSEN, szFruit);
    NKDbgPrintfW(_T("lists: chose %s\r\n"), szFruit);
}

static BOOL CALLBACK ListsDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    UNREFERENCED_PARAMETER(lParam);
    switch (uMsg)
    {
    case WM_INITDIALOG:
    {
        RECT rcWork;
        int i;
        SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0);
        // Fills the work area without repainting, as the dialog is not yet shown.
        MoveWindow(hDlg, rcWork.left, rcWork.top, rcWork.right - rcWork.left, rcWork.bottom - rcWork.top, FALSE);
        for (i = 0; i < (int)(sizeof(g_aszFruit) / sizeof(g_aszFruit[0])); i++)
            SendDlgItemMessage(hDlg, IDC_FRUIT, LB_ADDSTRING, 0, (LPARAM)g_aszFruit[i]);
        // Checks the small size and clears the other buttons with ids from IDC_SMALL to IDC_LARGE.
        CheckRadioButton(hDlg, IDC_SMALL, IDC_LARGE, IDC_SMALL);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case IDC_FRUIT:
            // The list sends other notifications under the same id; only a changed selection
            // counts.
            if (HIWORD(wParam) == LBN_SELCHANGE)
                ShowChosen(hDlg);
            return TRUE;
        case IDC_SMALL:
        case IDC_LARGE:
            if (HIWORD(wParam) == BN_CLICKED)
                NKDbgPrintfW(_T("lists: size %s\r\n"), IsDlgButtonChecked(hDlg, IDC_LARGE) ? _T("large") : _T("small"));
            return TRUE;
        case IDOK:
        case IDCANCEL:
            // The id becomes DialogBox's return value in WinMain.
            EndDialog(hDlg, LOWORD(wParam));
            return TRUE;
        }
        break;
    case WM_CLOSE:
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    WNDCLASS wc;

    UNREFERENCED_PARAMETER(hPrevInstance);
    UNREFERENCED_PARAMETER(lpCmdLine);
    UNREFERENCED_PARAMETER(nCmdShow);
    g_hInst = hInstance;
    // The page's class has to be registered before DialogBox runs, since a dialog whose template
    // names an unknown class is not created.
    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = LinesWndProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = LINES_CLASS;
    if (!RegisterClass(&wc))
        return 1;
    // DialogBox gives -1 when it fails, which becomes exit code 1; closing by OK or Cancel both
    // end in 0.
    return DialogBox(hInstance, MAKEINTRESOURCE(IDD_LISTS), NULL, ListsDlgProc) == -1 ? 1 : 0;
}
