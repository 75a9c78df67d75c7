// The handset device: the state that is device-wide rather than per process (registry, kernel
// objects such as named events and processes, the clock, the debug log, the screen, the window
// station, the surfaces, the drivers, the program launcher and the power manager).
//
// A program reaches its device through ce::device::current(). A program started without
// CE_DEVICE boots a private device inside the process (this is also how unit tests run); a
// program started on a running handset reaches the served device through a proxy with the
// same interface. The interfaces of the pieces therefore take and return values only (ids,
// numbers, strings, byte vectors), never pointers into device memory, so that each call can
// travel over a socket.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ce::device {

class Clock;     // kernel/clock.h
class Log;       // kernel/log.h
class Objects;   // kernel/objects.h
class Registry;  // registry/registry.h
class Drivers;   // drivers/drivers.h
class Launcher;  // processes/launcher.h
class Station;   // station/station.h
class Surfaces;  // surfaces/surfaces.h
class WindowMessages;  // station/window_messages.h
class PowerManager;  // power/power_manager.h
class Clipboard;     // clipboard/clipboard.h
class Files;         // files/files.h

// The screen as the display driver reports it.
struct Screen {
  int width = 240;
  int height = 320;
  int dpi = 96;
  int orientation_degrees = 0;  // 0, 90, 180 or 270
};

// What a private device is booted with. from_environment() starts the power manager and reads:
//   CE_HIVE    path of the registry hive file (absent: the registry lives in memory only)
//   CE_LOG     path of the log file (absent: standard error)
//   CE_CLOCK   "virtual" for a clock that moves only when advanced (absent: real time)
//   CE_SCREEN  "WIDTHxHEIGHT[@DPI]", for example "480x640@192", or a screen's name such as "vga"
//              (core/screens.h); without a DPI, the handset's DPI for that size
//   CE_ORIENTATION  the screen's orientation in degrees (0, 90, 180, 270) when CE_SCREEN gives
//              the size it has in that orientation
//   CE_PROGRAMS  path of the program map (processes/program_map.h; absent: no programs)
//   CE_OEM_INFO  the OEM information text that names the handset model
//   CE_TIME    path of the time file: the clock setting and the time zone (absent: in memory)
//   CE_FILES   host folder of the device's files, made when missing (absent: a temporary
//              folder of this process, removed when it ends)
struct BootOptions {
  std::string hive_path;
  std::string log_path;
  bool virtual_clock = false;
  Screen screen;
  std::string programs_path;
  std::string oem_info = "Pocket PC handset";
  std::string time_path;
  std::string files_path;
  // The socket this device is served on (by ceemu); the programs it starts reach it there
  // (CE_DEVICE) instead of booting private devices of their own.
  std::string device_socket;
  // Names this boot of a served device (0: none). Its programs carry it in CE_DEVICE_BOOT, and
  // the device refuses a process that carries another: one started by an earlier boot that
  // reaches a later device on the same socket.
  uint64_t boot_id = 0;
  // Starts the power manager (screen timeouts, its reload event). from_environment() turns it
  // on, so every program's own device has one; a test asks for it when it wants one, since the
  // manager takes the signals of its auto-reset event.
  bool power_manager = false;

  static BootOptions from_environment();
};

class Device {
 public:
  virtual ~Device() = default;
  virtual Clock& clock() = 0;
  virtual Log& log() = 0;
  virtual Objects& objects() = 0;
  virtual Registry& registry() = 0;
  virtual Screen screen() const = 0;
  virtual void set_screen(const Screen& screen) = 0;
  virtual Drivers& drivers() = 0;
  virtual Launcher& launcher() = 0;
  // Saves what must survive (the registry hive). Called at process exit for a private device.
  // ERROR_SUCCESS, or the error of a save that failed (the log says why).
  virtual int32_t shutdown() = 0;
  // The window station: the top-level windows of every process, the foreground, the work area
  // and the navigation bar's titles (station.h).
  virtual Station& station() = 0;
  // The table of each process's screen surface (surfaces.h).
  virtual Surfaces& surfaces() = 0;
  // Messages for windows of other processes (window_messages.h).
  virtual WindowMessages& window_messages() = 0;
  // The clipboard every process shares (clipboard.h).
  virtual Clipboard& clipboard() = 0;
  // The device's files and its table of open files (files.h).
  virtual Files& files() = 0;
  // Whether the device is served by another process (a running handset) rather than kept in
  // this one.
  virtual bool is_remote() const { return false; }
  // The power manager of a device in this process (null when it was not started, and for a
  // device served by another process).
  virtual PowerManager* power_manager() { return nullptr; }
};

// The process's device; boots a private one from the environment on first use.
Device& current();

// Replaces the process's device with a fresh private one (tests use this to start clean).
Device& boot_private(const BootOptions& options);

// Counts the devices this process has booted (0 before the first). Whatever refers to device
// objects by id records it, so that ids of a replaced device are never applied to its successor.
uint64_t boot_count();

// Factories of the pieces of a private device, each defined by its piece.
std::unique_ptr<Log> make_local_log(const std::string& path);
std::unique_ptr<Clock> make_local_clock(bool virtual_clock);
std::unique_ptr<Objects> make_local_objects(Clock& clock, Log& log);
// Loads the hive when a path is given; throws std::runtime_error naming the file, the line and
// the problem when the hive is malformed (the file is left untouched).
std::unique_ptr<Registry> make_local_registry(const std::string& hive_path, Log& log);
// Loads the time file when a path is given; throws std::runtime_error naming the file and the
// line when it is malformed.
std::unique_ptr<Drivers> make_local_drivers(Device& device, Clock& clock, Log& log, const std::string& oem_info,
                                            const std::string& time_path);
// The device's files in `folder`, or in a temporary folder when it is empty.
std::unique_ptr<Files> make_local_files(const std::string& folder, Log& log);
// Loads the program map when a path is given; throws std::runtime_error naming the file and the
// line when it is malformed.
std::unique_ptr<Launcher> make_local_launcher(Device& device, Objects& objects, Log& log, const BootOptions& options);

// A device served by another process on the Unix socket at `socket_path` (transport/): the
// process reaches every piece through it. Throws std::runtime_error saying why it cannot
// connect.
std::unique_ptr<Device> make_remote_device(const std::string& socket_path);

}  // namespace ce::device
