// The screen ceemu is started with: a size without a DPI takes the handset's DPI for that size, a
// preset names a handset screen, and the DPI in use is printed at start and reported by status.
#include <fstream>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

class Screens : public Emulator {
 protected:
  // The "screen: " lines ceemu printed, one per start.
  std::vector<std::string> printed_screens() {
    std::ifstream in(folder_ + "/ceemu.out");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("screen: ", 0) == 0) lines.push_back(line);
    return lines;
  }
};

TEST_F(Screens, ASizeWithoutADpiOrANameBootsAtTheHandsetsDpi) {
  struct Boot {
    const char* screen;
    const char* expected;  // "WxH at DPI dpi"
  } boots[] = {
      {"480x640", "480x640 at 192 dpi"},         {"240x320", "240x320 at 96 dpi"},
      {"480x640@96", "480x640 at 96 dpi"},       {"vga-landscape", "640x480 at 192 dpi"},
      {"square", "240x240 at 96 dpi"},           {"square-vga", "480x480 at 192 dpi"},
  };
  size_t started = 0;
  for (const Boot& b : boots) {
    SCOPED_TRACE(b.screen);
    start({"--screen", b.screen, "--shell", "none"});
    if (HasFatalFailure()) return;
    ++started;
    ASSERT_TRUE(eventually([&] { return printed_screens().size() == started; }));
    EXPECT_EQ(printed_screens().back(), std::string("screen: ") + b.expected + ", orientation 0");
    Ran status = cectl({"status"});
    EXPECT_EQ(status.out.substr(0, status.out.find('\n')), std::string("screen ") + b.expected + ", orientation 0");
    ASSERT_TRUE(quit());
  }
}

TEST_F(Screens, TheHelpListsThePresetsAndABadScreenIsRefused) {
  Ran help = run_program(bin("ceemu"), {"--help"});
  EXPECT_EQ(help.status, 0);
  for (const char* line : {"  qvga                  240x320 at 96 dpi\n", "  qvga-landscape        320x240 at 96 dpi\n",
                           "  vga                   480x640 at 192 dpi\n", "  vga-landscape         640x480 at 192 dpi\n",
                           "  square                240x240 at 96 dpi\n", "  square-vga            480x480 at 192 dpi\n"})
    EXPECT_NE(help.out.find(line), std::string::npos) << line << help.out;

  for (const char* bad : {"480x", "wvga", "480x640@1000"}) {
    Ran r = run_program(bin("ceemu"), {"--device", device_dir_, "--headless", "--screen", bad});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find(std::string("--screen ") + bad + ": WIDTHxHEIGHT"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace e2e
