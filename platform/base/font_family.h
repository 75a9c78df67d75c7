// The handset's font family and how its bold is drawn, for every part that renders text (the
// window system's font engine, the navigation bar). The family is the Tahoma-compatible one of
// Debian's fonts-wine, else DejaVu Sans. Its bold file may carry the regular outlines with only
// the advances made bold; such a bold, or a bold without a file, is drawn from outlines thickened
// by about a twelfth of the em.
#pragma once

#include <algorithm>
#include <optional>
#include <string>

struct FT_Outline_;

namespace ce {

struct FontFamily {
  std::string regular;
  std::string bold;              // empty: the family has no bold file
  bool bold_is_regular = false;  // the bold file's outlines are the regular ones
};

// The first family whose regular file is installed; nothing when none is.
std::optional<FontFamily> find_font_family();

// What to say when find_font_family() finds nothing.
inline constexpr char kNoFontAdvice[] = "install fonts-wine (Tahoma) or fonts-dejavu-core";

// How a bold face of the family is drawn.
struct BoldDrawing {
  bool embolden;  // thicken the outlines
  bool widen;     // and add bold_widening() to each advance (no bold metrics either)
};
inline BoldDrawing bold_drawing(const FontFamily& family) {
  return {family.bold.empty() || family.bold_is_regular, family.bold.empty()};
}

// How much thicker emboldened strokes are, in 26.6 units, at `ppem` pixels to the em.
constexpr long bold_thickening(int ppem) { return long(ppem) * 64 / 12; }
// What a bold glyph without bold metrics adds to its advance, in pixels.
constexpr int bold_widening(int ppem) { return std::max(1, ppem / 12); }

// Thickens an outline by `thickening` (a third of it vertically), centred on the old strokes.
void embolden_outline(FT_Outline_* outline, long thickening);

}  // namespace ce
