// Shared pieces of the screen tests: a scene source the test sets by hand, a surface in shared
// memory, and pixel counting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame.h"
#include "scene.h"

namespace ce::screen::test {

class FixedScene final : public SceneSource {
 public:
  Scene scene() override { return value; }
  // The process of the first window (topmost first) that holds the point.
  uint32_t process_at(int x, int y) override {
    for (const auto& w : windows)
      if (x >= w.left && x < w.right && y >= w.top && y < w.bottom) return w.pid;
    return 0;
  }
  struct Window {
    uint32_t pid;
    int left, top, right, bottom;
  };
  Scene value;
  std::vector<Window> windows;
};

// A shared-memory surface that a test paints as a process would; removed at the end.
class SharedSurface {
 public:
  SharedSurface(int width, int height, uint32_t colour);
  ~SharedSurface();
  SharedSurface(const SharedSurface&) = delete;
  SharedSurface& operator=(const SharedSurface&) = delete;
  void fill(Rect r, uint32_t colour);
  SurfaceRef ref(uint64_t damage) const { return SurfaceRef{name_, width_, height_, damage}; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  int width_, height_;
  uint32_t* pixels_ = nullptr;
};

// Pixels of colour `c` inside r.
int count(const Frame& f, Rect r, uint32_t c);
// Pixels inside r that are not colour `c`.
int count_other(const Frame& f, Rect r, uint32_t c);

}  // namespace ce::screen::test
