// The device's table of open files, which decides whether an open may share a file with the
// opens already made (by any process of the device).
//
// An open asks for access (GENERIC_READ, GENERIC_WRITE, DELETE) and grants sharing
// (FILE_SHARE_READ, FILE_SHARE_WRITE, FILE_SHARE_DELETE). It is refused when it asks for an
// access that an open of the same file does not share, or when it does not share an access
// that such an open has. An open that asks for none of the three takes no part.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>

namespace ce::device {

// A file on the host, by its device and inode numbers.
struct FileIdentity {
  uint64_t dev = 0;
  uint64_t ino = 0;
  auto operator<=>(const FileIdentity&) const = default;
};

class ShareTable {
 public:
  // The open's id, or 0 when it conflicts with an open recorded.
  uint64_t open(FileIdentity file, uint32_t access, uint32_t share);
  // False when no open has this id.
  bool close(uint64_t id);
  size_t size() const;

 private:
  struct Open {
    FileIdentity file;
    uint32_t access;
    uint32_t share;
  };
  mutable std::mutex mutex_;
  std::map<uint64_t, Open> opens_;
  std::multimap<FileIdentity, uint64_t> by_file_;
  uint64_t next_ = 1;
};

}  // namespace ce::device
