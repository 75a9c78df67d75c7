// The empty soft-key bar: the button colour with a line along its top and, unless hidden, the
// input panel's keyboard button in the middle. Its height is taken off the bottom of the work
// area while it is shown (and given back when it is hidden, destroyed, or its process ends), and
// maximised windows shrink and grow back with it. It keeps to the bottom of the screen when the
// screen turns.
#include "aygshell/menu_bar.h"

#include <aygshell.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "coredll/internal/window_manager.h"

namespace ce::aygshell {
namespace {

constexpr char16_t kBarClass[] = u"SoftKeyBar";

struct Bar {
  DWORD flags = 0;
  COLORREF background = 0;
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

Bar bar_of(HWND hwnd) {
  std::lock_guard lock(bars().mutex);
  auto it = bars().live.find(hwnd);
  return it == bars().live.end() ? Bar{} : it->second;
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

void paint(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  Bar bar = bar_of(hwnd);
  RECT rc{};
  GetClientRect(hwnd, &rc);
  fill(dc, rc, (bar.flags & SHCMBF_COLORBK) ? bar.background : GetSysColor(COLOR_BTNFACE));
  fill(dc, RECT{rc.left, rc.top, rc.right, rc.top + 1}, GetSysColor(COLOR_BTNSHADOW));
  if (!(bar.flags & SHCMBF_HIDESIPBUTTON)) paint_keyboard(dc, rc);
  EndPaint(hwnd, &ps);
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
    case WM_SHOWWINDOW:
      update_work_area(hwnd, wp != 0);
      break;
    case WM_SETTINGCHANGE:
      if (wp == SETTINGCHANGE_RESET) follow_screen(hwnd);
      break;
    case WM_DESTROY: {
      {
        std::lock_guard lock(bars().mutex);
        bars().live.erase(hwnd);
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
  });
}

}  // namespace

int menu_bar_height() { return scaled(26); }

HWND create_menu_bar(HWND owner, DWORD flags, COLORREF background) {
  register_bar_class();
  int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  int h = menu_bar_height();
  HWND bar = CreateWindowExW(WS_EX_NOACTIVATE, reinterpret_cast<LPCWSTR>(kBarClass), nullptr, WS_POPUP, 0,
                             height - h, width, h, owner, nullptr, nullptr, nullptr);
  if (!bar) return nullptr;
  {
    std::lock_guard lock(bars().mutex);
    bars().live[bar] = Bar{flags, background};
  }
  if (!(flags & SHCMBF_HIDDEN)) ShowWindow(bar, SW_SHOWNOACTIVATE);
  return bar;
}

}  // namespace ce::aygshell
