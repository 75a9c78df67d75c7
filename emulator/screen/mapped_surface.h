// A read-only view of a process's published screen surface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ce::screen {

class MappedSurface {
 public:
  MappedSurface() = default;
  ~MappedSurface();
  MappedSurface(const MappedSurface&) = delete;
  MappedSurface& operator=(const MappedSurface&) = delete;

  // Maps `width` x `height` pixels of the shared-memory object `name`; keeps the mapping when it
  // is already the one asked for. False with the reason when the object is missing or smaller
  // than that (the view is then empty).
  bool map(const std::string& name, int width, int height, std::string* error);
  void unmap();

  const uint32_t* pixels() const { return pixels_; }
  // Whether the object still holds every mapped pixel (a process that shrank it before
  // publishing the new size would otherwise fault the reader).
  bool intact() const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  const uint32_t* pixels_ = nullptr;
  size_t bytes_ = 0;
  int fd_ = -1;
  std::string name_;
  int width_ = 0, height_ = 0;
};

}  // namespace ce::screen
