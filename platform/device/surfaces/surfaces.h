// The screen surfaces of the handset's processes: each process that shows windows paints them
// into a surface of its own in a named POSIX shared-memory object (32-bit pixels 0x00RRGGBB,
// rows `width` pixels apart), publishes it here, and reports damage after it has painted. The
// compositor reads the foreground process's surface when its damage count moved.
//
// Values only, so that a served device can carry every call.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ce::device {

struct SurfaceInfo {
  uint32_t pid = 0;
  std::string name;  // the shared-memory object, "/..."
  int width = 0;
  int height = 0;
  uint64_t damage = 0;  // counts the damage reports (and publications) of this surface
  bool operator==(const SurfaceInfo&) const = default;
};

class Surfaces {
 public:
  virtual ~Surfaces() = default;
  // Publishes (or republishes, after a resize) the surface of a process. False for a name that
  // is not "/" followed by 1..200 characters other than '/', or a size out of 1..4096.
  virtual bool publish(uint32_t pid, const std::string& name, int width, int height) = 0;
  // The process painted: its damage count moves on. False for a process without a surface.
  virtual bool damage(uint32_t pid) = 0;
  // Forgets the surface of a process (it ended).
  virtual void withdraw(uint32_t pid) = 0;
  virtual std::optional<SurfaceInfo> surface(uint32_t pid) const = 0;
  virtual std::vector<SurfaceInfo> surfaces() const = 0;
  // Counts every change of the table, so that a watcher can tell cheaply whether to look.
  virtual uint64_t changes() const = 0;
};

std::unique_ptr<Surfaces> make_local_surfaces();

// The surface table of the process's device (current().surfaces()).
Surfaces& surfaces();

// The shared-memory name a process's screen surface takes: "/ce-screen-<uid>-<pid>".
std::string screen_surface_name(uint32_t pid);

}  // namespace ce::device
