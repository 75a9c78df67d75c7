// The simple graphics objects: pens, brushes, fonts and regions. Bitmaps, device contexts and
// icons have their own headers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "base/region.h"
#include "coredll/gdi/handles.h"

namespace ce::gdi {

using ce::Region;  // region objects and clipping use the runtime's one region

class RealFont;

class Pen : public Object {
 public:
  static constexpr Kind kKind = Kind::Pen;
  explicit Pen(const LOGPEN& lp) : Object(kKind), logpen(lp) {}
  bool null() const { return logpen.lopnStyle == PS_NULL; }
  int width() const { return logpen.lopnWidth.x < 1 ? 1 : logpen.lopnWidth.x; }
  LOGPEN logpen;
};

class Brush : public Object {
 public:
  static constexpr Kind kKind = Kind::Brush;
  explicit Brush(const LOGBRUSH& lb) : Object(kKind), logbrush(lb) {}
  bool null() const { return logbrush.lbStyle == BS_NULL; }
  LOGBRUSH logbrush;
  // The tile of a pattern or hatch brush (0x00RRGGBB, pattern_width × pattern_height); empty
  // for solid and null brushes.
  std::vector<uint32_t> pattern;
  int pattern_width = 0;
  int pattern_height = 0;
};

class Font : public Object {
 public:
  static constexpr Kind kKind = Kind::Font;
  explicit Font(const LOGFONTW& lf) : Object(kKind), logfont(lf) {}
  LOGFONTW logfont;
  RealFont* real = nullptr;  // the rendered face, found on first use (owned by the font engine)
};

class RegionObject : public Object {
 public:
  static constexpr Kind kKind = Kind::Region;
  explicit RegionObject(Region r) : Object(kKind), region(std::move(r)) {}
  Region region;
};

}  // namespace ce::gdi
