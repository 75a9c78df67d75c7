// Screens by name and by size: the presets, the handset's DPI for a size given without one, and
// what is refused.
#include <gtest/gtest.h>

#include "device/core/screens.h"

namespace ce::device {
namespace {

struct Case {
  // A width of 0 also ends the check of that row, so its height and DPI are not looked at.
  const char* text;
  int width, height, dpi;  // 0: refused
};

TEST(Screens, NamesAndSizesAtTheHandsetsDpi) {
  // The rows sit on both sides of each limit: 479x640 gets 96 and 480x480 gets 192, 16x4096@48
  // passes while 15x320, 240x4097 and 240x320@47 do not. 800x480 shows that the shorter side
  // decides, whichever of the two it is.
  const Case cases[] = {
      {"qvga", 240, 320, 96},          {"qvga-landscape", 320, 240, 96}, {"vga", 480, 640, 192},
      {"vga-landscape", 640, 480, 192}, {"square", 240, 240, 96},        {"square-vga", 480, 480, 192},
      // Without a DPI: 192 once the shorter side is 480, else 96.
      {"480x640", 480, 640, 192},      {"640x480", 640, 480, 192},      {"480x480", 480, 480, 192},
      {"479x640", 479, 640, 96},       {"320x320", 320, 320, 96},       {"800x480", 800, 480, 192},
      // An explicit DPI stands.
      {"480x640@96", 480, 640, 96},    {"240x320@131", 240, 320, 131},  {"16x4096@48", 16, 4096, 48},
      // Refused.
      {"", 0, 0, 0},                   {"VGA", 0, 0, 0},                {"vga@192", 0, 0, 0},
      {"480x", 0, 0, 0},               {"x640", 0, 0, 0},               {"480x640@", 0, 0, 0},
      {"480x640@192dpi", 0, 0, 0},     {"480 x 640", 0, 0, 0},          {" 480x640", 0, 0, 0},
      {"-480x640", 0, 0, 0},           {"15x320", 0, 0, 0},             {"240x4097", 0, 0, 0},
      {"240x320@47", 0, 0, 0},         {"240x320@481", 0, 0, 0},        {"99999999999x320", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The quotes keep the empty text and the leading blank of " 480x640" visible in a failure
    // message.
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    std::optional<Screen> s = parse_screen(c.text);
    if (c.width == 0) {
      EXPECT_FALSE(s.has_value());
      continue;
    }
    // ASSERT leaves the test here, because the lines below would dereference an empty optional.
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->width, c.width);
    EXPECT_EQ(s->height, c.height);
    EXPECT_EQ(s->dpi, c.dpi);
    EXPECT_EQ(s->orientation_degrees, 0);
  }
}

TEST(Screens, EveryPresetIsItsOwnSizeAtTheHandsetsDpi) {
  // The count ties the preset list to the six names in the table above; a preset added to the list
  // needs a row there too.
  ASSERT_EQ(screen_presets().size(), 6u);
  for (const ScreenPreset& p : screen_presets()) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(p.screen.dpi, handset_dpi(p.screen.width, p.screen.height));
    // The text carries no "@", so parse_screen() has to pick the DPI itself and must arrive at the
    // preset's.
    std::optional<Screen> by_size = parse_screen(std::to_string(p.screen.width) + "x" + std::to_string(p.screen.height));
    ASSERT_TRUE(by_size.has_value());
    EXPECT_EQ(by_size->dpi, p.screen.dpi);
  }
  EXPECT_EQ(describe_screen(*parse_screen("vga-landscape")), "640x480 at 192 dpi");
}

}  // namespace
}  // namespace ce::device
