// The soft-key bar: the button colour with a line along its top, a soft key on each side and,
// unless hidden, the input panel's keyboard button in the middle. A tap on a key or its hardware
// soft key (VK_F1 left, VK_F2 right) opens the key's menu above it, or sends the owner the key's
// command at once. Its height is taken off the bottom of the work area while it is shown (and
// given back when it is hidden, destroyed, or its process ends), and maximised windows shrink and
// grow back with it. It keeps to the bottom of the screen when the screen turns.
#include "aygshell/menu_bar.h"

#include <aygshell.h>
#include <commctrl.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "base/state_value.h"
#include "base/utf.h"
#include "coredll/internal/window_manager.h"

namespace ce::aygshell {
namespace {

constexpr char16_t kBarClass[] = u"SoftKeyBar";

struct Bar {
  DWORD flags = 0;
  COLORREF background = 0;
  HWND owner = nullptr;
  HWND top_level = nullptr;
  BarContent content;
  int pressed = -1;  // the key drawn pressed: under the stylus or with its menu open
};

struct Bars {
  std::mutex mutex;
  std::map<HWND, Bar> live;
};
Bars& bars() {
  static Bars b;
  return b;
}

int dpi() {
  HDC screen = GetDC(nullptr);
  int d = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return d > 0 ? d : 96;
}

int scaled(int pixels96) { return (pixels96 * dpi() + 48) / 96; }

// The work area leaves room for a bar while it is shown; the device forgets a bar whose window
// or process goes. When the work area changes, the maximised windows here follow it and every
// window is told; the device tells the other processes.
void update_work_area(HWND hwnd, bool shown) {
  RECT before = ce::gwes::work_area();
  ce::gwes::set_menu_bar_height(hwnd, shown ? menu_bar_height() : 0);
  RECT after = ce::gwes::work_area();
  if (!EqualRect(&before, &after)) ce::gwes::follow_work_area();
}

// A bar stays along the bottom of the screen as it turns.
void follow_screen(HWND hwnd) {
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN), h = menu_bar_height();
  SetWindowPos(hwnd, nullptr, 0, height - h, width, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A copy of the bar's state, taken under the lock.
bool bar_of(HWND hwnd, Bar& out) {
  std::lock_guard lock(bars().mutex);
  auto it = bars().live.find(hwnd);
  if (it == bars().live.end()) return false;
  out = it->second;
  return true;
}

template <class F>
void change(HWND hwnd, F&& f) {
  std::lock_guard lock(bars().mutex);
  auto it = bars().live.find(hwnd);
  if (it != bars().live.end()) f(it->second);
}

// The keys' rectangles in the bar's client area: the halves left and right of the keyboard
// button (or of the middle, when it is hidden).
RECT key_rect(const Bar& bar, const RECT& client, size_t key) {
  int middle = (bar.flags & SHCMBF_HIDESIPBUTTON) ? 0 : scaled(32);
  int half = (client.right - middle) / 2;
  if (key == 0) return RECT{0, 0, half, client.bottom};
  return RECT{client.right - half, 0, client.right, client.bottom};
}

int key_at(const Bar& bar, HWND hwnd, POINT p) {
  RECT client{};
  GetClientRect(hwnd, &client);
  for (size_t i = 0; i < bar.content.keys.size(); ++i) {
    RECT r = key_rect(bar, client, i);
    if (PtInRect(&r, p)) return int(i);
  }
  return -1;
}

void fill(HDC dc, RECT r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// The input panel button: a small keyboard, a frame with two rows of keys and a space bar,
// drawn in whole pixels of the screen's scale.
void paint_keyboard(HDC dc, RECT client) {
  int u = std::max(1, (dpi() + 48) / 96);
  int w = 19 * u, h = 10 * u;
  int x = (client.right - w) / 2, y = (client.bottom - h) / 2;
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
  RECT frame{x, y, x + w, y + h};
  FrameRect(dc, &frame, brush);
  for (int row = 0; row < 2; ++row) {
    for (int kx = x + 2 * u; kx + u <= x + w - 2 * u; kx += 2 * u) {
      RECT key{kx, y + (2 + 2 * row) * u, kx + u, y + (3 + 2 * row) * u};
      FillRect(dc, &key, brush);
    }
  }
  RECT space{x + 5 * u, y + 7 * u, x + w - 5 * u, y + 8 * u};
  FillRect(dc, &space, brush);
  DeleteObject(brush);
}

void paint_keys(HDC dc, const Bar& bar, const RECT& client) {
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < bar.content.keys.size(); ++i) {
    const SoftKey& key = bar.content.keys[i];
    RECT r = key_rect(bar, client, i);
    r.top += 1;  // below the line
    bool pressed = int(i) == bar.pressed;
    if (pressed) fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, !key.enabled ? GetSysColor(COLOR_GRAYTEXT)
                     : pressed    ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                  : GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, reinterpret_cast<LPCWSTR>(key.text.c_str()), int(key.text.size()), &r,
              DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  SelectObject(dc, old);
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  Bar bar;
  bar_of(hwnd, bar);
  RECT rc{};
  GetClientRect(hwnd, &rc);
  fill(dc, rc, (bar.flags & SHCMBF_COLORBK) ? bar.background : GetSysColor(COLOR_BTNFACE));
  fill(dc, RECT{rc.left, rc.top, rc.right, rc.top + 1}, GetSysColor(COLOR_BTNSHADOW));
  if (!(bar.flags & SHCMBF_HIDESIPBUTTON)) paint_keyboard(dc, rc);
  paint_keys(dc, bar, rc);
  EndPaint(hwnd, &ps);
}

void set_pressed(HWND hwnd, int key) {
  bool changed = false;
  change(hwnd, [&](Bar& b) {
    changed = b.pressed != key;
    b.pressed = key;
  });
  if (changed) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
  }
}

// A soft key pressed: its menu opens above it (the owner gets WM_INITMENUPOPUP and the command
// chosen), or its command goes to the owner at once.
void activate(HWND hwnd, size_t index) {
  Bar bar;
  if (!bar_of(hwnd, bar) || index >= bar.content.keys.size()) return;
  const SoftKey key = bar.content.keys[index];
  if (!key.enabled) return;
  if (!key.menu) {
    SendMessageW(bar.owner, WM_COMMAND, MAKEWPARAM(key.command, 0), 0);
    return;
  }
  RECT client{}, screen{};
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &screen);
  RECT r = key_rect(bar, client, index);
  OffsetRect(&r, screen.left, screen.top);
  set_pressed(hwnd, int(index));
  UINT align = index == 0 ? TPM_LEFTALIGN : TPM_RIGHTALIGN;
  TrackPopupMenuEx(key.menu, align | TPM_BOTTOMALIGN, index == 0 ? r.left : r.right, screen.top, bar.owner, nullptr);
  if (IsWindow(hwnd)) set_pressed(hwnd, -1);
}

// The key whose command is `command`, or whose position it is with TBIF_BYINDEX.
SoftKey* find_key(Bar& bar, UINT command, bool by_index = false) {
  auto& keys = bar.content.keys;
  if (by_index) return command < keys.size() ? &keys[command] : nullptr;
  for (SoftKey& k : keys)
    if (k.command == command) return &k;
  return nullptr;
}

LRESULT button_info(HWND hwnd, UINT msg, WPARAM wp, LPTBBUTTONINFOW info) {
  if (!info || info->cbSize < sizeof(TBBUTTONINFOW)) return msg == TB_GETBUTTONINFOW ? -1 : FALSE;
  LRESULT result = msg == TB_GETBUTTONINFOW ? -1 : FALSE;
  change(hwnd, [&](Bar& bar) {
    SoftKey* key = find_key(bar, UINT(wp), info->dwMask & TBIF_BYINDEX);
    if (!key) return;
    if (msg == TB_GETBUTTONINFOW) {
      if (info->dwMask & TBIF_COMMAND) info->idCommand = int(key->command);
      if (info->dwMask & TBIF_STATE) info->fsState = key->enabled ? TBSTATE_ENABLED : 0;
      if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
        size_t n = std::min(key->text.size(), size_t(info->cchText - 1));
        key->text.copy(reinterpret_cast<char16_t*>(info->pszText), n);
        info->pszText[n] = 0;
      }
      result = key - bar.content.keys.data();
      return;
    }
    if (info->dwMask & TBIF_COMMAND) key->command = UINT(info->idCommand);
    if (info->dwMask & TBIF_STATE) key->enabled = info->fsState & TBSTATE_ENABLED;
    if ((info->dwMask & TBIF_TEXT) && info->pszText) key->text = reinterpret_cast<const char16_t*>(info->pszText);
    result = TRUE;
  });
  if (msg == TB_SETBUTTONINFOW && result) InvalidateRect(hwnd, nullptr, FALSE);
  return result;
}

// The bar's fields in the window tree: each soft key with its text, command, state, screen
// rectangle and the items of the menu it opens.
StateValue describe_bar(HWND hwnd) {
  Bar bar;
  if (!bar_of(hwnd, bar)) return {};
  RECT client{}, screen{};
  GetClientRect(hwnd, &client);
  GetWindowRect(hwnd, &screen);
  StateValue keys = StateValue::list();
  for (size_t i = 0; i < bar.content.keys.size(); ++i) {
    const SoftKey& k = bar.content.keys[i];
    RECT r = key_rect(bar, client, i);
    OffsetRect(&r, screen.left, screen.top);
    StateValue key = StateValue::object().set("text", ce::to_utf8(k.text)).set("enabled", k.enabled);
    if (!k.menu) key.set("command", k.command);
    key.set("rect", StateValue::ints({r.left, r.top, r.right, r.bottom}));
    if (k.menu) {
      StateValue items = StateValue::list();
      int n = GetMenuItemCount(k.menu);
      for (int p = 0; p < n; ++p) {
        wchar_t text[128] = {};
        GetMenuStringW(k.menu, UINT(p), text, 128, MF_BYPOSITION);
        items.push(ce::to_utf8(std::u16string(reinterpret_cast<char16_t*>(text))));
      }
      key.set("menu", std::move(items));
    }
    keys.push(std::move(key.set("pressed", int(i) == bar.pressed)));
  }
  return StateValue::object().set("soft_keys", std::move(keys));
}

LRESULT CALLBACK bar_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;  // a tap on the bar leaves the owner active
    case WM_LBUTTONDOWN: {
      Bar bar;
      if (bar_of(hwnd, bar)) {
        int key = key_at(bar, hwnd, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        set_pressed(hwnd, key >= 0 && bar.content.keys[size_t(key)].enabled ? key : -1);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      Bar bar;
      if (!bar_of(hwnd, bar)) return 0;
      int key = key_at(bar, hwnd, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
      int was = bar.pressed;
      set_pressed(hwnd, -1);
      if (key >= 0 && key == was) activate(hwnd, size_t(key));
      return 0;
    }
    case WM_KEYDOWN:
      if (wp == VK_F1 || wp == VK_F2) activate(hwnd, wp == VK_F1 ? 0 : 1);
      return 0;
    case WM_KEYUP:
      return 0;
    case SHCMBM_GETMENU: {
      Bar bar;
      return bar_of(hwnd, bar) ? reinterpret_cast<LRESULT>(bar.content.menu) : 0;
    }
    case SHCMBM_GETSUBMENU: {
      HMENU menu = nullptr;
      change(hwnd, [&](Bar& bar) {
        if (SoftKey* k = find_key(bar, UINT(lp))) menu = k->menu;
      });
      return reinterpret_cast<LRESULT>(menu);
    }
    case SHCMBM_SETSUBMENU: {
      HMENU old = nullptr;
      change(hwnd, [&](Bar& bar) {
        if (SoftKey* k = find_key(bar, UINT(wp))) {
          old = k->menu;
          k->menu = reinterpret_cast<HMENU>(lp);
        }
      });
      InvalidateRect(hwnd, nullptr, FALSE);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_ENABLEBUTTON: {
      bool found = false;
      change(hwnd, [&](Bar& bar) {
        if (SoftKey* k = find_key(bar, UINT(wp))) {
          k->enabled = LOWORD(lp) != 0;
          found = true;
        }
      });
      if (found) InvalidateRect(hwnd, nullptr, FALSE);
      return found;
    }
    case TB_GETBUTTONINFOW:
    case TB_SETBUTTONINFOW:
      return button_info(hwnd, msg, wp, reinterpret_cast<LPTBBUTTONINFOW>(lp));
    case WM_SHOWWINDOW: {
      Bar bar;
      if (bar_of(hwnd, bar) && !bar.content.keys.empty()) {
        ce::gwes::set_soft_key_target(bar.top_level, wp ? hwnd : nullptr);
        ce::gwes::set_window_menu(bar.top_level, wp ? bar.content.menu : nullptr);
      }
      update_work_area(hwnd, wp != 0);
      break;
    }
    case WM_SETTINGCHANGE:
      if (wp == SETTINGCHANGE_RESET) follow_screen(hwnd);
      break;
    case WM_DESTROY: {
      Bar gone;
      bool found = false;
      {
        std::lock_guard lock(bars().mutex);
        auto it = bars().live.find(hwnd);
        if (it != bars().live.end()) {
          gone = std::move(it->second);
          bars().live.erase(it);
          found = true;
        }
      }
      if (found) {
        ce::gwes::set_soft_key_target(gone.top_level, nullptr);
        ce::gwes::set_window_menu(gone.top_level, nullptr);
        if (gone.content.menu) DestroyMenu(gone.content.menu);
      }
      update_work_area(hwnd, false);
      break;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void register_bar_class() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = bar_proc;
    wc.lpszClassName = reinterpret_cast<LPCWSTR>(kBarClass);
    ce::gwes::register_system_class(wc, 0);
    ce::gwes::set_state_describer(wc.lpszClassName, describe_bar);
  });
}

}  // namespace

int menu_bar_height() { return scaled(26); }

HWND create_menu_bar(HWND top_level, HWND owner, DWORD flags, COLORREF background, BarContent content) {
  register_bar_class();
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  int h = menu_bar_height();
  HWND bar = CreateWindowExW(WS_EX_NOACTIVATE, reinterpret_cast<LPCWSTR>(kBarClass), nullptr, WS_POPUP, 0,
                             height - h, width, h, top_level, nullptr, nullptr, nullptr);
  if (!bar) {
    if (content.menu) DestroyMenu(content.menu);
    return nullptr;
  }
  {
    std::lock_guard lock(bars().mutex);
    Bar& b = bars().live[bar];
    b.flags = flags;
    b.background = background;
    b.owner = owner;
    b.top_level = top_level;
    b.content = std::move(content);
  }
  if (!(flags & SHCMBF_HIDDEN)) ShowWindow(bar, SW_SHOWNOACTIVATE);
  return bar;
}

}  // namespace ce::aygshell
