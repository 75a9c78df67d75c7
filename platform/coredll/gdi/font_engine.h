// Fonts as rendered: every logical font becomes a FreeType face at a whole pixel size with a
// cache of the glyphs drawn so far.
//
// All faces map to the Tahoma-compatible family (regular and bold files), or to DejaVu Sans when
// that is not installed. The regular file carries hand-made 1-bit bitmaps for 8 to 16 pixels,
// which are used as they are. The bold file has bold advances but copies of the regular glyphs
// (bitmaps and outlines alike), so bold is rendered from outlines thickened by a twelfth of the
// em, with grey anti-aliasing, and spaced by the bold advances.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ce::gdi {

struct Glyph {
  int advance = 0;  // pixels to the next pen position
  int left = 0;     // bitmap position relative to the pen: columns right of it
  int top = 0;      // and rows above the baseline
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> coverage;  // rows x width, 0 (nothing) to 255 (solid)
};

struct FontMetrics {
  int ppem = 0;  // the em height glyphs are rendered at
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int internal_leading = 0;
  int external_leading = 0;
  int average_width = 0;
  int max_width = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  int underline_offset = 1;  // rows below the baseline
  int underline_thickness = 1;
  std::u16string face;
};

class RealFont {
 public:
  class Impl;
  RealFont(std::unique_ptr<Impl> impl, const FontMetrics& metrics);
  ~RealFont();

  const FontMetrics& metrics() const { return metrics_; }
  const Glyph& glyph(char32_t ch);
  int advance(char32_t ch) { return glyph(ch).advance; }

 private:
  std::unique_ptr<Impl> impl_;
  FontMetrics metrics_;
  std::array<std::unique_ptr<Glyph>, 128> ascii_;
  std::unordered_map<char32_t, Glyph> others_;
};

// The rendered font for a logical font; null (with the reason logged) when no font file can be
// opened. Rendered fonts live as long as the process. Expects the graphics lock to be held.
RealFont* realize_font(const LOGFONTW& lf);

}  // namespace ce::gdi
