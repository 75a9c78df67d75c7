/*
 * Maps a shared-memory object read-only and keeps it until another name or size is asked for. The
 * descriptor stays open beside the mapping because intact() needs it to ask for the object's
 * current size.
 */
#include "mapped_surface.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ce::screen {

MappedSurface::~MappedSurface() { unmap(); }

void MappedSurface::unmap() {
  if (pixels_) munmap(const_cast<uint32_t*>(pixels_), bytes_);
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  pixels_ = nullptr, bytes_ = 0, width_ = 0, height_ = 0;
  name_.clear();
}

bool MappedSurface::map(const std::string& name, int width, int height, std::string* error) {
  if (pixels_ && name == name_ && width == width_ && height == height_) return true;
  unmap();
  auto fail = [&](const std::string& why) {
    if (error) *error = "surface " + name + ": " + why;
    return false;
  };
  if (width <= 0 || height <= 0) return fail("no size");
  size_t bytes = size_t(width) * size_t(height) * sizeof(uint32_t);
  int fd = shm_open(name.c_str(), O_RDONLY, 0);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  // Reading pages past the object's end would fault, so 240x320 needs 307200 bytes present before
  // mapping.
  if (fstat(fd, &st) != 0 || size_t(st.st_size) < bytes) {
    close(fd);
    return fail("smaller than " + std::to_string(width) + "x" + std::to_string(height) + " pixels");
  }
  void* p = mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
  if (p == MAP_FAILED) {
    // close() may overwrite errno, so the reason is saved first.
    int saved = errno;
    close(fd);
    return fail(std::strerror(saved));
  }
  // Members are set only after every step worked, so a failure leaves the empty view from unmap().
  fd_ = fd;
  pixels_ = static_cast<const uint32_t*>(p);
  bytes_ = bytes, name_ = name, width_ = width, height_ = height;
  return true;
}

bool MappedSurface::intact() const {
  struct stat st {};
  return pixels_ && fstat(fd_, &st) == 0 && size_t(st.st_size) >= bytes_;
}

}  // namespace ce::screen
