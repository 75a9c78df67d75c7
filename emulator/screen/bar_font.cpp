#include "bar_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <sys/stat.h>

#include <algorithm>

namespace ce::screen {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct Family {
  const char* regular;
  const char* bold;
};
constexpr Family kFamilies[] = {
    {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
};

bool same_outline(FT_Face a, FT_Face b) {
  if (FT_Load_Char(a, 'B', FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return false;
  std::vector<FT_Vector> pa(a->glyph->outline.points, a->glyph->outline.points + a->glyph->outline.n_points);
  if (FT_Load_Char(b, 'B', FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0) return false;
  const FT_Outline& ob = b->glyph->outline;
  if (size_t(ob.n_points) != pa.size() || pa.empty()) return false;
  for (size_t i = 0; i < pa.size(); ++i)
    if (pa[i].x != ob.points[i].x || pa[i].y != ob.points[i].y) return false;
  return true;
}

// UTF-16 to code points; a lone surrogate becomes U+FFFD.
std::u32string code_points(const std::u16string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    out.push_back(c);
  }
  return out;
}

}  // namespace

struct BarFont::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Int32 flags = FT_LOAD_DEFAULT;
  bool embolden = false;
  bool widen = false;  // no bold file: the regular advances grow too
  ~Impl() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

BarFont::BarFont(int ppem, bool bold) : impl_(std::make_unique<Impl>()), ppem_(std::max(1, ppem)), bold_(bold) {
  const Family* family = nullptr;
  for (const Family& f : kFamilies)
    if (exists(f.regular)) {
      family = &f;
      break;
    }
  if (!family) throw std::runtime_error("no font file for the navigation bar: install fonts-wine (Tahoma) or fonts-dejavu-core");
  if (FT_Init_FreeType(&impl_->library) != 0) throw std::runtime_error("the font engine did not start");
  bool separate_bold = bold && exists(family->bold);
  file_ = separate_bold ? family->bold : family->regular;
  if (FT_New_Face(impl_->library, file_.c_str(), 0, &impl_->face) != 0) throw std::runtime_error("cannot open the font file " + file_);
  if (bold) {
    impl_->flags |= FT_LOAD_NO_BITMAP;
    impl_->embolden = !separate_bold;
    impl_->widen = !separate_bold;
    if (separate_bold) {
      FT_Face regular = nullptr;
      if (FT_New_Face(impl_->library, family->regular, 0, &regular) == 0) {
        impl_->embolden = same_outline(regular, impl_->face);
        FT_Done_Face(regular);
      }
    }
  }
  FT_Set_Pixel_Sizes(impl_->face, 0, FT_UInt(ppem_));
  const FT_Size_Metrics& m = impl_->face->size->metrics;
  ascent_ = int((m.ascender + 63) >> 6);
  descent_ = int((-m.descender + 63) >> 6);
}

BarFont::~BarFont() = default;

const BarFont::Glyph& BarFont::glyph(char32_t ch) {
  if (auto it = glyphs_.find(ch); it != glyphs_.end()) return it->second;
  Glyph g;
  FT_Face face = impl_->face;
  if (FT_Load_Char(face, FT_ULong(ch), impl_->flags) == 0) {
    FT_GlyphSlot slot = face->glyph;
    if (impl_->embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      FT_Pos x = FT_Pos(ppem_) * 64 / 12, y = x / 3;
      FT_Outline_EmboldenXY(&slot->outline, x, y);
      FT_Outline_Translate(&slot->outline, -x / 2, -y / 2);
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP) FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL);
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = int((slot->advance.x + 32) >> 6);
    if (impl_->widen) g.advance += std::max(1, ppem_ / 12);
    g.left = slot->bitmap_left, g.top = slot->bitmap_top;
    g.width = int(bm.width), g.rows = int(bm.rows);
    g.coverage.resize(size_t(g.width) * size_t(g.rows));
    for (int y = 0; y < g.rows; ++y) {
      const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
      for (int x = 0; x < g.width; ++x) {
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
  for (char32_t c : code_points(text)) w += glyph(c).advance;
  return w;
}

void BarFont::draw(Frame& frame, int x, int baseline, const std::u16string& text, uint32_t colour, Rect clip) {
  clip.left = std::max(clip.left, 0), clip.top = std::max(clip.top, 0);
  clip.right = std::min(clip.right, frame.width), clip.bottom = std::min(clip.bottom, frame.height);
  for (char32_t c : code_points(text)) {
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
          out |= ((fg * a + bg * (255 - a) + 127) / 255) << shift;
        }
        d = out;
      }
    }
    x += g.advance;
  }
}

}  // namespace ce::screen
