// The Today screen's light theme: its colours (TODAYM_GETCOLOR), the watermark (a soft
// gradient over the whole host window, kept as an image so that an item's part of it is one
// copy) and the date line at the top.
#pragma once

#include <windows.h>

#include <string>

namespace ce::shell {

class Theme {
 public:
  Theme() = default;
  ~Theme();
  Theme(const Theme&) = delete;
  Theme& operator=(const Theme&) = delete;

  // Prepares the watermark and the fonts for a host window of this size at this DPI.
  void resize(int width, int height, int dpi);
  // The colour of a TODAYCOLOR_* index; the text colour for an index the theme does not know.
  static COLORREF color(WPARAM index);
  // Height of the date line, above the first item.
  int date_line_height() const { return date_height_; }

  // Copies the watermark's part that lies at `origin` (host client coordinates) into `target`
  // of `hdc`.
  void draw_watermark(HDC hdc, const RECT& target, POINT origin) const;
  // The date line over the watermark, in host client coordinates.
  void draw_date_line(HDC hdc, int width, const std::u16string& text) const;

 private:
  void release();

  HDC image_dc_ = nullptr;
  HBITMAP image_ = nullptr;
  HGDIOBJ old_image_ = nullptr;
  HFONT date_font_ = nullptr;
  int width_ = 0, height_ = 0, dpi_ = 96;
  int date_height_ = 20;
};

// n at 96 DPI scaled to `dpi`, rounded half away from zero.
int scale(int n, int dpi);

// The local date as the date line shows it: "Tuesday, December 22, 2026".
std::u16string local_date_text();

}  // namespace ce::shell
