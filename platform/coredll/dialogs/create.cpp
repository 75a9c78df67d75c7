// Building a dialog from its template: the font and base units, the dialog window, WM_SETFONT,
// the controls in template order (which is their z-order, the first on top) each with
// WM_SETFONT, WM_INITDIALOG, and showing it.
#include <vector>

#include "coredll/controls/controls.h"
#include "coredll/dialogs/dialog.h"
#include "coredll/internal/dialog_template.h"
#include "coredll/internal/window_manager.h"
#include "coredll/gwes/nonclient.h"
#include "base/utf.h"

namespace ce::dialogs {
namespace {

// Turns a dialog template into a live window with its controls. The two exported calls find the
// template bytes and pass them to create_dialog, which does all its checks before it creates
// anything. It then makes the font, measures the base units from it, and uses them to place the
// window and each control. Once the window exists, the dialog state holds the font, and a failure
// goes through refuse, which destroys the window and with it the controls made so far.
LPCWSTR wide(const std::u16string& s) { return reinterpret_cast<LPCWSTR>(s.c_str()); }

std::string describe(const NameOrOrdinal& n) {
  if (n.is_ordinal()) return "#" + std::to_string(n.ordinal);
  return "\"" + ce::to_utf8(n.text) + "\"";
}

// Takes the dialog down before setting the error, since the messages sent while a window is
// destroyed can change the last error. It returns null so that a caller can return its result
// directly.
HWND refuse(HWND dialog, DWORD error, const std::string& text) {
  log_line(text);
  if (dialog) DestroyWindow(dialog);
  SetLastError(error);
  return nullptr;
}

HFONT make_font(const DialogTemplate& t) {
  // Null tells create_dialog to fall back on the system font and to send no WM_SETFONT.
  if (!t.has_font) return nullptr;
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  LOGFONTW lf{};
  lf.lfHeight = font_height(t.point_size, dpi);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  // A longer face name is cut to leave the last place free, and the zeroed structure supplies the
  // terminator.
  size_t n = std::min<size_t>(t.face.size(), LF_FACESIZE - 1);
  for (size_t i = 0; i < n; ++i) lf.lfFaceName[i] = WCHAR(t.face[i]);
  return CreateFontIndirectW(&lf);
}

// The dialog's window rectangle: the template gives the client area, placed in the parent's
// client area for a child dialog, else relative to the owner's client area (the screen with
// DS_ABSALIGN or without an owner), or centred on the work area with DS_CENTER.
RECT window_rect(const DialogTemplate& t, const BaseUnits& u, HWND parent) {
  int x = units_to_x(t.x, u), y = units_to_y(t.y, u);
  int cx = units_to_x(t.cx, u), cy = units_to_y(t.cy, u);
  RECT in = ce::gwes::frame_insets(t.style, t.ex_style);
  // The template measures the client area, so the frame is added on. A client width of 100 pixels
  // with insets of 1 on each side gives a window 102 wide.
  int w = cx + in.left + in.right, h = cy + in.top + in.bottom;
  // A child's position is already in its parent's client coordinates, which is what
  // CreateWindowExW expects, so it gets no shift.
  if (!(t.style & WS_CHILD)) {
    if (t.style & DS_CENTER) {
      RECT wa = ce::gwes::work_area();
      // Half of the space left over goes on each side: with a work area 240 wide and a window of
      // 200, x is the left edge plus 20. The template's own position is dropped.
      x = wa.left + (wa.right - wa.left - w) / 2;
      y = wa.top + (wa.bottom - wa.top - h) / 2;
    } else if (parent && !(t.style & DS_ABSALIGN)) {
      POINT origin{0, 0};
      // Turns the owner's client corner into screen coordinates, because a window that is not a
      // child is placed on the screen.
      ClientToScreen(parent, &origin);
      x += origin.x;
      y += origin.y;
    }
  }
  return RECT{x, y, x + w, y + h};
}

// Gives an empty name for an ordinal that stands for no predefined class; create_dialog refuses
// that as an unknown class.
std::u16string class_of(const ItemTemplate& item) {
  if (item.class_name.is_ordinal()) {
    const char16_t* name = predefined_class_name(item.class_name.ordinal);
    return name ? std::u16string(name) : std::u16string();
  }
  return item.class_name.text;
}

std::u16string title_of(const NameOrOrdinal& title) {
  // An ordinal title becomes two units, 0xFFFF and the number, as in the template itself: 101
  // gives 0xFFFF, 0x0065. It is not readable text.
  if (title.is_ordinal()) return std::u16string{char16_t(0xFFFF), char16_t(title.ordinal)};
  return title.text;
}

}  // namespace

HWND create_dialog(HINSTANCE instance, std::span<const uint8_t> bytes, HWND parent, DLGPROC proc, LPARAM param,
                   bool modal) {
  // Both registrations must come before the GetClassInfoW checks below, which would otherwise find
  // no class for an ordinary template.
  ce::controls::register_control_classes();
  register_dialog_class();

  TemplateResult parsed = parse_dialog_template(bytes);
  if (auto* e = std::get_if<TemplateError>(&parsed))
    return refuse(nullptr, ERROR_INVALID_DATA,
                  "refused template at byte " + std::to_string(e->offset) + ": " + e->what);
  const DialogTemplate& t = std::get<DialogTemplate>(parsed);

  // A menu is refused outright, so a program does not get a dialog that silently lacks its
  // commands.
  if (!t.menu.none()) return refuse(nullptr, ERROR_INVALID_MENU_HANDLE, "refused template: menu " + describe(t.menu) + " (dialog menus are not supported)");
  if (parent && !IsWindow(parent)) return refuse(nullptr, ERROR_INVALID_WINDOW_HANDLE, "the parent window is not a window");

  // Every control's class must exist before anything is created.
  WNDCLASSW probe{};
  std::u16string dialog_class = t.class_name.is_text() ? t.class_name.text : std::u16string(u"Dialog");
  // A dialog class given as an ordinal is refused; a template that names none uses "Dialog".
  if (t.class_name.is_ordinal() || !GetClassInfoW(instance, wide(dialog_class), &probe))
    return refuse(nullptr, ERROR_CANNOT_FIND_WND_CLASS, "refused template: unknown dialog class " + describe(t.class_name));
  for (size_t i = 0; i < t.items.size(); ++i) {
    const ItemTemplate& item = t.items[i];
    std::u16string name = class_of(item);
    // Checking each item here means that no window procedure has run yet when a template with an
    // unknown class is refused.
    if (name.empty() || !GetClassInfoW(instance, wide(name), &probe))
      return refuse(nullptr, ERROR_CANNOT_FIND_WND_CLASS,
                    "refused template: item " + std::to_string(i) + " (id " + std::to_string(item.id) +
                        ", byte " + std::to_string(item.offset) + ") names unknown class " + describe(item.class_name));
  }

  // The font first: the base units that place everything come from it.
  HFONT font = make_font(t);
  // Only a font made from the template may be deleted with the dialog. The stock font is merely
  // borrowed, so own_font stays null for it.
  bool owns_font = font != nullptr;
  if (!font) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  BaseUnits units = measure_base_units(font);

  RECT r = window_rect(t, units, parent);
  // The window starts hidden, so that it is not seen before its controls exist and WM_INITDIALOG
  // has prepared them. The WS_VISIBLE in the template is looked at again at the end.
  DWORD style = t.style & ~DWORD(WS_VISIBLE);
  // A DS_CONTROL dialog lives inside another one: the keys move through its controls as part of
  // the outer dialog's.
  DWORD ex_style = t.ex_style | ((t.style & DS_CONTROL) ? DWORD(WS_EX_CONTROLPARENT) : 0);
  HWND dlg = CreateWindowExW(ex_style, wide(dialog_class), wide(t.title), style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parent, nullptr, instance, reinterpret_cast<LPVOID>(param));
  if (!dlg) {
    // No dialog state has taken over the font yet, so WM_NCDESTROY would not free it.
    if (owns_font) DeleteObject(font);
    DWORD error = GetLastError();
    return refuse(nullptr, error ? error : ERROR_INVALID_DATA, "the dialog window could not be created");
  }
  {
    // From here on the state owns a font made from the template, and DefDlgProcW deletes it at
    // WM_NCDESTROY.
    auto s = ensure_dialog_state(dlg);
    s->units = units;
    s->own_font = owns_font ? font : nullptr;
    s->font = font;
    s->modal = modal;
  }
  // The procedure is set only after the window exists, so it does not see creation messages such
  // as WM_NCCREATE. The state is filled in before it can be called.
  SetWindowLongW(dlg, DWL_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (t.has_font) SendMessageW(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  for (size_t i = 0; i < t.items.size(); ++i) {
    const ItemTemplate& item = t.items[i];
    std::u16string name = class_of(item);
    std::u16string title = title_of(item.title);
    LPVOID data = item.creation_data.empty() ? nullptr : const_cast<uint8_t*>(item.creation_data.data());
    // WS_CHILD is added whatever the template says, and for a child window the menu argument
    // carries the control's identifier.
    HWND ctl = CreateWindowExW(item.ex_style, wide(name), wide(title), item.style | WS_CHILD, units_to_x(item.x, units),
                               units_to_y(item.y, units), units_to_x(item.cx, units), units_to_y(item.cy, units), dlg,
                               reinterpret_cast<HMENU>(UINT_PTR(item.id)), instance, data);
    if (!ctl) {
      // With DS_NOFAILCREATE the dialog goes on without the control; otherwise one failure ends
      // the whole dialog.
      if (t.style & DS_NOFAILCREATE) continue;
      return refuse(dlg, ERROR_INVALID_DATA,
                    "item " + std::to_string(i) + " (id " + std::to_string(item.id) + ", class " +
                        describe(item.class_name) + ") could not be created");
    }
    // FALSE asks for no redraw, as the dialog is still hidden.
    if (t.has_font) SendMessageW(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }

  // The first control that takes the Tab key is offered to the procedure in wParam and gets the
  // focus if the answer is TRUE. A FALSE answer means that the procedure has dealt with the focus
  // itself.
  HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
  LRESULT focus = SendMessageW(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  // The procedure may have destroyed the dialog during WM_INITDIALOG, so the handle has to be
  // checked before any further use.
  if (!IsWindow(dlg)) return nullptr;
  if (focus && first && IsWindow(first)) focus_control(first);
  // EndDialog may have been called during WM_INITDIALOG; the ended flag then keeps the dialog from
  // being shown. The state can be null, which counts as not ended.
  auto s = dialog_state(dlg);
  // A visible modeless dialog is shown, and painted from the program's message loop once its
  // queue is empty.
  if ((t.style & WS_VISIBLE) && !modal && !(s && s->ended)) ShowWindow(dlg, SW_SHOWNORMAL);
  return dlg;
}

// Measures the 52 letters as one string and hands their total width and the font's height to
// base_units. The font stays the caller's.
BaseUnits measure_base_units(HFONT font) {
  HDC screen = GetDC(nullptr);
  // Without a screen context nothing can be measured. By the usual rule of a quarter of the width
  // and an eighth of the height, 4 by 8 makes one dialog unit one pixel.
  if (!screen) return BaseUnits{4, 8};
  HGDIOBJ old = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32W(screen, reinterpret_cast<LPCWSTR>(kBaseUnitLetters), 52, &size);
  TEXTMETRICW tm{};
  GetTextMetricsW(screen, &tm);
  // The old font goes back before the context is released, so the measured font is not left
  // selected when its owner deletes it.
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return base_units(size.cx, tm.tmHeight);
}

}  // namespace ce::dialogs

using namespace ce::dialogs;

extern "C" {

HWND WINAPI CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  if (!lpTemplate) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The final false makes the dialog modeless, so create_dialog itself shows it if the template
  // asks for WS_VISIBLE.
  return create_dialog(hInstance, template_at(lpTemplate), hWndParent, lpDialogFunc, dwInitParam, false);
}

HWND WINAPI CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam) {
  auto bytes = find_dialog_resource(hInstance, lpTemplateName);
  if (bytes.empty()) {
    // The error is read before logging and set again afterwards, so the log call cannot change
    // what the caller sees.
    DWORD error = GetLastError();
    log_line("no dialog resource " + (IS_INTRESOURCE(lpTemplateName)
                                          ? "#" + std::to_string(uintptr_t(lpTemplateName))
                                          : "\"" + ce::to_utf8(ce::view16(lpTemplateName)) + "\""));
    SetLastError(error ? error : ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return create_dialog(hInstance, bytes, hWndParent, lpDialogFunc, dwInitParam, false);
}

}  // extern "C"
