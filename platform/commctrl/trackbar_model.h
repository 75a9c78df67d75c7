// The trackbar's numbers (range, position, line and page sizes, tics), what each scroll code and
// key does to the position, and where the channel, the thumb and the tics go; no windows.
#pragma once

#include <windows.h>

#include <optional>
#include <vector>

namespace ce::commctrl {

class TrackbarModel {
 public:
  int min() const { return min_; }
  int max() const { return max_; }
  int pos() const { return pos_; }
  int line_size() const { return line_; }
  int page_size() const;
  int tic_freq() const { return freq_; }
  // The tics set one by one, in ascending order.
  const std::vector<int>& tics() const { return tics_; }

  // The position always stays inside the range; a range given upside down is taken the right
  // way round.
  void set_range(int min, int max);
  void set_min(int min) { set_range(min, max_); }
  void set_max(int max) { set_range(min_, max); }
  void set_pos(int pos);
  // Each returns the size it replaced. Until a page size is set, a page is a fifth of the range.
  int set_line_size(int size);
  int set_page_size(int size);
  void set_tic_freq(int freq) { freq_ = freq > 0 ? freq : 1; }
  // A tic strictly inside the range; false for one at or beyond its ends.
  bool add_tic(int pos);
  void clear_tics() { tics_.clear(); }

  // Every tic drawn, ascending: both ends, the tics set, and with `auto_ticks` one every
  // tic frequency from the low end.
  std::vector<int> drawn_tics(bool auto_ticks) const;
  // Where a scroll code (TB_LINEUP .. TB_BOTTOM) takes the position, inside the range; codes
  // that do not move it give the position.
  int target(int code) const;

 private:
  int clamp(long long v) const;
  int min_ = 0;
  int max_ = 100;
  int pos_ = 0;
  int line_ = 1;
  int page_ = -1;  // -1: a fifth of the range
  int freq_ = 1;
  std::vector<int> tics_;
};

// The scroll code a key gives (arrows a line, Page Up/Down a page, Home and End the ends);
// none for other keys. Up and left lower the position, as the low end is at the top or left.
std::optional<int> trackbar_key_code(UINT vk);

// Where the parts of a trackbar of a given client rectangle and style lie, in client
// coordinates.
struct TrackbarGeometry {
  bool vertical = false;
  RECT channel{};       // the groove the thumb slides in
  int thumb_along = 0;  // the thumb's size along the channel
  int thumb_across = 0; // and across it
  int thumb_offset = 0; // the thumb's edge across the channel (its top, or its left when vertical)
  int from = 0, to = 0; // the thumb's centre along the channel at the low and the high end
  int tics_before = -1, tics_after = -1;  // where the tic rows start across the axis; -1: none
  int tic_length = 3;
};
// Sizes are those of a 96 DPI screen, scaled to `dpi`.
TrackbarGeometry trackbar_geometry(RECT client, DWORD style, int dpi = 96);

// The thumb's centre along the channel for a position, and the position nearest a point along
// it (inside the range).
int trackbar_pixel(const TrackbarModel& m, const TrackbarGeometry& g, int pos);
int trackbar_pos_at(const TrackbarModel& m, const TrackbarGeometry& g, int along);
RECT trackbar_thumb(const TrackbarModel& m, const TrackbarGeometry& g);

// What a tap at a client point does: drag the thumb, page towards the low or the high end.
enum class TrackbarHit { Thumb, PageUp, PageDown, None };
TrackbarHit trackbar_hit(const TrackbarModel& m, const TrackbarGeometry& g, POINT pt);

}  // namespace ce::commctrl
