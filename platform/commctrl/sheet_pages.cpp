// The sheet's pages: creating a page's dialog the first time it is shown, switching between
// pages, and the notifications of OK, apply, cancel and help.
#include <cstring>
#include <span>

#include "commctrl/sheet.h"
#include "coredll/internal/dialog_template.h"
#include "base/utf.h"

namespace ce::commctrl {
namespace {

std::string page_name(const SheetPage& p, int index) {
  std::string name = "page " + std::to_string(index);
  if (p.psp().dwFlags & PSP_DLGINDIRECT) return name + " (template in memory)";
  if (IS_INTRESOURCE(p.psp().pszTemplate)) return name + " (dialog #" + std::to_string(uintptr_t(p.psp().pszTemplate)) + ")";
  return name + " (dialog \"" + ce::to_utf8(p.template_name) + "\")";
}

// Where the page's template is, checked to be a whole template; empty (with `problem` set)
// when there is none.
std::span<const uint8_t> template_bytes(const SheetPage& p, std::string& problem) {
  std::span<const uint8_t> source;
  if (p.psp().dwFlags & PSP_DLGINDIRECT) {
    if (!p.psp().pResource) {
      problem = "no template given";
      return {};
    }
    source = ce::dialogs::template_at(p.psp().pResource);
  } else {
    HMODULE module = p.psp().hInstance;
    HRSRC info = FindResourceW(module, p.psp().pszTemplate, RT_DIALOG);
    HGLOBAL data = info ? LoadResource(module, info) : nullptr;
    const void* bytes = data ? LockResource(data) : nullptr;
    if (!bytes) {
      problem = "no such dialog template in the page's module";
      return {};
    }
    source = {static_cast<const uint8_t*>(bytes), SizeofResource(module, info)};
  }
  auto parsed = ce::dialogs::parse_dialog_template(source);
  if (auto* error = std::get_if<ce::dialogs::TemplateError>(&parsed)) {
    problem = "template refused at offset " + std::to_string(error->offset) + ": " + error->what;
    return {};
  }
  return source.first(std::get<ce::dialogs::DialogTemplate>(parsed).size);
}

// The template's bytes, copied so that its style can be made a page's: a borderless,
// captionless child control dialog (the keys move through its controls and the sheet's), hidden
// until the sheet shows it. Empty when there is no usable template.
std::vector<uint8_t> page_template(const SheetPage& p, const std::string& name) {
  std::string problem;
  std::span<const uint8_t> source = template_bytes(p, problem);
  if (source.empty()) {
    log_line(name + ": " + problem);
    return {};
  }
  std::vector<uint8_t> copy(source.begin(), source.end());
  bool extended = copy.size() >= 4 && copy[0] == 1 && copy[1] == 0 && copy[2] == 0xFF && copy[3] == 0xFF;
  size_t at = extended ? 12 : 0;
  if (copy.size() < at + 4) return {};
  DWORD style;
  std::memcpy(&style, copy.data() + at, 4);
  style &= ~DWORD(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE | WS_DISABLED);
  style |= WS_CHILD | DS_CONTROL;
  std::memcpy(copy.data() + at, &style, 4);
  return copy;
}

std::vector<HWND> created_pages(const Sheet& sheet) {
  std::vector<HWND> out;
  for (const auto& p : sheet.pages)
    if (p->hwnd && IsWindow(p->hwnd)) out.push_back(p->hwnd);
  return out;
}

HWND current_hwnd(const Sheet& sheet) {
  if (sheet.current < 0 || sheet.current >= int(sheet.pages.size())) return nullptr;
  HWND h = sheet.pages[size_t(sheet.current)]->hwnd;
  return h && IsWindow(h) ? h : nullptr;
}

}  // namespace

std::u16string template_title(const SheetPage& page) {
  std::string problem;
  std::span<const uint8_t> bytes = template_bytes(page, problem);
  if (bytes.empty()) return {};
  auto parsed = ce::dialogs::parse_dialog_template(bytes);
  auto* t = std::get_if<ce::dialogs::DialogTemplate>(&parsed);
  return t ? t->title : std::u16string();
}

LRESULT notify_page(const Sheet& sheet, HWND page, UINT code, LPARAM param) {
  PSHNOTIFY n{};
  n.hdr.hwndFrom = sheet.hwnd;
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lParam = param;
  return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

bool create_page(Sheet& sheet, int index) {
  if (index < 0 || index >= int(sheet.pages.size())) return false;
  SheetPage& p = *sheet.pages[size_t(index)];
  if (p.hwnd) return true;
  if (p.failed) return false;
  std::string name = page_name(p, index);
  p.failed = true;  // until it exists
  if ((p.psp().dwFlags & PSP_USECALLBACK) && p.psp().pfnCallback && !p.psp().pfnCallback(nullptr, PSPCB_CREATE, &p.psp())) {
    log_line(name + ": its callback refused the page");
    return false;
  }
  std::vector<uint8_t> bytes = page_template(p, name);
  if (bytes.empty()) return false;
  HWND h = CreateDialogIndirectParamW(p.psp().hInstance, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), sheet.hwnd,
                                      p.psp().pfnDlgProc, reinterpret_cast<LPARAM>(&p.psp()));
  if (!h) {
    log_line(name + ": the page's dialog could not be created (error " + std::to_string(GetLastError()) + ")");
    return false;
  }
  p.hwnd = h;
  p.failed = false;
  SetWindowPos(h, HWND_BOTTOM, sheet.page.left, sheet.page.top, sheet.page.right - sheet.page.left,
               sheet.page.bottom - sheet.page.top, SWP_NOACTIVATE);
  return true;
}

void place_pages(Sheet& sheet) {
  for (HWND h : created_pages(sheet))
    SetWindowPos(h, nullptr, sheet.page.left, sheet.page.top, sheet.page.right - sheet.page.left,
                 sheet.page.bottom - sheet.page.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool current_page_lets_go(Sheet& sheet) {
  HWND h = current_hwnd(sheet);
  return !h || notify_page(sheet, h, PSN_KILLACTIVE) == FALSE;
}

void focus_current_page(Sheet& sheet) {
  HWND page = current_hwnd(sheet);
  if (!page) return;
  HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
  if (!first) {
    if (sheet.tabs && GetFocus() != sheet.tabs) SetFocus(sheet.tabs);
    return;
  }
  HWND focus = GetFocus();
  if (focus == page)
    SetFocus(first);
  else if (!focus || !IsChild(page, focus))
    SetFocus(page);  // the page picks its control
}

bool select_page(Sheet& sheet, int index, bool ask) {
  if (index < 0 || index >= int(sheet.pages.size())) return false;
  if (index == sheet.current) return true;
  if (ask && !current_page_lets_go(sheet)) return false;
  HWND old = current_hwnd(sheet);
  // A page made now takes the focus for its first control. Once the page is current, and while
  // the sheet is active, one flipping through the tabs stays on the tab strip; else the focus
  // goes into the page.
  bool on_tabs = sheet.tabs && GetFocus() == sheet.tabs;
  auto settle_focus = [&] {
    if (GetActiveWindow() != sheet.hwnd) return;
    if (on_tabs && GetFocus() != sheet.tabs)
      SetFocus(sheet.tabs);
    else if (!on_tabs)
      focus_current_page(sheet);
  };
  if (!create_page(sheet, index)) {
    // A page that cannot be made is never shown: the current page stays, and is told so.
    if (sheet.tabs && sheet.current >= 0) SendMessageW(sheet.tabs, TCM_SETCURSEL, WPARAM(sheet.current), 0);
    if (old) notify_page(sheet, old, PSN_SETACTIVE);
    settle_focus();
    return false;
  }
  sheet.current = index;
  if (sheet.tabs) SendMessageW(sheet.tabs, TCM_SETCURSEL, WPARAM(index), 0);
  HWND now = current_hwnd(sheet);
  if (now) {
    notify_page(sheet, now, PSN_SETACTIVE);
    ShowWindow(now, SW_SHOW);
  }
  if (old && old != now) ShowWindow(old, SW_HIDE);
  settle_focus();
  return true;
}

// PSN_APPLY to every created page in page order. A page that answers PSNRET_INVALID becomes
// the current one; it and PSNRET_INVALID_NOCHANGEPAGE stop the sheet from closing.
static bool apply_pages(Sheet& sheet, LPARAM ok) {
  for (HWND h : created_pages(sheet)) {
    if (!IsWindow(h)) continue;
    LRESULT r = notify_page(sheet, h, PSN_APPLY, ok);
    if (r == PSNRET_INVALID_NOCHANGEPAGE) return false;
    if (r == PSNRET_INVALID) {
      for (size_t i = 0; i < sheet.pages.size(); ++i)
        if (sheet.pages[i]->hwnd == h) select_page(sheet, int(i), false);
      return false;
    }
  }
  return true;
}

bool press_apply(Sheet& sheet) { return !sheet.ended && current_page_lets_go(sheet) && apply_pages(sheet, FALSE); }

bool press_ok(Sheet& sheet) {
  if (sheet.ended) return true;
  if (!current_page_lets_go(sheet) || !apply_pages(sheet, TRUE)) return false;
  sheet.ended = true;
  sheet.result = 1;
  return true;
}

void press_cancel(Sheet& sheet) {
  if (sheet.ended) return;
  if (HWND h = current_hwnd(sheet); h && notify_page(sheet, h, PSN_QUERYCANCEL) != FALSE) return;
  for (HWND h : created_pages(sheet))
    if (IsWindow(h)) notify_page(sheet, h, PSN_RESET, FALSE);
  sheet.ended = true;
  sheet.result = 0;
}

void press_help(Sheet& sheet) {
  if (HWND h = current_hwnd(sheet)) notify_page(sheet, h, PSN_HELP);
}

}  // namespace ce::commctrl
