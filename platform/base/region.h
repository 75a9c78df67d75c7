// A region: a set of pixels kept as disjoint, non-empty rectangles. The window manager's update
// regions and visible areas grow and shrink it in place (add, subtract, intersect), which keeps
// the rectangles in the order they arrived: painting and scrolling walk them in that order. GDI's
// region objects and clipping are built with from_rects and combine, which leave the rectangles
// banded (sorted by top, then left, equal bands merged) as region data reports them.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

namespace ce {

inline bool rect_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
// The common part of two rectangles, or the empty rectangle at the origin.
inline RECT rect_intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return rect_empty(r) ? RECT{0, 0, 0, 0} : r;
}
inline RECT rect_offset(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
// A rectangle with its corners put in order.
inline RECT rect_normalized(int l, int t, int r, int b) {
  return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { add(r); }
  // The banded union of possibly overlapping rectangles.
  static Region from_rects(const std::vector<RECT>& rects);
  // The banded RGN_AND, RGN_OR, RGN_XOR or RGN_DIFF of two regions; RGN_COPY gives a.
  static Region combine(const Region& a, const Region& b, int mode);

  bool empty() const { return rects_.empty(); }
  const std::vector<RECT>& rects() const { return rects_; }
  RECT bounds() const;
  bool contains(int x, int y) const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int type() const;
  bool operator==(const Region& other) const;

  void clear() { rects_.clear(); }
  // In place, keeping the order of the rectangles already there; new pieces go at the end.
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

}  // namespace ce
