/*
 * Keeps a position inside a range and turns it into rectangles to fill. Setters go through clamp,
 * stepping wraps instead, and sums are done in 64 bits so that large values cannot overflow before
 * they are brought back. progress_blocks only reads the model.
 */
#include "commctrl/progress_model.h"

#include <algorithm>

namespace ce::commctrl {

int ProgressModel::clamp(long long v) const {
  // The ends may be given in either order, and std::clamp needs the lower one first.
  long long lo = std::min(low_, high_), hi = std::max(low_, high_);
  return int(std::clamp(v, lo, hi));
}

void ProgressModel::set_range(int low, int high) {
  low_ = low;
  high_ = high;
  pos_ = clamp(pos_);
}

int ProgressModel::set_pos(int pos) {
  int old = pos_;
  pos_ = clamp(pos);
  return old;
}

int ProgressModel::delta_pos(int delta) {
  int old = pos_;
  pos_ = clamp(static_cast<long long>(pos_) + delta);
  return old;
}

int ProgressModel::set_step(int step) {
  int old = step_;
  step_ = step;
  return old;
}

int ProgressModel::step_it() {
  int old = pos_;
  long long lo = std::min(low_, high_), hi = std::max(low_, high_), span = hi - lo;
  long long next = static_cast<long long>(pos_) + step_;
  // An empty range has one position, and the remainders below would divide by zero.
  if (span == 0) next = lo;
  else if (next > hi) next = lo + (next - lo) % span;
  else if (next < lo) next = hi - (lo - next) % span;
  // In 0 to 100 with step 10, 95 goes to 105 and wraps to 5, while 90 lands on 100 and stays there
  // until the next step. With step -10, 5 wraps to 95.
  pos_ = int(next);
  return old;
}

LRESULT pack_range(int low, int high) {
  return LRESULT(DWORD(WORD(low)) | (DWORD(WORD(high)) << 16));
}

std::vector<RECT> progress_blocks(RECT inner, const ProgressModel& m, bool smooth, bool vertical, int gap) {
  std::vector<RECT> out;
  int w = inner.right - inner.left, h = inner.bottom - inner.top;
  if (w <= 0 || h <= 0 || m.high() <= m.low()) return out;
  int extent = vertical ? h : w;
  // Position 25 of 0 to 100 in an extent of 200 fills 50 pixels.
  long long filled = (static_cast<long long>(m.pos()) - m.low()) * extent / (static_cast<long long>(m.high()) - m.low());
  int fill = int(std::clamp<long long>(filled, 0, extent));
  if (fill == 0) return out;
  auto piece = [&](int from, int to) {
    if (vertical) out.push_back(RECT{inner.left, inner.bottom - to, inner.right, inner.bottom - from});
    else out.push_back(RECT{inner.left + from, inner.top, inner.left + to, inner.bottom});
  };
  if (smooth) {
    piece(0, fill);
    return out;
  }
  // Two thirds of the thickness, rounded up: 12 pixels give blocks of 8. The minimum of 1 keeps
  // the loop below advancing.
  int block = std::max(1, ((vertical ? w : h) * 2 + 2) / 3);
  gap = std::max(0, gap);
  // A block that starts inside the fill is drawn whole: with blocks of 8 and gap 2, a fill of 41
  // still draws 40 to 48.
  for (int at = 0; at < fill; at += block + gap) piece(at, std::min(extent, at + block));
  return out;
}

}  // namespace ce::commctrl
