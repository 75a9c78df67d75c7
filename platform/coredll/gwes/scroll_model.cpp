/*
 * Turns a scroll bar's numbers into places along its bar and back. apply_scroll_info stores a
 * program's values only once they are clamped, and scroll_geometry relies on those limits when it
 * shares the track between page and range. scroll_part_at and scroll_pos_for_offset then read the
 * finished ScrollGeometry, so it must be rebuilt whenever the model or the rectangle changes.
 * Nothing here keeps state or takes a lock: the functions work on their arguments alone.
 */
#include "coredll/gwes/scroll_model.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace ce::gwes {
namespace {

int64_t range_length(const ScrollModel& m) { return int64_t(m.max) - m.min + 1; }

bool inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Rounds a * b / c to the nearest integer, for non-negative values, without overflow.
int64_t scale(int64_t a, int64_t b, int64_t c) { return c > 0 ? (a * b + c / 2) / c : 0; }

}  // namespace

int ScrollModel::max_pos() const {
  // A page of 0 and a page of 1 both take nothing off: for 0 to 100 the last position is 100,
  // while a page of 10 gives 91.
  int64_t last = int64_t(max) - std::max<int64_t>(int64_t(page) - 1, 0);
  return int(std::max<int64_t>(last, min));
}

bool ScrollModel::scrollable() const { return max > min && int64_t(page) < range_length(*this); }

bool ScrollModel::usable() const {
  return scrollable() && !disabled_no_scroll && arrows != ESB_DISABLE_BOTH;
}

bool valid_scroll_info_size(UINT size) {
  return size == sizeof(SCROLLINFO) || size == sizeof(SCROLLINFO) - sizeof(int);
}

bool apply_scroll_info(ScrollModel& m, const SCROLLINFO& info) {
  ScrollModel next = m;
  if (info.fMask & SIF_RANGE) {
    // The difference is taken in 64 bits, since ends of opposite sign could overflow an int.
    if (info.nMax < info.nMin || int64_t(info.nMax) - info.nMin > INT_MAX) return false;
    next.min = info.nMin;
    next.max = info.nMax;
  }
  if (info.fMask & SIF_PAGE) next.page = info.nPage;
  if (info.fMask & SIF_POS) next.pos = info.nPos;
  // The page is cut first because max_pos() reads it when the positions are clamped below.
  next.page = UINT(std::min<int64_t>(next.page, range_length(next)));
  next.pos = std::clamp(next.pos, next.min, next.max_pos());
  next.track_pos = std::clamp(next.track_pos, next.min, next.max_pos());
  m = next;
  return true;
}

void read_scroll_info(const ScrollModel& m, SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    info.nMin = m.min;
    info.nMax = m.max;
  }
  if (info.fMask & SIF_PAGE) info.nPage = m.page;
  if (info.fMask & SIF_POS) info.nPos = m.pos;
  // The shorter structure ends before nTrackPos, so writing it there would overrun the caller's
  // memory.
  if ((info.fMask & SIF_TRACKPOS) && info.cbSize == sizeof(SCROLLINFO)) info.nTrackPos = m.tracking ? m.track_pos : m.pos;
}

ScrollGeometry scroll_geometry(const ScrollModel& m, const RECT& bar, bool vertical) {
  ScrollGeometry g;
  g.vertical = vertical;
  int start = vertical ? bar.top : bar.left;
  int length = std::max(0, int(vertical ? bar.bottom - bar.top : bar.right - bar.left));
  int thickness = std::max(0, int(vertical ? bar.right - bar.left : bar.bottom - bar.top));
  int arrow = std::min(thickness, length / 2);
  // Lays a span [from, to) along the bar into a rectangle across its whole thickness.
  auto span = [&](int from, int to) {
    return vertical ? RECT{bar.left, from, bar.right, to} : RECT{from, bar.top, to, bar.bottom};
  };
  g.up = span(start, start + arrow);
  g.down = span(start + length - arrow, start + length);
  g.track = span(start + arrow, start + length - arrow);
  g.track_length = length - 2 * arrow;
  if (!m.usable()) return g;
  int range = int(std::min<int64_t>(range_length(m), INT_MAX));
  int thumb = m.page == 0 ? arrow : int(scale(g.track_length, m.page, range));
  // With arrows of 16 and a track of 100, a page of 10 in a range of 1000 earns 1 pixel and is
  // raised to 8.
  thumb = std::min(g.track_length, std::max(thumb, std::max(1, arrow / 2)));
  if (thumb <= 0 || g.track_length < std::max(1, arrow / 2)) return g;
  int64_t span_pos = int64_t(m.max_pos()) - m.min;
  int at = m.tracking ? m.track_pos : m.pos;
  g.thumb_length = thumb;
  // A usable bar has max_pos() above min, so the divisor is at least 1.
  g.thumb_offset = int(scale(g.track_length - thumb, int64_t(at) - m.min, span_pos));
  int thumb_start = start + arrow + g.thumb_offset;
  g.thumb = span(thumb_start, thumb_start + thumb);
  return g;
}

ScrollPart scroll_part_at(const ScrollGeometry& g, POINT p) {
  if (inside(g.up, p)) return ScrollPart::LineUp;
  if (inside(g.down, p)) return ScrollPart::LineDown;
  if (!inside(g.track, p) || g.thumb_length == 0) return ScrollPart::None;
  if (inside(g.thumb, p)) return ScrollPart::Thumb;
  int along = g.vertical ? p.y : p.x;
  int thumb_start = g.vertical ? g.thumb.top : g.thumb.left;
  return along < thumb_start ? ScrollPart::PageUp : ScrollPart::PageDown;
}

int scroll_pos_for_offset(const ScrollModel& m, const ScrollGeometry& g, int offset) {
  int room = g.track_length - g.thumb_length;
  if (room <= 0) return m.min;
  offset = std::clamp(offset, 0, room);
  int64_t span_pos = int64_t(m.max_pos()) - m.min;
  // The inverse of thumb_offset: with 90 pixels of room and 900 positions to cover, each pixel
  // moves 10.
  return int(m.min + scale(offset, span_pos, room));
}

}  // namespace ce::gwes
