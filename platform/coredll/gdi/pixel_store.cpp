/*
 * Allocates and frees the pixels behind a surface, on the heap or in a POSIX shared-memory
 * mapping. The factories fill an empty store and return it; a failed mapping leaves it empty.
 * Moving hands over the memory and clears the source, so a block is released once.
 */
#include "coredll/gdi/pixel_store.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ce::gdi {

PixelStore::PixelStore(PixelStore&& o) noexcept
    : heap_(std::move(o.heap_)), data_(o.data_), count_(o.count_), mapped_(o.mapped_), name_(std::move(o.name_)) {
  // Otherwise the source's destructor would unmap memory that this store now uses.
  o.data_ = nullptr, o.count_ = 0, o.mapped_ = false;
}

PixelStore& PixelStore::operator=(PixelStore&& o) noexcept {
  if (this != &o) {
    release();
    heap_ = std::move(o.heap_);
    data_ = o.data_, count_ = o.count_, mapped_ = o.mapped_, name_ = std::move(o.name_);
    o.data_ = nullptr, o.count_ = 0, o.mapped_ = false;
  }
  return *this;
}

PixelStore::~PixelStore() { release(); }

void PixelStore::release() {
  // The length repeats the one-pixel minimum that shared() maps for a count of 0.
  if (mapped_ && data_) munmap(data_, (count_ ? count_ : 1) * sizeof(uint32_t));
  heap_.reset();
  data_ = nullptr, count_ = 0, mapped_ = false;
}

PixelStore PixelStore::heap(size_t count) {
  PixelStore s;
  s.heap_ = std::make_unique<uint32_t[]>(count ? count : 1);
  s.data_ = s.heap_.get();
  s.count_ = count;
  return s;
}

PixelStore PixelStore::shared(const std::string& name, size_t count, std::string* error) {
  PixelStore s;
  size_t bytes = (count ? count : 1) * sizeof(uint32_t);
  int fd = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
  if (fd < 0) {
    if (error) *error = "shm_open " + name + ": " + std::strerror(errno);
    return s;
  }
  void* p = MAP_FAILED;
  if (ftruncate(fd, off_t(bytes)) == 0) p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  // Saved because close() may overwrite errno. The mapping outlives the descriptor.
  int saved = errno;
  close(fd);
  if (p == MAP_FAILED) {
    if (error) *error = "mapping " + name + ": " + std::strerror(saved);
    return s;
  }
  s.data_ = static_cast<uint32_t*>(p);
  s.count_ = count;
  s.mapped_ = true;
  s.name_ = name;
  return s;
}

}  // namespace ce::gdi
