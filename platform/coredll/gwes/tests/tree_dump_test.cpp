// The window-tree dump.
#include <gtest/gtest.h>
#include <windows.h>

#include "coredll/internal/window_manager.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"
#include "coredll/gwes/window_tree.h"

namespace {

using namespace ce::test;

TEST(TreeDump, ListsEveryWindowWithItsState) {
  boot_virtual_device();
  MessageRecorder rec;
  rec.register_class(L"Shell");
  HFONT font = reinterpret_cast<HFONT>(uintptr_t(0x4321));
  rec.on(WM_GETFONT, [&](HWND, UINT, WPARAM, LPARAM) { return std::optional<LRESULT>(reinterpret_cast<LRESULT>(font)); });
  ce::gwes::set_state_describer(L"shell", [](HWND h) { return GetParent(h) ? std::string("child") : std::string(); });

  HWND top = CreateWindowExW(WS_EX_CAPTIONOKBTN, L"Shell", L"Top", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr,
                             nullptr, nullptr);
  HWND kid = CreateWindowExW(0, L"Shell", L"K\u00e9y", WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 20, 30, 40, top,
                             reinterpret_cast<HMENU>(7), nullptr, nullptr);
  HWND popup = CreateWindowExW(0, L"Shell", nullptr, WS_POPUP, 5, 5, 10, 10, top, nullptr, nullptr, nullptr);

  auto tree = ce::gwes::window_tree();
  ASSERT_EQ(tree.size(), 3u);
  EXPECT_EQ(tree[0].hwnd, popup);  // the newest top-level window is topmost
  EXPECT_EQ(tree[0].owner, top);
  EXPECT_FALSE(tree[0].visible);
  EXPECT_EQ(tree[1].hwnd, top);
  EXPECT_EQ(tree[1].ex_style, DWORD(WS_EX_CAPTIONOKBTN));
  EXPECT_EQ(tree[1].font, font);
  EXPECT_EQ(tree[2].hwnd, kid);
  EXPECT_EQ(tree[2].parent, top);
  EXPECT_EQ(tree[2].depth, 1);
  EXPECT_EQ(tree[2].id, 7u);
  EXPECT_EQ(tree[2].text, "K\xc3\xa9y");
  EXPECT_FALSE(tree[2].enabled);
  EXPECT_EQ(tree[2].rect.left, 10);
  EXPECT_EQ(tree[2].rect.top, 46);
  EXPECT_EQ(tree[2].state, "child");

  std::string text = ce::gwes::window_tree_text();
  EXPECT_NE(text.find("Shell id=0 \"Top\" style=0x10000000 ex=0x80000000 visible enabled rect=0,26,240,320 "
                      "font=0x4321\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n  0x"), std::string::npos) << text;  // the child is indented
  EXPECT_NE(text.find("id=7 \"K\xc3\xa9y\""), std::string::npos) << text;
  EXPECT_NE(text.find("disabled rect=10,46,40,86 font=0x4321 {child}"), std::string::npos) << text;
}

}  // namespace
