// The CommandBar_* calls over the command bar window, and the bitmaps it takes its images from:
// a program's own or the library's standard sets (HINST_COMMCTRL).
#include <algorithm>

#include "commctrl/command_bar.h"

namespace ce::commctrl {
namespace {

// Only pixels that match this colour exactly turn transparent when a bitmap is added; a grey one
// step off stays opaque.
constexpr COLORREF kTransparentGrey = RGB(192, 192, 192);  // tool-bar bitmaps' background

// The library's own resources: the standard image sets.
HMODULE library_module() { return GetModuleHandleW(L"commctrl.dll"); }

// Maps a set's id to this library's own resource number. 0 means the set is not carried, and
// add_bitmap reports that as an error.
int standard_resource(UINT_PTR id) {
  switch (id) {
    case IDB_STD_SMALL_COLOR: return 120;
    case IDB_VIEW_SMALL_COLOR: return 124;
  }
  return 0;
}

// Scales a height of 26 at 96 dpi to the screen's vertical resolution: at 192 dpi the bar is 52
// pixels high.
int bar_height() {
  HDC dc = GetDC(nullptr);
  int h = MulDiv(26, GetDeviceCaps(dc, LOGPIXELSY), 96);
  ReleaseDC(nullptr, dc);
  return h;
}

}  // namespace

LRESULT add_bitmap(HWND hwnd, BarState& s, int count, const TBADDBITMAP* add) {
  if (!add || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  HBITMAP bitmap = nullptr;
  bool loaded = true;
  if (add->hInst == HINST_COMMCTRL) {
    int id = standard_resource(add->nID);
    if (!id) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);  // the large sets are not carried
      return -1;
    }
    bitmap = static_cast<HBITMAP>(LoadImageW(library_module(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
  } else if (!add->hInst) {
    bitmap = reinterpret_cast<HBITMAP>(add->nID);
    // A handle passed in by the program stays the program's; only bitmaps loaded here are deleted
    // below.
    loaded = false;
  } else {
    bitmap = static_cast<HBITMAP>(LoadImageW(add->hInst, MAKEINTRESOURCEW(add->nID), IMAGE_BITMAP, 0, 0, 0));
  }
  if (!bitmap) return -1;
  // The list takes the image size in force at the first bitmap, so image_cx and image_cy must be
  // set before this runs.
  if (!s.images) s.images = ImageList_Create(s.image_cx, s.image_cy, ILC_COLOR | ILC_MASK, count, 4);
  // The count before adding marks where trimming stops. With 3 images present, a strip of 10 and a
  // count of 4, the list grows to 13 and is cut back to 7. Removal runs from the end, so `first`
  // and the older indexes stay valid.
  int before = ImageList_GetImageCount(s.images);
  int first = s.images ? ImageList_AddMasked(s.images, bitmap, kTransparentGrey) : -1;
  // Only the images asked for: a strip may hold more than the program counts.
  while (first >= 0 && ImageList_GetImageCount(s.images) > before + count)
    ImageList_Remove(s.images, ImageList_GetImageCount(s.images) - 1);
  if (loaded) DeleteObject(bitmap);
  InvalidateRect(hwnd, nullptr, FALSE);
  return first;
}

}  // namespace ce::commctrl

using namespace ce::commctrl;

extern "C" {

HWND WINAPI CommandBar_Create(HINSTANCE hInst, HWND hwndParent, int idCmdBar) {
  if (!hwndParent || !IsWindow(hwndParent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  RECT rc{};
  GetClientRect(hwndParent, &rc);
  // The bar spans the parent's client width. For a child window the menu parameter carries the
  // control id.
  return CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, rc.right, bar_height(), hwndParent,
                         reinterpret_cast<HMENU>(intptr_t(idCmdBar)), hInst, nullptr);
}

int WINAPI CommandBar_AddBitmap(HWND hwndCB, HINSTANCE hInst, int idBitmap, int iNumImages, int iImageWidth,
                                int iImageHeight) {
  auto s = bar_state(hwndCB);
  if (!s) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  // The size may change only while the list holds no images, because ImageList_SetIconSize throws
  // away those it has.
  if (iImageWidth > 0 && iImageHeight > 0 && (!s->images || ImageList_GetImageCount(s->images) == 0)) {
    s->image_cx = iImageWidth;
    s->image_cy = iImageHeight;
    if (s->images) ImageList_SetIconSize(s->images, iImageWidth, iImageHeight);
  }
  // `add` can live on the stack because SendMessageW returns only after the message has been
  // handled.
  TBADDBITMAP add{hInst, UINT_PTR(idBitmap)};
  return int(SendMessageW(hwndCB, TB_ADDBITMAP, WPARAM(iNumImages), reinterpret_cast<LPARAM>(&add)));
}

BOOL WINAPI CommandBar_InsertMenubarEx(HWND hwndCB, HINSTANCE hInst, LPTSTR pszMenu, WORD iButton) {
  auto s = bar_state(hwndCB);
  if (!s) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (s->menu) {
    SetLastError(ERROR_ALREADY_EXISTS);  // a bar has one menu
    return FALSE;
  }
  // Without a module, pszMenu is not a name but the menu handle itself.
  HMENU menu = hInst ? LoadMenuW(hInst, pszMenu) : reinterpret_cast<HMENU>(pszMenu);
  if (!menu || !IsMenu(menu)) {
    // After a failed LoadMenuW its own error code is left in place.
    if (!hInst) SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // The menu must be stored before add_menu_titles, which reads the titles from it.
  s->menu = menu;
  s->owns_menu = hInst != nullptr;
  add_menu_titles(hwndCB, *s, iButton);
  return TRUE;
}

BOOL WINAPI CommandBar_InsertMenubar(HWND hwndCB, HINSTANCE hInst, WORD idMenu, WORD iButton) {
  // Without a module, CommandBar_InsertMenubarEx would take the resource id for a menu handle, so
  // the call is refused here.
  if (!hInst) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return CommandBar_InsertMenubarEx(hwndCB, hInst, MAKEINTRESOURCEW(idMenu), iButton);
}

// A bar has one menu, whichever of its titles iButton names.
HMENU WINAPI CommandBar_GetMenu(HWND hwndCB, WORD iButton) {
  (void)iButton;
  auto s = bar_state(hwndCB);
  return s ? s->menu : nullptr;
}

// The titles are read again from the menu (texts changed, items enabled or greyed).
BOOL WINAPI CommandBar_DrawMenuBar(HWND hwndCB, WORD iButton) {
  (void)iButton;
  auto s = bar_state(hwndCB);
  if (!s || !s->menu) return FALSE;
  // Finds the first title, then removes the run of titles from that same index, since each removal
  // moves the next item into it. For button, title, title, button, both removals happen at 1 and
  // the new titles go in at 1.
  size_t first = 0;
  while (first < s->model.count() && s->model.at(first)->kind != BarItem::Kind::Menu) ++first;
  while (first < s->model.count() && s->model.at(first)->kind == BarItem::Kind::Menu) s->model.remove(first);
  add_menu_titles(hwndCB, *s, first);
  return TRUE;
}

BOOL WINAPI CommandBar_AddAdornments(HWND hwndCB, DWORD dwFlags, DWORD dwReserved) {
  auto s = bar_state(hwndCB);
  if (!s) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (dwReserved || (dwFlags & ~DWORD(CMDBAR_OK | CMDBAR_HELP))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (dwFlags & CMDBAR_HELP) {
    SetLastError(ERROR_NOT_SUPPORTED);  // the handset has no help adornment
    return FALSE;
  }
  add_adornments(hwndCB, *s, (dwFlags & CMDBAR_OK) != 0);
  return TRUE;
}

int WINAPI CommandBar_Height(HWND hwndCB) {
  RECT rc{};
  // A window that is not a command bar has height 0.
  if (!bar_state(hwndCB) || !GetWindowRect(hwndCB, &rc)) return 0;
  return rc.bottom - rc.top;
}

BOOL WINAPI CommandBar_IsVisible(HWND hwndCB) { return bar_state(hwndCB) && IsWindowVisible(hwndCB); }

}  // extern "C"
