// The HTML control's window. The source arrives with DTM_ADDTEXT(W) and is laid out at the
// client's width when it ends (DTM_ENDOFSOURCE) or when the window is first painted. Images are
// asked of the parent with NM_INLINE_IMAGE, each with a cookie the parent gives back with
// DTM_SETIMAGE; until then a placeholder is drawn. A tapped link is told to the parent with
// NM_HOTSPOT; when the parent leaves it alone (returns 0) a link to "#name" scrolls there. The
// document scrolls by the vertical scroll bar, the direction and page keys, and by dragging it
// with the stylus.
#include <htmlctrl.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/utf.h"
#include "coredll/internal/control_state.h"
#include "htmlview/html_document.h"
#include "htmlview/html_window.h"

namespace ce::htmlview {
namespace {

constexpr int kLine = 14;      // a line's scroll, in pixels
constexpr int kDragSlop = 4;   // how far the stylus moves before a tap becomes a drag

struct HtmlState {
  explicit HtmlState(HWND hwnd);
  HWND hwnd;
  HtmlDocument doc;
  int top = 0;
  std::map<DWORD, std::string> cookies;  // asked-for images by cookie
  std::vector<DWORD> to_ask;             // cookies found while parsing, not yet asked for
  DWORD next_cookie = 1;
  std::string pending_anchor;  // asked for before the document was laid out
  bool ended = false;          // DTM_ENDOFSOURCE came
  bool bar = false;            // created with WS_VSCROLL: the bar shows whenever there is more
  // The stylus: where it went down and the offset then; whether it is dragging.
  bool down = false, dragging = false;
  POINT press{};
  int press_top = 0;
};

controls::StateStore<HtmlState>& store() {
  static controls::StateStore<HtmlState> s;
  return s;
}

RECT client_of(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

HtmlState::HtmlState(HWND h)
    : hwnd(h),
      doc(GdiContainer::Host{
          [h] { return client_of(h); },
          [this](const std::string& src) {
            DWORD cookie = next_cookie++;
            cookies[cookie] = src;
            to_ask.push_back(cookie);
          },
          nullptr,
          [h](const std::string& title) {
            NM_HTMLVIEW nm{};
            nm.hdr = {h, UINT_PTR(GetDlgCtrlID(h)), NM_TITLE};
            nm.szTarget = title.c_str();
            SendMessageW(GetParent(h), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
          }}) {}

LRESULT notify(HtmlState& s, UINT code, const std::string& target, DWORD cookie = 0) {
  NM_HTMLVIEW nm{};
  nm.hdr = {s.hwnd, UINT_PTR(GetDlgCtrlID(s.hwnd)), code};
  nm.szTarget = target.c_str();
  nm.szData = "";
  nm.szExInfo = "";
  nm.dwCookie = cookie;
  return SendMessageW(GetParent(s.hwnd), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

int view_height(HWND hwnd) { return client_of(hwnd).bottom; }
int max_top(HtmlState& s) { return std::max(0, s.doc.height() - view_height(s.hwnd)); }

void update_bar(HtmlState& s) {
  if (!s.bar) return;
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_ALL;
  si.nMin = 0;
  si.nMax = std::max(0, s.doc.height() - 1);
  si.nPage = UINT(std::max(0, view_height(s.hwnd)));
  si.nPos = s.top;
  SetScrollInfo(s.hwnd, SB_VERT, &si, TRUE);
}

void scroll_to(HtmlState& s, int top) {
  top = std::clamp(top, 0, max_top(s));
  if (top == s.top) return;
  s.top = top;
  update_bar(s);
  InvalidateRect(s.hwnd, nullptr, FALSE);
}

bool go_to_anchor(HtmlState& s, const std::string& name) {
  std::optional<int> y = s.doc.anchor_top(name);
  if (!y) return false;
  scroll_to(s, *y);
  return true;
}

// Lays the document out (parsing what came since), asks the parent for the images it found,
// and keeps the offset and the bar within the new height.
void layout(HtmlState& s, bool force = false) {
  s.doc.layout(client_of(s.hwnd).right, force);
  while (!s.to_ask.empty()) {
    std::vector<DWORD> asking;
    asking.swap(s.to_ask);
    for (DWORD cookie : asking) notify(s, NM_INLINE_IMAGE, s.cookies[cookie], cookie);
  }
  s.top = std::clamp(s.top, 0, max_top(s));
  update_bar(s);
  if (!s.pending_anchor.empty() && s.ended) {
    go_to_anchor(s, s.pending_anchor);
    s.pending_anchor.clear();
  }
}

void set_image(HtmlState& s, const INLINEIMAGEINFO* info) {
  if (!info) return;
  auto it = s.cookies.find(info->dwCookie);
  if (it == s.cookies.end()) {
    if (info->bOwnBitmap && info->hbm) DeleteObject(info->hbm);  // it is ours to drop
    return;
  }
  Image img;
  img.bitmap = info->hbm;
  img.owned = info->bOwnBitmap != FALSE;
  BITMAP bm{};
  if (img.bitmap && GetObjectW(img.bitmap, sizeof bm, &bm)) {
    img.width = bm.bmWidth;
    img.height = std::abs(bm.bmHeight);
  } else {
    img.bitmap = nullptr;  // not a bitmap: the placeholder stays
  }
  s.doc.container().set_image(it->second, img);
  layout(s, true);
  InvalidateRect(s.hwnd, nullptr, FALSE);
}

void paint(HtmlState& s) {
  layout(s);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(s.hwnd, &ps);
  RECT r = client_of(s.hwnd);
  FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
  s.doc.draw(dc, s.top, r.right, r.bottom);
  EndPaint(s.hwnd, &ps);
}

void tapped(HtmlState& s, POINT p) {
  layout(s);
  std::optional<std::string> href = s.doc.tap(p.x, p.y, s.top);
  if (!href) return;
  if (notify(s, NM_HOTSPOT, *href) == 0 && href->size() > 1 && (*href)[0] == '#') go_to_anchor(s, href->substr(1));
}

void key(HtmlState& s, UINT vk) {
  const int page = std::max(kLine, view_height(s.hwnd) - kLine);
  switch (vk) {
    case VK_UP: scroll_to(s, s.top - kLine); break;
    case VK_DOWN: scroll_to(s, s.top + kLine); break;
    case VK_PRIOR: scroll_to(s, s.top - page); break;
    case VK_NEXT: scroll_to(s, s.top + page); break;
    case VK_HOME: scroll_to(s, 0); break;
    case VK_END: scroll_to(s, max_top(s)); break;
    default: break;
  }
}

void vscroll(HtmlState& s, int code) {
  const int page = std::max(kLine, view_height(s.hwnd) - kLine);
  switch (code) {
    case SB_LINEUP: scroll_to(s, s.top - kLine); break;
    case SB_LINEDOWN: scroll_to(s, s.top + kLine); break;
    case SB_PAGEUP: scroll_to(s, s.top - page); break;
    case SB_PAGEDOWN: scroll_to(s, s.top + page); break;
    case SB_TOP: scroll_to(s, 0); break;
    case SB_BOTTOM: scroll_to(s, max_top(s)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_TRACKPOS;
      if (GetScrollInfo(s.hwnd, SB_VERT, &si)) scroll_to(s, si.nTrackPos);
      break;
    }
    default: break;
  }
}

std::string utf8_of(const WCHAR* text) { return ce::to_utf8(ce::view16(text)); }

POINT point_of(LPARAM lp) { return POINT{short(LOWORD(lp)), short(HIWORD(lp))}; }

LRESULT CALLBACK html_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto state = std::make_shared<HtmlState>(hwnd);
    state->bar = (reinterpret_cast<const CREATESTRUCTW*>(lp)->style & WS_VSCROLL) != 0;
    store().put(hwnd, state);
  }
  auto s = store().find(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_NCDESTROY:
      store().drop(hwnd);
      break;
    case WM_ERASEBKGND:
      return 1;  // painting covers the whole window
    case WM_PAINT:
      paint(*s);
      return 0;
    case WM_SIZE:
      if (!s->doc.empty()) layout(*s);
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      key(*s, UINT(wp));
      return 0;
    case WM_VSCROLL:
      vscroll(*s, LOWORD(wp));
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      SetCapture(hwnd);
      s->down = true;
      s->dragging = false;
      s->press = point_of(lp);
      s->press_top = s->top;
      return 0;
    case WM_MOUSEMOVE: {
      if (!s->down) return 0;
      POINT p = point_of(lp);
      if (!s->dragging && std::abs(p.y - s->press.y) < kDragSlop && std::abs(p.x - s->press.x) < kDragSlop) return 0;
      s->dragging = true;
      scroll_to(*s, s->press_top - (p.y - s->press.y));
      return 0;
    }
    case WM_LBUTTONUP: {
      const bool was_tap = s->down && !s->dragging;
      s->down = s->dragging = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      if (was_tap) tapped(*s, point_of(lp));
      return 0;
    }
    case WM_CAPTURECHANGED:
      s->down = s->dragging = false;
      return 0;
    case DTM_ADDTEXT:
      if (lp) s->doc.add(reinterpret_cast<const char*>(lp), wp != 0);
      s->ended = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case DTM_ADDTEXTW:
      if (lp) s->doc.add(utf8_of(reinterpret_cast<const WCHAR*>(lp)), wp != 0);
      s->ended = false;
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case DTM_ENDOFSOURCE:
      s->ended = true;
      layout(*s);
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case DTM_CLEAR:
      s->doc.clear();
      s->cookies.clear();
      s->to_ask.clear();
      s->pending_anchor.clear();
      s->ended = false;
      s->top = 0;
      update_bar(*s);
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
    case DTM_ANCHOR:
    case DTM_ANCHORW: {
      if (!lp) return FALSE;
      std::string name = msg == DTM_ANCHOR ? std::string(reinterpret_cast<const char*>(lp))
                                           : utf8_of(reinterpret_cast<const WCHAR*>(lp));
      if (!s->ended) {
        s->pending_anchor = name;  // scrolled to once the source is complete
        return TRUE;
      }
      layout(*s);
      return go_to_anchor(*s, name);
    }
    case DTM_SETIMAGE:
      set_image(*s, reinterpret_cast<const INLINEIMAGEINFO*>(lp));
      return TRUE;
    case DTM_IMAGEFAIL:
      s->cookies.erase(DWORD(lp));  // its placeholder stays
      return TRUE;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

WNDPROC html_window_proc() { return html_proc; }

StateValue describe_html(HWND hwnd) {
  auto s = store().find(hwnd);
  if (!s) return {};
  return StateValue::object()
      .set("title", s->doc.title())
      .set("doc_height", s->doc.height())
      .set("scroll_top", s->top)
      .set("images_asked", int(s->cookies.size()));
}

}  // namespace ce::htmlview
