// The system colours: the handset's default scheme (white windows, black text, a dark blue
// caption, grey buttons), changeable with SetSysColors, and one stock brush per colour.
#include "coredll/gdi/syscolors.h"

#include <array>
#include <memory>

#include "coredll/gdi/errors.h"

using namespace ce::gdi;

namespace {

constexpr int kCount = C_SYS_COLOR_TYPES;

struct SysColors {
  std::array<COLORREF, kCount> colors{
      RGB(192, 192, 192),  // COLOR_SCROLLBAR
      RGB(0, 128, 128),    // COLOR_BACKGROUND
      RGB(0, 0, 156),      // COLOR_ACTIVECAPTION
      RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
      RGB(255, 255, 255),  // COLOR_MENU
      RGB(255, 255, 255),  // COLOR_WINDOW
      RGB(0, 0, 0),        // COLOR_WINDOWFRAME
      RGB(0, 0, 0),        // COLOR_MENUTEXT
      RGB(0, 0, 0),        // COLOR_WINDOWTEXT
      RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
      RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
      RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
      RGB(128, 128, 128),  // COLOR_APPWORKSPACE
      RGB(0, 0, 156),      // COLOR_HIGHLIGHT
      RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
      RGB(192, 192, 192),  // COLOR_BTNFACE
      RGB(128, 128, 128),  // COLOR_BTNSHADOW
      RGB(128, 128, 128),  // COLOR_GRAYTEXT
      RGB(0, 0, 0),        // COLOR_BTNTEXT
      RGB(192, 192, 192),  // COLOR_INACTIVECAPTIONTEXT
      RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
      RGB(0, 0, 0),        // COLOR_3DDKSHADOW
      RGB(224, 224, 224),  // COLOR_3DLIGHT
      RGB(0, 0, 0),        // COLOR_INFOTEXT
      RGB(255, 255, 225),  // COLOR_INFOBK
      RGB(255, 255, 255),  // COLOR_STATIC
      RGB(0, 0, 0),        // COLOR_STATICTEXT
      RGB(0, 0, 156),      // COLOR_GRADIENTACTIVECAPTION
      RGB(128, 128, 128),  // COLOR_GRADIENTINACTIVECAPTION
  };
  std::array<HBRUSH, kCount> brushes{};
};

SysColors& state() {
  static SysColors s;
  return s;
}

HBRUSH brush_for(int slot) {
  SysColors& s = state();
  if (!s.brushes[size_t(slot)]) {
    auto brush = std::make_unique<Brush>(LOGBRUSH{BS_SOLID, s.colors[size_t(slot)], 0});
    brush->make_stock();
    s.brushes[size_t(slot)] = static_cast<HBRUSH>(insert(std::move(brush)));
  }
  return s.brushes[size_t(slot)];
}

}  // namespace

namespace ce::gdi {

int sys_color_slot(int index) {
  int slot = index & ~SYS_COLOR_INDEX_FLAG;
  return slot >= 0 && slot < kCount ? slot : -1;
}

COLORREF sys_color(int slot) { return state().colors[size_t(slot)]; }

Brush* user_brush(HBRUSH value) {
  auto v = reinterpret_cast<uintptr_t>(value);
  uintptr_t index = v & ~uintptr_t(SYS_COLOR_INDEX_FLAG);
  if (index >= 1 && index <= uintptr_t(kCount) && (v == index || v == (index | SYS_COLOR_INDEX_FLAG)))
    return find_as<Brush>(brush_for(int(index) - 1));
  return find_as<Brush>(value);
}

}  // namespace ce::gdi

extern "C" {

DWORD WINAPI GetSysColor(int index) {
  auto guard = lock();
  int slot = sys_color_slot(index);
  return slot < 0 ? 0 : sys_color(slot);
}

HBRUSH WINAPI GetSysColorBrush(int index) {
  auto guard = lock();
  int slot = sys_color_slot(index);
  if (slot < 0) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return brush_for(slot);
}

BOOL WINAPI SetSysColors(int count, const int* elements, const COLORREF* values) {
  auto guard = lock();
  if (count < 0 || (count > 0 && (!elements || !values))) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SysColors& s = state();
  for (int i = 0; i < count; ++i) {
    int slot = sys_color_slot(elements[i]);
    if (slot < 0) continue;
    s.colors[size_t(slot)] = values[i] & 0xFFFFFF;
    // The stock brush of the colour follows it.
    if (Brush* b = s.brushes[size_t(slot)] ? find_as<Brush>(s.brushes[size_t(slot)]) : nullptr)
      b->logbrush.lbColor = values[i] & 0xFFFFFF;
  }
  return TRUE;
}

}  // extern "C"
