#include "device/files/share_table.h"

#include "winbase.h"

namespace ce::device {
namespace {

// The three kinds of access, each with the sharing that lets another open have it.
struct Kind {
  uint32_t access;
  uint32_t share;
};
constexpr Kind kKinds[] = {
    {GENERIC_READ, FILE_SHARE_READ},
    {GENERIC_WRITE, FILE_SHARE_WRITE},
    {DELETE, FILE_SHARE_DELETE},
};

// An open without any of the three (one that only looks at the file) takes no part.
bool compatible(uint32_t access_a, uint32_t share_a, uint32_t access_b, uint32_t share_b) {
  for (const Kind& k : kKinds) {
    if ((access_a & k.access) && !(share_b & k.share)) return false;
    if ((access_b & k.access) && !(share_a & k.share)) return false;
  }
  return true;
}

}  // namespace

uint64_t ShareTable::open(FileIdentity file, uint32_t access, uint32_t share) {
  access &= GENERIC_READ | GENERIC_WRITE | DELETE;
  std::lock_guard lock(mutex_);
  auto [first, last] = by_file_.equal_range(file);
  for (auto it = first; it != last; ++it) {
    const Open& o = opens_.at(it->second);
    if (access == 0 || o.access == 0) continue;
    if (!compatible(access, share, o.access, o.share)) return 0;
  }
  uint64_t id = next_++;
  opens_.emplace(id, Open{file, access, share});
  by_file_.emplace(file, id);
  return id;
}

bool ShareTable::close(uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = opens_.find(id);
  if (it == opens_.end()) return false;
  auto [first, last] = by_file_.equal_range(it->second.file);
  for (auto f = first; f != last; ++f) {
    if (f->second == id) {
      by_file_.erase(f);
      break;
    }
  }
  opens_.erase(it);
  return true;
}

size_t ShareTable::size() const {
  std::lock_guard lock(mutex_);
  return opens_.size();
}

}  // namespace ce::device
