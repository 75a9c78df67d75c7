// Composition from a scene set by hand: what the frame holds, and that it is made again only
// when the scene changed.
#include "compositor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "fixtures.h"

namespace ce::screen {
namespace {

using test::count;
using test::count_other;
using test::FixedScene;
using test::SharedSurface;

constexpr uint32_t kPaint = 0x00C000;

class CompositorTest : public ::testing::Test {
 protected:
  CompositorTest() : surface_(240, 320, kPaint) {
    source_.value.foreground_hwnd = 0x1000004;
    source_.value.foreground_pid = 77;
    source_.value.bar = NavBarContent{u"Settings", u"9:41", false};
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
  EXPECT_EQ(count(f, Rect{0, 26, 240, 320}, kPaint), 240 * 294 - 100);
  EXPECT_EQ(count(f, Rect{10, 100, 20, 110}, 0xFF0000), 100);
  EXPECT_GT(count(f, Rect{0, 0, 240, 26}, kNavBarBackground), 240 * 26 / 2);
  EXPECT_EQ(c.surface_problem(), "");
}

TEST_F(CompositorTest, ScreenOffIsBlack) {
  source_.value.screen_on = false;
  Compositor c(source_);
  Frame f = c.frame();
  EXPECT_EQ(count_other(f, Rect{0, 0, 240, 320}, 0), 0);
  EXPECT_EQ(c.hit_nav_bar(10, 10), NavBarPart::None);  // nothing to tap while dark
}

TEST_F(CompositorTest, MissingSurfaceShowsWhiteAndSaysWhy) {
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
  EXPECT_TRUE(c.refresh());
  EXPECT_FALSE(c.refresh());
  c.frame();
  c.frame();
  EXPECT_EQ(c.compositions(), 1u);
  // Painting without a damage report shows nothing new: the compositor has no reason to look.
  surface_.fill(Rect{0, 0, 240, 320}, 0x0000FF);
  EXPECT_FALSE(c.refresh());
  EXPECT_EQ(count(c.frame(), Rect{0, 26, 240, 320}, 0x0000FF), 0);

  struct Change {
    const char* what;
    std::function<void(Scene&)> apply;
  } changes[] = {
      {"damage", [](Scene& s) { ++s.surface.damage; }},
      {"foreground", [](Scene& s) { s.foreground_hwnd = 0x1000008; }},
      {"title", [](Scene& s) { s.bar.title = u"Power"; }},
      {"minute", [](Scene& s) { s.bar.clock = u"9:42"; }},
      {"ok button", [](Scene& s) { s.bar.ok_button = true; }},
      {"screen off", [](Scene& s) { s.screen_on = false; }},
      {"screen on", [](Scene& s) { s.screen_on = true; }},
  };
  uint64_t n = c.compositions();
  for (const Change& ch : changes) {
    ch.apply(source_.value);
    EXPECT_TRUE(c.refresh()) << ch.what;
    EXPECT_FALSE(c.refresh()) << ch.what;
    EXPECT_EQ(c.compositions(), ++n) << ch.what;
  }
  EXPECT_EQ(count(c.frame(), Rect{0, 26, 240, 320}, 0x0000FF), 240 * 294);
}

TEST_F(CompositorTest, ScreenshotIsAPngOfTheFrame) {
  Compositor c(source_);
  std::string path = ::testing::TempDir() + "screen-" + std::to_string(getpid()) + ".png";
  std::string error;
  ASSERT_TRUE(c.screenshot(path, &error)) << error;
  std::ifstream in(path, std::ios::binary);
  char header[24] = {};
  in.read(header, sizeof header);
  EXPECT_EQ(std::string(header + 1, 3), "PNG");
  auto be32 = [&](int at) {
    return (uint32_t(uint8_t(header[at])) << 24) | (uint32_t(uint8_t(header[at + 1])) << 16) |
           (uint32_t(uint8_t(header[at + 2])) << 8) | uint8_t(header[at + 3]);
  };
  EXPECT_EQ(be32(16), 240u);
  EXPECT_EQ(be32(20), 320u);
  std::remove(path.c_str());

  EXPECT_FALSE(c.screenshot("/nonexistent-folder/x.png", &error));
  EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace ce::screen
