// ceemu's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device/core/device.h"

namespace ceemu {

struct Options {
  std::string device_dir;    // --device DIR (empty: a device that keeps nothing)
  std::string socket_path;   // --socket PATH (empty: the default)
  bool virtual_clock = false;
  std::optional<ce::device::Screen> screen;
  // --orientation DEGREES: the screen starts turned by it, over the stored angle.
  std::optional<int> orientation;
  std::vector<std::string> imports;  // --import FILE.reg, in order
  std::string program_map;
  // --shell PROGRAM, launched after boot; nothing: the Today screen host (ceshell) beside
  // ceemu; "none": no shell.
  std::optional<std::string> shell;
  bool headless = false;  // --headless: no window even when a display is there
  bool awake = false;     // --awake: the screen is held on (PowerManager::set_awake)
  int scale = 1;          // --scale 1|2: the desktop window's pixels per screen pixel
  bool help = false;
};

// The usage text, with the desktop window's keys.
std::string usage();

// Parses argv; throws std::invalid_argument saying what is wrong.
Options parse_options(int argc, char** argv);

}  // namespace ceemu
