// The property sheet's state and the operations its window procedure and PropertySheetW share.
//
// The sheet is a top-level window owned by the program's window: the page area on top, the
// link text under it and the tab strip along the bottom. Pages are child dialogs, created the
// first time they are shown; a page never shown never has a window.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "commctrl/link_layout.h"
#include "commctrl/link_markup.h"
#include "commctrl/sheet_protocol.h"

namespace ce::commctrl {

// A GDI object the sheet made and deletes.
struct OwnedFont {
  HFONT font = nullptr;
  OwnedFont() = default;
  explicit OwnedFont(HFONT f) : font(f) {}
  OwnedFont(const OwnedFont&) = delete;
  OwnedFont& operator=(const OwnedFont&) = delete;
  ~OwnedFont() {
    if (font) DeleteObject(font);
  }
};

struct SheetPage {
  // The program's record as given (dwSize bytes, with whatever the program put after the
  // standard fields), 8-byte aligned; its texts point into the copies below.
  std::vector<uint64_t> storage;
  std::u16string title;          // the tab's text
  std::u16string template_name;  // a template named by text
  HWND hwnd = nullptr;
  bool failed = false;  // its window could not be made: the page stays empty

  PROPSHEETPAGEW& psp() { return *reinterpret_cast<PROPSHEETPAGEW*>(storage.data()); }
  const PROPSHEETPAGEW& psp() const { return *reinterpret_cast<const PROPSHEETPAGEW*>(storage.data()); }
};

// Copies a page record; null with a reason when it is unusable.
std::unique_ptr<SheetPage> copy_page(const PROPSHEETPAGEW* record, std::string& error);

struct Sheet {
  HWND hwnd = nullptr;
  HWND tabs = nullptr;
  DWORD flags = 0;
  PFNPROPSHEETCALLBACK callback = nullptr;
  std::vector<std::unique_ptr<SheetPage>> pages;  // stable: WM_INITDIALOG gets the record's address
  std::vector<HPROPSHEETPAGE> handles;            // page handles the sheet was given: destroyed with it
  int current = -1;
  RECT page{};  // the page area, client coordinates
  bool ended = false;  // OK or cancel finished: the program destroys a modeless sheet now
  INT_PTR result = 0;  // for a modal sheet: 1 after OK, 0 after cancel
  HWND saved_focus = nullptr;  // the window inside the sheet that had the focus when it was deactivated

  LinkMarkup link;
  LinkLayout link_layout;
  RECT link_rect{};
  int line_height = 0;
  int pressed_link = -1;  // the link the stylus went down on
  OwnedFont link_font;
};

std::shared_ptr<Sheet> find_sheet(HWND hwnd);
void attach_sheet(HWND hwnd, const std::shared_ptr<Sheet>& sheet);  // at WM_NCCREATE
void detach_sheet(HWND hwnd);                    // at WM_NCDESTROY

// Pages.
std::u16string template_title(const SheetPage& page);  // the caption of its dialog template
bool create_page(Sheet& sheet, int index);
// Makes `index` the current page: PSN_KILLACTIVE to the current one first when `ask` (a TRUE
// answer keeps it and the call returns false), then the new page is created if need be,
// told PSN_SETACTIVE and shown, and the old one hidden. The tab strip follows. A page whose
// window cannot be made is not selected: the current page stays and gets PSN_SETACTIVE again.
bool select_page(Sheet& sheet, int index, bool ask);
// The focus into the current page: the control it had last or its first tab stop, or the tab
// strip when the page has no control that takes the focus. Nothing before there is a page.
void focus_current_page(Sheet& sheet);
// PSN_KILLACTIVE to the current page; true when it lets go.
bool current_page_lets_go(Sheet& sheet);
// The notification result of a page (its DWL_MSGRESULT).
LRESULT notify_page(const Sheet& sheet, HWND page, UINT code, LPARAM param = 0);
void place_pages(Sheet& sheet);

// The buttons of the sheet: OK applies every created page and ends the sheet (false when a
// page refused); cancel resets them; help goes to the current page.
bool press_ok(Sheet& sheet);
bool press_apply(Sheet& sheet);
void press_cancel(Sheet& sheet);
void press_help(Sheet& sheet);

// The link text and the layout.
void load_link_text(Sheet& sheet);
void layout_sheet_window(Sheet& sheet);
void paint_link_text(Sheet& sheet, HDC dc);
int link_under(const Sheet& sheet, POINT client);
void open_link(const Sheet& sheet, int run);

// The sheet's font (the system font), DPI scaling, and a line of the device log.
HFONT sheet_font();
int scaled(int pixels96);
void log_line(const std::string& text);

}  // namespace ce::commctrl
