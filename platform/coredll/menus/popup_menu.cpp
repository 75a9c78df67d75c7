// TrackPopupMenuEx: the menu shown as a bordered popup over everything, which never takes the
// activation, and a loop of its own that takes the stylus and the keys until an item is chosen
// or the menu is cancelled. A submenu opens beside its item; a tap outside every open menu, the
// escape key, a soft key, or the program losing the foreground cancels.
#include "coredll/menus/popup_menu.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/state_value.h"
#include "base/utf.h"
#include "coredll/controls/drawing.h"
#include "coredll/internal/window_manager.h"
#include "coredll/menus/menu_store.h"
#include "coredll/menus/popup_layout.h"

namespace ce::menus {
namespace {

constexpr char16_t kPopupClass[] = u"PopupMenu";

// One open menu window. `items` and `rows` run in parallel, one rectangle for each item, and `hot`
// indexes both. The items are a copy, so a program that changes or destroys the menu while it is
// shown does not disturb the indexes.
struct Level {
  HMENU menu = nullptr;
  std::vector<Item> items;  // as they were when the level opened
  std::vector<RECT> rows;   // client coordinates
  HWND window = nullptr;
  // -1 when no row is hot. The arrow keys can also leave it on a grayed row, so code that acts on
  // it checks selectable_row first.
  int hot = -1;
};

// The state of one run of track, living on its stack. levels[0] is the menu asked for, and each
// later level is the submenu opened from the one before it.
struct Tracking {
  HWND owner = nullptr;
  UINT flags = 0;
  std::vector<Level> levels;
  bool done = false;
  // Zero means nothing was chosen, which is also what cancel leaves.
  UINT chosen = 0;
  bool pressed = false;  // the stylus went down on a menu
};

// Set by track while its menu is up, for code that gets no Tracking passed in: the window
// procedure, the state describer and EndMenu. Null means this thread shows no menu.
thread_local Tracking* t_tracking = nullptr;

// Used both to lay the rows out and to paint them, so the columns for marks and arrows agree. The
// border stays unscaled because FrameRect draws a frame one pixel thick.
PopupMetrics metrics(HDC dc) {
  PopupMetrics m;
  int text = ce::controls::text_height(dc, nullptr);
  m.row_height = std::max(text + ce::controls::scaled(5), ce::controls::scaled(18));
  m.separator_height = ce::controls::scaled(7);
  m.check_width = ce::controls::scaled(16);
  m.arrow_width = ce::controls::scaled(14);
  m.border = 1;
  return m;
}

// An item's text before and after its tab (the shortcut shown on the right).
std::pair<std::u16string, std::u16string> split_tab(const std::u16string& text) {
  auto tab = text.find(u'\t');
  if (tab == std::u16string::npos) return {text, {}};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

int measure(HDC dc, const std::u16string& text) {
  RECT r{0, 0, 0, 0};
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
  return r.right - r.left;
}

void fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// A check mark (a tick) or a radio mark (a dot) in the `box` left of the text.
void paint_mark(HDC dc, const RECT& box, bool radio, COLORREF color) {
  int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
  int u = std::max(1, ce::controls::scaled(1));
  HBRUSH brush = CreateSolidBrush(color);
  if (radio) {
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old_pen = SelectObject(dc, pen), old_brush = SelectObject(dc, brush);
    Ellipse(dc, cx - 3 * u, cy - 3 * u, cx + 3 * u, cy + 3 * u);
    // The old objects go back first: GDI does not delete a pen or brush properly while it is
    // selected in a device context.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
  } else {
    // Down from the left to the bottom, then up to the right, two pixels thick.
    for (int i = 0; i < 7 * u; ++i) {
      int x = cx - 3 * u + i;
      // With u = 1 and cy = 9, the seven columns start at y 8, 9, 10, 11, 10, 9, 8.
      int y = i < 3 * u ? cy - u + i : cy + 2 * u - (i - 3 * u);
      RECT px{x, y, x + 1, y + 2 * u};
      FillRect(dc, &px, brush);
    }
  }
  DeleteObject(brush);
}

// A small triangle pointing right: a submenu opens there.
void paint_arrow(HDC dc, const RECT& box, COLORREF color) {
  int u = std::max(1, ce::controls::scaled(1));
  int cx = (box.left + box.right) / 2 - 2 * u, cy = (box.top + box.bottom) / 2;
  HBRUSH brush = CreateSolidBrush(color);
  for (int i = 0; i <= 3 * u; ++i) {
    // Each column is two pixels shorter per step: with u = 1 the heights are 7, 5, 3 and 1.
    RECT col{cx + i, cy - (3 * u - i), cx + i + 1, cy + (3 * u - i) + 1};
    FillRect(dc, &col, brush);
  }
  DeleteObject(brush);
}

void paint_level(HDC dc, const Level& level, const RECT& client) {
  PopupMetrics m = metrics(dc);
  fill(dc, client, GetSysColor(COLOR_MENU));
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
  FrameRect(dc, &client, frame);
  DeleteObject(frame);
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < level.items.size(); ++i) {
    const Item& item = level.items[i];
    RECT row = level.rows[i];
    if (item.separator()) {
      int y = (row.top + row.bottom) / 2;
      fill(dc, RECT{row.left + 2, y, row.right - 2, y + 1}, GetSysColor(COLOR_BTNSHADOW));
      continue;
    }
    // A grayed row reached with the arrow keys is hot but gets no highlight.
    bool hot = int(i) == level.hot && item.selectable();
    if (hot) fill(dc, row, GetSysColor(COLOR_HIGHLIGHT));
    COLORREF color = (item.state & MFS_GRAYED) ? GetSysColor(COLOR_GRAYTEXT)
                     : hot                     ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                               : GetSysColor(COLOR_MENUTEXT);
    SetTextColor(dc, color);
    if (item.state & MFS_CHECKED)
      paint_mark(dc, RECT{row.left, row.top, row.left + m.check_width, row.bottom}, item.type & MFT_RADIOCHECK, color);
    auto [label, shortcut] = split_tab(item.text);
    // Label and shortcut share this rectangle, one from each end; open_level measured both plus a
    // gap, so the widest row still has room.
    RECT text{row.left + m.check_width, row.top, row.right - m.arrow_width, row.bottom};
    ce::controls::draw_text(dc, label, text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!shortcut.empty()) ce::controls::draw_text(dc, shortcut, text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    if (item.submenu) paint_arrow(dc, RECT{row.right - m.arrow_width, row.top, row.right, row.bottom}, color);
  }
}

// Finds nothing while a window is being created or destroyed, since open_level adds the level
// after creation and close_from removes it before destruction.
Level* level_of(HWND window) {
  if (!t_tracking) return nullptr;
  for (Level& l : t_tracking->levels)
    if (l.window == window) return &l;
  return nullptr;
}

// Handles only activation and painting. Stylus and key messages are taken by intercept in track's
// loop before they would be dispatched here.
LRESULT CALLBACK popup_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    // Claims the background is erased, because paint_level fills the whole client area itself;
    // erasing first would flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      // BeginPaint and EndPaint run even without a level: they validate the window, and without
      // them WM_PAINT would keep coming.
      HDC dc = BeginPaint(hwnd, &ps);
      if (Level* level = level_of(hwnd); dc && level) {
        RECT client{};
        GetClientRect(hwnd, &client);
        HGDIOBJ old = SelectObject(dc, ce::controls::font_or_system(nullptr));
        paint_level(dc, *level, client);
        SelectObject(dc, old);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

void register_popup_class() {
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = popup_proc;
    wc.lpszClassName = reinterpret_cast<LPCWSTR>(kPopupClass);
    ce::gwes::register_system_class(wc, 0);
    ce::gwes::set_state_describer(wc.lpszClassName, describe_popup);
  });
}

bool selectable_row(const Level& level, int row) {
  return row >= 0 && size_t(row) < level.items.size() && level.items[size_t(row)].selectable();
}

void set_hot(Level& level, int row) {
  if (level.hot == row) return;
  level.hot = row;
  InvalidateRect(level.window, nullptr, FALSE);
}

// Closes the innermost levels until `depth` remain: with three open, depth 1 leaves only the
// outermost and depth 0 none. References to the closed levels dangle afterwards. The level is
// popped before its window is destroyed, so messages sent during destruction no longer find it.
void close_from(Tracking& t, size_t depth) {
  while (t.levels.size() > depth) {
    HWND w = t.levels.back().window;
    t.levels.pop_back();
    if (GetCapture() == w) ReleaseCapture();
    DestroyWindow(w);
  }
  // The outermost window holds the capture for all levels, so a tap beside the menus also reaches
  // this thread and can cancel.
  if (!t.levels.empty() && GetCapture() != t.levels.front().window) SetCapture(t.levels.front().window);
}

// Opens `menu` as a new level with its corner from `place`; false when it has no items.
template <class Place>
bool open_level(Tracking& t, HMENU menu, UINT index, Place&& place) {
  // Sent before the items are copied, so the owner can still fill or change the menu, and without
  // this function holding the lock, since the handler may run on another thread and need the menu
  // table.
  if (!(t.flags & TPM_NONOTIFY) && IsWindow(t.owner))
    SendMessageW(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(index, FALSE));
  Level level;
  level.menu = menu;
  {
    // Held just for the copy. The handler above may have emptied or destroyed the menu, hence the
    // new lookup.
    auto held = lock();
    Menu* m = find(menu);
    if (!m || m->items.empty()) return false;
    level.items = m->items;
  }
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, ce::controls::font_or_system(nullptr));
  std::vector<RowSpec> specs;
  for (const Item& item : level.items) {
    auto [label, shortcut] = split_tab(item.text);
    int w = item.separator() ? 0 : measure(dc, label);
    // A label 40 wide and a shortcut 30 wide need 82 where scaled(12) is 12.
    if (!shortcut.empty()) w += ce::controls::scaled(12) + measure(dc, shortcut);
    specs.push_back(RowSpec{item.separator(), w});
  }
  PopupMetrics m = metrics(dc);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  SIZE size{};
  level.rows = layout_rows(specs, m, size);
  POINT corner = place(size);
  // A child window cannot own a popup, so this climbs to the top-level window above the owner.
  HWND top_owner = t.owner;
  while (top_owner && (GetWindowLongW(top_owner, GWL_STYLE) & WS_CHILD)) top_owner = GetParent(top_owner);
  level.window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, reinterpret_cast<LPCWSTR>(kPopupClass), nullptr,
                                 WS_POPUP, corner.x, corner.y, size.cx, size.cy, top_owner, nullptr, nullptr, nullptr);
  if (!level.window) return false;
  // Added before the window is shown: UpdateWindow paints at once, and popup_proc finds the level
  // through this list.
  t.levels.push_back(std::move(level));
  ShowWindow(t.levels.back().window, SW_SHOWNOACTIVATE);
  UpdateWindow(t.levels.back().window);
  if (t.levels.size() == 1) SetCapture(t.levels.front().window);
  return true;
}

// Opens the submenu of `row`, which callers have checked with selectable_row. The keyboard passes
// select_first so that the next arrow key starts from a row; the stylus does not.
void open_submenu(Tracking& t, size_t depth, int row, bool select_first) {
  Level& parent = t.levels[depth];
  const Item& item = parent.items[size_t(row)];
  if (!item.submenu || !item.selectable()) return;
  close_from(t, depth + 1);
  // The rectangles are copied because open_level may reallocate `levels` and leave `parent` and
  // `item` dangling. The window has no frame of its own outside the client area, so adding its
  // corner turns row coordinates into screen ones.
  RECT menu_rect{}, item_rect = parent.rows[size_t(row)];
  GetWindowRect(parent.window, &menu_rect);
  OffsetRect(&item_rect, menu_rect.left, menu_rect.top);
  RECT screen = ce::gwes::work_area();
  if (!open_level(t, item.submenu, UINT(row),
                  [&](SIZE size) { return place_submenu(size, menu_rect, item_rect, screen); }))
    return;
  if (select_first) {
    Level& sub = t.levels.back();
    for (size_t i = 0; i < sub.items.size(); ++i)
      if (sub.items[i].selectable()) {
        set_hot(sub, int(i));
        break;
      }
  }
}

// The row at the screen point: the innermost level first; false when no menu is there.
bool hit(const Tracking& t, POINT p, size_t& depth, int& row) {
  // Counts down to 0 without wrapping the unsigned index. Submenus may cover their parents, so the
  // last opened is asked first.
  for (size_t d = t.levels.size(); d-- > 0;) {
    RECT w{};
    GetWindowRect(t.levels[d].window, &w);
    if (!PtInRect(&w, p)) continue;
    depth = d;
    // Stays -1 on the border, where the point is on the menu but on no row. Separators and grayed
    // rows are reported like others, and the callers filter them.
    row = -1;
    POINT c{p.x - w.left, p.y - w.top};
    for (size_t i = 0; i < t.levels[d].rows.size(); ++i)
      if (PtInRect(&t.levels[d].rows[i], c)) row = int(i);
    return true;
  }
  return false;
}

// Acts on a row as Enter, a mnemonic or a stylus release does: a submenu opens with its first
// selectable row hot, and a command ends the loop with its id. Row -1, separators and grayed items
// do nothing.
void choose(Tracking& t, size_t depth, int row) {
  Level& level = t.levels[depth];
  if (!selectable_row(level, row)) return;
  if (level.items[size_t(row)].submenu) {
    set_hot(level, row);
    open_submenu(t, depth, row, true);
    return;
  }
  t.chosen = level.items[size_t(row)].id;
  t.done = true;
}

// Only marks the end; track closes the windows once its loop sees `done`. That lets handlers call
// this while they still use a level.
void cancel(Tracking& t) {
  t.chosen = 0;
  t.done = true;
}

void stylus(Tracking& t, const MSG& msg) {
  POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  // With the capture set, the coordinates are relative to the capturing window even when the
  // stylus is over a submenu.
  ClientToScreen(msg.hwnd, &p);
  size_t depth = 0;
  int row = -1;
  bool on_menu = hit(t, p, depth, row);
  if (msg.message == WM_LBUTTONDOWN) {
    if (!on_menu) return cancel(t);
    t.pressed = true;
  }
  // Without a press on a menu first, moves and releases do nothing, so the release of the tap that
  // opened the menu chooses no item. Sliding off the menus keeps the hot row, and lifting there
  // leaves them open.
  if (!t.pressed || !on_menu) {
    if (msg.message == WM_LBUTTONUP) t.pressed = false;
    return;
  }
  Level& level = t.levels[depth];
  if (msg.message == WM_LBUTTONUP) {
    t.pressed = false;
    // An item with a submenu is skipped here: the press or the slide onto it has already opened
    // the submenu, which stays up.
    if (selectable_row(level, row) && !level.items[size_t(row)].submenu) choose(t, depth, row);
    return;
  }
  int hot = selectable_row(level, row) ? row : -1;
  // Nothing happens while the stylus stays on the same row, so its open submenu is not rebuilt on
  // every move. A new row, or none, closes the deeper levels first.
  if (hot != level.hot) {
    close_from(t, depth + 1);
    set_hot(t.levels[depth], hot);
    if (hot >= 0 && t.levels[depth].items[size_t(hot)].submenu) open_submenu(t, depth, hot, false);
  }
}

void step(Level& level, int direction) {
  int n = int(level.items.size());
  int row = level.hot;
  for (int tries = 0; tries < n; ++tries) {
    // Adding n keeps the left side of % from going negative: with four rows, up from 0 gives (0 -
    // 1 + 4) % 4 = 3 and down from 3 gives 0. With no hot row, down starts at the first and up at
    // the last. Grayed rows are stopped at, and a menu of separators alone leaves `hot` unchanged.
    row = row < 0 ? (direction > 0 ? 0 : n - 1) : (row + direction + n) % n;
    if (!level.items[size_t(row)].separator()) {
      set_hot(level, row);
      return;
    }
  }
}

// The item whose "&x" is the character, in the innermost menu.
int mnemonic_row(const Level& level, char16_t c) {
  auto upper = [](char16_t k) { return k >= u'a' && k <= u'z' ? char16_t(k - 32) : k; };
  char16_t want = upper(c);
  for (size_t i = 0; i < level.items.size(); ++i) {
    const std::u16string& text = level.items[i].text;
    for (size_t k = 0; k + 1 < text.size(); ++k) {
      if (text[k] != u'&') continue;
      char16_t m = text[k + 1];
      if (m == u'&') {
        // A doubled && is a literal ampersand, so both are passed over: in "R&&D &x" the mnemonic
        // is x. The first single & decides for its item, and the first matching item wins.
        ++k;
        continue;
      }
      if (upper(m) == want) return int(i);
      break;
    }
  }
  return -1;
}

// Keys go to the innermost level, so at least one must be open. Left and Escape pass the last
// index as the count to keep: with three levels, close_from(t, 2) closes only the third, and its
// parent still has its hot row.
void key(Tracking& t, const MSG& msg) {
  size_t depth = t.levels.size() - 1;
  Level& level = t.levels.back();
  switch (msg.wParam) {
    case VK_UP:
      return step(level, -1);
    case VK_DOWN:
      return step(level, 1);
    case VK_RIGHT:
      if (selectable_row(level, level.hot) && level.items[size_t(level.hot)].submenu) open_submenu(t, depth, level.hot, true);
      return;
    case VK_LEFT:
      if (depth > 0) close_from(t, depth);
      return;
    case VK_ESCAPE:
      if (depth > 0) return close_from(t, depth);
      return cancel(t);
    case VK_RETURN:
      return choose(t, depth, level.hot);
    case VK_F1:
    case VK_F2:
      return cancel(t);  // the soft keys close an open menu
    default:
      // Posts a WM_CHAR for the key, which comes back through the loop to intercept.
      TranslateMessage(&msg);  // a character may be an item's mnemonic
  }
}

// Handles the message when it is input for the menu; false for anything else.
bool intercept(Tracking& t, const MSG& msg) {
  switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      stylus(t, msg);
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      key(t, msg);
      return true;
    case WM_CHAR: {
      Level& level = t.levels.back();
      int row = mnemonic_row(level, char16_t(msg.wParam));
      if (row >= 0) choose(t, t.levels.size() - 1, row);
      return true;
    }
    // Swallowed because the matching key press was taken by the menu; the focus window should not
    // get half a keystroke.
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      return true;
  }
  return false;
}

UINT track(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude) {
  register_popup_class();
  Tracking t;
  t.owner = owner;
  t.flags = flags;
  RECT screen = ce::gwes::work_area();
  // Compared after each message, so that another window coming to the front cancels the menu.
  HWND foreground = GetForegroundWindow();
  // Set before the first level opens, because opening it already notifies the owner and paints. It
  // points at a local, so each way out clears it.
  t_tracking = &t;
  if (!open_level(t, menu, 0, [&](SIZE size) { return place_popup(size, at, flags, screen, exclude); })) {
    t_tracking = nullptr;
    return 0;
  }
  MSG msg{};
  while (!t.done) {
    // Takes all the thread's messages, not just the menu's; what intercept declines is dispatched,
    // so the program's other windows keep working meanwhile.
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      PostQuitMessage(int(msg.wParam));  // the program's own loop ends too
      cancel(t);
      break;
    }
    if (!intercept(t, msg)) DispatchMessageW(&msg);
    // A dispatched message may have destroyed the owner or moved the foreground. The check also
    // runs after a choice, so a command picked for an owner that is gone is dropped.
    if (!IsWindow(owner) || GetForegroundWindow() != foreground || t.levels.empty()) cancel(t);
  }
  close_from(t, 0);
  t_tracking = nullptr;
  return t.chosen;
}

}  // namespace

// Outermost first, and only those of the calling thread, since the tracking state is per thread.
std::vector<HWND> open_popups() {
  std::vector<HWND> out;
  if (t_tracking)
    for (const Level& l : t_tracking->levels) out.push_back(l.window);
  return out;
}

// Gives the open menu's rows in screen coordinates, with a selection of -1 when none is hot, or an
// empty value when the window is no open level of the calling thread.
StateValue describe_popup(HWND popup) {
  Level* level = level_of(popup);
  if (!level) return {};
  RECT w{};
  GetWindowRect(popup, &w);
  StateValue items = StateValue::list();
  for (size_t i = 0; i < level->items.size(); ++i) {
    const Item& item = level->items[i];
    RECT r = level->rows[i];
    OffsetRect(&r, w.left, w.top);
    StateValue v = StateValue::object();
    if (item.separator()) {
      v.set("separator", true);
    } else {
      v.set("text", ce::to_utf8(item.text));
      if (!item.submenu) v.set("command", item.id);
      v.set("submenu", item.submenu != nullptr).set("grayed", bool(item.state & MFS_GRAYED));
      v.set("checked", bool(item.state & MFS_CHECKED));
    }
    v.set("rect", StateValue::ints({r.left, r.top, r.right, r.bottom}));
    items.push(std::move(v.set("selected", int(i) == level->hot)));
  }
  return StateValue::object().set("selection", level->hot).set("items", std::move(items));
}

}  // namespace ce::menus

extern "C" {

BOOL WINAPI TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm) {
  {
    // Released before track runs, as its loop lasts as long as the menu is up and other threads
    // need the table.
    auto held = ce::menus::lock();
    if (!ce::menus::find(hMenu)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return FALSE;
    }
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (lptpm && lptpm->cbSize < sizeof(TPMPARAMS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (ce::menus::t_tracking) {  // one menu at a time on a thread
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  UINT chosen = ce::menus::track(hMenu, uFlags, POINT{x, y}, hwnd, lptpm ? &lptpm->rcExclude : nullptr);
  // With TPM_RETURNCMD the result is the id, 0 for none. Otherwise the command is posted, so the
  // owner handles it after this call has returned, and the result is TRUE even when the menu was
  // cancelled.
  if (uFlags & TPM_RETURNCMD) return BOOL(chosen);
  if (chosen && !(uFlags & TPM_NONOTIFY)) PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}

BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect) {
  (void)nReserved;
  (void)prcRect;
  return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}

BOOL WINAPI EndMenu(void) {
  if (!ce::menus::t_tracking) return FALSE;
  // Sets the flag only; the windows close when control is back in track's loop.
  ce::menus::cancel(*ce::menus::t_tracking);
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);  // wakes the menu's loop
  return TRUE;
}

}  // extern "C"
