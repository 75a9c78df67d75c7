// A read-only private mapping of a whole file, unmapped when the owner goes away.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace ce::modules {

class FileMap {
 public:
  // Maps `path`; on failure returns nothing and says why in `error`.
  static std::optional<FileMap> open(const std::string& path, std::string& error);

  FileMap(FileMap&& other) noexcept;
  FileMap& operator=(FileMap&& other) noexcept;
  FileMap(const FileMap&) = delete;
  FileMap& operator=(const FileMap&) = delete;
  ~FileMap();

  std::span<const uint8_t> bytes() const { return {data_, size_}; }

 private:
  FileMap(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace ce::modules
