/*
 * Keeps an area as a list of non-empty rectangles that never overlap, with right and bottom edges
 * exclusive. Adding and subtracting both rest on one step that splits a rectangle into the parts
 * outside another: adding trims the newcomer against what is stored, subtracting trims what is
 * stored. Results are built in a separate list and then swapped or appended. Neighbouring pieces
 * are not merged, so the list can grow with repeated changes while the area stays the same.
 */
#include "coredll/gwes/region.h"

#include <algorithm>

#include "base/invariant.h"

namespace ce::gwes {

bool rect_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT rect_intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  // Rectangles that merely touch, such as x 0..10 and 10..20, also end here, as zeros and not as
  // an inverted rectangle.
  if (rect_empty(r)) return RECT{0, 0, 0, 0};
  return r;
}

RECT rect_offset(const RECT& r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

namespace {

// The parts of `a` outside `b`: at most four rectangles.
void cut(const RECT& a, const RECT& b, std::vector<RECT>& out) {
  RECT i = rect_intersect(a, b);
  if (rect_empty(i)) {
    out.push_back(a);
    return;
  }
  // The strips above and below take the full width of `a`, the side pieces only the height of the
  // overlap, so no two share a corner. Cutting {3, 3, 6, 6} from {0, 0, 10, 10} leaves {0, 0, 10,
  // 3}, {0, 6, 10, 10}, {0, 3, 3, 6} and {6, 3, 10, 6}.
  if (a.top < i.top) out.push_back(RECT{a.left, a.top, a.right, i.top});
  if (i.bottom < a.bottom) out.push_back(RECT{a.left, i.bottom, a.right, a.bottom});
  if (a.left < i.left) out.push_back(RECT{a.left, i.top, i.left, i.bottom});
  if (i.right < a.right) out.push_back(RECT{i.right, i.top, a.right, i.bottom});
}

// Whether the rectangles are non-empty and no two overlap, as every operation leaves them.
[[maybe_unused]] bool disjoint(const std::vector<RECT>& rects) {
  for (size_t i = 0; i < rects.size(); ++i) {
    if (rect_empty(rects[i])) return false;
    for (size_t j = i + 1; j < rects.size(); ++j)
      if (!rect_empty(rect_intersect(rects[i], rects[j]))) return false;
  }
  return true;
}

}  // namespace

RECT Region::bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  // Starting from a zero rectangle would stretch the bounds to the origin.
  RECT b = rects_.front();
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::contains(POINT p) const {
  return std::any_of(rects_.begin(), rects_.end(),
                     [&](const RECT& r) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; });
}

void Region::add(const RECT& r) {
  if (rect_empty(r)) return;
  // What is left of `r` after each stored rectangle is cut away: adding {5, 0, 15, 10} to {0, 0,
  // 10, 10} stores just {10, 0, 15, 10}.
  std::vector<RECT> pieces{r};
  for (const RECT& have : rects_) {
    std::vector<RECT> next;
    for (const RECT& p : pieces) cut(p, have, next);
    pieces.swap(next);
    if (pieces.empty()) return;
  }
  rects_.insert(rects_.end(), pieces.begin(), pieces.end());
  CE_INVARIANT(disjoint(rects_), "a region's rectangles are disjoint");
}

void Region::add(const Region& r) {
  for (const RECT& x : r.rects_) add(x);
}

void Region::subtract(const RECT& r) {
  if (rect_empty(r)) return;
  std::vector<RECT> next;
  for (const RECT& have : rects_) cut(have, r, next);
  rects_.swap(next);
  CE_INVARIANT(disjoint(rects_), "a region's rectangles are disjoint");
}

void Region::subtract(const Region& r) {
  for (const RECT& x : r.rects_) subtract(x);
}

void Region::intersect(const RECT& r) {
  std::vector<RECT> next;
  for (const RECT& have : rects_) {
    RECT i = rect_intersect(have, r);
    if (!rect_empty(i)) next.push_back(i);
  }
  rects_.swap(next);
}

void Region::intersect(const Region& r) {
  std::vector<RECT> next;
  // Both lists are disjoint, so the pairwise overlaps are too; an empty `r` empties the region.
  for (const RECT& a : rects_) {
    for (const RECT& b : r.rects_) {
      RECT i = rect_intersect(a, b);
      if (!rect_empty(i)) next.push_back(i);
    }
  }
  rects_.swap(next);
}

void Region::offset(int dx, int dy) {
  for (RECT& r : rects_) r = rect_offset(r, dx, dy);
}

}  // namespace ce::gwes
