// The command bar as a window: created along the top of its parent, buttons and the standard
// images added, taps sending WM_COMMAND, check buttons, the adornments, the TB_* messages, and
// what it shows.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <vector>

#include "coredll/gdi/surface.h"
#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"
#include "coredll/gwes/window_tree.h"

namespace ce::commctrl {
namespace {

// Gives each test a host window whose client area starts at screen (0, 26), and records what the
// bar sends it: command ids in order of arrival and a count of close requests.
class CommandBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    rec_.register_class(L"Host", true);
    host_ = CreateWindowExW(0, L"Host", nullptr, WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr,
                            nullptr);
    ASSERT_TRUE(host_);
    rec_.on(WM_COMMAND, [this](HWND, UINT, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
      commands_.push_back(LOWORD(wp));
      return 0;
    });
    // Default handling of WM_CLOSE would destroy the host, and the bar is still used after its
    // close box has been tapped, so the message is counted and answered here.
    rec_.on(WM_CLOSE, [this](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
      ++closes_;
      return 0;
    });
  }
  // Finds the button's index from its command, then taps the middle of its rectangle. A hidden
  // button has no rectangle and fails the assertion, which leaves this helper but not the calling
  // test.
  void tap(HWND bar, int command) {
    RECT rc{};
    int index = int(SendMessageW(bar, TB_COMMANDTOINDEX, WPARAM(command), 0));
    ASSERT_TRUE(SendMessageW(bar, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&rc)));
    tap_at(bar, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  }
  // Takes the bar's client coordinates, while the input functions want screen ones. Pumping before
  // returning lets the caller check the results straight away.
  void tap_at(HWND bar, int x, int y) {
    POINT p{x, y};
    ClientToScreen(bar, &p);
    ce::gwes::input::tap(p.x, p.y);
    ce::test::pump_messages();
  }
  ce::test::MessageRecorder rec_;
  HWND host_ = nullptr;
  std::vector<int> commands_;
  int closes_ = 0;
};

TEST_F(CommandBarTest, ButtonsFromTheStandardImagesSendTheirCommands) {
  HWND bar = CommandBar_Create(GetModuleHandleW(nullptr), host_, 100);
  ASSERT_TRUE(bar);
  EXPECT_EQ(GetDlgCtrlID(bar), 100);
  RECT rc{};
  GetWindowRect(bar, &rc);
  EXPECT_EQ(rc.left, 0);
  EXPECT_EQ(rc.top, 26);
  EXPECT_EQ(rc.right, 240);
  EXPECT_EQ(CommandBar_Height(bar), 26);
  EXPECT_TRUE(CommandBar_IsVisible(bar));

  EXPECT_EQ(CommandBar_AddBitmap(bar, HINST_COMMCTRL, IDB_STD_SMALL_COLOR, 15, 16, 16), 0);
  // The result is the index of the first image added. The standard set took 0 to 14, so the view
  // set starts at 15 and 27 images are held in all; the details button below adds 15 to its image
  // number for this reason.
  EXPECT_EQ(CommandBar_AddBitmap(bar, HINST_COMMCTRL, IDB_VIEW_SMALL_COLOR, 12, 16, 16), 15);
  EXPECT_EQ(ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(SendMessageW(bar, TB_GETIMAGELIST, 0, 0))), 27);
  TBBUTTON buttons[] = {
      {STD_FILENEW, 201, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
      {STD_FILESAVE, 202, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
      {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0, 0}, 0, -1},
      {15 + VIEW_DETAILS, 203, TBSTATE_ENABLED, TBSTYLE_CHECK, {0, 0}, 0, -1},
      {STD_DELETE, 204, 0, TBSTYLE_BUTTON, {0, 0}, 0, -1},
  };
  EXPECT_TRUE(CommandBar_AddButtons(bar, 5, buttons));
  EXPECT_TRUE(CommandBar_AddAdornments(bar, CMDBAR_OK, 0));
  // Five buttons, ok and a close box make seven: the close box comes along although only CMDBAR_OK
  // was asked for.
  EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 7);

  tap(bar, 202);
  tap(bar, 203);
  EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 203, 0));
  tap(bar, 203);
  EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONCHECKED, 203, 0));
  RECT disabled{};
  // Index 4 is command 204, which was added with state 0. The separator counts as index 2.
  SendMessageW(bar, TB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&disabled));
  tap_at(bar, disabled.left + 3, 10);  // disabled: nothing
  // The check button sends its command on each tap, when it is unchecked as well as when it is
  // checked.
  EXPECT_EQ(commands_, (std::vector<int>{202, 203, 203}));
  SendMessageW(bar, TB_ENABLEBUTTON, 204, MAKELONG(TRUE, 0));
  tap(bar, 204);
  EXPECT_EQ(commands_.back(), 204);

  // The adornments at the right end: ok is IDOK, the close box WM_CLOSE.
  commands_.clear();
  // Measured on a bar 240 wide, x 209 falls on ok and 236 on the close box.
  tap_at(bar, 239 - 30, 10);
  tap_at(bar, 236, 10);
  EXPECT_EQ(commands_, (std::vector<int>{IDOK}));
  EXPECT_EQ(closes_, 1);
  // A stylus that leaves the button before it is lifted chooses nothing.
  RECT save{};
  SendMessageW(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&save));
  POINT down{(save.left + save.right) / 2, 10}, up{120, 10};
  ClientToScreen(bar, &down);
  ClientToScreen(bar, &up);
  ce::gwes::input::stylus_down(down.x, down.y);
  ce::gwes::input::stylus_up(up.x, up.y);
  ce::test::pump_messages();
  // The one entry is still the IDOK from the tap on ok.
  EXPECT_EQ(commands_.size(), 1u);

  // What it shows: the save image's blue disk on the face colour, in the window tree too.
  const ce::gdi::Surface& s = ce::gdi::screen_surface();
  POINT centre{(save.left + save.right) / 2, (save.top + save.bottom) / 2};
  ClientToScreen(bar, &centre);
  // Six pixels up and left of the centre is still inside a centred 16 x 16 image, close to its
  // corner. The mask drops the top byte, which is no part of the colour.
  EXPECT_EQ(s.pixels[(centre.y - 6) * s.stride + centre.x - 6] & 0xFFFFFF, 0x2F5FB3u);
  std::string dump = ce::gwes::window_tree_text();
  EXPECT_NE(dump.find("ToolbarWindow32 id=100"), std::string::npos) << dump;
  // The image number is STD_FILESAVE unchanged, because the standard set was added first and
  // starts at 0.
  EXPECT_NE(dump.find("{kind=\"button\" command=202 image=8 rect=["), std::string::npos) << dump;
  EXPECT_NE(dump.find("{kind=\"ok\" rect="), std::string::npos) << dump;

  CommandBar_Show(bar, FALSE);
  EXPECT_FALSE(CommandBar_IsVisible(bar));
  EXPECT_TRUE(CommandBar_Destroy(bar));
  EXPECT_FALSE(IsWindow(bar));
}

TEST_F(CommandBarTest, MenuBarTitlesOpenTheirPopups) {
  HWND bar = CommandBar_Create(GetModuleHandleW(nullptr), host_, 100);
  TBBUTTON save{0, 202, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1};
  CommandBar_AddButtons(bar, 1, &save);
  ASSERT_TRUE(CommandBar_InsertMenubar(bar, GetModuleHandleW(nullptr), 400, 0));
  EXPECT_FALSE(CommandBar_InsertMenubar(bar, GetModuleHandleW(nullptr), 400, 0)) << "one menu a bar";
  HMENU menu = CommandBar_GetMenu(bar, 0);
  ASSERT_TRUE(IsMenu(menu));
  EXPECT_EQ(GetMenuItemCount(menu), 2);
  // The titles come first, then the button.
  EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 3);
  // The button was at index 0 until the menu's two titles were put in front of it.
  EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 202, 0), 2);
  std::string dump = ce::gwes::window_tree_text();
  EXPECT_NE(dump.find("{kind=\"menu\" title=\"File\" rect=["), std::string::npos) << dump;
  EXPECT_NE(dump.find("{kind=\"menu\" title=\"Edit\" rect=["), std::string::npos) << dump;

  // A tap on File opens its popup below it; down, down and the action key choose Exit.
  rec_.on(WM_INITMENUPOPUP, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    ce::gwes::input::key(VK_DOWN);
    ce::gwes::input::key(VK_DOWN);
    ce::gwes::input::key(VK_RETURN);
    return 0;
  });
  RECT file{};
  SendMessageW(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&file));
  POINT p{(file.left + file.right) / 2, (file.top + file.bottom) / 2};
  ClientToScreen(bar, &p);
  ce::test::while_clock_moves([&] {
    ce::gwes::input::tap(p.x, p.y);
    ce::test::pump_messages();
  });
  // Lets a command still queued when the menu closed reach the host before the check.
  ce::test::pump_messages();
  EXPECT_EQ(commands_, (std::vector<int>{502}));

  // Greying a title in the menu greys it on the bar once the bar is redrawn.
  EnableMenuItem(menu, 1, MF_BYPOSITION | MF_GRAYED);
  EXPECT_TRUE(CommandBar_DrawMenuBar(bar, 0));
  // Still three items: redrawing replaces the two titles instead of adding them again.
  EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 3);
  dump = ce::gwes::window_tree_text();
  size_t edit = dump.find("title=\"Edit\" rect=[");
  ASSERT_NE(edit, std::string::npos) << dump;
  // Cuts the text at the item's closing brace, so that "enabled" on a later item cannot match. The
  // assertion above must come first, as substr throws when the title was not found.
  std::string edit_item = dump.substr(edit, dump.find('}', edit) - edit);
  EXPECT_EQ(edit_item.find("enabled"), std::string::npos) << edit_item;
  EXPECT_TRUE(CommandBar_Destroy(bar));
  EXPECT_FALSE(IsMenu(menu)) << "a menu the bar loaded goes with it";

  // A menu handle of the program's own stays the program's.
  HMENU own = CreateMenu();
  AppendMenuW(own, MF_STRING, 600, L"Go");
  bar = CommandBar_Create(nullptr, host_, 101);
  // With no instance given, the name argument carries a menu handle instead of a resource name.
  EXPECT_TRUE(CommandBar_InsertMenubarEx(bar, nullptr, reinterpret_cast<LPTSTR>(own), 0));
  commands_.clear();
  RECT go{};
  SendMessageW(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&go));
  tap_at(bar, (go.left + go.right) / 2, 10);
  EXPECT_EQ(commands_, (std::vector<int>{600})) << "a title without a popup is a command";
  CommandBar_Destroy(bar);
  EXPECT_TRUE(IsMenu(own));
  DestroyMenu(own);
  // The same call with a value that is no menu handle is refused.
  EXPECT_FALSE(CommandBar_InsertMenubarEx(CommandBar_Create(nullptr, host_, 102), nullptr,
                                          reinterpret_cast<LPTSTR>(uintptr_t(0x1234)), 0));
  // The bar was destroyed above, so this call has neither a live bar nor an instance to load from.
  EXPECT_FALSE(CommandBar_InsertMenubar(bar, nullptr, 400, 0));
}

TEST_F(CommandBarTest, ToolBarMessagesAndRefusals) {
  HWND bar = CommandBar_Create(nullptr, host_, 5);
  TBBUTTON b[] = {{0, 11, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 7, -1}, {1, 12, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1}};
  CommandBar_AddButtons(bar, 2, b);
  TBBUTTON inserted{2, 10, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1};
  EXPECT_TRUE(CommandBar_InsertButton(bar, 0, &inserted));
  // The button inserted at 0 moves command 11 from index 0 to 1.
  EXPECT_EQ(SendMessageW(bar, TB_COMMANDTOINDEX, 11, 0), 1);
  TBBUTTON out{};
  EXPECT_TRUE(SendMessageW(bar, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&out)));
  EXPECT_EQ(out.idCommand, 11);
  EXPECT_EQ(out.dwData, 7u);
  EXPECT_TRUE(SendMessageW(bar, TB_HIDEBUTTON, 10, MAKELONG(TRUE, 0)));
  EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONHIDDEN, 10, 0));
  RECT rc{};
  // Hiding keeps the button in the row, so it is still index 0 and 11 still index 1; only its
  // rectangle is gone, and 11 now starts at the left edge.
  EXPECT_FALSE(SendMessageW(bar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rc))) << "hidden: no room";
  EXPECT_TRUE(SendMessageW(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rc)));
  EXPECT_EQ(rc.left, 0);
  EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, 11, 0), TBSTATE_ENABLED);
  // TB_SETSTATE replaces the whole state, so the enabled bit has to be passed again along with the
  // checked one.
  EXPECT_TRUE(SendMessageW(bar, TB_SETSTATE, 11, MAKELONG(TBSTATE_ENABLED | TBSTATE_CHECKED, 0)));
  EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 11, 0));
  // Takes an index, not a command: this removes the hidden button 10 and leaves 11 and 12.
  EXPECT_TRUE(SendMessageW(bar, TB_DELETEBUTTON, 0, 0));
  EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 2);

  // Unknown commands, bitmaps and bars are refused; nothing is added.
  EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONENABLED, 99, 0), -1);
  EXPECT_FALSE(SendMessageW(bar, TB_ENABLEBUTTON, 99, MAKELONG(TRUE, 0)));
  EXPECT_FALSE(SendMessageW(bar, TB_DELETEBUTTON, 9, 0));
  // Failure is -1 because 0 is a valid first index.
  EXPECT_EQ(CommandBar_AddBitmap(bar, HINST_COMMCTRL, IDB_STD_LARGE_COLOR, 15, 16, 16), -1);
  EXPECT_EQ(CommandBar_AddBitmap(bar, GetModuleHandleW(nullptr), 999, 1, 16, 16), -1);
  EXPECT_EQ(CommandBar_AddBitmap(host_, HINST_COMMCTRL, IDB_STD_SMALL_COLOR, 15, 16, 16), -1);
  EXPECT_FALSE(CommandBar_AddButtons(bar, 0, b));
  EXPECT_FALSE(CommandBar_AddAdornments(bar, CMDBAR_HELP, 0));
  EXPECT_FALSE(CommandBar_AddAdornments(bar, 0x80, 0));
  // Refused adornments do not bring the close box either, so the count stays at 2.
  EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 2);
  EXPECT_EQ(CommandBar_Create(nullptr, nullptr, 1), nullptr);
  EXPECT_EQ(CommandBar_Height(host_), 0);
  // A program's own strip (4 x 4 images on their grey) with a size of its own.
  EXPECT_EQ(CommandBar_AddBitmap(bar, GetModuleHandleW(nullptr), 300, 3, 4, 4), 0);
  EXPECT_EQ(ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(SendMessageW(bar, TB_GETIMAGELIST, 0, 0))), 3);
}

}  // namespace
}  // namespace ce::commctrl
