// Reaching the element at an index of a list or map: from the nearest of its two ends and the
// element reached last, so that listing by rising or falling index costs one step an element.
#pragma once

#include <cstddef>
#include <iterator>

namespace ce::device::reg {

template <class Container>
class Cursor {
 public:
  using Iterator = typename Container::iterator;

  // `index` < c.size().
  Iterator at(Container& c, size_t index) {
    size_t size = c.size();
    Iterator it = c.begin();
    ptrdiff_t step = ptrdiff_t(index);
    size_t best = index;
    if (size - index < best) {
      it = c.end();
      step = -ptrdiff_t(size - index);
      best = size - index;
    }
    if (valid_) {
      size_t from_last = index > index_ ? index - index_ : index_ - index;
      if (from_last < best) {
        it = it_;
        step = ptrdiff_t(index) - ptrdiff_t(index_);
      }
    }
    std::advance(it, step);
    it_ = it;
    index_ = index;
    valid_ = true;
    return it;
  }

  // After an element was added or removed anywhere but at the end.
  void reset() { valid_ = false; }

 private:
  bool valid_ = false;
  size_t index_ = 0;
  Iterator it_{};
};

}  // namespace ce::device::reg
