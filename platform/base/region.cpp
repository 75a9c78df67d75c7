/*
 * Does set arithmetic on pixels held as disjoint rectangles, in two ways. The in-place operations
 * cut or clip the held rectangles one by one, so how the area is divided depends on the order of
 * calls. from_rects and combine instead rebuild the whole set through build(), which slices both
 * inputs into horizontal bands, combines the runs in each band and joins equal neighbours. Both
 * ways store into the same list, so a banded region may stop being banded after an in-place
 * change.
 */
#include "base/region.h"

#include <algorithm>

#include "base/invariant.h"

namespace ce {

namespace {

// The parts of `a` outside `b`: at most four rectangles.
void cut(const RECT& a, const RECT& b, std::vector<RECT>& out) {
  // The strips above and below take the full width and the side pieces only the height of the
  // overlap, so no pieces overlap. Cutting (2,3,5,6) from (0,0,10,10) leaves (0,0,10,3),
  // (0,6,10,10), (0,3,2,6) and (5,3,10,6). When `b` covers `a`, nothing is appended.
  RECT i = rect_intersect(a, b);
  if (rect_empty(i)) {
    out.push_back(a);
    return;
  }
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

// Banded construction: the plane is cut into bands at every top and bottom, each band's runs
// are combined, and a band with the same runs as the one just above extends it.
using Spans = std::vector<std::pair<LONG, LONG>>;  // sorted, disjoint [left, right) runs

// The runs a set of rectangles covers within the band [y0, y1), merged.
Spans spans_in_band(const std::vector<RECT>& rects, LONG y0, LONG y1) {
  // build() takes its bands from every top and bottom edge, so a rectangle either spans a band
  // completely or misses it; the test below needs no case for partial overlap.
  Spans spans;
  for (const RECT& r : rects)
    if (r.top <= y0 && r.bottom >= y1) spans.emplace_back(r.left, r.right);
  std::sort(spans.begin(), spans.end());
  Spans merged;
  // Runs that only touch are joined as well: [0,5) and [5,8) become [0,8).
  for (auto& s : spans) {
    if (!merged.empty() && s.first <= merged.back().second)
      merged.back().second = std::max(merged.back().second, s.second);
    else
      merged.push_back(s);
  }
  return merged;
}

// Looks for one run holding the whole interval, which suffices because the runs are merged and
// combine_spans asks only about intervals between neighbouring edges.
bool covered(const Spans& spans, LONG x0, LONG x1) {
  for (auto& s : spans)
    if (s.first <= x0 && s.second >= x1) return true;
  return false;
}

// Cuts the line at every run edge and decides each interval on its own. For [0,10) and [4,6) the
// edges are 0, 4, 6, 10; a difference keeps [0,4) and [6,10). A mode other than AND, OR or XOR is
// taken as the difference a minus b.
Spans combine_spans(const Spans& a, const Spans& b, int mode) {
  std::vector<LONG> xs;
  for (auto& s : a) xs.insert(xs.end(), {s.first, s.second});
  for (auto& s : b) xs.insert(xs.end(), {s.first, s.second});
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  Spans out;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    bool in_a = covered(a, xs[i], xs[i + 1]);
    bool in_b = covered(b, xs[i], xs[i + 1]);
    bool in = mode == RGN_AND ? (in_a && in_b)
              : mode == RGN_OR ? (in_a || in_b)
              : mode == RGN_XOR ? (in_a != in_b)
                                : (in_a && !in_b);
    if (!in) continue;
    // Kept neighbours are joined, so equal coverage gives equal spans, which build() relies on
    // when it compares bands.
    if (!out.empty() && out.back().second == xs[i])
      out.back().second = xs[i + 1];
    else
      out.emplace_back(xs[i], xs[i + 1]);
  }
  return out;
}

// Appends to `out` the banded rectangles of the pixels that `mode` keeps of a and b.
void build(const std::vector<RECT>& a, const std::vector<RECT>& b, int mode, std::vector<RECT>& out) {
  std::vector<LONG> ys;
  for (const RECT& r : a) ys.insert(ys.end(), {r.top, r.bottom});
  for (const RECT& r : b) ys.insert(ys.end(), {r.top, r.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Spans previous;
  size_t previous_start = 0;
  LONG previous_bottom = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    Spans spans = combine_spans(spans_in_band(a, ys[i], ys[i + 1]), spans_in_band(b, ys[i], ys[i + 1]), mode);
    if (spans.empty()) {
      // A gap ends the open band, so the same runs further down start new rectangles instead of
      // stretching across it.
      previous.clear();
      continue;
    }
    if (spans == previous && previous_bottom == ys[i]) {
      // Same runs as the band just above: grow that band instead of starting a new one.
      for (size_t k = previous_start; k < out.size(); ++k) out[k].bottom = ys[i + 1];
    } else {
      // Everything in `out` from this index on belongs to the open band; the growing loop above
      // depends on that.
      previous_start = out.size();
      for (auto& s : spans) out.push_back(RECT{s.first, ys[i], s.second, ys[i + 1]});
      previous = std::move(spans);
    }
    previous_bottom = ys[i + 1];
  }
}

// Whether rectangles are banded as build() leaves them: non-empty, sorted by top then left, and
// no two overlapping.
[[maybe_unused]] bool banded(const std::vector<RECT>& rects) {
  for (size_t i = 0; i < rects.size(); ++i) {
    if (rect_empty(rects[i])) return false;
    if (i && (rects[i - 1].top > rects[i].top || (rects[i - 1].top == rects[i].top && rects[i - 1].left > rects[i].left)))
      return false;
    // With the list sorted by top, the first rectangle starting at or below this one's bottom ends
    // the search.
    for (size_t j = i + 1; j < rects.size() && rects[j].top < rects[i].bottom; ++j)
      if (rects[j].left < rects[i].right && rects[i].left < rects[j].right) return false;
  }
  return true;
}

}  // namespace

RECT Region::bounds() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  // Starting from a real rectangle keeps the origin out of the bounds of a region that lies
  // elsewhere.
  RECT b = rects_.front();
  for (const RECT& r : rects_) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

bool Region::contains(int x, int y) const {
  return std::any_of(rects_.begin(), rects_.end(),
                     [&](const RECT& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; });
}

void Region::add(const RECT& r) {
  if (rect_empty(r)) return;
  // `pieces` holds what is still uncovered of `r` after each held rectangle is cut away. Only new
  // pixels are appended, and a rectangle already covered changes nothing.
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

// Both inputs are disjoint, so the pairwise overlaps are too. They follow this region's order,
// then that of `r`; an empty `r` empties the region.
void Region::intersect(const Region& r) {
  std::vector<RECT> next;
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

Region Region::from_rects(const std::vector<RECT>& rects) {
  std::vector<RECT> valid;
  for (const RECT& r : rects)
    if (!rect_empty(r)) valid.push_back(r);
  Region out;
  // OR with nothing merges the input's own overlaps: (0,0,10,10) and (5,0,15,10) become
  // (0,0,15,10).
  build(valid, {}, RGN_OR, out.rects_);
  CE_INVARIANT(banded(out.rects_), "a region's rectangles are banded");
  return out;
}

Region Region::combine(const Region& a, const Region& b, int mode) {
  // The copy keeps the rectangles of `a` as they are, without banding them.
  if (mode == RGN_COPY) return a;
  Region out;
  build(a.rects_, b.rects_, mode, out.rects_);
  CE_INVARIANT(banded(out.rects_), "a region's rectangles are banded");
  return out;
}

// Counts rectangles, not shape: a solid area held in two pieces is COMPLEXREGION.
int Region::type() const {
  return rects_.empty() ? NULLREGION : rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Compares the lists in order. Regions fresh from build() match exactly when their pixels do, but
// in-place changes can leave equal areas divided differently and so unequal.
bool Region::operator==(const Region& other) const {
  if (rects_.size() != other.rects_.size()) return false;
  for (size_t i = 0; i < rects_.size(); ++i) {
    const RECT &a = rects_[i], &b = other.rects_[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
  }
  return true;
}

}  // namespace ce
