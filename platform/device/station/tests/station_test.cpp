// The window station: z-order, finding windows, activation history, foreground requests and
// the work area.
#include <gtest/gtest.h>

#include "device/core/device.h"
#include "device/station/station.h"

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
    s->set_menu_bar_height(c.menu_bar);
    EXPECT_EQ(s->work_area(), c.expected) << c.screen.width << "x" << c.screen.height << "@" << c.screen.dpi;
  }
}

}  // namespace
