// Creating fonts and measuring text.
#include <algorithm>
#include <cstring>
#include <memory>

#include "coredll/gdi/dc.h"
#include "coredll/gdi/errors.h"
#include "coredll/gdi/text.h"
#include "base/utf.h"

using namespace ce::gdi;

namespace {

// A view over the caller's characters, not a copy. The count must not be negative, which both
// callers check first.
std::u16string_view text_of(LPCWSTR s, int count) {
  return std::u16string_view(reinterpret_cast<const char16_t*>(s), size_t(count));
}

}  // namespace

extern "C" {

// Works on a copy of the caller's structure so that the face name can be terminated without
// touching the original.
HFONT WINAPI CreateFontIndirectW(const LOGFONTW* lf) {
  auto guard = lock();
  if (!lf) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGFONTW copy = *lf;
  // A caller may fill the whole array; the forced terminator keeps later string reads inside it.
  copy.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(insert(std::make_unique<Font>(copy)));
}

// Packs its arguments into a LOGFONTW and leaves locking and handle creation to
// CreateFontIndirectW.
HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeout, DWORD charset, DWORD out_precision, DWORD clip_precision,
                         DWORD quality, DWORD pitch_family, LPCWSTR face) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = BYTE(italic);
  lf.lfUnderline = BYTE(underline);
  lf.lfStrikeOut = BYTE(strikeout);
  lf.lfCharSet = BYTE(charset);
  lf.lfOutPrecision = BYTE(out_precision);
  lf.lfClipPrecision = BYTE(clip_precision);
  lf.lfQuality = BYTE(quality);
  lf.lfPitchAndFamily = BYTE(pitch_family);
  if (face) {
    std::u16string_view name = ce::view16(face);
    // Longer names are cut to leave one unit free; the zero-initialised structure supplies the
    // terminator.
    size_t n = std::min(name.size(), size_t(LF_FACESIZE - 1));
    for (size_t i = 0; i < n; ++i) lf.lfFaceName[i] = WCHAR(name[i]);
  }
  return CreateFontIndirectW(&lf);
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return FALSE;
  DcFont f = dc_font(*dc);
  if (!f.font || !tm) return FALSE;
  const FontMetrics& m = f.font->metrics();
  *tm = TEXTMETRICW{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internal_leading;
  tm->tmExternalLeading = m.external_leading;
  tm->tmAveCharWidth = m.average_width;
  tm->tmMaxCharWidth = m.max_width;
  tm->tmWeight = m.weight;
  // Both aspects take the vertical resolution, so they are equal.
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = GetDeviceCaps(hdc, LOGPIXELSY);
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFFFC;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = m.italic;
  tm->tmUnderlined = f.underline;
  tm->tmStruckOut = f.strikeout;
  // Despite its name, a set TMPF_FIXED_PITCH bit means variable pitch.
  tm->tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | TMPF_FIXED_PITCH | FF_SWISS;
  tm->tmCharSet = ANSI_CHARSET;
  return TRUE;
}

int WINAPI GetTextFaceW(HDC hdc, int capacity, LPWSTR name) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return 0;
  DcFont f = dc_font(*dc);
  if (!f.font) return 0;
  const std::u16string& face = f.font->metrics().face;
  // Without a buffer the result is the size needed, terminator included.
  if (!name) return int(face.size()) + 1;
  if (capacity <= 0) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The capacity includes the terminator: a 6-unit face in a 4-unit buffer copies 3 units and
  // returns 4.
  size_t n = std::min(face.size(), size_t(capacity - 1));
  std::memcpy(name, face.data(), n * sizeof(WCHAR));
  name[n] = 0;
  return int(n) + 1;
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return FALSE;
  if (!size || count < 0 || (count > 0 && !text)) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DcFont f = dc_font(*dc);
  if (!f.font) return FALSE;
  // An empty string has no width but still reports the font's height, and its text pointer may be
  // null.
  size->cx = count ? text_width(*f.font, text_of(text, count)) : 0;
  size->cy = f.font->metrics().height;
  return TRUE;
}

// Measures the whole text and counts how much of it fits. Advances of 7, 7 and 5 with a limit of
// 15 give dx values 7, 14 and 19, a fit of 2 and a width of 19; neither dx nor size stops at the
// limit.
BOOL WINAPI GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int max_extent, LPINT fit, LPINT dx, LPSIZE size) {
  auto guard = lock();
  Dc* dc = find_as<Dc>(hdc);
  if (!dc) return FALSE;
  if (count < 0 || (count > 0 && !text)) {
    fail_quietly(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DcFont f = dc_font(*dc);
  if (!f.font) return FALSE;
  int extent = 0, fitted = 0;
  size_t unit = 0;
  for_each_char(text_of(text, count), [&](char32_t ch, int units) {
    extent += f.font->advance(ch);
    // dx has one slot per UTF-16 unit, not per character. The units of one character share the
    // same extent, and fitted grows by all of them together, so a surrogate pair is not split.
    for (int k = 0; k < units; ++k) {
      if (dx) dx[unit] = extent;
      ++unit;
    }
    if (extent <= max_extent) fitted += units;
  });
  if (fit) *fit = fitted;
  if (size) *size = SIZE{extent, f.font->metrics().height};
  return TRUE;
}

}  // extern "C"
