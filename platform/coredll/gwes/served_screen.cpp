#include "coredll/gwes/served_screen.h"

#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>

#include "coredll/gdi/screen.h"
#include "coredll/gdi/surface.h"
#include "coredll/gwes/desktop_window.h"
#include "device/core/device.h"
#include "device/kernel/log.h"
#include "device/surfaces/surfaces.h"

namespace ce::gwes {
namespace {

struct Published {
  std::mutex mutex;
  bool tried_sharing = false;
  bool shared = false;
  int width = 0, height = 0;
  std::atomic<bool> dirty{false};
};

Published& published() {
  static Published* p = new Published;  // never destroyed: windows may paint during exit
  return *p;
}

// Where the screen is published: the served device's table, or this process's own when a
// program run on its own shows its screen in a desktop window.
device::Surfaces* surface_table() {
  device::Device& dev = device::current();
  return dev.is_remote() || wants_desktop_window() ? &dev.surfaces() : nullptr;
}

// Shares and publishes the screen surface (again after a resize); false when it is not shown.
bool prepare_screen(device::Device& dev, device::Surfaces& table) {
  Published& p = published();
  std::lock_guard lock(p.mutex);
  uint32_t pid = uint32_t(getpid());
  std::string name = device::screen_surface_name(pid);
  if (!p.tried_sharing) {
    p.tried_sharing = true;
    std::string error;
    p.shared = gdi::share_screen_surface(name, &error);
    if (!p.shared) dev.log().write("gwes: the screen surface of process " + std::to_string(pid) + " is not shown: " + error);
  }
  if (!p.shared) return false;
  const gdi::Surface& s = gdi::screen_surface();
  if (s.width == p.width && s.height == p.height) return true;
  if (!table.publish(pid, name, s.width, s.height)) return false;
  p.width = s.width, p.height = s.height;
  return true;
}

}  // namespace

void prepare_served_screen() {
  device::Device& dev = device::current();
  device::Surfaces* table = surface_table();
  if (!table) return;
  if (prepare_screen(dev, *table) && !dev.is_remote()) open_desktop_window();
}

void note_screen_painted() {
  if (published().shared) published().dirty.store(true, std::memory_order_relaxed);
}

bool screen_damage_pending() { return published().dirty.load(std::memory_order_relaxed); }

void report_screen_damage() {
  if (!published().dirty.exchange(false)) return;
  if (device::Surfaces* table = surface_table()) table->damage(uint32_t(getpid()));
}

}  // namespace ce::gwes
