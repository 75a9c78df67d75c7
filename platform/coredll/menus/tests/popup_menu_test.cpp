// Popup menus driven as a user drives them: keys and taps reach TrackPopupMenuEx's loop from a
// script run while the menu is open, and the owner sees WM_INITMENUPOPUP and WM_COMMAND.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/support.h"
#include "coredll/menus/popup_menu.h"

namespace {

namespace input = ce::gwes::input;

// What the owner saw, and the script of input run while the menu is open: one step at each tick
// of a timer, which fires only when the thread has nothing else to do, so a step sees what the
// one before it did. When the script is over and the menu is still open, it is ended and `forced` says so.
struct Script {
  std::vector<std::function<void()>> steps;
  size_t next = 0;
  bool forced = false;
  std::vector<HMENU> init_popups;
  std::vector<WPARAM> commands;
};
Script g_run;

LRESULT CALLBACK owner_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_INITMENUPOPUP:
      g_run.init_popups.push_back(reinterpret_cast<HMENU>(wp));
      if (g_run.init_popups.size() == 1) SetTimer(h, 1, 10, nullptr);
      return 0;
    case WM_TIMER:
      if (g_run.next < g_run.steps.size()) {
        g_run.steps[g_run.next++]();
      } else {
        KillTimer(h, 1);
        if (EndMenu()) g_run.forced = true;
      }
      return 0;
    case WM_COMMAND:
      g_run.commands.push_back(wp);
      return 0;
  }
  return DefWindowProcW(h, m, wp, lp);
}

// The screen rectangle of row `row` of the innermost open menu, from its window-tree fields.
RECT row_rect(int row) {
  std::vector<HWND> open = ce::menus::open_popups();
  if (open.empty()) return RECT{};
  ce::StateValue fields = ce::menus::describe_popup(open.back());
  const ce::StateValue* items = fields.find("items");
  if (!items || size_t(row) >= items->items().size()) return RECT{};
  const ce::StateValue* r = items->items()[size_t(row)].find("rect");
  if (!r) return RECT{};
  auto at = [&](size_t i) { return LONG(r->items()[i].number()); };
  return RECT{at(0), at(1), at(2), at(3)};
}

std::function<void()> press(UINT vk) {
  return [vk] { input::key(vk); };
}
std::function<void()> tap_row(int row) {
  return [row] {
    RECT r = row_rect(row);
    input::tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
}
std::function<void()> tap_at(int x, int y) {
  return [x, y] { input::tap(x, y); };
}

BOOL with_clock_moving(const std::function<BOOL()>& f) {
  BOOL result = FALSE;
  ce::test::while_clock_moves([&] { result = f(); });
  return result;
}

class PopupMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    WNDCLASSW wc{};
    wc.lpfnWndProc = owner_proc;
    wc.lpszClassName = L"MenuOwner";
    RegisterClassW(&wc);
    owner = CreateWindowExW(0, L"MenuOwner", L"owner", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr, nullptr);
    SetFocus(owner);
    // New, Open (grayed), separator, Recent > [a.txt, b.txt], E&xit
    menu = CreatePopupMenu();
    recent = CreatePopupMenu();
    AppendMenuW(recent, MF_STRING, 111, L"a.txt");
    AppendMenuW(recent, MF_STRING, 112, L"b.txt");
    AppendMenuW(menu, MF_STRING, 101, L"&New");
    AppendMenuW(menu, MF_STRING | MF_GRAYED, 102, L"&Open");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), L"&Recent");
    AppendMenuW(menu, MF_STRING, 103, L"E&xit");
    g_run = Script{};
  }
  void TearDown() override {
    DestroyMenu(menu);
    DestroyWindow(owner);
  }
  // Opens the menu at (20, 60), runs the script and gives what TrackPopupMenuEx returned.
  BOOL track(std::vector<std::function<void()>> steps, UINT flags = TPM_RETURNCMD) {
    g_run = Script{};
    g_run.steps = std::move(steps);
    BOOL result = with_clock_moving([&] { return TrackPopupMenuEx(menu, flags, 20, 60, owner, nullptr); });
    EXPECT_EQ(FindWindowW(L"PopupMenu", nullptr), nullptr) << "the menu windows go when it returns";
    EXPECT_TRUE(ce::menus::open_popups().empty());
    return result;
  }
  HWND owner = nullptr;
  HMENU menu = nullptr;
  HMENU recent = nullptr;
};

TEST_F(PopupMenu, KeysMoveChooseAndCancel) {
  struct Case {
    const char* what;
    std::vector<std::function<void()>> steps;
    UINT chosen;
  } cases[] = {
      {"down, return", {press(VK_DOWN), press(VK_RETURN)}, 101},
      {"up wraps to the last", {press(VK_UP), press(VK_RETURN)}, 103},
      {"a grayed item is not chosen", {press(VK_DOWN), press(VK_DOWN), press(VK_RETURN), press(VK_ESCAPE)}, 0},
      {"down skips the separator, right opens the submenu",
       {press(VK_DOWN), press(VK_DOWN), press(VK_DOWN), press(VK_RIGHT), press(VK_DOWN), press(VK_RETURN)}, 112},
      {"left closes the submenu only",
       {press(VK_UP), press(VK_UP), press(VK_RIGHT), press(VK_LEFT), press(VK_DOWN), press(VK_RETURN)}, 103},
      {"escape in a submenu closes it, then the menu",
       {press(VK_UP), press(VK_UP), press(VK_RETURN), press(VK_ESCAPE), press(VK_ESCAPE)}, 0},
      {"a mnemonic chooses", {press('X')}, 103},
      {"a mnemonic opens a submenu", {press('R'), press(VK_RETURN)}, 111},
      {"a soft key cancels", {press(VK_F1)}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UINT(track(c.steps)), c.chosen) << c.what;
    EXPECT_FALSE(g_run.forced) << c.what << ": the menu was still open after the script";
  }
}

TEST_F(PopupMenu, TapsChooseOpenSubmenusAndCancelOutside) {
  struct Case {
    const char* what;
    std::vector<std::function<void()>> steps;
    UINT chosen;
  } cases[] = {
      {"tap an item", {tap_row(0)}, 101},
      {"tap outside", {tap_at(200, 250)}, 0},
      {"taps on a grayed item and a separator do nothing", {tap_row(1), tap_row(2), tap_row(4)}, 103},
      {"a submenu opens under the stylus", {tap_row(3), tap_row(1)}, 112},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UINT(track(c.steps)), c.chosen) << c.what;
    EXPECT_FALSE(g_run.forced) << c.what << ": the menu was still open after the script";
  }
}

TEST_F(PopupMenu, OwnerIsToldUnlessAskedNotTo) {
  // Without TPM_RETURNCMD the choice arrives as a posted WM_COMMAND, after WM_INITMENUPOPUP for
  // each menu opened.
  EXPECT_TRUE(track({press('R'), press(VK_DOWN), press(VK_RETURN)}, 0));
  EXPECT_EQ(g_run.init_popups, (std::vector<HMENU>{menu, recent}));
  EXPECT_TRUE(g_run.commands.empty()) << "posted, so not yet";
  ce::test::pump_messages();
  EXPECT_EQ(g_run.commands, (std::vector<WPARAM>{MAKEWPARAM(112, 0)}));

  // TPM_NONOTIFY: no WM_INITMENUPOPUP (so the script is started by hand) and no WM_COMMAND.
  g_run = Script{};
  g_run.steps = {press(VK_DOWN), press(VK_RETURN)};
  SetTimer(owner, 1, 10, nullptr);
  EXPECT_TRUE(with_clock_moving([&] { return TrackPopupMenuEx(menu, TPM_NONOTIFY, 20, 60, owner, nullptr); }));
  ce::test::pump_messages();
  EXPECT_TRUE(g_run.init_popups.empty());
  EXPECT_TRUE(g_run.commands.empty());
}

TEST_F(PopupMenu, ChangesMadeWhileOpeningAreShown) {
  // The owner grays "New" as the menu opens: down then goes to it, and return does nothing.
  g_run = Script{};
  struct Graying {
    static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
      if (m == WM_INITMENUPOPUP) EnableMenuItem(reinterpret_cast<HMENU>(wp), 101, MF_BYCOMMAND | MF_GRAYED);
      return owner_proc(h, m, wp, lp);
    }
  };
  SetWindowLongW(owner, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Graying::proc));
  EXPECT_EQ(track({press(VK_DOWN), press(VK_RETURN), press(VK_ESCAPE)}), 0);
  EXPECT_FALSE(g_run.forced);
}

TEST_F(PopupMenu, BadArgumentsAreRefused) {
  EXPECT_FALSE(TrackPopupMenuEx(reinterpret_cast<HMENU>(uintptr_t{0x40001234}), TPM_RETURNCMD, 0, 0, owner, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
  EXPECT_FALSE(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
  TPMPARAMS small{};
  small.cbSize = 4;
  EXPECT_FALSE(TrackPopupMenuEx(menu, TPM_RETURNCMD, 0, 0, owner, &small));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  HMENU empty = CreatePopupMenu();
  EXPECT_EQ(TrackPopupMenuEx(empty, TPM_RETURNCMD, 0, 0, owner, nullptr), 0) << "nothing to show";
  DestroyMenu(empty);
}

}  // namespace
