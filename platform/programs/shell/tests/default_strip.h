// The Today screen as the default device image makes it: emulator/image/today.reg, with the
// program map entries its device paths need pointing at this build's files.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "device/core/device.h"
#include "device/processes/launcher.h"
#include "host_fixture.h"

namespace shell_test {

inline std::string default_image_registry() {
  std::ifstream in(TODAY_REG);
  if (!in) throw std::runtime_error("cannot read " TODAY_REG);
  std::ostringstream text;
  text << in.rdbuf();
  std::string reg = text.str();
  if (reg.rfind("REGEDIT4", 0) == 0) reg.erase(0, reg.find('\n') + 1);
  return reg + "[HKEY_LOCAL_MACHINE\\SYSTEM\\GDI\\ROTATION]\n\"Angle\"=dword:00000000\n";
}

// Maps the image's device paths as the default program map does.
inline void map_default_programs() {
  auto& launcher = ce::device::current().launcher();
  bool ok = launcher.set_program("\\windows\\todayplug.dll", TODAYPLUG_LIBRARY) &&
            launcher.set_program("\\windows\\powerprops.exe", POWERPROPS_PROGRAM) &&
            launcher.set_program("\\windows\\battpanel.exe", POWERPROPS_PROGRAM);
  if (!ok) throw std::runtime_error("the program map refused an entry");
}

// Once the icons are loaded, launches need not start the real program: these end at once.
inline void map_launches_to_stand_ins() {
  auto& launcher = ce::device::current().launcher();
  launcher.set_program("\\windows\\powerprops.exe", "/bin/true");
  launcher.set_program("\\windows\\battpanel.exe", "/bin/true");
}

inline Device default_device(int width = 240, int height = 320, int dpi = 96) {
  return Device{width, height, dpi, default_image_registry()};
}

}  // namespace shell_test
