// The note item, built with ce-c++ from its C sources, under the Today screen host: its DllMain
// attach runs on load, it asks for two lines of height and paints them in the Today text colour
// at each DPI, and its detach runs when the host frees it.
#include <gtest/gtest.h>

#include "host_fixture.h"

namespace {

using namespace shell_test;
using Lines = std::vector<std::string>;

TEST(NoteItem, LoadsPaintsAndUnloadsOnTheTodayScreen) {
  for (int dpi : {96, 192}) {
    Device device{dpi == 96 ? 240 : 480, dpi == 96 ? 320 : 640, dpi, today_item("NoteItem", NOTEITEM_LIBRARY)};
    HostTest t(device);
    ce::shell::TodayHost& host = t.start();
    ASSERT_EQ(host.items().size(), 1u);
    EXPECT_EQ(t.take("noteitem:"), (Lines{"noteitem: attach"}));
    t.pump();

    const ce::shell::HostItem& item = *host.items()[0];
    RECT r = t.screen_rect(item.window);
    EXPECT_EQ(r.bottom - r.top, 40 * dpi / 96) << "two lines of 20 pixels at 96 DPI";
    COLORREF text = COLORREF(SendMessageW(host.window(), TODAYM_GETCOLOR, TODAYCOLOR_TEXT, 0));
    uint32_t ink = uint32_t(GetRValue(text)) << 16 | uint32_t(GetGValue(text)) << 8 | GetBValue(text);
    int top_line = 0, bottom_line = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (t.pixel(x, y) == ink) ++(y < (r.top + r.bottom) / 2 ? top_line : bottom_line);
    EXPECT_GT(top_line, 20 * dpi / 96) << "the note is drawn at " << dpi << " DPI";
    EXPECT_GT(bottom_line, 20 * dpi / 96) << "the battery line is drawn at " << dpi << " DPI";

    t.stop();
    EXPECT_EQ(t.take("noteitem:"), (Lines{"noteitem: detach"}));
  }
}

}  // namespace
