// The memory behind a surface: ordinary heap memory, or a named shared-memory mapping that
// another process (the emulator that composes the screen) maps as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ce::gdi {

class PixelStore {
 public:
  PixelStore() = default;
  PixelStore(PixelStore&& other) noexcept;
  PixelStore& operator=(PixelStore&& other) noexcept;
  PixelStore(const PixelStore&) = delete;
  PixelStore& operator=(const PixelStore&) = delete;
  ~PixelStore();

  // `count` pixels of heap memory.
  static PixelStore heap(size_t count);
  // `count` pixels in the POSIX shared-memory object `name` ("/name"), created when missing and
  // sized to fit. On failure the store is empty and `error` says why.
  static PixelStore shared(const std::string& name, size_t count, std::string* error);

  uint32_t* data() const { return data_; }
  size_t size() const { return count_; }
  bool is_shared() const { return mapped_; }
  const std::string& name() const { return name_; }

 private:
  void release();

  std::unique_ptr<uint32_t[]> heap_;  // heap memory, or null for a mapping
  uint32_t* data_ = nullptr;
  size_t count_ = 0;
  bool mapped_ = false;
  std::string name_;
};

}  // namespace ce::gdi
