// A region as a list of disjoint rectangles: update regions and the visible parts of windows.
#pragma once

#include <windows.h>

#include <vector>

namespace ce::gwes {

bool rect_empty(const RECT& r);
RECT rect_intersect(const RECT& a, const RECT& b);
RECT rect_offset(const RECT& r, int dx, int dy);

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { add(r); }

  bool empty() const { return rects_.empty(); }
  const std::vector<RECT>& rects() const { return rects_; }
  RECT bounds() const;
  bool contains(POINT p) const;

  void clear() { rects_.clear(); }
  void add(const RECT& r);
  void add(const Region& r);
  void subtract(const RECT& r);
  void subtract(const Region& r);
  void intersect(const RECT& r);
  void intersect(const Region& r);
  void offset(int dx, int dy);

 private:
  std::vector<RECT> rects_;  // disjoint and non-empty
};

}  // namespace ce::gwes
