// PropertySheetW and the page handles: the sheet copies the header's page records, creates its
// window over the work area, asks the callback for its version and link text, tells it
// PSCB_INITIALIZED, creates and shows the start page and shows itself. A modeless sheet returns
// its window at once; a modal one runs its own message loop until OK or cancel.
#include <cstring>
#include <mutex>
#include <set>

#include "commctrl/classes.h"
#include "commctrl/sheet.h"
#include "base/utf.h"

// What a page handle stands for: a copy of the page record.
struct _PSP {
  std::unique_ptr<ce::commctrl::SheetPage> page;
};

namespace ce::commctrl {
namespace {

constexpr UINT kMaxPages = 100;
constexpr UINT_PTR kTabsId = 0x3020;

struct Handles {
  std::mutex mutex;
  std::set<HPROPSHEETPAGE> live;
};
Handles& handles() {
  static Handles h;
  return h;
}

std::u16string text_or_resource(HINSTANCE instance, LPCWSTR text) {
  if (!text) return {};
  if (!IS_INTRESOURCE(text)) return std::u16string(ce::view16(text));
  WCHAR buffer[256] = {};
  int n = int(LoadStringW(instance, UINT(uintptr_t(text)), buffer, 256));
  return std::u16string(reinterpret_cast<const char16_t*>(buffer), size_t(n > 0 ? n : 0));
}

std::unique_ptr<SheetPage> clone(const SheetPage& p) {
  auto out = std::make_unique<SheetPage>();
  out->storage = p.storage;
  out->title = p.title;
  out->template_name = p.template_name;
  PROPSHEETPAGEW& psp = out->psp();
  if (!(psp.dwFlags & PSP_DLGINDIRECT) && !IS_INTRESOURCE(psp.pszTemplate))
    psp.pszTemplate = reinterpret_cast<LPCWSTR>(out->template_name.c_str());
  if (psp.dwFlags & PSP_USETITLE) psp.pszTitle = reinterpret_cast<LPCWSTR>(out->title.c_str());
  return out;
}

bool fail(DWORD error, const std::string& text) {
  log_line(text);
  SetLastError(error);
  return false;
}

// The pages of the header, copied.
bool copy_pages(const PROPSHEETHEADERW& h, Sheet& sheet) {
  if (h.nPages == 0 || h.nPages > kMaxPages)
    return fail(ERROR_INVALID_PARAMETER, "a sheet takes 1 to " + std::to_string(kMaxPages) + " pages, not " +
                                             std::to_string(h.nPages));
  if (h.dwFlags & PSH_PROPSHEETPAGE) {
    if (!h.ppsp) return fail(ERROR_INVALID_PARAMETER, "no page records given");
    // Records follow each other at the distance each one's dwSize gives.
    auto* at = reinterpret_cast<const uint8_t*>(h.ppsp);
    for (UINT i = 0; i < h.nPages; ++i) {
      auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(at);
      std::string error;
      auto page = copy_page(record, error);
      if (!page) return fail(ERROR_INVALID_PARAMETER, "page " + std::to_string(i) + ": " + error);
      at += record->dwSize;
      sheet.pages.push_back(std::move(page));
    }
    return true;
  }
  if (!h.phpage) return fail(ERROR_INVALID_PARAMETER, "no page handles given");
  std::lock_guard lock(handles().mutex);
  for (UINT i = 0; i < h.nPages; ++i) {
    HPROPSHEETPAGE handle = h.phpage[i];
    if (!handles().live.count(handle)) return fail(ERROR_INVALID_PARAMETER, "page " + std::to_string(i) + ": not a page handle");
    sheet.pages.push_back(clone(*handle->page));
    sheet.handles.push_back(handle);
  }
  return true;
}

int start_page(const PROPSHEETHEADERW& h, const Sheet& sheet) {
  if (h.dwFlags & PSH_USEPSTARTPAGE) {
    std::u16string wanted = text_or_resource(h.hInstance, h.pStartPage);
    for (size_t i = 0; i < sheet.pages.size(); ++i)
      if (sheet.pages[i]->title == wanted) return int(i);
    return 0;
  }
  return h.nStartPage < sheet.pages.size() ? int(h.nStartPage) : 0;
}

void add_tabs(Sheet& sheet) {
  // A tab stop: on a page without controls the keys work the strip.
  sheet.tabs = CreateWindowExW(0, WC_TABCONTROLW, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | TCS_BOTTOM, 0, 0, 0, 0,
                               sheet.hwnd, reinterpret_cast<HMENU>(kTabsId), nullptr, nullptr);
  if (!sheet.tabs) return;
  SendMessageW(sheet.tabs, WM_SETFONT, reinterpret_cast<WPARAM>(sheet_font()), FALSE);
  for (size_t i = 0; i < sheet.pages.size(); ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = reinterpret_cast<LPWSTR>(sheet.pages[i]->title.data());
    SendMessageW(sheet.tabs, TCM_INSERTITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
  }
}

INT_PTR run_modal(Sheet& sheet, HWND owner) {
  bool owner_enabled = owner && IsWindowEnabled(owner);
  if (owner_enabled) EnableWindow(owner, FALSE);
  MSG msg;
  bool quit = false;
  while (!sheet.ended && IsWindow(sheet.hwnd)) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    if (SendMessageW(sheet.hwnd, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&msg))) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (owner_enabled) EnableWindow(owner, TRUE);
  INT_PTR result = sheet.result;
  if (IsWindow(sheet.hwnd)) DestroyWindow(sheet.hwnd);
  if (quit) PostQuitMessage(int(msg.wParam));  // the loop that called us sees it too
  return result;
}

}  // namespace

std::unique_ptr<SheetPage> copy_page(const PROPSHEETPAGEW* record, std::string& error) {
  if (!record) {
    error = "no page record";
    return nullptr;
  }
  if (record->dwSize < sizeof(PROPSHEETPAGEW) || record->dwSize > 0x10000) {
    error = "record size " + std::to_string(record->dwSize) + " (a page record is " +
            std::to_string(sizeof(PROPSHEETPAGEW)) + " bytes)";
    return nullptr;
  }
  if (!record->pfnDlgProc) {
    error = "no dialog procedure";
    return nullptr;
  }
  auto page = std::make_unique<SheetPage>();
  page->storage.assign((record->dwSize + 7) / 8, 0);
  std::memcpy(page->storage.data(), record, record->dwSize);
  PROPSHEETPAGEW& psp = page->psp();
  if (!(psp.dwFlags & PSP_DLGINDIRECT) && !IS_INTRESOURCE(psp.pszTemplate)) {
    if (!psp.pszTemplate) {
      error = "no dialog template";
      return nullptr;
    }
    page->template_name = ce::view16(psp.pszTemplate);
    psp.pszTemplate = reinterpret_cast<LPCWSTR>(page->template_name.c_str());
  }
  if (psp.dwFlags & PSP_USETITLE) {
    page->title = text_or_resource(psp.hInstance, psp.pszTitle);
    psp.pszTitle = reinterpret_cast<LPCWSTR>(page->title.c_str());
  } else {
    page->title = template_title(*page);
  }
  return page;
}

}  // namespace ce::commctrl

using namespace ce::commctrl;

extern "C" HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW lppsp) {
  std::string error;
  auto page = copy_page(lppsp, error);
  if (!page) {
    log_line("CreatePropertySheetPageW: " + error);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto handle = std::make_unique<_PSP>();
  handle->page = std::move(page);
  std::lock_guard lock(handles().mutex);
  HPROPSHEETPAGE h = handle.release();  // owned by the handle set until DestroyPropertySheetPage
  handles().live.insert(h);
  return h;
}

extern "C" BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage) {
  std::unique_ptr<_PSP> gone;
  {
    std::lock_guard lock(handles().mutex);
    if (!handles().live.erase(hPSPage)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    gone.reset(hPSPage);
  }
  return TRUE;
}

extern "C" INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW lppsph) {
  register_classes();
  if (!lppsph || lppsph->dwSize != sizeof(PROPSHEETHEADERW)) {
    log_line(lppsph ? "header size " + std::to_string(lppsph->dwSize) + " (a sheet header is " +
                          std::to_string(sizeof(PROPSHEETHEADERW)) + " bytes)"
                    : "no sheet header");
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  const PROPSHEETHEADERW& h = *lppsph;
  if (h.hwndParent && !IsWindow(h.hwndParent)) {
    log_line("the owner is not a window");
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  auto sheet = std::make_shared<Sheet>();
  sheet->flags = h.dwFlags;
  sheet->callback = (h.dwFlags & PSH_USECALLBACK) ? h.pfnCallback : nullptr;
  if (!copy_pages(h, *sheet)) return -1;

  RECT wa{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
  bool maximize = (h.dwFlags & PSH_MAXIMIZE) != 0;
  std::u16string caption = text_or_resource(h.hInstance, h.pszCaption);
  // The sheet's OK button is the navigation bar's.
  HWND hwnd = CreateWindowExW(WS_EX_CAPTIONOKBTN | WS_EX_CONTROLPARENT, reinterpret_cast<LPCWSTR>(kSheetClass),
                              reinterpret_cast<LPCWSTR>(caption.c_str()),
                              WS_POPUP | WS_CLIPCHILDREN | (maximize ? WS_MAXIMIZE : 0), wa.left, wa.top,
                              wa.right - wa.left, wa.bottom - wa.top, h.hwndParent, nullptr, h.hInstance, &sheet);
  if (!hwnd) {
    log_line("the sheet window could not be created (error " + std::to_string(GetLastError()) + ")");
    return -1;
  }
  Sheet& s = *sheet;
  if (s.callback) s.callback(hwnd, PSCB_GETVERSION, 0);
  load_link_text(s);
  add_tabs(s);
  layout_sheet_window(s);
  if (s.callback) s.callback(hwnd, PSCB_INITIALIZED, 0);
  if (!IsWindow(hwnd)) return -1;  // the callback destroyed it
  // Shown (and so activated) before its start page exists: a page learns of later activation
  // changes only, whichever way its creation moved the focus.
  ShowWindow(hwnd, maximize ? SW_SHOWMAXIMIZED : SW_SHOW);
  // The start page, or the first one after it that can be made.
  int first = start_page(h, s), n = int(s.pages.size());
  for (int i = 0; i < n && IsWindow(hwnd) && !select_page(s, (first + i) % n, false); ++i) {
  }
  if (!IsWindow(hwnd)) return -1;
  // A modeless sheet is painted from the program's message loop, once its queue is empty, so
  // the program can still change its pages after this returns.
  if (h.dwFlags & PSH_MODELESS) return reinterpret_cast<INT_PTR>(hwnd);
  UpdateWindow(hwnd);
  return run_modal(s, h.hwndParent);
}
