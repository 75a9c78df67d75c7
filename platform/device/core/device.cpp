/*
 * Builds the private device out of its local pieces and holds the one device of the process,
 * private or remote. current() creates it on first use, by connecting when CE_DEVICE is set and
 * otherwise by booting from the environment, whereas boot_private() replaces it outright. Both
 * work under the holder's mutex and count each boot. Private devices also get an exit handler that
 * saves their state.
 */
#include "device/core/device.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>

#include "device/clipboard/clipboard.h"
#include "device/core/screens.h"
#include "device/drivers/drivers.h"
#include "device/files/files.h"
#include "device/processes/launcher.h"
#include "device/kernel/clock.h"
#include "device/kernel/log.h"
#include "device/kernel/objects.h"
#include "device/power/power_manager.h"
#include "device/registry/registry.h"
#include "device/station/station.h"
#include "device/station/window_messages.h"
#include "device/surfaces/surfaces.h"

namespace ce::device {
namespace {

class PrivateDevice final : public Device {
 public:
  // Pieces are built in the order the members are declared, and each takes references to earlier
  // ones. Drivers and launcher also receive the device itself while it is unfinished: files,
  // launcher and power manager do not exist yet when the drivers are made, so they must not be
  // asked for during construction.
  explicit PrivateDevice(const BootOptions& options)
      : log_(make_local_log(options.log_path)),
        clock_(make_local_clock(options.virtual_clock)),
        objects_(make_local_objects(*clock_, *log_)),
        registry_(make_local_registry(options.hive_path, *log_)),
        screen_(options.screen),
        station_(make_local_station()),
        surfaces_(make_local_surfaces()),
        messages_(make_local_window_messages()),
        clipboard_(make_local_clipboard()),
        drivers_(make_local_drivers(*this, *clock_, *log_, options.oem_info, options.time_path)),
        files_(make_local_files(options.files_path, *log_)),
        launcher_(make_local_launcher(*this, *objects_, *log_, options)) {
    if (options.power_manager)
      power_ = std::make_unique<PowerManager>(*clock_, *log_, *objects_, *registry_, *drivers_);
  }

  ~PrivateDevice() override { shutdown(); }

  Clock& clock() override { return *clock_; }
  Log& log() override { return *log_; }
  Objects& objects() override { return *objects_; }
  Registry& registry() override { return *registry_; }
  Screen screen() const override {
    std::lock_guard lock(mutex_);
    return screen_;
  }
  void set_screen(const Screen& screen) override {
    std::lock_guard lock(mutex_);
    screen_ = screen;
  }
  Drivers& drivers() override { return *drivers_; }
  Launcher& launcher() override { return *launcher_; }
  Files& files() override { return *files_; }
  Station& station() override { return *station_; }
  Surfaces& surfaces() override { return *surfaces_; }
  WindowMessages& window_messages() override { return *messages_; }
  Clipboard& clipboard() override { return *clipboard_; }
  PowerManager* power_manager() override { return power_.get(); }
  // Runs from the destructor when a device is replaced and from the exit handler when the process
  // ends. The result is that of the registry flush alone.
  int32_t shutdown() override {
    files_->shutdown();
    return registry_->flush_all();
  }

 private:
  // Members are destroyed in reverse order, so the log and the clock, which later pieces refer to,
  // go last. Moving a declaration changes both construction and teardown.
  std::unique_ptr<Log> log_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Objects> objects_;
  std::unique_ptr<Registry> registry_;
  // Guards screen_ only; screen() hands out a copy taken under it.
  mutable std::mutex mutex_;
  Screen screen_;
  std::unique_ptr<Station> station_;
  std::unique_ptr<Surfaces> surfaces_;
  std::unique_ptr<WindowMessages> messages_;
  std::unique_ptr<Clipboard> clipboard_;
  std::unique_ptr<Drivers> drivers_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<Launcher> launcher_;  // its watcher stops before the objects go
  std::unique_ptr<PowerManager> power_;  // its thread stops first
};

// The process's device. It is never destroyed: the program's own static objects may still
// reach it from their destructors after every other static is gone. What must survive the
// process (the registry hive) is saved by an exit handler instead.
struct Holder {
  std::mutex mutex;
  std::unique_ptr<Device> device;
  std::atomic<uint64_t> boots{0};
};

// The object is built in raw static storage, so no destructor is ever registered for it.
// Initialization of the static pointer makes the first call construct it exactly once, even with
// several threads.
Holder& holder() {
  alignas(Holder) static unsigned char storage[sizeof(Holder)];
  static Holder* h = ::new (storage) Holder;
  return *h;
}

void shutdown_at_exit() {
  Holder& h = holder();
  std::lock_guard lock(h.mutex);
  if (h.device) h.device->shutdown();
}

void install_exit_handler() {
  // Repeated boots must not register the handler again; it looks up whichever device is held when
  // it runs.
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(shutdown_at_exit); });
}

std::unique_ptr<Device> boot_or_die(const BootOptions& options) {
  try {
    return std::make_unique<PrivateDevice>(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "device: cannot boot: %s\n", e.what());
    // _Exit skips the exit handlers. One of them, shutdown_at_exit, locks the mutex that current()
    // already holds at this point.
    std::_Exit(70);
  }
}

std::unique_ptr<Device> connect_or_die(const std::string& socket_path) {
  try {
    return make_remote_device(socket_path);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "device: cannot reach the device served at CE_DEVICE=\"%s\": %s\n", socket_path.c_str(), e.what());
    std::_Exit(70);
  }
}

}  // namespace

// For most variables an empty value counts as unset; CE_OEM_INFO is the exception, where an empty
// value replaces the default text.
BootOptions BootOptions::from_environment() {
  BootOptions o;
  o.power_manager = true;
  if (const char* v = std::getenv("CE_HIVE"); v && *v) o.hive_path = v;
  if (const char* v = std::getenv("CE_LOG"); v && *v) o.log_path = v;
  if (const char* v = std::getenv("CE_CLOCK"); v && std::string(v) == "virtual") o.virtual_clock = true;
  if (const char* v = std::getenv("CE_ORIENTATION"); v && *v) {
    std::string d = v;
    // Comparing the text first means std::stoi sees only these four strings and cannot throw.
    if (d == "0" || d == "90" || d == "180" || d == "270") {
      o.screen.orientation_degrees = std::stoi(d);
    } else {
      std::fprintf(stderr, "device: CE_ORIENTATION=\"%s\" is not 0, 90, 180 or 270; using 0\n", v);
    }
  }
  if (const char* v = std::getenv("CE_PROGRAMS"); v && *v) o.programs_path = v;
  if (const char* v = std::getenv("CE_OEM_INFO"); v) o.oem_info = v;
  if (const char* v = std::getenv("CE_TIME"); v && *v) o.time_path = v;
  if (const char* v = std::getenv("CE_FILES"); v && *v) o.files_path = v;
  if (const char* v = std::getenv("CE_SCREEN"); v && *v) {
    if (std::optional<Screen> screen = parse_screen(v)) {
      // Copied field by field because parse_screen() returns orientation 0, and assigning the
      // whole screen would lose the CE_ORIENTATION read above.
      o.screen.width = screen->width;
      o.screen.height = screen->height;
      o.screen.dpi = screen->dpi;
    } else {
      std::fprintf(stderr, "device: CE_SCREEN=\"%s\" is not WIDTHxHEIGHT[@DPI] or a screen's name; using 240x320@96\n", v);
    }
  }
  return o;
}

Device& current() {
  Holder& h = holder();
  // Held through the whole boot, so two threads making the first call get the same device. The
  // reference returned is valid until boot_private() replaces the device.
  std::lock_guard lock(h.mutex);
  if (!h.device) {
    if (const char* v = std::getenv("CE_DEVICE"); v && *v) {
      // A served device saves itself; this process only reaches it.
      h.device = connect_or_die(v);
      ++h.boots;
      return *h.device;
    }
    h.device = boot_or_die(BootOptions::from_environment());
    ++h.boots;
    install_exit_handler();
  }
  return *h.device;
}

Device& boot_private(const BootOptions& options) {
  Holder& h = holder();
  std::lock_guard lock(h.mutex);
  // The old device saves and stops before the new one loads, which matters when both use the same
  // hive file. If the new boot throws, no device is held and the count has already moved on, so
  // ids of the old one stay stale.
  h.device.reset();
  ++h.boots;
  h.device = std::make_unique<PrivateDevice>(options);  // a malformed hive throws to the caller
  install_exit_handler();
  return *h.device;
}

uint64_t boot_count() { return holder().boots; }

}  // namespace ce::device
