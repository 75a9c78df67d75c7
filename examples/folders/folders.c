/* Folders: a tree of folders under a command bar, written in C the way handset programs of the
   time were. The bar's buttons add a folder under the selected one, delete the selected one and
   switch the details (each folder's count of subfolders) on and off; the bar's close box ends
   the program. What happens is written to the debug output. */
#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>
#include "resource.h"

static HINSTANCE g_hInst;
static HWND g_hwndCB;
static HWND g_hwndTree;
/* Counts folders ever added and is never lowered, so deleting "New folder 2" does not make its
   number free again. */
static int g_nAdded;

/* Logs a phrase followed by the folder's name, which is read back from the tree. The item must
   therefore still exist when this is called; a null item logs an empty name. */
static void Say(LPCTSTR pszWhat, HTREEITEM hItem)
{
    TCHAR szText[64];
    TVITEM tvi;
    szText[0] = 0;
    tvi.mask = TVIF_TEXT;
    tvi.hItem = hItem;
    tvi.pszText = szText;
    tvi.cchTextMax = 64;
    if (hItem)
        TreeView_GetItem(g_hwndTree, &tvi);
    NKDbgPrintfW(TEXT("folders: %s %s\r\n"), pszWhat, szText);
}

/* Inserts in alphabetical order among the parent's children and returns the new item, which can
   serve as parent in the next call. The tree keeps its own copy of the text, so the name may come
   from a local buffer, as it does in OnCommand. */
static HTREEITEM AddFolder(HTREEITEM hParent, LPCTSTR pszName)
{
    TVINSERTSTRUCT tvis;
    tvis.hParent = hParent;
    tvis.hInsertAfter = TVI_SORT;
    tvis.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tvis.item.pszText = (LPTSTR)pszName;
    /* Indexes into the image list built in OnCreate: 0 is the closed folder, 1 the open one. The
       open picture marks the selected folder, not an expanded one. */
    tvis.item.iImage = 0;
    tvis.item.iSelectedImage = 1;
    return TreeView_InsertItem(g_hwndTree, &tvis);
}

static void FillTree(void)
{
    HTREEITEM hDocs = AddFolder(TVI_ROOT, TEXT("My Documents"));
    HTREEITEM hWork = AddFolder(hDocs, TEXT("Work"));
    AddFolder(hDocs, TEXT("Personal"));
    AddFolder(hWork, TEXT("Reports"));
    AddFolder(hWork, TEXT("Letters"));
    AddFolder(TVI_ROOT, TEXT("Program Files"));
    AddFolder(TVI_ROOT, TEXT("Temp"));
}

/* Right and bottom are exclusive, as FillRect leaves them out: 0, 0, 32, 16 covers the whole 32 by
   16 bitmap. */
static void FillBox(HDC hdc, int l, int t, int r, int b, COLORREF cr)
{
    RECT rc;
    HBRUSH hbr = CreateSolidBrush(cr);
    SetRect(&rc, l, t, r, b);
    FillRect(hdc, &rc, hbr);
    DeleteObject(hbr);
}

/* Draws two 16 by 16 pictures side by side in one bitmap. The caller owns the bitmap and has to
   delete it. */
static HBITMAP MakeFolderPictures(HWND hwnd)
{
    HDC hdcScreen = GetDC(hwnd);
    HDC hdc = CreateCompatibleDC(hdcScreen);
    /* Made to match the window's DC, not the memory DC: a new memory DC holds a monochrome bitmap,
       and one made to match it would lose the colours. */
    HBITMAP hbm = CreateCompatibleBitmap(hdcScreen, 32, 16);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    FillBox(hdc, 0, 0, 32, 16, RGB(255, 0, 255));
    /* Closed: a tab and a body. */
    FillBox(hdc, 1, 3, 7, 5, RGB(176, 138, 30));
    /* The body is a dark box with a lighter one laid over it, one pixel smaller on each side,
       which leaves a dark outline. */
    FillBox(hdc, 1, 5, 15, 14, RGB(176, 138, 30));
    FillBox(hdc, 2, 6, 14, 13, RGB(242, 201, 76));
    /* Open: the front leaning forward, lighter. */
    FillBox(hdc, 17, 3, 23, 5, RGB(176, 138, 30));
    FillBox(hdc, 17, 5, 31, 14, RGB(176, 138, 30));
    FillBox(hdc, 18, 8, 31, 14, RGB(250, 226, 150));
    /* The bitmap must be out of the DC before it is handed on, since a bitmap can be selected into
       only one DC at a time. */
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    ReleaseDC(hwnd, hdcScreen);
    return hbm;
}

/* Builds the window's contents from the top down: the bar, the tree in the space below it, the
   pictures, then the folders. Returning FALSE makes the WM_CREATE macro answer -1, so CreateWindow
   fails and WinMain ends with 1. */
static BOOL OnCreate(HWND hwnd, LPCREATESTRUCT lpcs)
{
    /* The first number of each entry is a picture's index over all bitmaps added to the bar. The
       standard bitmap takes 0 to 14, so the view pictures start at 15, hence 15 + VIEW_DETAILS. */
    static TBBUTTON tbb[] = {
        {STD_FILENEW, IDM_NEWFOLDER, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
        {STD_DELETE, IDM_DELETE, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
        {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0, 0}, 0, -1},
        {15 + VIEW_DETAILS, IDM_DETAILS, TBSTATE_ENABLED, TBSTYLE_CHECK, {0, 0}, 0, -1},
    };
    HIMAGELIST himl;
    HBITMAP hbm;
    RECT rc;
    int cy;
    (void)lpcs;

    g_hwndCB = CommandBar_Create(g_hInst, hwnd, IDC_COMMANDBAR);
    if (!g_hwndCB)
        return FALSE;
    /* The order of these two calls has to match the indexes in tbb; swapped, the buttons would
       show the wrong pictures. */
    CommandBar_AddBitmap(g_hwndCB, HINST_COMMCTRL, IDB_STD_SMALL_COLOR, 15, 16, 16);
    CommandBar_AddBitmap(g_hwndCB, HINST_COMMCTRL, IDB_VIEW_SMALL_COLOR, 12, 16, 16);
    CommandBar_AddButtons(g_hwndCB, sizeof(tbb) / sizeof(tbb[0]), tbb);
    CommandBar_AddAdornments(g_hwndCB, 0, 0);
    /* The bar lies inside the client area, so the tree starts at its height and is shorter by as
       much. */
    cy = CommandBar_Height(g_hwndCB);

    GetClientRect(hwnd, &rc);
    g_hwndTree = CreateWindow(WC_TREEVIEW, NULL,
                              WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                                  TVS_SHOWSELALWAYS,
                              0, cy, rc.right, rc.bottom - cy, hwnd, (HMENU)IDC_TREE, g_hInst, NULL);
    if (!g_hwndTree)
        return FALSE;

    /* The folders' pictures, closed and open, drawn once on magenta, which the list leaves out. */
    himl = ImageList_Create(16, 16, ILC_COLOR | ILC_MASK, 2, 0);
    hbm = MakeFolderPictures(hwnd);
    /* The magenta pixels become the transparent mask. The list copies the pictures, so the bitmap
       can be deleted right after. */
    ImageList_AddMasked(himl, hbm, RGB(255, 0, 255));
    DeleteObject(hbm);
    TreeView_SetImageList(g_hwndTree, himl, TVSIL_NORMAL);
    FillTree();
    return TRUE;
}

static void OnCommand(HWND hwnd, int id, HWND hwndCtl, UINT codeNotify)
{
    HTREEITEM hSel = TreeView_GetSelection(g_hwndTree);
    TCHAR szName[32];
    (void)hwnd;
    (void)hwndCtl;
    (void)codeNotify;
    switch (id) {
    case IDM_NEWFOLDER:
        /* The counter goes up before it is used, so the first folder is "New folder 1". */
        wsprintf(szName, TEXT("New folder %d"), ++g_nAdded);
        /* Names the parent, not the new folder. With nothing selected the name is empty and the
           folder goes to the top level. */
        Say(TEXT("added under"), hSel);
        /* Selecting the new folder makes the tree send TVN_SELCHANGED, so OnNotify logs it as
           selected, and the next new folder goes inside this one. */
        TreeView_SelectItem(g_hwndTree, AddFolder(hSel ? hSel : TVI_ROOT, szName));
        break;
    case IDM_DELETE:
        if (hSel) {
            /* Logged first, because the item can't be read once it is deleted. Deleting takes its
               subfolders along. */
            Say(TEXT("deleting"), hSel);
            TreeView_DeleteItem(g_hwndTree, hSel);
        }
        break;
    case IDM_DETAILS:
        NKDbgPrintfW(TEXT("folders: details %s\r\n"),
                     SendMessage(g_hwndCB, TB_ISBUTTONCHECKED, IDM_DETAILS, 0) ? TEXT("on") : TEXT("off"));
        break;
    }
}

static LRESULT OnNotify(HWND hwnd, int idFrom, NMHDR* pnmh)
{
    /* Both codes handled below carry an NMTREEVIEW, which begins with the NMHDR; its other fields
       are read only after the sender and the code are known. */
    NMTREEVIEW* pnmtv = (NMTREEVIEW*)pnmh;
    (void)hwnd;
    if (idFrom != IDC_TREE)
        return 0;
    switch (pnmh->code) {
    case TVN_SELCHANGED:
        Say(TEXT("selected"), pnmtv->itemNew.hItem);
        break;
    case TVN_ITEMEXPANDED:
        Say(pnmtv->action == TVE_EXPAND ? TEXT("opened") : TEXT("closed"), pnmtv->itemNew.hItem);
        break;
    }
    return 0;
}

static void OnDestroy(HWND hwnd)
{
    /* The tree does not free an image list set with TVSIL_NORMAL, so it is done here. WM_DESTROY
       reaches the parent before its children are destroyed, so the tree can still be asked. */
    HIMAGELIST himl = TreeView_GetImageList(g_hwndTree, TVSIL_NORMAL);
    (void)hwnd;
    if (himl)
        ImageList_Destroy(himl);
    PostQuitMessage(0);
}

static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
        /* Each HANDLE_MSG is a whole case with its own return, so only messages not listed reach
           DefWindowProc. */
        HANDLE_MSG(hwnd, WM_CREATE, OnCreate);
        HANDLE_MSG(hwnd, WM_COMMAND, OnCommand);
        HANDLE_MSG(hwnd, WM_NOTIFY, OnNotify);
        HANDLE_MSG(hwnd, WM_DESTROY, OnDestroy);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    WNDCLASS wc;
    INITCOMMONCONTROLSEX icc;
    TCHAR szTitle[32];
    RECT rcWork;
    HWND hwnd;
    MSG msg;
    (void)hPrevInstance;
    (void)lpCmdLine;

    g_hInst = hInstance;
    icc.dwSize = sizeof(icc);
    icc.dwICC = ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES;
    /* Registers the tree and bar classes, which must exist before OnCreate makes windows of them. */
    InitCommonControlsEx(&icc);

    memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = WndProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = TEXT("Folders");
    if (!RegisterClass(&wc))
        return 1;
    LoadString(hInstance, IDS_TITLE, szTitle, 32);
    /* The work area leaves out the taskbar, so the window fills the rest of the screen. */
    SystemParametersInfo(SPI_GETWORKAREA, 0, &rcWork, 0);
    hwnd = CreateWindow(TEXT("Folders"), szTitle, WS_VISIBLE, rcWork.left, rcWork.top, rcWork.right - rcWork.left,
                        rcWork.bottom - rcWork.top, NULL, NULL, hInstance, NULL);
    if (!hwnd)
        return 1;
    ShowWindow(hwnd, nCmdShow);
    UpdateWindow(hwnd);
    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return (int)msg.wParam;
}
