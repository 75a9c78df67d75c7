// The window-tree dump.
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "coredll/internal/window_manager.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"
#include "coredll/gwes/window_tree.h"

namespace {

using namespace ce::test;

// Window trees are built with known properties, then the dump is checked as a list of entries and,
// in the first test, as text. A describer registered for a class adds that class's own state to
// the entries of its windows. The second test puts the window on a thread with a message loop,
// because the dump needs that thread to answer while the caller waits.
TEST(TreeDump, ListsEveryWindowWithItsState) {
  boot_virtual_device();
  MessageRecorder rec;
  rec.register_class(L"Shell");
  // The value is only compared and printed, so it need not be a real font. It comes back as
  // font=0x4321.
  HFONT font = reinterpret_cast<HFONT>(uintptr_t(0x4321));
  rec.on(WM_GETFONT, [&](HWND, UINT, WPARAM, LPARAM) { return std::optional<LRESULT>(reinterpret_cast<LRESULT>(font)); });
  // The name is in lower case although the class is "Shell", so the lookup has to ignore case.
  // GetParent also returns the owner of a popup, so only `top` gets the empty state. The quotes
  // and the newline in the name test the escaping in the text form.
  ce::gwes::set_state_describer(L"shell", [](HWND h) {
    return GetParent(h) ? ce::StateValue::object().set("child", true).set("name", "a \"b\"\n") : ce::StateValue();
  });

  HWND top = CreateWindowExW(WS_EX_CAPTIONOKBTN, L"Shell", L"Top", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr,
                             nullptr, nullptr);
  HWND kid = CreateWindowExW(0, L"Shell", L"K\u00e9y", WS_CHILD | WS_VISIBLE | WS_DISABLED, 10, 20, 30, 40, top,
                             reinterpret_cast<HMENU>(7), nullptr, nullptr);
  HWND popup = CreateWindowExW(0, L"Shell", nullptr, WS_POPUP, 5, 5, 10, 10, top, nullptr, nullptr, nullptr);
  SetForegroundWindow(top);
  SetFocus(top);

  auto tree = ce::gwes::window_tree();
  // The entries below are read by index, so a wrong count must end the test here.
  ASSERT_EQ(tree.size(), 3u);
  EXPECT_EQ(tree[0].hwnd, popup);  // the newest top-level window is topmost
  EXPECT_EQ(tree[0].owner, top);
  EXPECT_FALSE(tree[0].visible);
  EXPECT_EQ(tree[1].hwnd, top);
  EXPECT_EQ(tree[1].ex_style, DWORD(WS_EX_CAPTIONOKBTN));
  EXPECT_EQ(tree[1].font, font);
  EXPECT_TRUE(tree[1].foreground);
  EXPECT_TRUE(tree[1].focused);
  EXPECT_FALSE(tree[0].foreground || tree[0].focused || tree[2].foreground || tree[2].focused);
  EXPECT_TRUE(tree[1].state.empty());
  EXPECT_EQ(tree[2].hwnd, kid);
  EXPECT_EQ(tree[2].parent, top);
  EXPECT_EQ(tree[2].depth, 1);
  EXPECT_EQ(tree[2].id, 7u);
  EXPECT_EQ(tree[2].text, "K\xc3\xa9y");
  EXPECT_FALSE(tree[2].enabled);
  EXPECT_EQ(tree[2].rect.left, 10);
  // The rectangle is in screen coordinates: the parent's top at 26 plus the child's y of 20.
  EXPECT_EQ(tree[2].rect.top, 46);
  ASSERT_TRUE(tree[2].state.find("child"));
  EXPECT_TRUE(tree[2].state.find("child")->boolean());

  std::string text = ce::gwes::window_tree_text();
  // The style and extended style are exactly the bits given at creation, and 320 is 26 + 294.
  EXPECT_NE(text.find("Shell id=0 \"Top\" style=0x10000000 ex=0x80000000 visible enabled rect=0,26,240,320 "
                      "font=0x4321 focused foreground\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n  0x"), std::string::npos) << text;  // the child is indented
  EXPECT_NE(text.find("id=7 \"K\xc3\xa9y\""), std::string::npos) << text;
  // A state value of true prints as its bare name, while a string prints quoted and escaped. The
  // rectangle ends at 10 + 30 = 40 and 46 + 40 = 86.
  EXPECT_NE(text.find("disabled rect=10,46,40,86 font=0x4321 {child name=\"a \\\"b\\\"\\n\"}"), std::string::npos) << text;
}

// A window of another thread is asked on that thread, while the dump waits.
TEST(TreeDump, AsksEachWindowOnItsOwnThread) {
  boot_virtual_device();
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"Elsewhere";
  ASSERT_TRUE(RegisterClassW(&wc));
  DWORD asked_on = 0;
  ce::gwes::set_state_describer(L"Elsewhere", [&](HWND) {
    asked_on = GetCurrentThreadId();
    return ce::StateValue::object().set("n", 1);
  });
  DWORD owner = 0;
  HWND w = nullptr;
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread t([&] {
    owner = GetCurrentThreadId();
    w = CreateWindowExW(0, L"Elsewhere", L"x", WS_VISIBLE, 0, 26, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // `owner` and `w` are set before the signal, so the main thread can read them after its wait.
    SetEvent(ready);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
    // A window can be destroyed only by the thread that created it, so this happens here after
    // WM_QUIT has ended the loop.
    DestroyWindow(w);
  });
  WaitForSingleObject(ready, INFINITE);
  auto tree = ce::gwes::window_tree();
  // The dump must be taken before this, while the loop still runs to answer it.
  PostThreadMessageW(owner, WM_QUIT, 0, 0);
  t.join();
  CloseHandle(ready);
  ASSERT_EQ(tree.size(), 1u);
  EXPECT_EQ(tree[0].hwnd, w);
  EXPECT_EQ(tree[0].state.line(), "n=1");
  EXPECT_EQ(asked_on, owner);
  EXPECT_NE(asked_on, GetCurrentThreadId());
}

}  // namespace
