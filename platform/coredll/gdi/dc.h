// Device contexts: the state a program draws with, and the pixels it draws on.
#pragma once

#include <windows.h>

#include <vector>

#include "base/region.h"
#include "coredll/gdi/bitmap.h"
#include "coredll/gdi/handles.h"
#include "coredll/gdi/objects.h"
#include "coredll/gdi/pixels.h"
#include "coredll/gdi/surface.h"

namespace ce::gdi {

// What SaveDC keeps and RestoreDC brings back.
struct DcState {
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  HGDIOBJ bitmap = nullptr;  // memory contexts only
  COLORREF text_color = 0;
  COLORREF bk_color = 0xFFFFFF;
  int bk_mode = OPAQUE;
  UINT text_align = TA_LEFT | TA_TOP;
  POINT position{0, 0};
  bool has_clip = false;  // a clip region was set (in DC coordinates)
  Region clip;
};

// The pixels an operation draws on and where it may draw. DC coordinates (x, y) are view
// pixels (x + dx, y + dy); `clip` is in DC coordinates and lies within the view.
class Canvas {
 public:
  Canvas() = default;
  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&& other) noexcept;
  ~Canvas();

  PixelView view;
  int dx = 0;
  int dy = 0;
  std::vector<RECT> clip;
  bool mono = false;  // a monochrome bitmap: colours are stored as black or white
  Bitmap* commit_to = nullptr;

  bool visible(int x, int y) const;
  uint32_t& at(int x, int y) const { return view.at(x + dx, y + dy); }
};

class Dc : public Object {
 public:
  static constexpr Kind kKind = Kind::Dc;
  enum class Target { Surface, Memory, Display };

  Dc(Target t) : Object(kKind), target(t) {}

  Target target;
  Surface* surface = nullptr;  // Surface and Display targets
  POINT origin{0, 0};          // surface position of DC (0, 0)
  Region surface_clip;         // Surface target: where the context may draw, in surface coordinates
  DcState state;
  std::vector<DcState> saved;

  Bitmap* bitmap() const;  // the selected bitmap of a memory context
  bool mono() const;
  // The region drawing is limited to, in DC coordinates.
  Region clip_region() const;
  // The pixels to draw on; `writing` makes the canvas store its changes when it goes away.
  Canvas canvas(bool writing = true) const;
  // The pixels to read from (a blit source): the whole target, no clipping.
  Canvas source() const;
};

// A context in the default state (white brush, black pen, system font).
void reset_state(DcState& state);

// Whether `object` is selected into any context (in its current or a saved state), other than
// `except`.
bool selected_anywhere(HGDIOBJ object, const Dc* except = nullptr);

// The stock 1x1 monochrome bitmap every memory context starts with.
HBITMAP default_bitmap();

}  // namespace ce::gdi
