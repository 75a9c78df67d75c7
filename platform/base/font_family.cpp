/*
 * Chooses the first family whose regular file exists, checks whether its bold file merely repeats
 * the regular outlines, and thickens outlines for callers that need a drawn bold.
 */
#include "base/font_family.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <sys/stat.h>

namespace ce {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether two font files carry the same outline for a letter.
bool same_outlines(const std::string& a, const std::string& b) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face fa = nullptr, fb = nullptr;
  // Stays false when either file fails to load, so an unreadable bold file counts as having
  // outlines of its own.
  bool same = false;
  if (FT_New_Face(library, a.c_str(), 0, &fa) == 0 && FT_New_Face(library, b.c_str(), 0, &fb) == 0 &&
      FT_Load_Char(fa, 'B', FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
      FT_Load_Char(fb, 'B', FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0) {
    const FT_Outline& oa = fa->glyph->outline;
    const FT_Outline& ob = fb->glyph->outline;
    // The points are in unscaled font units, so rounding to a pixel size cannot make different
    // outlines look equal.
    same = oa.n_points == ob.n_points && oa.n_points > 0;
    for (int i = 0; same && i < oa.n_points; ++i)
      same = oa.points[i].x == ob.points[i].x && oa.points[i].y == ob.points[i].y;
  }
  if (fa) FT_Done_Face(fa);
  if (fb) FT_Done_Face(fb);
  FT_Done_FreeType(library);
  return same;
}

}  // namespace

std::optional<FontFamily> find_font_family() {
  static const char* const kFamilies[][2] = {
      {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
  };
  for (auto& files : kFamilies) {
    // Only a missing regular file rules a family out; without a bold file it is still returned,
    // with `bold` empty.
    if (!exists(files[0])) continue;
    FontFamily family{files[0], exists(files[1]) ? files[1] : "", false};
    if (!family.bold.empty()) family.bold_is_regular = same_outlines(family.regular, family.bold);
    return family;
  }
  return std::nullopt;
}

void embolden_outline(FT_Outline_* outline, long thickening) {
  FT_Pos x = thickening, y = x / 3;
  FT_Outline_EmboldenXY(outline, x, y);
  // Thickening moves the outline right and up, so half is taken back: 128 gives x 128, y 42 and a
  // shift of -64, -21.
  FT_Outline_Translate(outline, -x / 2, -y / 2);
}

}  // namespace ce
