// The tab strip (SysTabControl32) in the handset's flat style: tabs side by side from the left
// on the button colour, the current one in the window colour and framed on three sides, open
// towards the page above it. A tap on another tab, or the left and right keys, change the
// selection after asking the parent (TCN_SELCHANGING, which may refuse) and then tell it
// (TCN_SELCHANGE). TCM_SETCURSEL changes it without notifications.
#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commctrl/classes.h"
#include "commctrl/tab_layout.h"
#include "commctrl/window_state.h"
#include "base/utf.h"

namespace ce::commctrl {
namespace {

// Keeps the tabs, selection and font of each strip window and answers the TCM_ messages from them.
// The state is made at WM_NCCREATE and dropped at WM_NCDESTROY. Tab rectangles are not stored:
// item_rects works them out from the texts, font and window size each time, so painting, taps, hit
// tests and describe_tabs agree without a cache to refresh. User input goes through choose, which
// notifies the parent; messages that change the tabs or selection edit the state directly and
// repaint.
struct TabItem {
  std::u16string text;
  LPARAM param = 0;
};

struct TabState {
  std::vector<TabItem> items;
  // An index into items, or -1 for none. Inserting and deleting tabs must adjust it so that it
  // stays on the same tab.
  int selection = -1;
  // Set by WM_SETFONT and never deleted here, so it stays the caller's; null means the system
  // font.
  HFONT font = nullptr;
};

WindowStates<TabState>& store() {
  static WindowStates<TabState> s;
  return s;
}

// Rounds to the nearest pixel: 6 at 120 dpi is 7.5 and gives (720 + 48) / 96 = 8.
int dpi_scaled(int pixels96) {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return (pixels96 * (dpi > 0 ? dpi : 96) + 48) / 96;
}

HFONT font_of(const TabState& s) { return s.font ? s.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

LPCWSTR wide(const std::u16string& s) { return reinterpret_cast<LPCWSTR>(s.c_str()); }

// Measures each label with the strip's font and leaves the placing to layout_tabs. Without a DC
// the widths are 0, but there is still one for each tab.
std::vector<RECT> item_rects(HWND hwnd, const TabState& s) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  std::vector<int> widths;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = dc ? SelectObject(dc, font_of(s)) : nullptr;
  for (const TabItem& item : s.items) {
    SIZE size{};
    if (dc) GetTextExtentPoint32W(dc, wide(item.text), int(item.text.size()), &size);
    widths.push_back(size.cx);
  }
  if (dc) {
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
  }
  return layout_tabs(widths, rc.right, rc.bottom, dpi_scaled(6), dpi_scaled(30));
}

void fill(HDC dc, int l, int t, int r, int b, int color) {
  RECT rc{l, t, r, b};
  if (r > l && b > t) FillRect(dc, &rc, GetSysColorBrush(color));
}

// The order matters: background, then the line along the top, then the tabs, since the current tab
// paints over that line.
void paint(HWND hwnd, const TabState& s) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT rc{};
  GetClientRect(hwnd, &rc);
  fill(dc, rc.left, rc.top, rc.right, rc.bottom, COLOR_BTNFACE);
  std::vector<RECT> rects = item_rects(hwnd, s);
  const bool focused = GetFocus() == hwnd;
  // The line that closes the page area; the current tab breaks through it.
  fill(dc, rc.left, rc.top, rc.right, rc.top + 1, COLOR_WINDOWFRAME);
  HGDIOBJ old = SelectObject(dc, font_of(s));
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < rects.size(); ++i) {
    RECT r = rects[i];
    // With tab 2 current, tab 1 gets no separator because its right edge meets the frame, while
    // tabs 0 and 3 do.
    bool current = int(i) == s.selection;
    if (current) {
      fill(dc, r.left, r.top, r.right, r.bottom - 1, COLOR_WINDOW);
      fill(dc, r.left, r.top, r.left + 1, r.bottom, COLOR_WINDOWFRAME);
      fill(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_WINDOWFRAME);
      fill(dc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_WINDOWFRAME);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    } else {
      // A short separator at the right of a tab not next to the current one.
      if (int(i) + 1 != s.selection) fill(dc, r.right - 1, r.top + 4, r.right, r.bottom - 3, COLOR_BTNSHADOW);
      SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    }
    RECT text = r;
    DrawTextW(dc, wide(s.items[i].text), int(s.items[i].text.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The strip with the focus shows it as a dotted frame round the current tab's label.
    if (current && focused) {
      // The label is measured again because the text rectangle above spans the whole tab.
      RECT label = r;
      DrawTextW(dc, wide(s.items[i].text), int(s.items[i].text.size()), &label,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      int w = label.right - label.left, h = label.bottom - label.top;
      // Centred like the text, with two pixels to spare on each side: a label 30 wide in a tab
      // from 0 to 60 is drawn from 15 to 45 and its frame runs from 13 to 47. The top and bottom
      // are held inside the tab's edges.
      label.left = (r.left + r.right - w) / 2 - 2;
      label.right = label.left + w + 4;
      label.top = std::max(r.top + 1, (r.top + r.bottom - h) / 2 - 1);
      label.bottom = std::min(r.bottom - 1, label.top + h + 2);
      DrawFocusRect(dc, &label);
    }
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

// Sends the notification and returns the parent's answer. Without a parent the answer is 0, which
// choose takes as consent.
LRESULT notify(HWND hwnd, UINT code) {
  HWND parent = GetParent(hwnd);
  if (!parent) return 0;
  NMHDR hdr{hwnd, UINT_PTR(GetDlgCtrlID(hwnd)), code};
  return SendMessageW(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

// A selection change made by the user: the parent may refuse it.
void choose(HWND hwnd, TabState& s, int index) {
  // Tapping the current tab, or no tab at all (index -1), sends nothing.
  if (index < 0 || index >= int(s.items.size()) || index == s.selection) return;
  if (notify(hwnd, TCN_SELCHANGING)) return;
  // The parent's handler may have destroyed the strip.
  if (!IsWindow(hwnd)) return;
  // Set before TCN_SELCHANGE goes out, because the parent reads the new tab back with
  // TCM_GETCURSEL.
  s.selection = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  notify(hwnd, TCN_SELCHANGE);
}

// Fills only the fields the mask asks for. Text is cut to the buffer and always ended: Games with
// cchTextMax 4 gives Gam. A missing or empty buffer fails the call before anything is written.
bool copy_out(const TabItem& item, TCITEMW* out) {
  if (out->mask & TCIF_TEXT) {
    if (!out->pszText || out->cchTextMax <= 0) return false;
    size_t n = std::min(item.text.size(), size_t(out->cchTextMax - 1));
    for (size_t i = 0; i < n; ++i) out->pszText[i] = WCHAR(item.text[i]);
    out->pszText[n] = 0;
  }
  if (out->mask & TCIF_PARAM) out->lParam = item.param;
  // Tabs have no images here, so the answer is -1.
  if (out->mask & TCIF_IMAGE) out->iImage = -1;
  return true;
}

// Fields outside the mask keep their values, so TCM_SETITEMW can change the text and leave the
// parameter alone.
void copy_in(const TCITEMW& in, TabItem& item) {
  if ((in.mask & TCIF_TEXT) && in.pszText) item.text = ce::view16(in.pszText);
  if (in.mask & TCIF_PARAM) item.param = in.lParam;
}

LRESULT CALLBACK tab_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) store().create(hwnd);
  // Holding the shared state here keeps it valid through the handler even if the parent destroys
  // the strip during a notification.
  auto s = store().find(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wp, lp);
  int count = int(s->items.size());
  switch (msg) {
    case WM_NCDESTROY:
      store().drop(hwnd);
      break;
    case WM_ERASEBKGND:
      // Claims the background is erased: paint fills the whole strip itself, and erasing first
      // would only make it flicker.
      return 1;
    case WM_PAINT:
      paint(hwnd, *s);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE:
      // Without this, a dialog's keyboard handling would use the arrow keys to move between
      // controls and WM_KEYDOWN would not see them.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      POINT p{short(LOWORD(lp)), short(HIWORD(lp))};
      choose(hwnd, *s, tab_at(item_rects(hwnd, *s), p));
      return 0;
    }
    case WM_KEYDOWN:
      // The selection stops at both ends, where the key gets default handling. With no selection
      // (-1), the right key picks the first tab.
      if (wp == VK_LEFT && s->selection > 0) choose(hwnd, *s, s->selection - 1);
      else if (wp == VK_RIGHT && s->selection + 1 < count) choose(hwnd, *s, s->selection + 1);
      else break;
      return 0;
    case TCM_GETITEMCOUNT:
      return count;
    case TCM_INSERTITEMW: {
      if (!lp || int(wp) < 0) return -1;
      // An index past the end appends: 9 with three tabs inserts at 3.
      int at = std::min(int(wp), count);
      TabItem item;
      copy_in(*reinterpret_cast<const TCITEMW*>(lp), item);
      s->items.insert(s->items.begin() + at, std::move(item));
      // A strip without a selection selects its first tab. A tab put at or before the current one
      // pushes it along: selection 1 with an insert at 0 becomes 2.
      if (s->selection < 0) s->selection = 0;
      else if (at <= s->selection) ++s->selection;
      InvalidateRect(hwnd, nullptr, TRUE);
      return at;
    }
    case TCM_GETITEMW:
      if (!lp || int(wp) < 0 || int(wp) >= count) return FALSE;
      return copy_out(s->items[wp], reinterpret_cast<TCITEMW*>(lp));
    case TCM_SETITEMW:
      if (!lp || int(wp) < 0 || int(wp) >= count) return FALSE;
      copy_in(*reinterpret_cast<const TCITEMW*>(lp), s->items[wp]);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_DELETEITEM:
      if (int(wp) < 0 || int(wp) >= count) return FALSE;
      s->items.erase(s->items.begin() + int(wp));
      // Deleting the current tab leaves none selected, and the parent isn't told. Deleting an
      // earlier one moves the index down: selection 2 becomes 1 when tab 0 goes.
      if (int(wp) == s->selection) s->selection = -1;
      else if (int(wp) < s->selection) --s->selection;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_DELETEALLITEMS:
      s->items.clear();
      s->selection = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_GETCURSEL:
      return s->selection;
    case TCM_SETCURSEL: {
      // An index out of range leaves the selection alone; otherwise the previous one is returned,
      // which may also be -1.
      if (int(wp) < 0 || int(wp) >= count) return -1;
      int old = s->selection;
      s->selection = int(wp);
      if (old != s->selection) InvalidateRect(hwnd, nullptr, TRUE);
      return old;
    }
    case TCM_GETITEMRECT: {
      if (!lp || int(wp) < 0 || int(wp) >= count) return FALSE;
      *reinterpret_cast<RECT*>(lp) = item_rects(hwnd, *s)[wp];
      return TRUE;
    }
    case TCM_HITTEST: {
      if (!lp) return -1;
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lp);
      int at = tab_at(item_rects(hwnd, *s), info->pt);
      info->flags = at < 0 ? TCHT_NOWHERE : TCHT_ONITEMLABEL;
      return at;
    }
    case TCM_ADJUSTRECT: {
      // The strip is the whole window: the display area is the window less its height above it.
      if (!lp) return 0;
      auto* r = reinterpret_cast<RECT*>(lp);
      RECT rc{};
      GetClientRect(hwnd, &rc);
      // A nonzero wp turns a display area into the window rectangle around it, zero does the
      // reverse. With a strip 24 high, a bottom of 176 becomes 200, and 200 becomes 176. The
      // bottom never goes above the top.
      if (wp) r->bottom += rc.bottom;
      else r->bottom = std::max(r->top, r->bottom - rc.bottom);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

WNDPROC tab_window_proc() { return tab_proc; }

// Reports the tabs and selection with the rectangles in screen coordinates; empty for a window
// without strip state.
StateValue describe_tabs(HWND tabs) {
  auto s = store().find(tabs);
  if (!s) return {};
  std::vector<RECT> rects = item_rects(tabs, *s);
  StateValue items = StateValue::list();
  for (size_t i = 0; i < s->items.size(); ++i) {
    StateValue item = StateValue::object().set("text", ce::to_utf8(s->items[i].text));
    if (i < rects.size()) {
      RECT r = rects[i];
      // The rectangle is mapped as two points, its top left and bottom right corners.
      MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&r), 2);
      item.set("rect", StateValue::ints({r.left, r.top, r.right, r.bottom}));
    }
    items.push(std::move(item.set("selected", int(i) == s->selection)));
  }
  return StateValue::object().set("selection", s->selection).set("items", std::move(items));
}

}  // namespace ce::commctrl
