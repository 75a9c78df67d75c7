// The progress bar's numbers (range, position, step) and where its blocks go; no windows.
#pragma once

#include <windows.h>

#include <vector>

namespace ce::commctrl {

class ProgressModel {
 public:
  int low() const { return low_; }
  int high() const { return high_; }
  int pos() const { return pos_; }
  int step() const { return step_; }

  // Each returns the value it replaced. The position always stays inside the range.
  void set_range(int low, int high);
  int set_pos(int pos);
  int delta_pos(int delta);
  int set_step(int step);
  // Moves by the step; past either end of the range it starts over from the other end.
  int step_it();

 private:
  int clamp(long long v) const;
  int low_ = 0;
  int high_ = 100;
  int pos_ = 0;
  int step_ = 10;
};

// Packs a range into a 32-bit result the way PBM_SETRANGE reports the old one (16 bits each).
LRESULT pack_range(int low, int high);

// The filled part of a bar whose inside is `inner`: one solid rectangle when `smooth`, else
// blocks (about two thirds as wide as the bar is high, `gap` pixels apart) covering the filled
// length, the last one cut at the inside's edge. Vertical bars fill from the bottom.
std::vector<RECT> progress_blocks(RECT inner, const ProgressModel& m, bool smooth, bool vertical, int gap);

}  // namespace ce::commctrl
