/* A handset C program compiled as strict C17: it names its own functions as glibc's extensions
   would (getline, index, strdup, fileno), which the SDK's headers must not declare, and its
   window procedure uses the message crackers and the controls' macros. It exits with 3 when
   every handler saw its message's parts. */
#include <windows.h>
#include <windowsx.h>
#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static int getline(const char* text) { return (int)strlen(text); }
static int index(int i) { return i * 2; }
static char* strdup(const char* text) { return (char*)text; }
static int fileno(int fd) { return fd + 1; }

/* One bit per handler, 1, 2, 4, 8 and 16, set only when the message's parts arrive intact; all
   five make 31. */
static int seen;

static BOOL on_create(HWND hwnd, LPCREATESTRUCT cs) {
  (void)hwnd;
  if (cs->lpCreateParams == (LPVOID)42) seen |= 1;
  /* The WM_CREATE cracker turns TRUE into 0; FALSE would become -1 and make CreateWindow fail. */
  return TRUE;
}

static void on_command(HWND hwnd, int id, HWND ctl, UINT code) {
  (void)hwnd;
  if (id == 7 && code == 5 && ctl == NULL) seen |= 2;
}

static void on_size(HWND hwnd, UINT state, int cx, int cy) {
  (void)hwnd;
  /* The width travels as the low 16 bits of lParam, so -3 comes back only if the cracker
     sign-extends it. */
  if (state == SIZE_RESTORED && cx == -3 && cy == 200) seen |= 4;
}

static LRESULT on_notify(HWND hwnd, int id, NMHDR* hdr) {
  (void)hwnd;
  if (id == 9 && hdr->code == (UINT)TVN_SELCHANGED) seen |= 8;
  /* WinMain expects this value back from SendMessage, which shows that the cracker passes a
     handler's result on. */
  return 17;
}

static void on_key(HWND hwnd, UINT vk, BOOL down, int repeat, UINT flags) {
  (void)hwnd;
  (void)flags;
  if (vk == VK_F5 && !down && repeat == 1) seen |= 16;
}

static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  /* Each HANDLE_MSG is a case that returns its handler's result, so only other messages reach
     DefWindowProc. */
  switch (msg) {
    HANDLE_MSG(hwnd, WM_CREATE, on_create);
    HANDLE_MSG(hwnd, WM_COMMAND, on_command);
    HANDLE_MSG(hwnd, WM_SIZE, on_size);
    HANDLE_MSG(hwnd, WM_NOTIFY, on_notify);
    HANDLE_MSG(hwnd, WM_KEYUP, on_key);
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR command_line, int show) {
  WNDCLASS wc;
  HWND hwnd, button, tree;
  NMHDR hdr;
  TVINSERTSTRUCT insert;
  INITCOMMONCONTROLSEX icc;
  (void)previous;
  (void)command_line;
  (void)show;
  memset(&wc, 0, sizeof wc);
  wc.lpfnWndProc = window_proc;
  wc.hInstance = instance;
  wc.lpszClassName = TEXT("strict");
  if (!RegisterClass(&wc)) return 1;
  /* WM_CREATE is sent during this call, so bit 1 is set before it returns; 42 is what on_create
     looks for. */
  hwnd = CreateWindow(TEXT("strict"), TEXT("strict"), WS_POPUP, 0, 0, 100, 100, NULL, NULL, instance, (LPVOID)42);
  if (!hwnd) return 1;
  FORWARD_WM_COMMAND(hwnd, 7, NULL, 5, SendMessage);
  FORWARD_WM_SIZE(hwnd, SIZE_RESTORED, -3, 200, SendMessage);
  /* The 1 is the repeat count; the cracker itself supplies FALSE for on_key's down. */
  FORWARD_WM_KEYUP(hwnd, VK_F5, 1, 0, SendMessage);
  hdr.hwndFrom = hwnd;
  hdr.idFrom = 9;
  hdr.code = TVN_SELCHANGED;
  if (FORWARD_WM_NOTIFY(hwnd, 9, &hdr, SendMessage) != 17) return 1;

  button = CreateWindow(TEXT("BUTTON"), TEXT("Keep"), WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 50, 20, hwnd, (HMENU)3, instance, NULL);
  Button_SetCheck(button, BST_CHECKED);
  if (Button_GetCheck(button) != BST_CHECKED || Button_GetTextLength(button) != 4) return 1;
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_TREEVIEW_CLASSES;
  /* This registers the tree view's class and must come before the window of that class is created. */
  if (!InitCommonControlsEx(&icc)) return 1;
  tree = CreateWindow(WC_TREEVIEW, NULL, WS_CHILD | TVS_HASBUTTONS, 0, 20, 100, 80, hwnd, (HMENU)4, instance, NULL);
  memset(&insert, 0, sizeof insert);
  insert.hParent = TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = TEXT("Root");
  if (!TreeView_InsertItem(tree, &insert) || TreeView_GetCount(tree) != 1) return 1;
  DestroyWindow(hwnd);
  /* Exit code 2 means that a handler missed its message or saw wrong parts; 1 means that a call or
     control check failed. */
  if (seen != 31) return 2;
  return getline("abc") + index(0) + (strdup("x") != NULL) + fileno(-2) + 0;
}
