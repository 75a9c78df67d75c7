// clock.cpp : Shows the time and the date, updated every second.
//
// Tap the screen (or press the action key) to choose whether the seconds are shown; closing the
// clock asks first. Each time the shown time changes it is also written to the debug output.

#include <windows.h>
#include <tchar.h>
#include "resource.h"

#define CLOCK_CLASS   _T("ClockWnd")
#define IDT_CLOCK     1

static HINSTANCE g_hInst;
static BOOL      g_fSeconds = FALSE;
// The text last formatted, which is also what Paint draws. UpdateTime compares against it, so it
// must change only there, or a needed repaint could be missed.
static TCHAR     g_szTime[32];
static TCHAR     g_szDate[64];
static TCHAR     g_szTitle[32];

// Formats the local time and date; TRUE when the text changed.
static BOOL UpdateTime(void)
{
    TCHAR szTime[32], szDate[64];
    SYSTEMTIME st;

    GetLocalTime(&st);
    // Without seconds the text changes once a minute, so most timer ticks end in FALSE and cause
    // neither a repaint nor a debug line.
    GetTimeFormat(LOCALE_USER_DEFAULT, g_fSeconds ? 0 : TIME_NOSECONDS, &st, NULL, szTime, 32);
    GetDateFormat(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, NULL, szDate, 64);
    if (_tcscmp(szTime, g_szTime) == 0 && _tcscmp(szDate, g_szDate) == 0)
        return FALSE;
    _tcscpy(g_szTime, szTime);
    _tcscpy(g_szDate, szDate);
    NKDbgPrintfW(_T("clock: %s, %s\r\n"), g_szTime, g_szDate);
    return TRUE;
}

static void AskAboutSeconds(HWND hWnd)
{
    TCHAR szQuestion[64];

    LoadString(g_hInst, IDS_SECONDS_QUESTION, szQuestion, 64);
    // MessageBox runs its own message loop, so the timer keeps the clock going behind the
    // question. The old setting stays in force until the answer is stored.
    g_fSeconds = MessageBox(hWnd, szQuestion, g_szTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
    // Updates at once instead of waiting up to a second for the next tick.
    if (UpdateTime())
        InvalidateRect(hWnd, NULL, TRUE);
}

static void Paint(HWND hWnd)
{
    PAINTSTRUCT ps;
    RECT rc, rcDate;
    HDC hdc = BeginPaint(hWnd, &ps);

    GetClientRect(hWnd, &rc);
    rcDate = rc;
    // The two halves meet in the middle: in a client area 300 high the time sits at the bottom of
    // 0 to 150 and the date at the top of 150 to 300. DT_BOTTOM works only together with
    // DT_SINGLELINE.
    rc.bottom = rc.top + (rc.bottom - rc.top) / 2;
    rcDate.top = rc.bottom;
    DrawText(hdc, g_szTime, -1, &rc, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    DrawText(hdc, g_szDate, -1, &rcDate, DT_CENTER | DT_TOP | DT_SINGLELINE);
    EndPaint(hWnd, &ps);
}

LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TCHAR szQuestion[64];

    switch (message) {
    case WM_CREATE:
        // Fills the texts before the first WM_PAINT, which would otherwise draw empty strings
        // until the first tick.
        UpdateTime();
        SetTimer(hWnd, IDT_CLOCK, 1000, NULL);
        return 0;
    case WM_TIMER:
        if (wParam == IDT_CLOCK && UpdateTime())
            InvalidateRect(hWnd, NULL, TRUE);
        return 0;
    case WM_PAINT:
        Paint(hWnd);
        return 0;
    case WM_LBUTTONUP:
        AskAboutSeconds(hWnd);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN)
            AskAboutSeconds(hWnd);
        return 0;
    case WM_CLOSE:
        LoadString(g_hInst, IDS_QUIT_QUESTION, szQuestion, 64);
        // Cancel is the default button, so a stray press of the action key keeps the clock
        // running. Returning 0 without DefWindowProc is what leaves the window open, as the
        // default handling would destroy it.
        if (MessageBox(hWnd, szQuestion, g_szTitle, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDOK)
            DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        KillTimer(hWnd, IDT_CLOCK);
        // Puts WM_QUIT in the queue, which makes GetMessage return 0 and ends the loop in WinMain.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hWnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    WNDCLASS wc;
    HWND hWnd;
    MSG msg;

    UNREFERENCED_PARAMETER(hPrevInstance);
    UNREFERENCED_PARAMETER(lpCmdLine);
    g_hInst = hInstance;
    // Loaded before the window exists, as it serves as the window's caption and later as that of
    // both message boxes.
    LoadString(hInstance, IDS_APP_TITLE, g_szTitle, 32);

    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = WndProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = CLOCK_CLASS;
    if (!RegisterClass(&wc))
        return 1;

    hWnd = CreateWindow(CLOCK_CLASS, g_szTitle, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, hInstance, NULL);
    // The exit code tells the failures apart: 1 for the class, 2 for the window.
    if (!hWnd)
        return 2;
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
