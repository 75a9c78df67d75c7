// notes.c : A small notes editor.
//
// One note at a time in an edit filling the work area, kept as a .txt file in My Documents.
// The left soft key starts a new note, the right one opens the menu (Open..., Save, Save As...,
// Delete, Exit). The title shows the note's name; a note with changes is not dropped without
// asking. Notes are written as UTF-8 and read as UTF-8, or in the Western code page when they
// are not UTF-8. What the program does is also written to the debug output, one line each.

#include <windows.h>
#include <tchar.h>
#include <aygshell.h>
#include <shlobj.h>
#include "resource.h"

// Holds one note as the edit's text, with g_szName telling which file it belongs to and the edit's
// modify flag telling whether it has unsaved changes. Menu commands go through OnCommand; New,
// Open and closing the window first ask MayDropNote. ReadNote and WriteNote carry text between
// edit and disk, and change name, flag and title after success only, so a failure leaves them as
// they were. WinMain must set g_hInst and g_szFolder before it creates the window, because
// resources and note paths depend on them.
#define MAIN_CLASS  _T("NotesMain")
// Size of a name buffer in characters, terminator included, so a name has at most 63 characters.
// IsGoodName allows fewer for names typed by the user.
#define MAX_NAME    64

static HINSTANCE g_hInst;
static HWND g_hwndEdit;
static HWND g_hwndMenuBar;
static TCHAR g_szFolder[MAX_PATH];      // My Documents
static TCHAR g_szName[MAX_NAME];        // the note's name without ".txt"; empty: not saved yet

static void Log(LPCTSTR pszWhat, LPCTSTR pszName)
{
    NKDbgPrintfW(_T("notes: %s %s\r\n"), pszWhat, pszName);
}

// `pszPath` must have room for MAX_PATH characters. The extension is added here, so callers pass
// the bare name: "list" becomes "list.txt" in the folder.
static void NotePath(LPCTSTR pszName, LPTSTR pszPath)
{
    wsprintf(pszPath, _T("%s\\%s.txt"), g_szFolder, pszName);
}

// `pszOut` must hold MAX_NAME characters. An unsaved note gets the "untitled" text from the
// resources, while g_szName itself stays empty so that Save can still tell the two cases apart.
static void ShownName(LPTSTR pszOut)
{
    if (g_szName[0])
        lstrcpy(pszOut, g_szName);
    else
        LoadString(g_hInst, IDS_UNTITLED, pszOut, MAX_NAME);
}

static void UpdateTitle(HWND hWnd)
{
    TCHAR szName[MAX_NAME];
    ShownName(szName);
    SetWindowText(hWnd, szName);
}

// `pszFormat` must contain exactly one %s, which takes the shown name. The text buffer leaves 64
// characters for the wording around a name of full length. Returns the MessageBox button.
static int Ask(HWND hWnd, LPCTSTR pszFormat, UINT uType)
{
    TCHAR szText[MAX_NAME + 64], szName[MAX_NAME], szTitle[32];
    ShownName(szName);
    wsprintf(szText, pszFormat, szName);
    LoadString(g_hInst, IDS_TITLE, szTitle, 32);
    return MessageBox(hWnd, szText, szTitle, uType);
}

// A note's name is what follows the folder: no path, no characters a file name cannot hold.
static BOOL IsGoodName(LPCTSTR pszName)
{
    int i, n = lstrlen(pszName);
    // MAX_NAME - 4 is 60, so 59 characters is the longest name accepted, the same limit
    // SaveAsDlgProc puts on its edit.
    if (n == 0 || n >= MAX_NAME - 4)
        return FALSE;
    for (i = 0; i < n; i++)
    {
        TCHAR c = pszName[i];
        if (c < 32 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' ||
            c == '<' || c == '>' || c == '|')
            return FALSE;
    }
    // Windows drops a trailing dot or space from file names, so such a name is refused. The empty
    // name was turned away above, which keeps the index n - 1 valid.
    return pszName[n - 1] != '.' && pszName[n - 1] != ' ';
}

// Writes the edit's text to the note `pszName`; shows what failed and returns FALSE when it
// cannot, keeping the text.
static BOOL WriteNote(HWND hWnd, LPCTSTR pszName)
{
    TCHAR szPath[MAX_PATH];
    int nChars = GetWindowTextLength(g_hwndEdit);
    // The extra character holds the terminator that GetWindowText writes. An empty edit still gets
    // a valid buffer and is saved as a file of 0 bytes.
    LPTSTR pszText = (LPTSTR)LocalAlloc(LPTR, (nChars + 1) * sizeof(TCHAR));
    char* pBytes = NULL;
    int nBytes = 0;
    DWORD dwWritten = 0;
    BOOL fOk = FALSE;
    HANDLE hFile;

    NotePath(pszName, szPath);
    if (pszText)
    {
        GetWindowText(g_hwndEdit, pszText, nChars + 1);
        // The first conversion only measures. UTF-8 can need more bytes than there are characters:
        // "é" is one character but two bytes. Passing nChars leaves the terminator out of the
        // count and so out of the file.
        nBytes = WideCharToMultiByte(CP_UTF8, 0, pszText, nChars, NULL, 0, NULL, NULL);
        pBytes = (char*)LocalAlloc(LPTR, nBytes + 1);
    }
    if (pBytes)
    {
        WideCharToMultiByte(CP_UTF8, 0, pszText, nChars, pBytes, nBytes, NULL, NULL);
        hFile = CreateFile(szPath, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
        if (hFile != INVALID_HANDLE_VALUE)
        {
            // A short write, as on a full disk, counts as a failure even when WriteFile itself
            // succeeds.
            fOk = WriteFile(hFile, pBytes, nBytes, &dwWritten, NULL) && dwWritten == (DWORD)nBytes;
            CloseHandle(hFile);
        }
    }
    // Both pointers may still be NULL here, which LocalFree accepts, so the success and failure
    // paths share this cleanup.
    LocalFree(pBytes);
    LocalFree(pszText);
    if (!fOk)
    {
        TCHAR szText[MAX_PATH + 64];
        wsprintf(szText, _T("Could not save %s (error %u)."), szPath, GetLastError());
        MessageBox(hWnd, szText, _T("Notes"), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    // The note takes its new name once the file is complete. Clearing the modify flag then lets
    // MayDropNote pass without a question until the next edit.
    lstrcpy(g_szName, pszName);
    SendMessage(g_hwndEdit, EM_SETMODIFY, FALSE, 0);
    UpdateTitle(hWnd);
    Log(_T("saved"), szPath);
    return TRUE;
}

// Reads the note `pszName` into the edit; on failure says so and leaves the edit as it was.
static BOOL ReadNote(HWND hWnd, LPCTSTR pszName)
{
    TCHAR szPath[MAX_PATH];
    HANDLE hFile;
    DWORD dwSize, dwRead = 0;
    char* pBytes = NULL;
    LPTSTR pszText = NULL;
    int nChars;
    BOOL fOk = FALSE;

    NotePath(pszName, szPath);
    hFile = CreateFile(szPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (hFile != INVALID_HANDLE_VALUE)
    {
        dwSize = GetFileSize(hFile, NULL);
        // Files of 1 MB or more are refused, which bounds the memory taken. pBytes stays NULL for
        // them, and the read below is skipped.
        if (dwSize != INVALID_FILE_SIZE && dwSize < 1024 * 1024)
            pBytes = (char*)LocalAlloc(LPTR, dwSize + 1);
        if (pBytes && ReadFile(hFile, pBytes, dwSize, &dwRead, NULL) && dwRead == dwSize)
        {
            UINT uCodePage = CP_UTF8;
            // MB_ERR_INVALID_CHARS makes the call return 0 for bytes that are not UTF-8. A lone
            // byte 0xE9 fails here and is then read as "é" in code page 1252. An empty file also
            // gives 0, so the size check keeps it from being taken for a failure.
            nChars = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, pBytes, dwSize, NULL, 0);
            if (nChars == 0 && dwSize > 0)
            {
                uCodePage = 1252;
                nChars = MultiByteToWideChar(uCodePage, 0, pBytes, dwSize, NULL, 0);
            }
            // LPTR zeroes the block, and the extra character stays zero as the terminator; the
            // conversion below adds none because it is given an exact byte count.
            pszText = (LPTSTR)LocalAlloc(LPTR, (nChars + 1) * sizeof(TCHAR));
            if (pszText)
            {
                MultiByteToWideChar(uCodePage, 0, pBytes, dwSize, pszText, nChars);
                SetWindowText(g_hwndEdit, pszText);
                // The caret goes to the end, where a note is added to.
                SendMessage(g_hwndEdit, EM_SETSEL, nChars, nChars);
                SendMessage(g_hwndEdit, EM_SCROLLCARET, 0, 0);
                // The edit is changed only after reading, decoding and allocation have all worked,
                // so every failure before this point leaves the old text in place.
                fOk = TRUE;
            }
        }
        CloseHandle(hFile);
    }
    LocalFree(pszText);
    LocalFree(pBytes);
    if (!fOk)
    {
        TCHAR szText[MAX_PATH + 64];
        wsprintf(szText, _T("Could not open %s."), szPath);
        MessageBox(hWnd, szText, _T("Notes"), MB_OK | MB_ICONERROR);
        return FALSE;
    }
    lstrcpy(g_szName, pszName);
    SendMessage(g_hwndEdit, EM_SETMODIFY, FALSE, 0);
    UpdateTitle(hWnd);
    Log(_T("opened"), szPath);
    return TRUE;
}

// Drops the current text without asking; callers must have settled that with the user first.
// Emptying the name makes the next Save ask for one.
static void NewNote(HWND hWnd)
{
    g_szName[0] = 0;
    SetWindowText(g_hwndEdit, _T(""));
    SendMessage(g_hwndEdit, EM_SETMODIFY, FALSE, 0);
    UpdateTitle(hWnd);
    Log(_T("new"), _T("note"));
}

// The open dialog: the notes of My Documents in a list; Open or a double tap takes one.
static BOOL CALLBACK OpenDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // WM_INITDIALOG receives the caller's buffer of MAX_NAME characters in lParam; it is kept here
    // for the later WM_COMMAND. Being static, it serves one open dialog at a time.
    static LPTSTR s_pszChosen;
    switch (uMsg)
    {
    case WM_INITDIALOG:
    {
        TCHAR szPattern[MAX_PATH];
        WIN32_FIND_DATA fd;
        HANDLE hFind;
        s_pszChosen = (LPTSTR)lParam;
        wsprintf(szPattern, _T("%s\\*.txt"), g_szFolder);
        hFind = FindFirstFile(szPattern, &fd);
        if (hFind != INVALID_HANDLE_VALUE)
        {
            do
            {
                int n = lstrlen(fd.cFileName);
                // Folders are skipped, as are names with nothing before ".txt" and names too long
                // for the caller's buffer. With the extension off, 63 characters still fit and 64
                // do not.
                if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || n <= 4 || n - 4 >= MAX_NAME)
                    continue;
                // Cutting four characters removes ".txt", which NotePath adds again when the note
                // is read.
                fd.cFileName[n - 4] = 0;
                SendDlgItemMessage(hDlg, IDC_NOTES, LB_ADDSTRING, 0, (LPARAM)fd.cFileName);
            } while (FindNextFile(hFind, &fd));
            FindClose(hFind);
        }
        // Preselects the first note so that Open works at once. In an empty list nothing is
        // selected, and IDOK then finds LB_ERR and leaves the dialog open.
        SendDlgItemMessage(hDlg, IDC_NOTES, LB_SETCURSEL, 0, 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || (LOWORD(wParam) == IDC_NOTES && HIWORD(wParam) == LBN_DBLCLK))
        {
            int nSel = (int)SendDlgItemMessage(hDlg, IDC_NOTES, LB_GETCURSEL, 0, 0);
            if (nSel == LB_ERR)
                return TRUE;
            SendDlgItemMessage(hDlg, IDC_NOTES, LB_GETTEXT, nSel, (LPARAM)s_pszChosen);
            EndDialog(hDlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL)
        {
            EndDialog(hDlg, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// The save-as dialog: a name for the note, refused while it cannot be a file's name.
static BOOL CALLBACK SaveAsDlgProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // Points to the caller's buffer, which supplies the first name shown and receives the accepted
    // one. Cancel leaves it untouched.
    static LPTSTR s_pszName;
    switch (uMsg)
    {
    case WM_INITDIALOG:
        s_pszName = (LPTSTR)lParam;
        SetDlgItemText(hDlg, IDC_NAME, s_pszName);
        // Limits typing to 59 characters, the most IsGoodName accepts.
        SendDlgItemMessage(hDlg, IDC_NAME, EM_LIMITTEXT, MAX_NAME - 5, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
        {
            TCHAR szName[MAX_NAME];
            GetDlgItemText(hDlg, IDC_NAME, szName, MAX_NAME);
            if (!IsGoodName(szName))
            {
                MessageBox(hDlg, _T("A note's name cannot be empty or hold \\ / : * ? \" < > |."), _T("Save As"),
                           MB_OK | MB_ICONEXCLAMATION);
                // The dialog stays open with the rejected name in it, so the user can correct it.
                return TRUE;
            }
            lstrcpy(s_pszName, szName);
            EndDialog(hDlg, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL)
        {
            EndDialog(hDlg, IDCANCEL);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

// Returns TRUE only when the note was written; Cancel, a refused replacement and a failed write
// all give FALSE.
static BOOL SaveAs(HWND hWnd)
{
    TCHAR szName[MAX_NAME], szPath[MAX_PATH];
    lstrcpy(szName, g_szName);
    if (DialogBoxParam(g_hInst, MAKEINTRESOURCE(IDD_SAVEAS), hWnd, SaveAsDlgProc, (LPARAM)szName) != IDOK)
        return FALSE;
    NotePath(szName, szPath);
    // Saving under the note's own name needs no question. The comparison ignores case as the file
    // system does, so changing "List" to "list" is not taken for replacing another note.
    if (lstrcmpi(szName, g_szName) != 0 && GetFileAttributes(szPath) != INVALID_FILE_ATTRIBUTES)
    {
        TCHAR szText[MAX_NAME + 64];
        wsprintf(szText, _T("Replace %s?"), szName);
        if (MessageBox(hWnd, szText, _T("Save As"), MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
    }
    return WriteNote(hWnd, szName);
}

static BOOL Save(HWND hWnd)
{
    return g_szName[0] ? WriteNote(hWnd, g_szName) : SaveAs(hWnd);
}

// Before the note's text goes: TRUE when it may (nothing changed, saved, or not wanted).
static BOOL MayDropNote(HWND hWnd)
{
    if (!SendMessage(g_hwndEdit, EM_GETMODIFY, 0, 0))
        return TRUE;
    switch (Ask(hWnd, _T("Save changes to %s?"), MB_YESNOCANCEL | MB_ICONQUESTION))
    {
    case IDYES:
        // Save's result decides: if writing fails or Save As is cancelled, the note is kept and
        // the calling action stops.
        return Save(hWnd);
    case IDNO:
        return TRUE;
    // Cancel lands here, as does a message box that could not be shown, so in doubt the text
    // stays.
    default:
        return FALSE;
    }
}

static void DeleteNote(HWND hWnd)
{
    TCHAR szPath[MAX_PATH];
    if (!g_szName[0])
    {
        MessageBox(hWnd, _T("This note has not been saved."), _T("Delete"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (Ask(hWnd, _T("Delete %s?"), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    NotePath(g_szName, szPath);
    // A file that is already gone counts as deleted, so the note can still be cleared from the
    // edit.
    if (!DeleteFile(szPath) && GetLastError() != ERROR_FILE_NOT_FOUND)
    {
        TCHAR szText[MAX_PATH + 64];
        wsprintf(szText, _T("Could not delete %s (error %u)."), szPath, GetLastError());
        MessageBox(hWnd, szText, _T("Delete"), MB_OK | MB_ICONERROR);
        return;
    }
    Log(_T("deleted"), szPath);
    // The user has agreed to the deletion, so the text goes without MayDropNote, even with unsaved
    // changes.
    NewNote(hWnd);
}

static void OnCommand(HWND hWnd, UINT uId)
{
    TCHAR szName[MAX_NAME];
    switch (uId)
    {
    case IDM_NEW:
        if (MayDropNote(hWnd))
            NewNote(hWnd);
        break;
    case IDM_OPEN:
        // szName is filled by the dialog and valid only after IDOK. Cancelling the list leaves the
        // note, its name and its modify flag as they were.
        if (MayDropNote(hWnd) &&
            DialogBoxParam(g_hInst, MAKEINTRESOURCE(IDD_OPEN), hWnd, OpenDlgProc, (LPARAM)szName) == IDOK)
            ReadNote(hWnd, szName);
        break;
    case IDM_SAVE:
        Save(hWnd);
        break;
    case IDM_SAVEAS:
        SaveAs(hWnd);
        break;
    case IDM_DELETE:
        DeleteNote(hWnd);
        break;
    case IDM_EXIT:
        // Exit takes the same way as closing the window, so the question about changes is asked in
        // WM_CLOSE alone.
        SendMessage(hWnd, WM_CLOSE, 0, 0);
        break;
    }
}

static LRESULT CALLBACK MainWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg)
    {
    case WM_CREATE:
    {
        SHMENUBARINFO mbi;
        memset(&mbi, 0, sizeof(mbi));
        mbi.cbSize = sizeof(mbi);
        mbi.hwndParent = hWnd;
        mbi.nToolBarId = IDR_MENUBAR;
        mbi.hInstRes = g_hInst;
        // A missing menu bar is logged and the editor goes on without it; a missing edit below
        // ends the start.
        if (SHCreateMenuBar(&mbi))
            g_hwndMenuBar = mbi.hwndMB;
        else
            NKDbgPrintfW(_T("notes: no menu bar (error %u)\r\n"), GetLastError());
        // The edit is created with no size; WM_SIZE stretches it over the client area.
        g_hwndEdit = CreateWindow(_T("EDIT"), _T(""),
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                                  0, 0, 0, 0, hWnd, (HMENU)IDC_TEXT, g_hInst, NULL);
        // Returning -1 makes CreateWindow in WinMain return NULL, and the program exits with 1.
        if (!g_hwndEdit)
            return -1;
        return 0;
    }
    case WM_SIZE:
        MoveWindow(g_hwndEdit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    // The main window passes the focus on, so typing goes to the note whenever the window is
    // activated.
    case WM_SETFOCUS:
        SetFocus(g_hwndEdit);
        return 0;
    case WM_COMMAND:
        // The edit sends its own notifications as WM_COMMAND with its handle in lParam; these are
        // not menu commands.
        if ((HWND)lParam != g_hwndEdit)
            OnCommand(hWnd, LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        if (MayDropNote(hWnd))
            DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        if (g_hwndMenuBar)
            DestroyWindow(g_hwndMenuBar);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hWnd, uMsg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    WNDCLASS wc;
    RECT rcWork;
    HWND hWnd;
    MSG msg;

    (void)hPrevInstance;
    (void)lpCmdLine;
    g_hInst = hInstance;

    // One copy at a time: a second start brings the first forward.
    hWnd = FindWindow(MAIN_CLASS, NULL);
    // The search goes by class because the title changes with the note.
    if (hWnd)
    {
        SetForegroundWindow(hWnd);
        return 0;
    }
    if (!SHGetSpecialFolderPath(NULL, g_szFolder, CSIDL_PERSONAL, TRUE))
        return 1;

    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = MAIN_CLASS;
    if (!RegisterClass(&wc))
        return 1;

    hWnd = CreateWindow(MAIN_CLASS, _T("Notes"), WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, NULL, NULL, hInstance, NULL);
    if (!hWnd)
        return 1;
    // The work area ends above the menu bar.
    SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0);
    // This resize sends WM_SIZE, which fits the edit to the new client area.
    MoveWindow(hWnd, rcWork.left, rcWork.top, rcWork.right - rcWork.left, rcWork.bottom - rcWork.top, FALSE);
    UpdateTitle(hWnd);
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    while (GetMessage(&msg, NULL, 0, 0))
    {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
