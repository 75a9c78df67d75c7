/*
 * Turns UTF-16 text into pixels. The constructor opens one FreeType face at a fixed pixel size;
 * glyph() renders a character once into a coverage map and caches it; width() and draw() both step
 * by the cached advances, so measured and drawn text agree. Bold is settled at construction as
 * settings that glyph() applies to each new character. Measuring fills the cache too, and nothing
 * here locks, so callers have to serialise their use.
 */
#include "bar_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <optional>

#include "base/font_family.h"
#include "base/utf.h"

namespace ce::screen {
struct BarFont::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Int32 flags = FT_LOAD_DEFAULT;
  bool embolden = false;
  bool widen = false;  // no bold file: the regular advances grow too
  // The face belongs to the library, so it goes first. The null checks matter when the constructor
  // throws halfway: impl_ is already built by then, and this frees just what was opened.
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

BarFont::BarFont(int ppem, bool bold) : impl_(std::make_unique<Impl>()), ppem_(std::max(1, ppem)), bold_(bold) {
  std::optional<FontFamily> family = find_font_family();
  if (!family) throw std::runtime_error(std::string("no font file for the navigation bar: ") + kNoFontAdvice);
  if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("the font engine did not start");
  file_ = bold && !family->bold.empty() ? family->bold : family->regular;
  if (FT_New_Face(impl_->library, file_.c_str(), 0, &impl_->face) != 0) throw std::runtime_error("cannot open the font file " + file_);
  if (bold) {
    impl_->flags |= FT_LOAD_NO_BITMAP;
    BoldDrawing drawing = bold_drawing(*family);
    impl_->embolden = drawing.embolden;
    impl_->widen = drawing.widen;
  }
  FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(ppem_));
  const FT_Size_Metrics& m = impl_->face->size->metrics;
  // FreeType gives these in 1/64 pixel; adding 63 before the shift rounds up, so 700 (10.9 pixels)
  // gives 11. The descender is negative below the baseline, hence the sign change.
  ascent_ = int((m.ascender + 63) >> 6);
  descent_ = int((-m.descender + 63) >> 6);
}

BarFont::~BarFont() = default;

const BarFont::Glyph& BarFont::glyph(char32_t ch) {
  if (auto it = glyphs_.find(ch); it != glyphs_.end()) return it->second;
  Glyph g;
  FT_Face face = impl_->face;
  // A character that fails to load stays an empty glyph with advance 0 and is cached as such, so
  // it isn't tried again.
  if (FT_Load_Char(face, FT_ULong(ch), impl_->flags) == 0) {
    FT_GlyphSlot slot = face->glyph;
    if (impl_->embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      embolden_outline(&slot->outline, bold_thickening(ppem_));
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& bm = slot->bitmap;
    // Rounded to the nearest pixel: 416 (6.5 pixels) gives 7.
    g.advance = int((slot->advance.x + 32) >> 6);
    if (impl_->widen) g.advance += bold_widening(ppem_);
    g.left = slot->bitmap_left, g.top = slot->bitmap_top;
    g.width = int(bm.width), g.rows = int(bm.rows);
    g.coverage.resize(size_t(g.width) * size_t(g.rows));
    for (int y = 0; y < g.rows; ++y) {
      const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
      for (int x = 0; x < g.width; ++x) {
        // One-bit rows pack eight pixels to a byte, the leftmost in the highest bit: x = 10 is bit
        // 5 of byte 1. Set bits become full coverage, so draw() handles both formats alike.
        uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (((row[x / 8] >> (7 - x % 8)) & 1) ? 255 : 0)
                    : bm.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x]
                                                          : 0;
        g.coverage[size_t(y) * size_t(g.width) + size_t(x)] = v;
      }
    }
  }
  return glyphs_.emplace(ch, std::move(g)).first->second;
}

int BarFont::width(const std::u16string& text) {
  int w = 0;
  for (char32_t c : to_utf32(text)) w += glyph(c).advance;
  return w;
}

void BarFont::draw(Frame& frame, int x, int baseline, const std::u16string& text, uint32_t colour, Rect clip) {
  clip.left = std::max(clip.left, 0), clip.top = std::max(clip.top, 0);
  clip.right = std::min(clip.right, frame.width), clip.bottom = std::min(clip.bottom, frame.height);
  for (char32_t c : to_utf32(text)) {
    const Glyph& g = glyph(c);
    for (int gy = 0; gy < g.rows; ++gy) {
      int py = baseline - g.top + gy;
      if (py < clip.top || py >= clip.bottom) continue;
      for (int gx = 0; gx < g.width; ++gx) {
        int px = x + g.left + gx;
        uint32_t a = g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)];
        if (px < clip.left || px >= clip.right || a == 0) continue;
        uint32_t& d = frame.at(px, py);
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
          uint32_t fg = (colour >> shift) & 0xFF, bg = (d >> shift) & 0xFF;
          // Rounded to nearest: a channel of 255 over 0 at coverage 128 gives (32640 + 127) / 255
          // = 128.
          out |= ((fg * a + bg * (255 - a) + 127) / 255) << shift;
        }
        d = out;
      }
    }
    x += g.advance;
  }
}

}  // namespace ce::screen
