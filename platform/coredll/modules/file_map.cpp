/*
 * Maps a regular file read-only into memory and unmaps it when its owner goes. Moving hands the
 * mapping over and leaves the source empty, so each mapping has one owner.
 */
#include "coredll/modules/file_map.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace ce::modules {

std::optional<FileMap> FileMap::open(const std::string& path, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  // mmap refuses a length of zero, so an empty file becomes a valid map with a null pointer.
  if (st.st_size == 0) {
    ::close(fd);
    return FileMap(nullptr, 0);
  }
  void* p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  // Closing may overwrite errno, so it is saved first. The mapping stays valid without the
  // descriptor.
  int saved = errno;
  ::close(fd);
  if (p == MAP_FAILED) {
    error = std::strerror(saved);
    return std::nullopt;
  }
  return FileMap(static_cast<const uint8_t*>(p), static_cast<size_t>(st.st_size));
}

FileMap::FileMap(FileMap&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

FileMap& FileMap::operator=(FileMap&& other) noexcept {
  if (this != &other) {
    this->~FileMap();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

FileMap::~FileMap() {
  if (data_) munmap(const_cast<uint8_t*>(data_), size_);
}

}  // namespace ce::modules
