// Composition from a scene set by hand: what the frame holds, and that it is made again only
// when the scene changed.
#include "compositor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "fixtures.h"
#include "wait_indicator.h"

namespace ce::screen {
namespace {

using test::count;
using test::count_other;
using test::FixedScene;
using test::SharedSurface;

constexpr uint32_t kPaint = 0x00C000;

// The scene starts as 240 x 320 at 96 DPI, fully bright and with no windows listed, so the one
// surface stands for the whole screen. A test edits source_.value, and the compositor picks the
// edit up at its next refresh or frame.
class CompositorTest : public ::testing::Test {
 protected:
  CompositorTest() : surface_(240, 320, kPaint) {
    source_.value.foreground_hwnd = 0x1000004;
    source_.value.foreground_pid = 77;
    source_.value.bar = NavBarContent{u"Settings", u"9:41", false};
    // Filling the surface does not raise this damage number. A test that paints after the first
    // composition has to change the number itself before the paint can show.
    source_.value.surface = surface_.ref(1);
  }
  FixedScene source_;
  SharedSurface surface_;
};

TEST_F(CompositorTest, BarOverTheForegroundSurface) {
  Compositor c(source_);
  surface_.fill(Rect{10, 100, 20, 110}, 0xFF0000);
  Frame f = c.frame();
  ASSERT_EQ(f.width, 240);
  ASSERT_EQ(f.height, 320);
  EXPECT_EQ(count(f, Rect{0, 0, 240, 26}, kPaint), 0);
  // The bar leaves 294 of the 320 rows, and the red square takes 10 x 10 pixels of them.
  EXPECT_EQ(count(f, Rect{0, 26, 240, 320}, kPaint), 240 * 294 - 100);
  EXPECT_EQ(count(f, Rect{10, 100, 20, 110}, 0xFF0000), 100);
  // How many pixels the text covers depends on the font, so this asks only for more than half of
  // the bar.
  EXPECT_GT(count(f, Rect{0, 0, 240, 26}, kNavBarBackground), 240 * 26 / 2);
  EXPECT_EQ(c.surface_problem(), "");
}

// With the windows listed, each shows from its own process's surface, the bottom one first: the
// program behind shows around a small window in front, and no surface shows where no window is.
TEST_F(CompositorTest, WindowsOfOtherProgramsShowAroundTheOneInFront) {
  constexpr uint32_t kBehind = 0x0000C0;
  SharedSurface behind(240, 320, kBehind);
  // The front window covers rows 100 to 150 of the one behind, which must show in rows 26 to 100
  // and 150 to 200. Rows from 200 down belong to no window: they get the no-surface colour,
  // although the foreground surface is large enough to fill them.
  source_.value.windows = {{12, 0, 26, 240, 200, behind.ref(1)}, {77, 0, 100, 240, 150, surface_.ref(1)}};
  Compositor c(source_);
  Frame f = c.frame();
  EXPECT_EQ(count(f, Rect{0, 26, 240, 100}, kBehind), 240 * 74);
  EXPECT_EQ(count(f, Rect{0, 100, 240, 150}, kPaint), 240 * 50);
  EXPECT_EQ(count(f, Rect{0, 150, 240, 200}, kBehind), 240 * 50);
  EXPECT_EQ(count(f, Rect{0, 200, 240, 320}, kNoSurfaceColour), 240 * 120);
  EXPECT_EQ(c.surface_problem(), "");
  // A window partly off the screen is cut at its edge.
  source_.value.windows = {{12, -20, 300, 260, 400, behind.ref(2)}};
  f = c.frame();
  // Of rows 300 to 400 only 20 are on the screen, and the 20 columns beyond either side are
  // dropped.
  EXPECT_EQ(count(f, Rect{0, 300, 240, 320}, kBehind), 240 * 20);
}

TEST_F(CompositorTest, ScreenOffIsBlack) {
  source_.value.screen_on = false;
  Compositor c(source_);
  Frame f = c.frame();
  EXPECT_EQ(count_other(f, Rect{0, 0, 240, 320}, 0), 0);
  EXPECT_EQ(c.hit_nav_bar(10, 10), NavBarPart::None);  // nothing to tap while dark
}

// A dimmed backlight darkens the whole frame, the bar included, each channel alike.
TEST_F(CompositorTest, TheBacklightsBrightnessDarkensTheFrame) {
  surface_.fill(Rect{10, 100, 20, 110}, 0xC86432);
  source_.value.brightness = 50;
  Compositor c(source_);
  Frame f = c.frame();
  // Half of 0xC0 is 0x60. In the square below, the channels 200, 100 and 50 become 100, 50 and 25,
  // which is 0x643219; three different values would reveal a channel that was scaled differently.
  EXPECT_EQ(count(f, Rect{0, 26, 240, 320}, 0x006000), 240 * 294 - 100);
  EXPECT_EQ(count(f, Rect{10, 100, 20, 110}, 0x643219), 100);
  EXPECT_EQ(count(f, Rect{0, 0, 240, 26}, kNavBarBackground), 0);
  EXPECT_GT(count(f, Rect{0, 0, 240, 26}, 0x051235), 240 * 26 / 2);  // the bar's 0x0A246A halved
}

TEST_F(CompositorTest, MissingSurfaceShowsWhiteAndSaysWhy) {
  // The size is a valid one, so the name alone is what makes this surface fail.
  source_.value.surface = SurfaceRef{"/ce-screen-test-none", 240, 320, 1};
  Compositor c(source_);
  Frame f = c.frame();
  EXPECT_EQ(count(f, Rect{0, 26, 240, 320}, kNoSurfaceColour), 240 * 294);
  EXPECT_NE(c.surface_problem().find("/ce-screen-test-none"), std::string::npos);

  // A published size larger than the object is refused rather than read past its end.
  source_.value.surface = SurfaceRef{surface_.name(), 240, 640, 2};
  f = c.frame();
  EXPECT_EQ(count(f, Rect{0, 26, 240, 320}, kPaint), 0);
  EXPECT_NE(c.surface_problem().find("smaller"), std::string::npos);
}

TEST_F(CompositorTest, ComposesOnlyWhenTheSceneChanged) {
  Compositor c(source_);
  // refresh returns true only when it composed. frame brings the picture up to date by itself, but
  // with an equal scene it adds no composition, so the count stays at 1.
  EXPECT_TRUE(c.refresh());
  EXPECT_FALSE(c.refresh());
  c.frame();
  c.frame();
  EXPECT_EQ(c.compositions(), 1u);
  // Painting without a damage report shows nothing new: the compositor has no reason to look.
  surface_.fill(Rect{0, 0, 240, 320}, 0x0000FF);
  EXPECT_FALSE(c.refresh());
  EXPECT_EQ(count(c.frame(), Rect{0, 26, 240, 320}, 0x0000FF), 0);

  // The changes add up: each is applied to the scene that the one before it left. Those that hide
  // or alter the picture are followed by one that undoes them, which the pixel count after the
  // loop relies on.
  struct Change {
    const char* what;
    std::function<void(Scene&)> apply;
  } changes[] = {
      {"damage", [](Scene& s) { ++s.surface.damage; }},
      {"foreground", [](Scene& s) { s.foreground_hwnd = 0x1000008; }},
      {"title", [](Scene& s) { s.bar.title = u"Power"; }},
      {"minute", [](Scene& s) { s.bar.clock = u"9:42"; }},
      {"ok button", [](Scene& s) { s.bar.ok_button = true; }},
      {"wait indicator", [](Scene& s) { s.wait_frame = 0; }},
      {"its next frame", [](Scene& s) { s.wait_frame = 1; }},
      {"no wait indicator", [](Scene& s) { s.wait_frame = -1; }},
      {"screen off", [](Scene& s) { s.screen_on = false; }},
      {"screen on", [](Scene& s) { s.screen_on = true; }},
      {"dimmed", [](Scene& s) { s.brightness = 30; }},
      {"bright", [](Scene& s) { s.brightness = 100; }},
  };
  uint64_t n = c.compositions();
  for (const Change& ch : changes) {
    ch.apply(source_.value);
    // The first refresh must notice the change and the second must find nothing more; the running
    // count n shows that exactly one composition was made.
    EXPECT_TRUE(c.refresh()) << ch.what;
    EXPECT_FALSE(c.refresh()) << ch.what;
    EXPECT_EQ(c.compositions(), ++n) << ch.what;
  }
  // The blue painted before the loop came in with the damage step. It fills all the rows below the
  // bar only because the indicator is gone, the screen is on and the brightness is back at 100.
  EXPECT_EQ(count(c.frame(), Rect{0, 26, 240, 320}, 0x0000FF), 240 * 294);
}

TEST_F(CompositorTest, TheWaitIndicatorTurnsInTheMiddleOfTheScreenOverTheProgram) {
  Compositor c(source_);
  const Frame plain = c.frame();
  source_.value.wait_frame = 0;
  const Frame first = c.frame();
  source_.value.wait_frame = 1;
  const Frame second = c.frame();
  // 32 pixels square at 96 DPI, centred on the 240 x 320 screen: only that square changes.
  const Rect middle{104, 144, 136, 176};
  // The square reaches 16 pixels each way from the centre (120, 160).
  EXPECT_GT(count_other(first, middle, kPaint), 100);
  EXPECT_EQ(count_other(first, Rect{0, 26, 240, 144}, kPaint), count_other(plain, Rect{0, 26, 240, 144}, kPaint));
  EXPECT_EQ(count_other(first, Rect{0, 176, 240, 320}, kPaint), 0);
  EXPECT_NE(first.pixels, second.pixels);

  // At 192 DPI the ring is 64 pixels square.
  source_.value.dpi = 192;
  const Frame large = c.frame();
  // The doubled side gives four times the area. Scaled artwork need not keep its exact pixel
  // count, so half of that, twice the small ring's count, is enough.
  EXPECT_GT(count_other(large, Rect{88, 128, 152, 192}, kPaint), 4 * count_other(first, middle, kPaint) / 2);
  EXPECT_EQ(count_other(large, Rect{0, 192, 240, 320}, kPaint), 0);
}

TEST(WaitIndicatorArtwork, AMalformedBitmapIsRefusedWithWhatIsWrong) {
  // Builds a 14-byte file header and a 40-byte info header, 54 bytes together, followed by zeroed
  // pixels. The compression field is left at zero, which means uncompressed.
  auto bitmap = [](int width, int height, int bits, size_t pixel_bytes) {
    std::vector<uint8_t> b(54 + pixel_bytes, 0);
    auto put32 = [&](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put32(10, 54), put32(14, 40), put32(18, uint32_t(width)), put32(22, uint32_t(height));
    b[26] = 1, b[28] = uint8_t(bits);
    return b;
  };
  // Each bitmap after the first has one fault, so the message can be tied to it. The last needs 4
  // x 4 x 4 = 64 pixel bytes and has 60.
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* says;
  } cases[] = {
      {"too short", std::vector<uint8_t>(20, 0), "not a bitmap file"},
      {"24 bits", bitmap(2, 2, 24, 16), "not an uncompressed 32-bit bitmap"},
      {"no size", bitmap(0, 2, 32, 16), "bad size"},
      {"pixels cut short", bitmap(4, 4, 32, 60), "past the end"},
  };
  for (const Case& c : cases) {
    int w = 0, h = 0;
    try {
      read_bmp_with_alpha(c.file.data(), c.file.size(), "art.bmp", &w, &h);
      ADD_FAILURE() << c.what << " was read";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.what << ": " << e.what();
      // Searching backwards from position 0 can match only at the start, so the message has to
      // begin with the file's name.
      EXPECT_EQ(std::string(e.what()).rfind("art.bmp: ", 0), 0u) << e.what();
    }
  }
  std::vector<uint8_t> good = bitmap(1, 2, 32, 8);
  good[54 + 3] = 0x80, good[54 + 6] = 0xFF;  // bottom row: alpha 0x80; top row: red
  int w = 0, h = 0;
  std::vector<uint32_t> px = read_bmp_with_alpha(good.data(), good.size(), "art.bmp", &w, &h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 2);
  // The file stores blue, green, red, alpha with the bottom row first; the result is 0xAARRGGBB
  // with the top row first. The red survives with alpha 0, so reading does not multiply colour by
  // alpha.
  EXPECT_EQ(px, (std::vector<uint32_t>{0x00FF0000, 0x80000000}));
}

TEST_F(CompositorTest, ScreenshotIsAPngOfTheFrame) {
  Compositor c(source_);
  // The process id keeps test runs at the same time from writing the same file.
  std::string path = ::testing::TempDir() + "screen-" + std::to_string(getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(c.screenshot(path, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  char header[24] = {};
  in.read(header, sizeof header);
  EXPECT_EQ(std::string(header + 1, 3), "PNG");
  auto be32 = [&](int at) {
    // A plain char may be signed, so each byte goes through uint8_t first: the width's 240 would
    // otherwise turn negative and spoil the higher bytes.
    return (uint32_t(uint8_t(header[at])) << 24) | (uint32_t(uint8_t(header[at + 1])) << 16) |
           (uint32_t(uint8_t(header[at + 2])) << 8) | uint8_t(header[at + 3]);
  };
  // A PNG has an 8-byte signature, then the header chunk's length and type, which puts the width
  // at byte 16 and the height at byte 20.
  EXPECT_EQ(be32(16), 240u);
  EXPECT_EQ(be32(20), 320u);
  std::remove(path.c_str());

  EXPECT_FALSE(c.screenshot("/nonexistent-folder/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace ce::screen
