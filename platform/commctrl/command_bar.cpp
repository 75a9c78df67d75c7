// The command bar (ToolbarWindow32 at the top of its parent): image buttons, separators, the
// titles of a menu bar and the ok and close adornments, drawn flat on the button face. A tap
// on a button sends the parent WM_COMMAND with its id (a check button toggles first); a tap on
// a menu title opens that menu below it, whose choice the parent gets as WM_COMMAND; ok sends
// IDOK and close sends WM_CLOSE.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "base/utf.h"
#include "commctrl/classes.h"
#include "commctrl/command_bar.h"
#include "commctrl/window_state.h"

namespace ce::commctrl {
namespace {

// Built on first use and shared by the window procedure and the functions other files call; it
// maps each bar window to its state.
WindowStates<BarState>& store() {
  static WindowStates<BarState> s;
  return s;
}

// Converts a length given for 96 dots per inch to the screen's density, rounded to the nearest
// pixel: 7 becomes 9 at 120 dpi and 14 at 192 dpi.
int scaled(int px) {
  HDC dc = GetDC(nullptr);
  int v = MulDiv(px, GetDeviceCaps(dc, LOGPIXELSX), 96);
  ReleaseDC(nullptr, dc);
  return v;
}

int bar_width(HWND hwnd) {
  RECT rc{};
  GetClientRect(hwnd, &rc);
  return rc.right;
}

// The width follows the image width, so a change of image size moves the buttons too. With 16
// pixel images at 96 dpi a button is 23 pixels wide.
int button_width(const BarState& s) { return s.image_cx + scaled(7); }
int separator_width() { return scaled(6); }

// Must pass the model the same three widths as item_rect does, or taps would land on other items
// than the ones drawn there.
std::optional<size_t> hit(HWND hwnd, const BarState& s, int x) {
  return s.model.hit(x, bar_width(hwnd), button_width(s), separator_width());
}

// The rectangle is derived afresh from the model's layout on each call, so nothing needs updating
// when items or the window change. It comes back empty for an index without an item and for an
// item the layout gives a negative left, and callers test for that. One pixel is left free above
// and below, which keeps the shadow line at the bottom edge visible.
RECT item_rect(HWND hwnd, const BarState& s, size_t i) {
  std::vector<int> left = s.model.layout(bar_width(hwnd), button_width(s), separator_width());
  RECT rc{};
  GetClientRect(hwnd, &rc);
  const BarItem* item = s.model.at(i);
  if (!item || left[i] < 0) return RECT{};
  int w = item->kind == BarItem::Kind::Button      ? button_width(s)
          : item->kind == BarItem::Kind::Separator ? separator_width()
                                                   : item->width;
  return RECT{left[i], 1, left[i] + w, rc.bottom - 1};
}

HFONT bar_font() { return static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

// Measures with the font that paint selects, so a title fits its item, and adds 10 scaled pixels
// of padding in total.
int text_width(const std::u16string& text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bar_font());
  SIZE size{};
  GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx + scaled(10);
}

void draw_close(HDC dc, RECT r) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, arm = scaled(4);
  HPEN pen = CreatePen(PS_SOLID, std::max(1, scaled(2)), GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, cx - arm, cy - arm, nullptr);
  LineTo(dc, cx + arm, cy + arm);
  MoveToEx(dc, cx + arm, cy - arm, nullptr);
  LineTo(dc, cx - arm, cy + arm);
  // The pen has to be out of the device context before it is deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void paint(HWND hwnd, const BarState& s) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT edge{client.left, client.bottom - 1, client.right, client.bottom};
  FillRect(dc, &edge, GetSysColorBrush(COLOR_BTNSHADOW));
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ old_font = SelectObject(dc, bar_font());
  for (size_t i = 0; i < s.model.count(); ++i) {
    const BarItem& item = *s.model.at(i);
    RECT r = item_rect(hwnd, s, i);
    if (r.right <= r.left) continue;
    // An item looks pressed either through its own state bits or because the tap in progress began
    // on it. An empty s.pressed equals no index.
    bool down = (item.state & (TBSTATE_PRESSED | TBSTATE_CHECKED)) || s.pressed == std::optional<size_t>(i);
    bool enabled = item.state & TBSTATE_ENABLED;
    if (item.kind == BarItem::Kind::Separator) {
      int x = (r.left + r.right) / 2;
      RECT line{x, r.top + scaled(3), x + 1, r.bottom - scaled(3)};
      FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
      continue;
    }
    if (down) {
      // A checked button at rest gets the light face, and the one being tapped gets the dark face
      // even if it is checked.
      FillRect(dc, &r, GetSysColorBrush((item.state & TBSTATE_CHECKED) && s.pressed != std::optional<size_t>(i)
                                            ? COLOR_BTNHIGHLIGHT
                                            : COLOR_BTNSHADOW));
      DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    }
    int shift = down ? 1 : 0;
    switch (item.kind) {
      case BarItem::Kind::Button:
        // Without an image list a button shows only its background. The image is centred, so 16
        // pixels in a 23 pixel button start 3 from its left, one more while it is down.
        if (s.images)
          ImageList_Draw(s.images, item.image, dc, (r.left + r.right - s.image_cx) / 2 + shift,
                         (r.top + r.bottom - s.image_cy) / 2 + shift, enabled ? ILD_TRANSPARENT : ILD_TRANSPARENT | ILD_BLEND50);
        break;
      case BarItem::Kind::Menu:
      case BarItem::Kind::Ok: {
        SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        RECT t = r;
        OffsetRect(&t, shift, shift);
        DrawTextW(dc, reinterpret_cast<LPCWSTR>(item.text.c_str()), int(item.text.size()), &t,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        break;
      }
      case BarItem::Kind::Close:
        OffsetRect(&r, shift, shift);
        draw_close(dc, r);
        break;
      case BarItem::Kind::Separator:
        break;
    }
  }
  SelectObject(dc, old_font);
  EndPaint(hwnd, &ps);
}

void send_command(HWND hwnd, int id) {
  // Sent, not posted: the parent has handled the command, and may have destroyed this bar, by the
  // time the call returns.
  SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

// Opens a menu title's popup under it; the parent gets the chosen item's WM_COMMAND. A title
// without a popup is a command of its own.
void open_menu(HWND hwnd, BarState& s, size_t i) {
  // For a menu title the command field holds its position in s.menu, not a command id.
  int position = s.model.at(i)->command;
  HMENU popup = GetSubMenu(s.menu, position);
  if (!popup) {
    UINT id = GetMenuItemID(s.menu, position);
    if (id != UINT(-1)) send_command(hwnd, int(id));
    return;
  }
  RECT r = item_rect(hwnd, s, i);
  POINT at{r.left, r.bottom};
  ClientToScreen(hwnd, &at);
  // Marks the title as down and paints it at once, because the tracking call below returns only
  // after the menu has closed.
  s.pressed = i;
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  TrackPopupMenuEx(popup, TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, GetParent(hwnd), nullptr);
  if (auto again = store().find(hwnd)) {  // the parent may have destroyed the bar meanwhile
    again->pressed.reset();
    InvalidateRect(hwnd, nullptr, FALSE);
  }
}

void release(HWND hwnd, BarState& s, int x) {
  // The pressed item is copied and cleared before anything is sent, so a message arriving during
  // the command finds no tap in progress.
  std::optional<size_t> was = s.pressed;
  s.pressed.reset();
  ReleaseCapture();
  InvalidateRect(hwnd, nullptr, FALSE);
  // Letting go over another item, or over none, cancels the tap. Only x is compared, so how far up
  // or down the release happens makes no difference.
  if (!was || hit(hwnd, s, x) != was) return;
  BarItem& item = *s.model.at(*was);
  switch (item.kind) {
    case BarItem::Kind::Button:
      // The toggle comes first so that a parent asking TB_ISBUTTONCHECKED while it handles the
      // command gets the state after the tap.
      if (item.style & TBSTYLE_CHECK) s.model.tap_check(*was);
      send_command(hwnd, item.command);
      break;
    case BarItem::Kind::Ok:
      send_command(hwnd, IDOK);
      break;
    case BarItem::Kind::Close:
      // Posted so that the parent closes, and destroys its children, only after this handler has
      // returned.
      PostMessageW(GetParent(hwnd), WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

// Applies a TB_* change of one state bit to the button with command id `id`.
LRESULT set_bit(HWND hwnd, BarState& s, WPARAM id, BYTE bit, bool on) {
  std::optional<size_t> i = s.model.find_command(int(id));
  if (!i) return FALSE;
  BarItem& item = *s.model.at(*i);
  // The other bits stay as they are: checking an enabled button turns 0x04 into 0x05. An unknown
  // id has already returned FALSE without a repaint.
  item.state = on ? uint8_t(item.state | bit) : uint8_t(item.state & ~bit);
  InvalidateRect(hwnd, nullptr, FALSE);
  return TRUE;
}

// Gives 1 or 0, or -1 when no item has the id; a caller that only tests for nonzero would take -1
// as set.
LRESULT get_bit(const BarState& s, WPARAM id, BYTE bit) {
  std::optional<size_t> i = s.model.find_command(int(id));
  return i ? LRESULT((s.model.at(*i)->state & bit) != 0) : LRESULT(-1);
}

// Only the separator style bit decides the kind. No width is stored, since item_rect computes it
// for buttons and separators. The data and string values are just carried along for TB_GETBUTTON
// to hand back.
BarItem from_button(const TBBUTTON& b) {
  BarItem item;
  item.kind = (b.fsStyle & TBSTYLE_SEP) ? BarItem::Kind::Separator : BarItem::Kind::Button;
  item.image = b.iBitmap;
  item.command = b.idCommand;
  item.state = b.fsState;
  item.style = b.fsStyle;
  item.data = b.dwData;
  item.string = b.iString;
  return item;
}

LRESULT bar_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The state is created here, and the message still goes on to DefWindowProcW, whose result lets
  // the creation continue. Messages that come before this one find no state and get default
  // handling.
  if (msg == WM_NCCREATE) {
    auto s = store().create(hwnd);
    s->image_cx = s->image_cy = scaled(16);
  }
  // This shared pointer keeps the state alive for the whole call. A command or a popup menu can
  // lead the parent to destroy the bar, and the WM_NCDESTROY handled inside that call drops the
  // store's own reference.
  auto held = store().find(hwnd);
  if (!held) return DefWindowProcW(hwnd, msg, wp, lp);
  BarState& s = *held;
  switch (msg) {
    case WM_NCDESTROY:
      if (s.images) ImageList_Destroy(s.images);
      // A menu is destroyed only when the bar is marked as its owner; otherwise the handle is left
      // alone.
      if (s.menu && s.owns_menu) DestroyMenu(s.menu);
      store().drop(hwnd);
      break;
    case WM_ERASEBKGND:
      // Reports the background as erased, because paint fills the whole client area itself;
      // erasing first would only flicker.
      return 1;
    case WM_PAINT:
      paint(hwnd, s);
      return 0;
    case WM_LBUTTONDOWN: {
      std::optional<size_t> i = hit(hwnd, s, GET_X_LPARAM(lp));
      if (!i) return 0;
      // Menu titles act on the press, while the other items wait for the release and can still be
      // cancelled.
      if (s.model.at(*i)->kind == BarItem::Kind::Menu) {
        open_menu(hwnd, s, *i);
        return 0;
      }
      s.pressed = i;
      // With the capture the release reaches this window even when it happens outside the bar;
      // without it the item could stay drawn as pressed.
      SetCapture(hwnd);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case WM_LBUTTONUP:
      if (s.pressed) release(hwnd, s, GET_X_LPARAM(lp));
      return 0;
    case TB_BUTTONSTRUCTSIZE:
      return 0;
    case TB_ADDBUTTONSW:
    case TB_INSERTBUTTONW: {
      size_t count = msg == TB_ADDBUTTONSW ? size_t(wp) : 1;
      const auto* buttons = reinterpret_cast<const TBBUTTON*>(lp);
      if (!buttons || count == 0) return FALSE;
      size_t at = msg == TB_ADDBUTTONSW ? s.model.count() : size_t(wp);
      // Advancing the index keeps the caller's order: buttons inserted one after another from 3 go
      // to 3, 4 and so on.
      for (size_t k = 0; k < count; ++k) s.model.insert(at + k, from_button(buttons[k]));
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case TB_DELETEBUTTON: {
      const BarItem* item = s.model.at(size_t(wp));
      // The ok and close adornments count as items and have indexes, but a caller cannot delete
      // them through this message.
      if (!item || item->kind == BarItem::Kind::Ok || item->kind == BarItem::Kind::Close) return FALSE;
      s.model.remove(size_t(wp));
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case TB_BUTTONCOUNT:
      return LRESULT(s.model.count());
    case TB_GETBUTTON: {
      const BarItem* item = s.model.at(size_t(wp));
      auto* out = reinterpret_cast<TBBUTTON*>(lp);
      if (!item || !out) return FALSE;
      *out = TBBUTTON{item->image, item->command, item->state, item->style, {0, 0}, item->data, item->string};
      return TRUE;
    }
    case TB_COMMANDTOINDEX: {
      std::optional<size_t> i = s.model.find_command(int(wp));
      return i ? LRESULT(*i) : -1;
    }
    case TB_GETITEMRECT: {
      auto* out = reinterpret_cast<RECT*>(lp);
      if (!out || !s.model.at(size_t(wp))) return FALSE;
      *out = item_rect(hwnd, s, size_t(wp));
      // An item without a place on the bar yields an empty rectangle, reported as failure although
      // the output was written.
      return out->right > out->left;
    }
    case TB_ENABLEBUTTON: return set_bit(hwnd, s, wp, TBSTATE_ENABLED, LOWORD(lp) != 0);
    case TB_CHECKBUTTON: return set_bit(hwnd, s, wp, TBSTATE_CHECKED, LOWORD(lp) != 0);
    case TB_PRESSBUTTON: return set_bit(hwnd, s, wp, TBSTATE_PRESSED, LOWORD(lp) != 0);
    case TB_HIDEBUTTON: return set_bit(hwnd, s, wp, TBSTATE_HIDDEN, LOWORD(lp) != 0);
    case TB_ISBUTTONENABLED: return get_bit(s, wp, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return get_bit(s, wp, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED: return get_bit(s, wp, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN: return get_bit(s, wp, TBSTATE_HIDDEN);
    case TB_GETSTATE: {
      std::optional<size_t> i = s.model.find_command(int(wp));
      return i ? LRESULT(s.model.at(*i)->state) : -1;
    }
    case TB_SETSTATE: {
      std::optional<size_t> i = s.model.find_command(int(wp));
      if (!i) return FALSE;
      // Replaces every bit at once, so passing TBSTATE_CHECKED alone also disables the button.
      s.model.at(*i)->state = uint8_t(LOWORD(lp));
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    }
    case TB_SETBITMAPSIZE:
      if (s.images && ImageList_GetImageCount(s.images) > 0) return FALSE;  // images of the old size are in
      // A size of zero is raised to 1, so images and buttons keep a positive width.
      s.image_cx = std::max(1, int(LOWORD(lp)));
      s.image_cy = std::max(1, int(HIWORD(lp)));
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case TB_SETBUTTONSIZE:
    case TB_AUTOSIZE:
      return TRUE;  // buttons are as wide as their images and as high as the bar
    case TB_ADDBITMAP:
      return add_bitmap(hwnd, s, int(wp), reinterpret_cast<const TBADDBITMAP*>(lp));
    case TB_SETIMAGELIST: {
      HIMAGELIST old = s.images;
      s.images = reinterpret_cast<HIMAGELIST>(lp);
      // The icon size of the new list replaces the current one and so changes the button widths; a
      // null list leaves the last size in place. The previous list is returned to the caller, not
      // destroyed.
      if (s.images) ImageList_GetIconSize(s.images, &s.image_cx, &s.image_cy);
      InvalidateRect(hwnd, nullptr, FALSE);
      return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s.images);
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

std::shared_ptr<BarState> bar_state(HWND hwnd) { return store().find(hwnd); }

void add_menu_titles(HWND hwnd, BarState& s, size_t at) {
  // An invalid menu gives -1, so the loop below does not run and no titles are added.
  int n = GetMenuItemCount(s.menu);
  for (int k = 0; k < n; ++k) {
    WCHAR title[128] = {};
    // Filled in anew for each title because the call overwrites cch with the length it found. The
    // buffer holds 127 characters and the terminator.
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE | MIIM_STATE;
    info.dwTypeData = title;
    info.cch = 128;
    GetMenuItemInfoW(s.menu, UINT(k), TRUE, &info);
    BarItem item;
    item.kind = BarItem::Kind::Menu;
    item.command = k;  // the title's position in the menu
    item.state = (info.fState & MFS_GRAYED) ? 0 : TBSTATE_ENABLED;
    // Drops the mnemonic marks, so &File is stored as File; paint draws the text with prefix
    // handling off to match.
    for (const WCHAR* c = title; *c; ++c)
      if (*c != L'&') item.text += char16_t(*c);
    // Measured once and kept, since item_rect uses the stored width for titles and adornments.
    item.width = text_width(item.text);
    s.model.insert(at + size_t(k), std::move(item));
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

void add_adornments(HWND hwnd, BarState& s, bool ok) {
  // Calling this again adds no second adornment. Passing false for ok adds none but does not
  // remove one that is already there. When both are new, ok goes in before close.
  if (ok && !s.model.has(BarItem::Kind::Ok)) {
    BarItem item;
    item.kind = BarItem::Kind::Ok;
    item.state = TBSTATE_ENABLED;
    item.text = u"ok";
    item.width = text_width(item.text);
    s.model.insert(s.model.count(), std::move(item));
  }
  if (!s.model.has(BarItem::Kind::Close)) {
    BarItem item;
    item.kind = BarItem::Kind::Close;
    item.state = TBSTATE_ENABLED;
    item.width = scaled(22);
    s.model.insert(s.model.count(), std::move(item));
  }
  InvalidateRect(hwnd, nullptr, FALSE);
}

WNDPROC bar_window_proc() { return bar_proc; }

// Returns a null value for a window that has no bar state. Items are listed in model order, so
// their positions match the indexes the TB_ messages use.
StateValue describe_bar(HWND bar) {
  auto s = store().find(bar);
  if (!s) return {};
  StateValue items = StateValue::list();
  for (size_t i = 0; i < s->model.count(); ++i) {
    const BarItem& item = *s->model.at(i);
    StateValue v = StateValue::object();
    switch (item.kind) {
      case BarItem::Kind::Button: v.set("kind", "button").set("command", item.command).set("image", item.image); break;
      case BarItem::Kind::Separator: v.set("kind", "separator"); break;
      case BarItem::Kind::Menu: v.set("kind", "menu").set("title", ce::to_utf8(item.text)); break;
      case BarItem::Kind::Ok: v.set("kind", "ok"); break;
      case BarItem::Kind::Close: v.set("kind", "close"); break;
    }
    RECT r = item_rect(bar, *s, i);
    // An item that is not laid out has no rect member. For the others both corners are mapped from
    // the bar to the screen.
    if (r.right > r.left) {
      MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&r), 2);
      v.set("rect", StateValue::ints({r.left, r.top, r.right, r.bottom}));
    }
    // Checked and hidden appear only when true, so a missing member means false, whereas enabled
    // is written either way except for separators.
    if (item.kind != BarItem::Kind::Separator) v.set("enabled", (item.state & TBSTATE_ENABLED) != 0);
    if (item.state & TBSTATE_CHECKED) v.set("checked", true);
    if (item.state & TBSTATE_HIDDEN) v.set("hidden", true);
    items.push(std::move(v));
  }
  return StateValue::object().set("items", std::move(items));
}

}  // namespace ce::commctrl
