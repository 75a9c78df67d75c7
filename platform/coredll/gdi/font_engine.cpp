#include "coredll/gdi/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <new>
#include <tuple>

#include "base/font_family.h"
#include "coredll/gdi/errors.h"
#include "coredll/gdi/stock.h"

namespace ce::gdi {

class RealFont::Impl {
 public:
  FT_Face face = nullptr;
  // The regular face, when the bold face carries its outlines: their advances say how much
  // wider each bold glyph is meant to be.
  FT_Face regular = nullptr;
  FT_Int32 load_flags = FT_LOAD_DEFAULT;
  bool embolden = false;     // thicken the outlines
  bool widen = false;        // and add to the advances (no bold metrics either)
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (regular) FT_Done_Face(regular);
  }
};

namespace {

class Engine {
 public:
  RealFont* realize(const LOGFONTW& lf);

 private:
  FT_Library library_ = nullptr;
  bool tried_ = false;
  FontFamily family_;
  std::map<std::tuple<bool, int, int, bool>, std::unique_ptr<RealFont>> fonts_;
};

// Never destroyed: programs delete fonts and draw from static destructors.
Engine& engine() {
  alignas(Engine) static unsigned char storage[sizeof(Engine)];
  static Engine* e = ::new (storage) Engine;
  return *e;
}

int scaled(long units, int ppem, int upem) { return int(std::lround(double(units) * ppem / upem)); }

}  // namespace

RealFont::RealFont(std::unique_ptr<Impl> impl, const FontMetrics& metrics)
    : impl_(std::move(impl)), metrics_(metrics) {}
RealFont::~RealFont() = default;

RealFont* Engine::realize(const LOGFONTW& lf) {
  if (!tried_) {
    tried_ = true;
    std::optional<FontFamily> family = find_font_family();
    if (!family) {
      fail(ERROR_FILE_NOT_FOUND, std::string("no font file: ") + kNoFontAdvice);
    } else if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      fail(ERROR_NOT_ENOUGH_MEMORY, "the font engine did not start");
    } else {
      family_ = *family;
    }
  }
  if (!library_) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  bool bold = lf.lfWeight >= FW_SEMIBOLD;
  bool italic = lf.lfItalic != 0;
  int height = lf.lfHeight ? lf.lfHeight : system_logfont().lfHeight;
  height = std::max(-2048, std::min(2048, height));
  int width = std::max(0, std::min(2048, int(lf.lfWidth)));
  auto key = std::make_tuple(bold, height, width, italic);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second.get();

  auto impl = std::make_unique<RealFont::Impl>();
  const std::string& path = bold && !family_.bold.empty() ? family_.bold : family_.regular;
  if (FT_New_Face(library_, path.c_str(), 0, &impl->face) != 0) {
    impl->face = nullptr;
    fail(ERROR_FILE_NOT_FOUND, "cannot open the font file " + path);
    return nullptr;
  }
  FT_Face face = impl->face;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  int upem = face->units_per_EM ? face->units_per_EM : 2048;
  long win_ascent = os2 ? os2->usWinAscent : face->ascender;
  long win_descent = os2 ? os2->usWinDescent : -face->descender;
  if (win_ascent + win_descent <= 0) win_ascent = upem, win_descent = 0;

  FontMetrics m;
  if (height < 0) {
    // A character (em) height.
    m.ppem = -height;
    m.ascent = scaled(win_ascent, m.ppem, upem);
    m.descent = scaled(win_descent, m.ppem, upem);
  } else {
    // A cell height: the em is what makes the cell that tall.
    m.ppem = std::max(1, int(std::lround(double(height) * upem / double(win_ascent + win_descent))));
    m.ascent = int(std::lround(double(height) * win_ascent / double(win_ascent + win_descent)));
    m.descent = height - m.ascent;
  }
  m.ppem = std::max(1, m.ppem);
  m.height = m.ascent + m.descent;
  m.internal_leading = std::max(0, m.height - m.ppem);
  if (hhea) {
    long gap = hhea->Line_Gap - ((win_ascent + win_descent) - (hhea->Ascender - hhea->Descender));
    m.external_leading = std::max(0, scaled(gap, m.ppem, upem));
  }
  m.average_width = std::max(1, scaled(os2 ? os2->xAvgCharWidth : upem / 2, m.ppem, upem));
  m.max_width = std::max(1, scaled(face->bbox.xMax - face->bbox.xMin, m.ppem, upem));
  m.weight = bold ? FW_BOLD : FW_NORMAL;
  m.italic = italic;
  m.underline_offset = std::max(1, scaled(-face->underline_position, m.ppem, upem));
  m.underline_thickness = std::max(1, scaled(face->underline_thickness, m.ppem, upem));
  for (const char* p = face->family_name ? face->family_name : ""; *p; ++p) m.face.push_back(char16_t(*p));

  FT_Set_Pixel_Sizes(face, 0, FT_UInt(m.ppem));
  impl->load_flags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;
  BoldDrawing drawing = bold_drawing(family_);
  impl->embolden = bold && drawing.embolden;
  impl->widen = bold && drawing.widen;
  if (impl->embolden && !impl->widen && FT_New_Face(library_, family_.regular.c_str(), 0, &impl->regular) != 0)
    impl->regular = nullptr;
  if (bold || italic || width) impl->load_flags |= FT_LOAD_NO_BITMAP;
  if (italic || width) {
    // Slant and width are transforms of the outlines.
    double sx = width ? double(width) / m.average_width : 1.0;
    FT_Matrix matrix{FT_Fixed(sx * 0x10000), italic ? FT_Fixed(0.21 * 0x10000) : 0, 0, 0x10000};
    FT_Set_Transform(face, &matrix, nullptr);
    if (width) m.average_width = width;
  }
  auto font = std::make_unique<RealFont>(std::move(impl), m);
  RealFont* raw = font.get();
  fonts_.emplace(key, std::move(font));
  return raw;
}

namespace {

// A regular outline in a bold advance would leave the extra width as a gap after the glyph
// (a bold "w" is far wider than a regular one): the outline is stretched across so that, once
// thickened by `thickening`, it fills the advance as the regular glyph fills its own. Never
// narrower, and at most by half again.
void widen_to_bold_advance(const RealFont::Impl& impl, char32_t ch, FT_GlyphSlot slot, FT_Pos thickening) {
  FT_Face regular = impl.regular;
  if (!regular || slot->advance.x <= thickening) return;
  FT_UInt bold_index = FT_Get_Char_Index(impl.face, FT_ULong(ch)), regular_index = FT_Get_Char_Index(regular, FT_ULong(ch));
  FT_Fixed bold_units = 0, regular_units = 0;
  if (!bold_index || !regular_index || FT_Get_Advance(impl.face, bold_index, FT_LOAD_NO_SCALE, &bold_units) != 0 ||
      FT_Get_Advance(regular, regular_index, FT_LOAD_NO_SCALE, &regular_units) != 0 || bold_units <= 0 ||
      regular_units <= 0) {
    return;
  }
  double advance = double(slot->advance.x);
  double stretch = double(bold_units) / double(regular_units) * (advance - double(thickening)) / advance;
  stretch = std::clamp(stretch, 1.0, 1.5);
  FT_Matrix m{FT_Fixed(stretch * 0x10000), 0, 0, 0x10000};
  FT_Outline_Transform(&slot->outline, &m);
}

// Characters drawn to join their neighbours into one line. A font may draw them a little narrower
// than their advance (the Tahoma-compatible low line stops 70 units of 2048 short of it), which
// grid fitting turns into a pixel gap between neighbours at some sizes.
bool joins_neighbours(char32_t ch) {
  return ch == U'_' || ch == U'\u2017' || ch == U'\u203E' || ch == U'\u2500' || ch == U'\u2501' || ch == U'\u2550';
}

// Lays a joining glyph across its whole advance: each row takes its strongest coverage over the
// advance's columns, so a run of them is one unbroken line at every size, bold or not.
void span_advance(Glyph& g) {
  if (g.advance <= 0 || g.width == 0) return;
  std::vector<uint8_t> spanned(size_t(g.advance) * size_t(g.rows));
  for (int y = 0; y < g.rows; ++y) {
    const uint8_t* row = &g.coverage[size_t(y) * size_t(g.width)];
    uint8_t strongest = *std::max_element(row, row + g.width);
    std::fill_n(spanned.begin() + ptrdiff_t(y) * g.advance, g.advance, strongest);
  }
  g.left = 0;
  g.width = g.advance;
  g.coverage = std::move(spanned);
}

}  // namespace

const Glyph& RealFont::glyph(char32_t ch) {
  if (ch < 128 && ascii_[ch]) return *ascii_[ch];
  if (ch >= 128) {
    auto it = others_.find(ch);
    if (it != others_.end()) return it->second;
  }
  Glyph g;
  FT_Face face = impl_->face;
  if (FT_Load_Char(face, FT_ULong(ch), impl_->load_flags) == 0) {
    FT_GlyphSlot slot = face->glyph;
    if (impl_->embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // Strokes about a twelfth of the em wider, a little taller; centred on the old ones.
      FT_Pos x = bold_thickening(metrics_.ppem);
      widen_to_bold_advance(*impl_, ch, slot, x);
      embolden_outline(&slot->outline, x);
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = int((slot->advance.x + 32) >> 6);
    if (impl_->widen) g.advance += bold_widening(metrics_.ppem);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bm.width);
    g.rows = int(bm.rows);
    g.coverage.resize(size_t(g.width) * size_t(g.rows));
    for (int y = 0; y < g.rows; ++y) {
      const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
      for (int x = 0; x < g.width; ++x) {
        uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0)
                    : bm.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x]
                                                          : 0;
        g.coverage[size_t(y) * size_t(g.width) + size_t(x)] = v;
      }
    }
    if (joins_neighbours(ch) && FT_Get_Char_Index(face, FT_ULong(ch)) != 0) span_advance(g);
  }
  if (ch < 128) {
    ascii_[ch] = std::make_unique<Glyph>(std::move(g));
    return *ascii_[ch];
  }
  return others_.emplace(ch, std::move(g)).first->second;
}

RealFont* realize_font(const LOGFONTW& lf) { return engine().realize(lf); }

}  // namespace ce::gdi
