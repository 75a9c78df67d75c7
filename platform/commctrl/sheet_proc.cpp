// The property sheet's window procedure: layout on resizing, the link text, the tab strip's
// notifications, the sheet messages (PSM_*), OK, cancel and help, and activation passed on to
// every page that exists.
#include "commctrl/classes.h"
#include "commctrl/sheet.h"
#include "commctrl/window_state.h"
#include "base/utf.h"

namespace ce::commctrl {
namespace {

// Ties each sheet window to its Sheet and turns messages into calls on it. WM_NCCREATE stores the
// shared pointer passed as the creation parameter, and WM_NCDESTROY releases the pages and drops
// the entry; between the two, each message looks the sheet up and holds it until the handler
// returns, even if a nested call destroys the window. OK and cancel only set the sheet's ended and
// result fields: no handler here destroys the window.
WindowStates<Sheet>& store() {
  static WindowStates<Sheet> s;
  return s;
}

// Pages not yet created have a null handle, so a null argument is kept from matching one of them.
int index_of(const Sheet& sheet, HWND page) {
  for (size_t i = 0; i < sheet.pages.size(); ++i)
    if (page && sheet.pages[i]->hwnd == page) return int(i);
  return -1;
}

// A current index of -1 arrives as a huge WPARAM and fails the range test, so callers need not
// check for it.
HWND page_hwnd(const Sheet& sheet, WPARAM index) {
  if (index >= sheet.pages.size()) return nullptr;
  HWND h = sheet.pages[index]->hwnd;
  return h && IsWindow(h) ? h : nullptr;
}

// Every page hears of the activation (a hidden one may move the focus into itself then); the
// sheet puts the focus back where it was when it was deactivated, or into the current page.
void forward_activation(Sheet& sheet, WPARAM wp, LPARAM lp) {
  bool active = LOWORD(wp) != WA_INACTIVE;
  // Focus outside the sheet is saved as null, which sends the next activation to the current page.
  if (!active) {
    HWND focus = GetFocus();
    sheet.saved_focus = focus && IsChild(sheet.hwnd, focus) ? focus : nullptr;
  }
  // The handles are copied first because each page's dialog procedure runs during the loop and may
  // destroy windows; IsWindow then skips those that are gone.
  std::vector<HWND> pages;
  for (const auto& p : sheet.pages)
    if (p->hwnd) pages.push_back(p->hwnd);
  for (HWND h : pages)
    if (IsWindow(h)) SendMessageW(h, WM_ACTIVATE, wp, lp);
  if (!active || !IsWindow(sheet.hwnd)) return;
  HWND saved = sheet.saved_focus;
  // Cleared before use, so a later activation can't return to an old control.
  sheet.saved_focus = nullptr;
  if (saved && IsWindow(saved) && IsChild(sheet.hwnd, saved) && IsWindowVisible(saved) && IsWindowEnabled(saved))
    SetFocus(saved);
  else
    focus_current_page(sheet);
}

// OK and apply report whether the pages accepted; cancel and help answer TRUE whatever the page
// replied.
LRESULT press_button(Sheet& sheet, WPARAM button) {
  switch (button) {
    case PSBTN_OK: return press_ok(sheet);
    case PSBTN_APPLYNOW: return press_apply(sheet);
    case PSBTN_CANCEL: press_cancel(sheet); return TRUE;
    case PSBTN_HELP: press_help(sheet); return TRUE;
  }
  return FALSE;
}

// The release callbacks run for pages that were never created too, and before any page handle is
// destroyed. Clearing the handles keeps a second call from destroying them twice.
void release_pages(Sheet& sheet) {
  for (auto& p : sheet.pages)
    if ((p->psp().dwFlags & PSP_USECALLBACK) && p->psp().pfnCallback) p->psp().pfnCallback(nullptr, PSPCB_RELEASE, &p->psp());
  for (HPROPSHEETPAGE h : sheet.handles) DestroyPropertySheetPage(h);
  sheet.handles.clear();
}

LRESULT CALLBACK sheet_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    // The parameter points to a shared_ptr, not to the Sheet itself. Without one, FALSE makes the
    // window's creation fail.
    auto* given = static_cast<std::shared_ptr<Sheet>*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    if (!given || !*given) return FALSE;
    attach_sheet(hwnd, *given);
  }
  // Messages that come before WM_NCCREATE or after the entry is dropped find no sheet and get
  // default handling.
  auto s = find_sheet(hwnd);
  if (!s) return DefWindowProcW(hwnd, msg, wp, lp);
  Sheet& sheet = *s;
  switch (msg) {
    // The child page windows are already destroyed when this message comes, so the release
    // callbacks run after the page dialogs have ended.
    case WM_NCDESTROY:
      release_pages(sheet);
      detach_sheet(hwnd);
      break;
    case WM_SIZE:
      layout_sheet_window(sheet);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) paint_link_text(sheet, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // The casts to short keep negative coordinates negative: 0xFFFB is -5, not 65531.
      sheet.pressed_link = link_under(sheet, POINT{short(LOWORD(lp)), short(HIWORD(lp))});
      return 0;
    case WM_LBUTTONUP: {
      int link = link_under(sheet, POINT{short(LOWORD(lp)), short(HIWORD(lp))});
      int pressed = sheet.pressed_link;
      sheet.pressed_link = -1;
      // A link opens only when press and release are on the same one; sliding off it before
      // letting go cancels the tap.
      if (link >= 0 && link == pressed) open_link(sheet, link);
      return 0;
    }
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<const NMHDR*>(lp);
      if (!hdr || !sheet.tabs || hdr->hwndFrom != sheet.tabs) break;
      // TRUE makes the strip keep its present tab.
      if (hdr->code == TCN_SELCHANGING) return current_page_lets_go(sheet) ? FALSE : TRUE;
      // The page was already asked at TCN_SELCHANGING; asking again would send PSN_KILLACTIVE
      // twice. The strip has moved by now, and select_page moves it back if the new page can't be
      // made.
      if (hdr->code == TCN_SELCHANGE) select_page(sheet, int(SendMessageW(sheet.tabs, TCM_GETCURSEL, 0, 0)), false);
      return 0;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) press_ok(sheet);
      else if (LOWORD(wp) == IDCANCEL) press_cancel(sheet);
      return 0;
    case WM_CLOSE:
      press_cancel(sheet);
      return 0;
    case WM_HELP:
      press_help(sheet);
      return TRUE;
    case WM_ACTIVATE:
      forward_activation(sheet, wp, lp);
      return 0;
    case WM_SETFOCUS:
      focus_current_page(sheet);
      return 0;
    case PSM_SETCURSEL: {
      // A page handle, when given, names the page instead of the index.
      int index = int(wp);
      // An unknown handle leaves -1, which select_page refuses. The handle's position is used as a
      // page index, so handles and pages must stay in the same order.
      if (lp) {
        index = -1;
        for (size_t i = 0; i < sheet.handles.size(); ++i)
          if (sheet.handles[i] == reinterpret_cast<HPROPSHEETPAGE>(lp)) index = int(i);
      }
      return select_page(sheet, index, true);
    }
    case PSM_GETCURRENTPAGEHWND:
      // Null once the sheet has ended: this is how the message loop of a modeless sheet learns
      // that it should destroy the window.
      return sheet.ended ? 0 : reinterpret_cast<LRESULT>(page_hwnd(sheet, WPARAM(sheet.current)));
    case PSM_INDEXTOHWND:
      return reinterpret_cast<LRESULT>(page_hwnd(sheet, wp));
    case PSM_HWNDTOINDEX:
      return index_of(sheet, reinterpret_cast<HWND>(wp));
    case PSM_PRESSBUTTON:
      return press_button(sheet, wp);
    case PSM_ISDIALOGMESSAGE: {
      auto* m = reinterpret_cast<MSG*>(lp);
      HWND current = page_hwnd(sheet, WPARAM(sheet.current));
      // The message goes to the current page's dialog, not the sheet's window; without a live page
      // the answer is FALSE.
      return m && current && IsDialogMessageW(current, m);
    }
    case PSM_GETTABCONTROL:
      return reinterpret_cast<LRESULT>(sheet.tabs);
    case PSM_SETTITLEW:
      if (lp && !IS_INTRESOURCE(reinterpret_cast<LPCWSTR>(lp))) SetWindowTextW(hwnd, reinterpret_cast<LPCWSTR>(lp));
      return 0;
    case PSM_CHANGED:
    case PSM_UNCHANGED:
      return 0;  // the handset's sheet has no apply button to enable
    case kSheetGetPageRect:
      if (!lp) return FALSE;
      *reinterpret_cast<RECT*>(lp) = sheet.page;
      return TRUE;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

std::shared_ptr<Sheet> find_sheet(HWND hwnd) { return store().find(hwnd); }

void attach_sheet(HWND hwnd, const std::shared_ptr<Sheet>& sheet) {
  sheet->hwnd = hwnd;
  store().put(hwnd, sheet);
}

void detach_sheet(HWND hwnd) { store().drop(hwnd); }

WNDPROC sheet_window_proc() { return sheet_proc; }

// A snapshot of the sheet's state, empty for a window that is no sheet. In the link text a break
// becomes a newline and a link stands in brackets, as in Tap [here].
StateValue describe_sheet(HWND hwnd) {
  auto s = find_sheet(hwnd);
  if (!s) return {};
  StateValue out = StateValue::object();
  // Set to an empty value first, so the key is there even when no page is current.
  out.set("current", s->current).set("current_page", StateValue());
  StateValue pages = StateValue::list();
  for (size_t i = 0; i < s->pages.size(); ++i) {
    const SheetPage& p = *s->pages[i];
    const std::string title = ce::to_utf8(p.title);
    if (int(i) == s->current) out.set("current_page", title);
    pages.push(StateValue::object().set("title", title).set("created", p.hwnd != nullptr).set("failed", p.failed));
  }
  std::string link;
  for (const LinkRun& r : s->link.runs) {
    if (r.kind == LinkRun::Kind::Break) link += "\n";
    else if (r.kind == LinkRun::Kind::Link) link += "[" + ce::to_utf8(r.text) + "]";
    else link += ce::to_utf8(r.text);
  }
  return out.set("pages", std::move(pages)).set("ended", s->ended).set("link", link);
}

}  // namespace ce::commctrl
