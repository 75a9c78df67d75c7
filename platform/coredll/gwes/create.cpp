// CreateWindowExW: WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE, then the show
// when WS_VISIBLE was asked for.
#include "coredll/controls/controls.h"
#include "coredll/gwes/destroy.h"
#include "coredll/gwes/state.h"
#include "device/station/station.h"

using namespace ce::gwes;

// Builds and links the window under the lock, then sends the creation messages with it released. A
// handler may destroy the window meanwhile, so it is looked up again by handle after the messages,
// and null is returned once it is gone.
extern "C" HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                                       int X, int Y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                                       HINSTANCE hInstance, LPVOID lpParam) {
  // The standard controls exist in every process, whether or not a dialog was made first.
  ce::controls::register_control_classes();
  State& s = state();
  HWND hwnd;
  CREATESTRUCTW cs{};
  RECT rect;
  {
    Lock lock(s.mutex);
    auto cls = find_class_locked(lpClassName, hInstance);
    if (!cls) {
      SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
      return nullptr;
    }
    Window* parent = nullptr;
    if (hWndParent && !(parent = find_locked(hWndParent))) return nullptr;
    bool child = (dwStyle & WS_CHILD) != 0;
    if (child && !parent) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
    if (child) {
      // A default X overrides Y as well: X default with Y 50 places the child at 0,0.
      if (X == CW_USEDEFAULT) X = Y = 0;
      if (nWidth == CW_USEDEFAULT) nWidth = nHeight = 0;
    } else {
      // Top-level windows default to the work area.
      RECT wa = work_area();
      if (X == CW_USEDEFAULT) X = wa.left, Y = wa.top;
      else if (Y == CW_USEDEFAULT) Y = wa.top;
      if (nWidth == CW_USEDEFAULT) nWidth = wa.right - wa.left, nHeight = wa.bottom - wa.top;
      else if (nHeight == CW_USEDEFAULT) nHeight = wa.bottom - wa.top;
    }
    // Must follow the defaults: CW_USEDEFAULT is itself negative and would be clamped to 0 here.
    if (nWidth < 0) nWidth = 0;
    if (nHeight < 0) nHeight = 0;
    rect = RECT{X, Y, X + nWidth, Y + nHeight};

    auto w = std::make_shared<Window>();
    w->cls = cls;
    w->queue = current_queue_shared_locked();
    // WS_VISIBLE is held back until the ShowWindow at the end, while cs.style still shows handlers
    // the style asked for.
    w->style = dwStyle & ~WS_VISIBLE;
    w->ex_style = dwExStyle;
    w->proc = cls->proc;
    w->instance = hInstance;
    // Bytes are rounded up to units of four: 12 gives 3, 13 gives 4.
    w->extra.assign(size_t(cls->window_extra + 3) / 4, 0);
    w->rect = rect;
    // Provisional, until WM_NCCALCSIZE answers with the real client area.
    w->client = rect;
    if (child) {
      w->parent = parent;
      // For a child, the menu argument carries its control id.
      w->id = reinterpret_cast<UINT_PTR>(hMenu);
    } else {
      // An owner is a top-level window, so a child passed as parent is replaced by its root.
      w->owner = root_locked(parent);
    }
    hwnd = make_handle_locked(w);
    if (!hwnd) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    // New children go to the bottom of their siblings (creation order is the z-order from the
    // top); new top-level windows go on top.
    if (child) parent->children.push_back(w.get());
    else s.top_levels.insert(s.top_levels.begin(), w.get());
    // Counted only once the handle exists, so the earlier failure returns have nothing to undo.
    ++cls->windows;
    ++w->queue->windows;
    publish_locked(w.get(), true);

    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    // Position and size are passed with defaults already resolved and negative sizes clamped.
    cs.x = X;
    cs.y = Y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.style = LONG(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;
  }

  if (!send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    discard_failed_window(hwnd);
    return nullptr;
  }
  {
    Lock lock(s.mutex);
    // Set only after WM_NCCREATE is accepted; a refusal takes discard_failed_window, later
    // failures DestroyWindow.
    if (Window* w = find_locked(hwnd)) w->created = true;
  }
  RECT client = rect;
  send(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
  {
    Lock lock(s.mutex);
    Window* w = find_locked(hwnd);
    if (!w) return nullptr;
    w->client = client;
  }
  if (send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    // Set after DestroyWindow, whose own calls could otherwise overwrite the error.
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  RECT cr;
  {
    Lock lock(s.mutex);
    Window* w = find_locked(hwnd);
    if (!w) return nullptr;
    // Read afresh, since the WM_CREATE handler may have resized or moved the window.
    cr = w->client;
  }
  send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cr.right - cr.left, cr.bottom - cr.top));
  send(hwnd, WM_MOVE, 0, MAKELPARAM(cr.left, cr.top));
  if (dwStyle & WS_VISIBLE) ShowWindow(hwnd, (dwStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
  // The size, move and show handlers can destroy the window too, hence this last lookup.
  Lock lock(s.mutex);
  return find_locked(hwnd) ? hwnd : nullptr;
}
