/*
 * Turns the command line into an Options value and builds the help text. Parsing walks argv once
 * from left to right and checks only what can be judged from the text itself: whether a value
 * follows, and whether it is one of the accepted words, numbers or screen forms. Whatever does not
 * fit throws std::invalid_argument, which main answers with the message, the usage text and exit
 * status 2. Paths are stored as given, unchecked.
 */
#include "options.h"

#include <cstdio>
#include <stdexcept>

#include "device/core/screens.h"
#include "panel.h"

namespace ceemu {

namespace {

const char* const kOptions =
    "usage: ceemu [options]\n"
    "  --device DIR          the device's folder: made from the default image when missing; the\n"
    "                        registry hive is kept there across runs\n"
    "  --socket PATH         where to serve the device (default: DIR/run/ceemu.sock, or a fresh\n"
    "                        private temporary folder)\n"
    "  --clock real|virtual  virtual time moves only on `cectl time advance`\n"
    "  --screen WxH[@DPI]|NAME\n"
    "                        the screen, e.g. 240x320 (default), 480x640@192, or a name below;\n"
    "                        without @DPI: 192 dpi when the shorter side is 480 or more, else 96\n"
    "  --orientation 0|90|180|270\n"
    "                        the screen starts turned by this angle (default: the angle stored\n"
    "                        at HKLM\\SYSTEM\\GDI\\ROTATION \"Angle\"; --screen is its upright size)\n"
    "  --import FILE.reg     applied over the registry before anything starts (repeatable)\n"
    "  --program-map FILE    the program map (default: DIR/programs.map when present)\n"
    "  --shell PROGRAM       started once the device is up (a device path or a host path);\n"
    "                        default: the Today screen (ceshell beside ceemu); `none`: no shell\n"
    "  --headless            no window, even with a display: the handset is reached through\n"
    "                        cectl only (the default when DISPLAY and WAYLAND_DISPLAY are unset)\n"
    "  --awake               the screen stays on whatever its timeouts say (cectl power awake)\n"
    "  --scale 1|2           the desktop window starts at 1x or 2x (keys 1, 2, 0: 1x, 2x, fit)\n"
    "                        and draws its panel at that scale\n"
    "  --help                this text\n";

}  // namespace

std::string usage() {
  std::string screens = "\nScreens (--screen NAME):\n";
  for (const ce::device::ScreenPreset& p : ce::device::screen_presets()) {
    std::string name = p.name;
    // Pads the name to 22 columns so that the descriptions line up: a 7-character name gets 15
    // spaces, and one of 22 or more still gets a single space.
    screens += "  " + name + std::string(name.size() < 22 ? 22 - name.size() : 1, ' ') +
               ce::device::describe_screen(p.screen) + "\n";
  }
  return std::string(kOptions) + screens + "\nDesktop window keys:\n" + ce::frontend::shortcuts_help();
}

// A repeated option overwrites its earlier value, except --import, whose files add up in the order
// given.
Options parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the argument after the option and moves i onto it, so the loop's own ++i goes on to
    // the next option: in `--scale 2 --awake` i goes from 1 to 2 here, then to 3. The argument is
    // taken even when it looks like an option itself, so `--socket --headless` gives a socket path
    // of `--headless`.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--device") {
      o.device_dir = value();
    } else if (arg == "--socket") {
      o.socket_path = value();
    } else if (arg == "--clock") {
      std::string v = value();
      if (v != "real" && v != "virtual") throw std::invalid_argument("--clock " + v + ": real or virtual");
      o.virtual_clock = v == "virtual";
    } else if (arg == "--screen") {
      std::string v = value();
      o.screen = ce::device::parse_screen(v);
      if (!o.screen)
        throw std::invalid_argument("--screen " + v + ": WIDTHxHEIGHT, WIDTHxHEIGHT@DPI or a screen's name (see --help)");
    } else if (arg == "--orientation") {
      std::string v = value();
      // The text is compared whole before std::stoi, which would read `90x` as 90.
      if (v != "0" && v != "90" && v != "180" && v != "270")
        throw std::invalid_argument("--orientation " + v + ": 0, 90, 180 or 270");
      o.orientation = std::stoi(v);
    } else if (arg == "--import") {
      o.imports.push_back(value());
    } else if (arg == "--program-map") {
      o.program_map = value();
    } else if (arg == "--shell") {
      o.shell = value();
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--awake") {
      o.awake = true;
    } else if (arg == "--scale") {
      std::string v = value();
      if (v != "1" && v != "2") throw std::invalid_argument("--scale " + v + ": 1 or 2");
      o.scale = v == "2" ? 2 : 1;
    } else if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad option later on the line still throws instead of
      // showing the help.
      o.help = true;
    } else {
      throw std::invalid_argument("unknown option " + arg);
    }
  }
  return o;
}

}  // namespace ceemu
