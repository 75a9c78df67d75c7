// A region: a set of pixels kept as disjoint rectangles in horizontal bands.
#pragma once

#include <windows.h>

#include <vector>

namespace ce::gdi {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& rect);
  // The union of possibly overlapping rectangles.
  static Region from_rects(const std::vector<RECT>& rects);
  // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF of two regions (RGN_COPY gives a).
  static Region combine(const Region& a, const Region& b, int mode);

  const std::vector<RECT>& rects() const { return rects_; }
  bool empty() const { return rects_.empty(); }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int type() const;
  RECT box() const;
  bool contains(int x, int y) const;
  void offset(int dx, int dy);
  bool operator==(const Region& other) const;

 private:
  std::vector<RECT> rects_;  // sorted by top, then left; no two overlap
};

}  // namespace ce::gdi
