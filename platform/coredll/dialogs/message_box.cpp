// MessageBoxW: a modal dialog built in memory with the caption, an icon, the wrapped text and a
// row of push buttons, laid out in pixels for the text once the font is known. The buttons are
// ordinary BUTTON controls, so keys, taps and BM_CLICK from a script all end the box.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "coredll/dialogs/dialog.h"

namespace ce::dialogs {
namespace {

struct ButtonSpec {
  int id;
  const wchar_t* text;
};

// The buttons of each set, left to right; empty for a set that does not exist.
std::vector<ButtonSpec> buttons_of(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK: return {{IDOK, L"OK"}};
    case MB_OKCANCEL: return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, L"Abort"}, {IDRETRY, L"Retry"}, {IDIGNORE, L"Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, L"Yes"}, {IDNO, L"No"}, {IDCANCEL, L"Cancel"}};
    case MB_YESNO: return {{IDYES, L"Yes"}, {IDNO, L"No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, L"Retry"}, {IDCANCEL, L"Cancel"}};
    default: return {};
  }
}

LPCWSTR icon_of(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

struct Box {
  UINT type = 0;
  LPCWSTR text = nullptr;
  std::vector<ButtonSpec> buttons;
  HICON icon = nullptr;
  RECT icon_rect{};

  bool has(int id) const {
    return std::any_of(buttons.begin(), buttons.end(), [id](const ButtonSpec& b) { return b.id == id; });
  }
  // What escape and closing the box answer: cancel where the box has it, OK for a box with OK
  // alone; a box with neither cannot be dismissed that way.
  int cancel_answer() const {
    if (has(IDCANCEL)) return IDCANCEL;
    if (buttons.size() == 1 && buttons[0].id == IDOK) return IDOK;
    return 0;
  }
};

int scaled(HDC dc, int pixels_at_96) { return MulDiv(pixels_at_96, GetDeviceCaps(dc, LOGPIXELSX), 96); }

// Creates the controls and sizes and centres the box in the work area.
void lay_out(HWND dlg, Box& box) {
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(dlg, WM_GETFONT, 0, 0));
  HDC dc = GetDC(dlg);
  HGDIOBJ old_font = SelectObject(dc, font);
  const int margin = scaled(dc, 8), gap = scaled(dc, 6);
  const int icon_size = box.icon ? GetSystemMetrics(SM_CXICON) : 0;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT outer{}, client{};
  GetWindowRect(dlg, &outer);
  GetClientRect(dlg, &client);
  const int frame_w = (outer.right - outer.left) - client.right;
  const int frame_h = (outer.bottom - outer.top) - client.bottom;

  // The box is as wide as the work area less a margin each side; the text wraps in what is left
  // beside the icon.
  const int box_w = (work.right - work.left) - 2 * scaled(dc, 4);
  const int client_w = box_w - frame_w;
  const int text_x = margin + (icon_size ? icon_size + margin : 0);
  RECT text_rect{0, 0, std::max(1, client_w - text_x - margin), 0};
  DrawTextW(dc, box.text, -1, &text_rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  const int button_h = scaled(dc, 22);
  // A text too long for the screen is cut at the bottom of the work area; the buttons stay.
  const int room = (work.bottom - work.top) - frame_h - 3 * margin - button_h;
  text_rect.bottom = std::min<LONG>(text_rect.bottom, std::max(room, icon_size));
  const int text_h = std::max<int>(text_rect.bottom, icon_size);

  int button_w = scaled(dc, 56);
  for (const ButtonSpec& b : box.buttons) {
    SIZE size{};
    GetTextExtentPoint32W(dc, b.text, int(wcslen(b.text)), &size);
    button_w = std::max<int>(button_w, size.cx + 2 * margin);
  }
  const int n = int(box.buttons.size());
  const int row_w = n * button_w + (n - 1) * gap;
  SelectObject(dc, old_font);
  ReleaseDC(dlg, dc);

  const int top = margin;
  box.icon_rect = RECT{margin, top, margin + icon_size, top + icon_size};
  HWND label = CreateWindowExW(0, L"STATIC", box.text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, text_x,
                               top + (text_h - text_rect.bottom) / 2, text_rect.right, text_rect.bottom, dlg,
                               reinterpret_cast<HMENU>(UINT_PTR(0xFFFF)), nullptr, nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  const UINT def = (box.type & MB_DEFMASK) >> 8;
  const int default_index = int(def) < n ? int(def) : 0;
  const int row_y = top + text_h + margin;
  int x = (client_w - row_w) / 2;
  HWND focus = nullptr;
  for (int i = 0; i < n; ++i) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                  (i == default_index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    HWND b = CreateWindowExW(0, L"BUTTON", box.buttons[size_t(i)].text, style, x, row_y, button_w, button_h, dlg,
                             reinterpret_cast<HMENU>(UINT_PTR(box.buttons[size_t(i)].id)), nullptr, nullptr);
    SendMessageW(b, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (i == default_index) focus = b;
    x += button_w + gap;
  }
  SendMessageW(dlg, DM_SETDEFID, WPARAM(box.buttons[size_t(default_index)].id), 0);

  const int box_h = row_y + button_h + margin + frame_h;
  const int left = work.left + ((work.right - work.left) - box_w) / 2;
  const int y = work.top + std::max<int>(0, ((work.bottom - work.top) - box_h) / 2);
  SetWindowPos(dlg, nullptr, left, y, box_w, box_h, SWP_NOZORDER | SWP_NOACTIVATE);
  SetFocus(focus);
}

BOOL CALLBACK box_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  Box* box = reinterpret_cast<Box*>(GetWindowLongW(dlg, DWL_USER));
  switch (msg) {
    case WM_INITDIALOG:
      box = reinterpret_cast<Box*>(lp);
      SetWindowLongW(dlg, DWL_USER, lp);
      lay_out(dlg, *box);
      if (box->type & MB_SETFOREGROUND) SetForegroundWindow(dlg);
      return FALSE;  // the default button has the focus
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dlg, &ps);
      if (box && box->icon) DrawIcon(dc, box->icon_rect.left, box->icon_rect.top, box->icon);
      EndPaint(dlg, &ps);
      return TRUE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wp);
      if (!box) return FALSE;
      if (id == IDCANCEL && !box->has(IDCANCEL)) id = box->cancel_answer();
      if (id && box->has(id)) EndDialog(dlg, id);
      return TRUE;
    }
    case WM_CLOSE:
      if (box && box->cancel_answer()) EndDialog(dlg, box->cancel_answer());
      return TRUE;
  }
  return FALSE;
}

// The box's template: a captioned modal popup with the dialog font and no items; the controls
// are made when the text has been measured.
std::vector<uint8_t> box_template(LPCWSTR caption, UINT type) {
  std::vector<uint8_t> t;
  auto word = [&](uint16_t v) {
    t.push_back(uint8_t(v));
    t.push_back(uint8_t(v >> 8));
  };
  auto dword = [&](uint32_t v) {
    word(uint16_t(v));
    word(uint16_t(v >> 16));
  };
  auto text = [&](const wchar_t* s) {
    for (; *s; ++s) word(uint16_t(*s));
    word(0);
  };
  dword(WS_POPUP | WS_CAPTION | WS_BORDER | DS_MODALFRAME | DS_SETFONT);
  dword((type & MB_TOPMOST) ? WS_EX_TOPMOST : 0);
  word(0);  // no items
  for (int i = 0; i < 4; ++i) word(0);  // x, y, cx, cy: laid out later
  word(0);  // no menu
  word(0);  // the dialog class
  text(caption);
  word(8);
  text(L"Tahoma");
  return t;
}

}  // namespace
}  // namespace ce::dialogs

extern "C" int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  using namespace ce::dialogs;
  Box box;
  box.type = uType;
  box.text = lpText ? lpText : L"";
  box.buttons = buttons_of(uType);
  const UINT def = (uType & MB_DEFMASK) >> 8;
  if (box.buttons.empty() || (uType & MB_ICONMASK) > MB_ICONASTERISK || def > 3) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (hWnd && !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (LPCWSTR icon = icon_of(uType)) box.icon = LoadIconW(nullptr, icon);
  std::vector<uint8_t> bytes = box_template(lpCaption ? lpCaption : L"Error", uType);
  INT_PTR result = DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), hWnd, box_proc,
                                           reinterpret_cast<LPARAM>(&box));
  return result > 0 ? int(result) : 0;
}
