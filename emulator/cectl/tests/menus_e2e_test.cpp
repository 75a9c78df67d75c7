// Menus and soft keys on a running handset: a program's menu bar pressed by the soft keys,
// items picked by cectl menu, and a context menu from a tap and hold.
#include <filesystem>

#include "harness.h"

namespace e2e {
namespace {

class Menus : public Emulator {
 protected:
  void SetUp() override {
    Emulator::SetUp();
    start();
    // The program comes in front of the Today screen once that is up.
    ASSERT_EQ(cectl({"wait-window", "--class", "TodayHost"}).status, 0);
    run("probe_menus", {});
    ASSERT_EQ(cectl({"wait-window", "--class", "SoftKeyBar"}).status, 0);
  }
  // The log line of the command, once it is there.
  bool commanded(int id) {
    return cectl({"wait-log", "probe_menus command " + std::to_string(id), "--timeout", "10"}).status == 0;
  }
  bool menu_open() { return cectl({"wait-window", "--class", "PopupMenu", "--timeout", "10"}).status == 0; }
  bool menu_closed() { return cectl({"wait-window", "--class", "PopupMenu", "--gone", "--timeout", "10"}).status == 0; }
};

TEST_F(Menus, SoftKeysOpenTheirMenusAndCectlPicksItems) {
  Ran tree = cectl({"--json", "windows"});
  EXPECT_NE(tree.out.find("\"soft_keys\":[{\"text\":\"New\",\"enabled\":true,\"command\":101"), std::string::npos)
      << tree.out;
  EXPECT_NE(tree.out.find("\"menu\":[\"&Save\\tCtrl+S\",\"Options\",\"\",\"Recent\",\"Exit\"]"), std::string::npos)
      << tree.out;

  // The right soft key opens the menu above it; the window tree lists its items.
  ASSERT_EQ(cectl({"key", "softkey2"}).status, 0);
  ASSERT_TRUE(menu_open());
  tree = cectl({"--json", "windows"});
  EXPECT_NE(tree.out.find("\"text\":\"Options\",\"command\":202,\"submenu\":false,\"grayed\":true"), std::string::npos)
      << tree.out;
  std::string shot = folder_ + "/menu.png";
  ASSERT_EQ(cectl({"screenshot", shot}).status, 0);
  EXPECT_GT(std::filesystem::file_size(shot), 0u);
  Ran picked = cectl({"menu", "Save"});
  EXPECT_EQ(picked.status, 0) << picked.err;
  EXPECT_EQ(picked.out, "picked \"Save\"\n");
  EXPECT_TRUE(commanded(201));
  EXPECT_TRUE(menu_closed());

  // An item of a soft key's menu opens that menu first and says so; a command key is pressed.
  picked = cectl({"menu", "Recent"});
  EXPECT_EQ(picked.out, "opened the soft key \"Menu\", picked \"Recent\"\n") << picked.err;
  picked = cectl({"menu", "notes.txt"});
  EXPECT_EQ(picked.out, "picked \"notes.txt\"\n") << picked.err;
  EXPECT_TRUE(commanded(211));
  picked = cectl({"menu", "New"});
  EXPECT_EQ(picked.out, "pressed the soft key \"New\"\n") << picked.err;
  EXPECT_TRUE(commanded(101));

  // No such item, and a grayed one, fail and say why.
  Ran none = cectl({"menu", "Print"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no menu item \"Print\""), std::string::npos) << none.err;
  Ran grayed = cectl({"menu", "Options"});
  EXPECT_EQ(grayed.status, 1);
  EXPECT_NE(grayed.err.find("\"Options\" is grayed"), std::string::npos) << grayed.err;
  ASSERT_EQ(cectl({"key", "escape"}).status, 0);
  EXPECT_TRUE(menu_closed());
  EXPECT_TRUE(log_lines("probe_menus command 202").empty());
}

TEST_F(Menus, TapAndHoldGivesAContextMenu) {
  ASSERT_EQ(cectl({"hold", "120", "150"}).status, 0);
  ASSERT_TRUE(menu_open());
  EXPECT_EQ(log_lines("probe_menus context").size(), 1u);
  Ran picked = cectl({"menu", "Paste"});
  EXPECT_EQ(picked.status, 0) << picked.err;
  EXPECT_TRUE(commanded(302));

  // A tap is not a hold.
  ASSERT_EQ(cectl({"tap", "120", "150"}).status, 0);
  ASSERT_EQ(cectl({"time", "advance", "2000"}).status, 0);
  EXPECT_EQ(log_lines("probe_menus context").size(), 1u);
  EXPECT_EQ(cectl({"hold", "120"}).status, 2);
}

}  // namespace
}  // namespace e2e
