/*
 * Keeps a table with one surface per process id, guarded by a single mutex. Publishing, damaging
 * and withdrawing each raise a table-wide change counter when they take effect, and readers get
 * copies, so nothing they hold refers into the table.
 */
#include <unistd.h>

#include <map>
#include <mutex>

#include "device/core/device.h"
#include "device/surfaces/surfaces.h"

namespace ce::device {
namespace {

// Accepts a slash followed by 1 to 200 characters, with no second slash and no embedded NUL, which
// would cut the name short as a C string.
bool valid_name(const std::string& name) {
  if (name.size() < 2 || name.size() > 201 || name[0] != '/') return false;
  return name.find('/', 1) == std::string::npos && name.find('\0') == std::string::npos;
}

class LocalSurfaces final : public Surfaces {
 public:
  bool publish(uint32_t pid, const std::string& name, int width, int height) override {
    // Checked before table_[pid] can create an entry, so a refused call leaves an earlier surface
    // as it was.
    if (!valid_name(name) || width < 1 || height < 1 || width > 4096 || height > 4096) return false;
    std::lock_guard lock(mutex_);
    SurfaceInfo& s = table_[pid];
    s.pid = pid, s.name = name, s.width = width, s.height = height;
    // Publishing again raises the existing count instead of restarting it; only withdraw()
    // discards it.
    ++s.damage;
    ++changes_;
    return true;
  }

  bool damage(uint32_t pid) override {
    std::lock_guard lock(mutex_);
    auto it = table_.find(pid);
    if (it == table_.end()) return false;
    ++it->second.damage;
    ++changes_;
    return true;
  }

  void withdraw(uint32_t pid) override {
    std::lock_guard lock(mutex_);
    if (table_.erase(pid)) ++changes_;
  }

  std::optional<SurfaceInfo> surface(uint32_t pid) const override {
    std::lock_guard lock(mutex_);
    auto it = table_.find(pid);
    if (it == table_.end()) return std::nullopt;
    return it->second;
  }

  std::vector<SurfaceInfo> surfaces() const override {
    std::lock_guard lock(mutex_);
    std::vector<SurfaceInfo> all;
    for (const auto& [pid, s] : table_) all.push_back(s);
    return all;
  }

  uint64_t changes() const override {
    std::lock_guard lock(mutex_);
    return changes_;
  }

 private:
  mutable std::mutex mutex_;
  std::map<uint32_t, SurfaceInfo> table_;
  uint64_t changes_ = 0;
};

}  // namespace

std::unique_ptr<Surfaces> make_local_surfaces() { return std::make_unique<LocalSurfaces>(); }

Surfaces& surfaces() { return current().surfaces(); }

// User 1000 and process 42 give "/ce-screen-1000-42", a form valid_name() accepts.
std::string screen_surface_name(uint32_t pid) {
  return "/ce-screen-" + std::to_string(getuid()) + "-" + std::to_string(pid);
}

}  // namespace ce::device
