/*
 * Backs the screen tests with a real named shared-memory object, mapped as rows of 32-bit pixels
 * without padding, and with pixel counts over a finished frame. The object's name lives as long as
 * the SharedSurface does. Rectangles exclude their right and bottom edges and are clipped, so they
 * may reach outside the picture.
 */
#include "fixtures.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace ce::screen::test {

SharedSurface::SharedSurface(int width, int height, uint32_t colour) : width_(width), height_(height) {
  static std::atomic<int> serial{0};
  name_ = "/ce-screen-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  // O_EXCL makes a leftover object of the same name an error instead of reusing it.
  int fd = shm_open(name_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0 || ftruncate(fd, off_t(width) * height * 4) != 0) throw std::runtime_error("shm " + name_);
  void* p = mmap(nullptr, size_t(width) * height * 4, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  // The mapping stays valid without the descriptor.
  close(fd);
  if (p == MAP_FAILED) throw std::runtime_error("mmap " + name_);
  pixels_ = static_cast<uint32_t*>(p);
  fill(Rect{0, 0, width, height}, colour);
}

SharedSurface::~SharedSurface() {
  munmap(pixels_, size_t(width_) * height_ * 4);
  shm_unlink(name_.c_str());
}

void SharedSurface::fill(Rect r, uint32_t colour) {
  for (int y = std::max(0, r.top); y < std::min(height_, r.bottom); ++y)
    for (int x = std::max(0, r.left); x < std::min(width_, r.right); ++x) pixels_[size_t(y) * width_ + x] = colour;
}

int count(const Frame& f, Rect r, uint32_t c) {
  int n = 0;
  for (int y = std::max(0, r.top); y < std::min(f.height, r.bottom); ++y)
    for (int x = std::max(0, r.left); x < std::min(f.width, r.right); ++x) n += f.at(x, y) == c;
  return n;
}

int count_other(const Frame& f, Rect r, uint32_t c) {
  // Clipping comes first because the area below must cover just the pixels that count visits.
  r.left = std::max(0, r.left), r.top = std::max(0, r.top);
  r.right = std::min(f.width, r.right), r.bottom = std::min(f.height, r.bottom);
  // Without this, two negative sides would multiply to a positive area.
  if (r.right <= r.left || r.bottom <= r.top) return 0;
  return r.width() * r.height() - count(f, r, c);
}

}  // namespace ce::screen::test
