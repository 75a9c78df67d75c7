/*
 * Keeps a trackbar's numbers consistent and converts between positions and pixels. The model's
 * setters hold the position within the range and keep the tics sorted, without duplicates and
 * strictly between the ends. The geometry is worked out from the client rectangle, style and DPI
 * alone, so it changes with those and not with the position. It is then passed along with the
 * model to place the thumb, sort out a tap or turn a point into a position.
 */
#include "commctrl/trackbar_model.h"

#include <commctrl.h>

#include <algorithm>

namespace ce::commctrl {
namespace {

// At 96 DPI: a tic row is a 3-pixel tic and a pixel of space to the thumb; a margin of 2 pixels
// around the channel's ends leaves room for the focus rectangle; the channel is 4 pixels thick.
constexpr int kTicLength = 3;
constexpr int kTicBand = 4;
constexpr int kMargin = 2;
constexpr int kChannel = 4;
constexpr int kLargestThumb = 19;

RECT oriented(bool vertical, int along0, int along1, int across0, int across1) {
  return vertical ? RECT{across0, along0, across1, along1} : RECT{along0, across0, along1, across1};
}

// Rounds to the nearest whole number, halves away from zero: 7/2 gives 4 and -7/2 gives -4. A zero
// `den` would divide by zero, so both callers return early on an empty span.
long long rounded_div(long long num, long long den) {
  if (den < 0) num = -num, den = -den;
  return num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
}

}  // namespace

// Takes 64 bits so that target() can add a step to a position near the limits of int and still be
// clamped correctly.
int TrackbarModel::clamp(long long v) const { return int(std::clamp<long long>(v, min_, max_)); }

// A negative page_ means none was set. The fifth is at least 1, so 0..100 pages by 20 and 0..3 by
// 1 instead of standing still.
int TrackbarModel::page_size() const { return page_ >= 0 ? page_ : std::max(1, int((static_cast<long long>(max_) - min_) / 5)); }

void TrackbarModel::set_range(int min, int max) {
  min_ = std::min(min, max);
  max_ = std::max(min, max);
  pos_ = clamp(pos_);
  // Runs after the new ends are stored. Tics that now fall on or outside them go, as drawn_tics()
  // adds the ends itself.
  std::erase_if(tics_, [&](int t) { return t <= min_ || t >= max_; });
}

void TrackbarModel::set_pos(int pos) { pos_ = clamp(pos); }

int TrackbarModel::set_line_size(int size) {
  int old = line_;
  line_ = std::max(0, size);
  return old;
}

int TrackbarModel::set_page_size(int size) {
  // Asks page_size() and not page_, so the first call returns the fifth of the range in use until
  // then, not -1.
  int old = page_size();
  page_ = std::max(0, size);
  return old;
}

bool TrackbarModel::add_tic(int pos) {
  if (pos <= min_ || pos >= max_) return false;
  // The search gives both the place that keeps the list ascending and the check for a duplicate,
  // which is not stored again but still returns true.
  auto at = std::lower_bound(tics_.begin(), tics_.end(), pos);
  if (at == tics_.end() || *at != pos) tics_.insert(at, pos);
  return true;
}

std::vector<int> TrackbarModel::drawn_tics(bool auto_ticks) const {
  std::vector<int> out{min_};
  // The counter is 64 bits wide because the last step may pass the top of int. With 0..10 and a
  // frequency of 4 this adds 4 and 8.
  if (auto_ticks)
    for (long long t = static_cast<long long>(min_) + freq_; t < max_; t += freq_) out.push_back(int(t));
  out.insert(out.end(), tics_.begin(), tics_.end());
  if (max_ != min_) out.push_back(max_);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

int TrackbarModel::target(int code) const {
  switch (code) {
    case TB_LINEUP: return clamp(static_cast<long long>(pos_) - line_);
    case TB_LINEDOWN: return clamp(static_cast<long long>(pos_) + line_);
    case TB_PAGEUP: return clamp(static_cast<long long>(pos_) - page_size());
    case TB_PAGEDOWN: return clamp(static_cast<long long>(pos_) + page_size());
    case TB_TOP: return min_;
    case TB_BOTTOM: return max_;
    default: return pos_;
  }
}

std::optional<int> trackbar_key_code(UINT vk) {
  switch (vk) {
    case VK_LEFT:
    case VK_UP: return TB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN: return TB_LINEDOWN;
    case VK_PRIOR: return TB_PAGEUP;
    case VK_NEXT: return TB_PAGEDOWN;
    case VK_HOME: return TB_TOP;
    case VK_END: return TB_BOTTOM;
    default: return std::nullopt;
  }
}

TrackbarGeometry trackbar_geometry(RECT client, DWORD style, int dpi) {
  // Adding 48 before dividing by 96 rounds to the nearest pixel: 3 pixels at 120 DPI give 408 / 96
  // = 4. Nothing shrinks below one pixel.
  auto scaled = [&](int pixels96) { return std::max(1, (pixels96 * std::max(dpi, 1) + 48) / 96); };
  const int tic_band = scaled(kTicBand), margin = scaled(kMargin), channel = scaled(kChannel);
  TrackbarGeometry g;
  g.vertical = (style & TBS_VERT) != 0;
  g.tic_length = scaled(kTicLength);
  const int along = g.vertical ? client.bottom - client.top : client.right - client.left;
  const int across = g.vertical ? client.right - client.left : client.bottom - client.top;
  const bool tics = !(style & TBS_NOTICKS);
  const bool before = tics && (style & (TBS_BOTH | TBS_TOP));
  // Without TBS_TOP or TBS_BOTH the tics go below, or to the right when vertical, as that default
  // side has no style bit of its own.
  const bool after = tics && ((style & TBS_BOTH) || !(style & TBS_TOP));
  const int room = across - tic_band * (int(before) + int(after));
  // A horizontal bar 30 pixels high with tics below, at 96 DPI, has 26 pixels of room: the thumb
  // is 19 across and 11 along, at offset 3.
  g.thumb_across = std::clamp(room - scaled(2), 2, scaled(kLargestThumb));
  g.thumb_along = std::max(5, (g.thumb_across + 1) / 2 + 1);
  g.thumb_offset = (before ? tic_band : 0) + std::max(0, room - g.thumb_across) / 2;
  g.from = margin + g.thumb_along / 2;
  // At the high end the thumb's far edge meets the margin: with a length of 100 and a thumb of 11,
  // `to` is 92 and the thumb covers 87 to 98. A bar too short for that gets `to` equal to `from`.
  g.to = std::max(g.from, along - margin - g.thumb_along + g.thumb_along / 2);
  const int middle = g.thumb_offset + g.thumb_across / 2;
  g.channel = oriented(g.vertical, margin, std::max(margin, along - margin), middle - channel / 2,
                       middle - channel / 2 + channel);
  if (before) g.tics_before = g.thumb_offset - tic_band;
  if (after) g.tics_after = g.thumb_offset + g.thumb_across + std::max(1, tic_band - g.tic_length);
  return g;
}

int trackbar_pixel(const TrackbarModel& m, const TrackbarGeometry& g, int pos) {
  long long span = static_cast<long long>(m.max()) - m.min();
  if (span <= 0) return g.from;
  pos = std::clamp(pos, m.min(), m.max());
  return g.from + int(rounded_div((static_cast<long long>(pos) - m.min()) * (g.to - g.from), span));
}

int trackbar_pos_at(const TrackbarModel& m, const TrackbarGeometry& g, int along) {
  if (g.to <= g.from) return m.min();
  long long span = static_cast<long long>(m.max()) - m.min();
  // The point may lie beyond either end, so the quotient can be negative or too large until the
  // clamp below. With 0..100 over pixels 7 to 92, pixel 28 gives 2100 / 85, rounded to 25.
  long long pos = m.min() + rounded_div(static_cast<long long>(along - g.from) * span, g.to - g.from);
  return int(std::clamp<long long>(pos, m.min(), m.max()));
}

RECT trackbar_thumb(const TrackbarModel& m, const TrackbarGeometry& g) {
  int start = trackbar_pixel(m, g, m.pos()) - g.thumb_along / 2;
  return oriented(g.vertical, start, start + g.thumb_along, g.thumb_offset, g.thumb_offset + g.thumb_across);
}

TrackbarHit trackbar_hit(const TrackbarModel& m, const TrackbarGeometry& g, POINT pt) {
  RECT thumb = trackbar_thumb(m, g);
  if (pt.x >= thumb.left && pt.x < thumb.right && pt.y >= thumb.top && pt.y < thumb.bottom) return TrackbarHit::Thumb;
  const int along = g.vertical ? pt.y : pt.x, across = g.vertical ? pt.x : pt.y;
  // Paging works across the whole breadth of the thumb's band, not just on the thin channel; a tap
  // on the tic rows beyond it does nothing.
  if (across < g.thumb_offset || across >= g.thumb_offset + g.thumb_across) return TrackbarHit::None;
  return along < (g.vertical ? thumb.top : thumb.left) ? TrackbarHit::PageUp : TrackbarHit::PageDown;
}

}  // namespace ce::commctrl
