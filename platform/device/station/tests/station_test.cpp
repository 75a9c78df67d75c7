// The window station: z-order, finding windows, activation history, foreground requests, who
// takes the foreground when it goes, and the work area.
#include <gtest/gtest.h>

#include <windows.h>

#include "device/core/device.h"
#include "device/station/station.h"
#include "device/station/succession.h"

namespace {

using namespace ce::device;

TopLevelWindow win(uint64_t h, uint32_t pid, std::u16string cls, std::u16string title = u"", uint64_t owner = 0) {
  TopLevelWindow w;
  w.hwnd = h;
  w.process_id = pid;
  w.thread_id = pid * 10;
  w.class_name = std::move(cls);
  w.title = std::move(title);
  w.owner = owner;
  w.visible = true;
  return w;
}

std::vector<uint64_t> order(const Station& s) {
  std::vector<uint64_t> out;
  for (const auto& w : s.windows()) out.push_back(w.hwnd);
  return out;
}

TEST(Station, TagsSeparateProcesses) {
  auto s = make_local_station();
  uint32_t a = s->attach_process(100), b = s->attach_process(200);
  EXPECT_NE(a, b);
  EXPECT_EQ(s->attach_process(100), a);
  EXPECT_GE(a, 1u);
  EXPECT_LE(b, 127u);
}

TEST(Station, ZOrderAndFind) {
  auto s = make_local_station();
  s->add_window(win(1, 100, u"CPL_Power"));
  s->add_window(win(2, 200, u"Shell", u"Today"));
  s->add_window(win(3, 200, u"cpl_power", u"Second"));
  EXPECT_EQ(order(*s), (std::vector<uint64_t>{3, 2, 1}));
  s->bring_to_top(1);
  EXPECT_EQ(order(*s), (std::vector<uint64_t>{1, 3, 2}));
  EXPECT_EQ(s->find(u"CPL_POWER", std::nullopt)->hwnd, 1u);  // topmost match, class ignores case
  EXPECT_EQ(s->find(std::nullopt, u"Today")->hwnd, 2u);
  EXPECT_FALSE(s->find(u"Shell", u"today"));  // titles match exactly
  auto w = *s->window(3);
  w.title = u"Renamed";
  s->update_window(w);
  EXPECT_EQ(order(*s), (std::vector<uint64_t>{1, 3, 2}));  // an update keeps the place
  EXPECT_EQ(s->find(std::nullopt, u"Renamed")->hwnd, 3u);
  s->detach_process(200);
  EXPECT_EQ(order(*s), (std::vector<uint64_t>{1}));
}

TEST(Station, LastActivePopupFollowsTheOwnerChain) {
  auto s = make_local_station();
  s->add_window(win(1, 100, u"Main"));
  s->add_window(win(2, 100, u"Sheet", u"", 1));
  s->add_window(win(3, 100, u"Dialog", u"", 2));
  EXPECT_EQ(s->last_active_popup(1), 1u);  // nothing active yet: the window itself
  s->set_active_window(100, 2);
  EXPECT_EQ(s->last_active_popup(1), 2u);
  s->set_active_window(100, 3);
  EXPECT_EQ(s->last_active_popup(1), 3u);
  EXPECT_EQ(s->last_active_popup(2), 3u);
  EXPECT_EQ(s->active_window(100), 3u);
  auto hidden = *s->window(3);
  hidden.visible = false;
  s->update_window(hidden);
  EXPECT_EQ(s->last_active_popup(1), 1u);  // a hidden popup is passed over
  s->remove_window(3);
  EXPECT_EQ(s->active_window(100), 0u);
}

TEST(Station, ForegroundRequestsWaitForTheirProcess) {
  auto s = make_local_station();
  s->add_window(win(1, 100, u"Main"));
  s->add_window(win(2, 200, u"Other"));
  s->set_foreground(2);
  EXPECT_EQ(s->foreground(), 2u);
  s->request_foreground(1, 200);
  EXPECT_EQ(s->foreground(), 1u);
  EXPECT_EQ(order(*s).front(), 1u);
  EXPECT_TRUE(s->take_foreground_requests(200).empty());
  auto mine = s->take_foreground_requests(100);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_EQ(mine[0].hwnd, 1u);
  EXPECT_EQ(mine[0].requested_by, 200u);
  EXPECT_TRUE(s->take_foreground_requests(100).empty());
  s->request_foreground(99, 200);  // no such window: nothing happens
  EXPECT_EQ(s->foreground(), 1u);
  s->remove_window(1);
  EXPECT_EQ(s->foreground(), 2u);  // moves to the topmost visible window left
}

// Who takes the foreground when it goes: the owner first, never a menu bar (its owner instead),
// never a hidden, disabled or owned-by-the-leaver window.
TEST(Station, TheForegroundGoesToAWindowThatCanTakeIt) {
  auto bar = [](uint64_t h, uint32_t pid, uint64_t owner) {
    TopLevelWindow w = win(h, pid, u"SoftKeyBar", u"", owner);
    w.ex_style = WS_EX_NOACTIVATE;
    return w;
  };
  auto with = [](TopLevelWindow w, bool visible, uint32_t style) {
    w.visible = visible;
    w.style = style;
    return w;
  };
  struct Case {
    const char* what;
    std::vector<TopLevelWindow> windows;  // topmost first
    uint64_t leaving, expected;
  } cases[] = {
      {"the window below", {win(1, 1, u"Probe"), win(2, 2, u"Sheet"), win(3, 3, u"Today")}, 1, 2},
      {"a menu bar: its owner", {win(1, 1, u"Probe"), bar(2, 2, 3), win(3, 2, u"Sheet", u"", 4), win(4, 2, u"Main"), win(5, 5, u"Today")}, 1, 3},
      {"the owner first", {win(1, 1, u"Dialog", u"", 3), win(2, 2, u"Other"), win(3, 1, u"Main")}, 1, 3},
      {"hidden and disabled passed over",
       {win(1, 1, u"Probe"), with(win(2, 2, u"Hidden"), false, 0), with(win(3, 3, u"Off"), true, WS_DISABLED), win(4, 4, u"Today")}, 1, 4},
      {"its own owned windows passed over", {win(1, 1, u"Main"), win(2, 1, u"Owned", u"", 1), win(3, 3, u"Today")}, 1, 3},
      {"a bar without an owner that can take it", {win(1, 1, u"Probe"), bar(2, 2, 0)}, 1, 0},
      {"nothing left", {win(1, 1, u"Probe")}, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(foreground_successor(c.windows, c.leaving), c.expected) << c.what;
}

// The device picks the successor when the foreground window or its process goes, and tells
// the listener of every change, saying whether the new window's process has to activate it.
TEST(Station, ForegroundChangesAreTold) {
  auto s = make_local_station();
  std::vector<ForegroundChange> told;
  s->set_foreground_listener([&](const ForegroundChange& c) { told.push_back(c); });
  s->add_window(win(1, 100, u"Today"));
  s->add_window(win(2, 200, u"Main"));
  s->add_window(win(3, 200, u"Sheet", u"", 2));
  s->set_foreground(3);
  s->add_window(win(4, 300, u"Probe"));
  s->set_foreground(4);
  s->remove_window(4);  // back to the sheet
  s->detach_process(200);  // the settings die: the Today screen
  auto is = [](const ForegroundChange& c, uint64_t from, uint32_t from_pid, uint64_t to, uint32_t to_pid, bool activate) {
    return c.from == from && c.from_process == from_pid && c.to == to && c.to_process == to_pid && c.activate == activate;
  };
  ASSERT_EQ(told.size(), 4u);
  EXPECT_TRUE(is(told[0], 0, 0, 3, 200, false));
  EXPECT_TRUE(is(told[1], 3, 200, 4, 300, false));
  EXPECT_TRUE(is(told[2], 4, 300, 3, 200, true));
  EXPECT_TRUE(is(told[3], 3, 200, 1, 100, true));
  EXPECT_EQ(s->foreground(), 1u);
  s->set_foreground_listener({});
}

// A menu bar's strip is given back when the bar hides, its window goes or its process goes.
TEST(Station, AMenuBarLeavesTheWorkAreaWithItsWindowOrProcess) {
  BootOptions o;
  o.screen = {240, 320, 96, 0};
  boot_private(o);
  auto s = make_local_station();
  s->add_window(win(1, 100, u"SoftKeyBar"));
  s->add_window(win(2, 200, u"SoftKeyBar"));
  s->set_menu_bar(1, 26);
  s->set_menu_bar(2, 30);
  s->set_menu_bar(9, 40);  // no such window
  EXPECT_EQ(s->work_area(), (StationRect{0, 26, 240, 290}));
  s->set_menu_bar(2, 0);
  EXPECT_EQ(s->work_area(), (StationRect{0, 26, 240, 294}));
  s->set_menu_bar(2, 30);
  s->remove_window(2);
  EXPECT_EQ(s->work_area(), (StationRect{0, 26, 240, 294}));
  s->detach_process(100);
  EXPECT_EQ(s->work_area(), (StationRect{0, 26, 240, 320}));
}

TEST(Station, WorkAreaLiesBetweenTheBars) {
  struct Case {
    Screen screen;
    int menu_bar;
    StationRect expected;
  } cases[] = {
      {{240, 320, 96, 0}, 0, {0, 26, 240, 320}},
      {{480, 640, 192, 0}, 0, {0, 52, 480, 640}},
      {{240, 320, 96, 0}, 26, {0, 26, 240, 294}},
      {{320, 240, 131, 0}, 0, {0, 35, 320, 240}},
  };
  for (const Case& c : cases) {
    BootOptions o;
    o.screen = c.screen;
    boot_private(o);
    auto s = make_local_station();
    s->add_window(win(7, 100, u"SoftKeyBar"));
    s->set_menu_bar(7, c.menu_bar);
    EXPECT_EQ(s->work_area(), c.expected) << c.screen.width << "x" << c.screen.height << "@" << c.screen.dpi;
  }
}

}  // namespace
