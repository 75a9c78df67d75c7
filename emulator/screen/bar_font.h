// The navigation bar's fonts: the handset's Tahoma-compatible family (Debian's fonts-wine), or
// DejaVu Sans when that is missing, rendered with FreeType as the handset renders them: regular
// text from the regular file's 1-bit bitmaps where it has them, bold from outlines (the bold
// file's bitmaps are copies of the regular ones), thickened when its outlines are the regular
// ones too.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame.h"

namespace ce::screen {

class BarFont {
 public:
  // A face `ppem` pixels to the em. Throws std::runtime_error naming what is missing when no
  // font file can be opened.
  BarFont(int ppem, bool bold);
  ~BarFont();
  BarFont(const BarFont&) = delete;
  BarFont& operator=(const BarFont&) = delete;

  int ascent() const { return ascent_; }
  int descent() const { return descent_; }
  int width(const std::u16string& text);
  // Draws text with its baseline at y, starting at x, blended over the frame in `colour`; only
  // pixels inside `clip` change.
  void draw(Frame& frame, int x, int baseline, const std::u16string& text, uint32_t colour, Rect clip);
  // The file the face comes from.
  const std::string& file() const { return file_; }

 private:
  struct Glyph {
    int advance = 0, left = 0, top = 0, width = 0, rows = 0;
    std::vector<uint8_t> coverage;
  };
  const Glyph& glyph(char32_t ch);

  struct Impl;
  std::unique_ptr<Impl> impl_;
  int ppem_;
  bool bold_;
  int ascent_ = 0, descent_ = 0;
  std::string file_;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace ce::screen
