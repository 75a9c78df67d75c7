// The sheet's link text: asked of the program's callback, wrapped to the sheet's width between
// the page area and the tab strip, its links underlined in the link colour; a tap on a link
// starts the link's command line through the shell.
#include <shellapi.h>

#include "commctrl/sheet.h"
#include "commctrl/sheet_layout.h"
#include "base/utf.h"
#include "coredll/internal/log.h"

namespace ce::commctrl {
namespace {

// Turns the program's link text into runs, wraps them, and paints and hit-tests the result.
// load_link_text fills sheet.link and the underlined font; layout_sheet_window measures with that
// font, so text loaded later needs another layout. The layout leaves link_layout, link_rect and
// line_height in the sheet, and paint_link_text and link_under both read these, which keeps a tap
// in step with what is drawn. open_link takes the run index that link_under gave.
constexpr COLORREF kLinkColor = RGB(0, 0, 255);
constexpr size_t kLinkTextChars = 256;  // the buffer PSCB_GETLINKTEXT fills

LPCWSTR wide(const std::u16string& s) { return reinterpret_cast<LPCWSTR>(s.c_str()); }

HFONT underlined(HFONT base) {
  LOGFONTW lf{};
  if (!GetObjectW(base, sizeof lf, &lf)) return nullptr;
  lf.lfUnderline = TRUE;
  return CreateFontIndirectW(&lf);
}

int width_of(HDC dc, std::u16string_view s) {
  SIZE size{};
  GetTextExtentPoint32W(dc, reinterpret_cast<LPCWSTR>(s.data()), int(s.size()), &size);
  return size.cx;
}

}  // namespace

HFONT sheet_font() { return static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

// Converts a length meant for 96 dpi to the screen's, rounding to the nearest pixel: 4 at 132 dpi
// gives (528 + 48) / 96 = 6. Without a screen DC or a usable dpi the length stays as it is.
int scaled(int pixels96) {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return (pixels96 * (dpi > 0 ? dpi : 96) + 48) / 96;
}

void log_line(const std::string& text) { ce::internal::write_log("sheet: " + text); }

void load_link_text(Sheet& sheet) {
  if (!sheet.callback) return;
  WCHAR buffer[kLinkTextChars] = {};
  int answered = sheet.callback(sheet.hwnd, PSCB_GETLINKTEXT, reinterpret_cast<LPARAM>(buffer));
  // Ends the text even if the callback filled the whole buffer.
  buffer[kLinkTextChars - 1] = 0;
  if (!answered) return;
  sheet.link = parse_link_markup(ce::view16(buffer));
  for (const MarkupProblem& p : sheet.link.problems)
    log_line("link text, character " + std::to_string(p.offset) + ": " + p.what + "; shown as text");
  // Made once and then kept by the sheet. If it fails the font stays null, and measuring and
  // painting both fall back to the plain one.
  if (!sheet.link_font.font) sheet.link_font.font = underlined(sheet_font());
}

// The text is wrapped before the areas are divided, because its line count decides how much height
// is left for the page. At 96 dpi with 16-pixel lines, two lines and a client 200 high, the tabs
// take 176 to 200, the text 140 to 172 and the page 0 to 136.
void layout_sheet_window(Sheet& sheet) {
  RECT client{};
  GetClientRect(sheet.hwnd, &client);
  HDC dc = GetDC(sheet.hwnd);
  if (!dc) return;
  HGDIOBJ old = SelectObject(dc, sheet_font());
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  SheetMetrics m;
  m.line_height = tm.tmHeight;
  m.tab_height = tm.tmHeight + scaled(8);
  m.link_margin = scaled(4);
  HFONT link_font = sheet.link_font.font ? sheet.link_font.font : sheet_font();
  MeasureText measure = [&](std::u16string_view s, bool link) {
    SelectObject(dc, link ? link_font : sheet_font());
    return width_of(dc, s);
  };
  // The same margins that layout_sheet takes off the sides of link_rect, so lines wrapped here fit
  // that area.
  int width = (client.right - client.left) - 2 * m.link_margin;
  sheet.link_layout = layout_link_text(sheet.link, width, measure);
  // Measuring leaves one of the two fonts selected; the DC gets its own back before it is
  // released.
  SelectObject(dc, old);
  ReleaseDC(sheet.hwnd, dc);

  m.link_lines = sheet.link_layout.lines;
  SheetLayout l = layout_sheet(client, m);
  sheet.page = l.page;
  sheet.link_rect = l.link;
  sheet.line_height = m.line_height;
  if (sheet.tabs)
    SetWindowPos(sheet.tabs, nullptr, l.tabs.left, l.tabs.top, l.tabs.right - l.tabs.left, l.tabs.bottom - l.tabs.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  place_pages(sheet);
  InvalidateRect(sheet.hwnd, nullptr, TRUE);
}

void paint_link_text(Sheet& sheet, HDC dc) {
  if (sheet.link_layout.pieces.empty()) return;
  HGDIOBJ old = SelectObject(dc, sheet_font());
  SetBkMode(dc, TRANSPARENT);
  RECT clip = sheet.link_rect;
  for (const LinkPiece& p : sheet.link_layout.pieces) {
    bool link = p.link >= 0;
    SelectObject(dc, link && sheet.link_font.font ? sheet.link_font.font : sheet_font());
    SetTextColor(dc, link ? kLinkColor : GetSysColor(COLOR_WINDOWTEXT));
    ExtTextOutW(dc, clip.left + p.x, clip.top + p.line * sheet.line_height, ETO_CLIPPED, &clip, wide(p.text),
                UINT(p.text.size()), nullptr);
  }
  SelectObject(dc, old);
}

// Only points inside link_rect count, with the right and bottom edges outside. The point is then
// made relative to link_rect, the origin paint_link_text adds to each piece.
int link_under(const Sheet& sheet, POINT p) {
  if (p.x < sheet.link_rect.left || p.x >= sheet.link_rect.right || p.y < sheet.link_rect.top ||
      p.y >= sheet.link_rect.bottom)
    return -1;
  return link_at(sheet.link_layout, sheet.line_height, p.x - sheet.link_rect.left, p.y - sheet.link_rect.top);
}

void open_link(const Sheet& sheet, int run) {
  if (run < 0 || run >= int(sheet.link.runs.size())) return;
  const std::u16string& command = sheet.link.runs[size_t(run)].command;
  // The program is the first word (or a quoted path), the rest its arguments.
  std::u16string program, params;
  size_t i = 0;
  // For "a b" -x the closing quote is at 4, so the program is a b and the arguments are -x.
  // Without a closing quote, all that follows the first one is the program.
  if (!command.empty() && command[0] == u'"') {
    size_t close = command.find(u'"', 1);
    program = command.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1);
    i = close == std::u16string::npos ? command.size() : close + 1;
  } else {
    i = command.find(u' ');
    if (i == std::u16string::npos) i = command.size();
    program = command.substr(0, i);
  }
  while (i < command.size() && command[i] == u' ') ++i;
  params = command.substr(i);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.hwnd = sheet.hwnd;
  info.lpFile = wide(program);
  info.lpParameters = params.empty() ? nullptr : wide(params);
  info.nShow = SW_SHOWNORMAL;
  // A program the device lacks fails quietly: the device's launcher logs every launch.
  ShellExecuteExW(&info);
}

}  // namespace ce::commctrl
