// RedrawWindow: what it invalidates or validates, and what it paints at once.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>

#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"

namespace {

using namespace ce::test;

// Gives each test a white parent that clips its children and a black child at 10..60 both ways.
// Both are already painted and the log is empty, so the counts and update regions in a test come
// from its own calls.
class Redraw : public ::testing::Test {
 protected:
  void SetUp() override {
    boot_virtual_device();
    rec.register_class(L"top", true, 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    rec.register_class(L"kid", false, 0, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    rec.ignore(WM_GETFONT);
    top = CreateWindowExW(0, L"top", nullptr, WS_VISIBLE | WS_CLIPCHILDREN, 0, 26, 240, 294, nullptr, nullptr,
                          nullptr, nullptr);
    kid = CreateWindowExW(0, L"kid", nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top, nullptr, nullptr, nullptr);
    pump_messages();
    rec.clear();
  }
  // Counts since the last clear of the log, so the numbers add up over several calls within one
  // test.
  int count(HWND hwnd, UINT message) {
    const auto& m = rec.messages();
    return int(std::count_if(m.begin(), m.end(), [&](const auto& r) { return r.hwnd == hwnd && r.message == message; }));
  }
  MessageRecorder rec;
  HWND top = nullptr;
  HWND kid = nullptr;
};

TEST_F(Redraw, InvalidatesTheRectangleAndPaintsOnlyWhenAskedToNow) {
  // Were the area to overlap the child, the clipped part would be missing and the update rectangle
  // could differ from it.
  RECT area{100, 100, 140, 150}, update{};  // beside the child
  ASSERT_TRUE(RedrawWindow(top, &area, nullptr, RDW_INVALIDATE | RDW_ERASE));
  ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
  EXPECT_TRUE(EqualRect(&update, &area));
  EXPECT_EQ(count(top, WM_PAINT), 0) << "painting waits for the message loop";

  // With neither rectangle nor region the whole client area is meant. RDW_UPDATENOW delivers the
  // paint before the call returns, and the area still waiting from the first call is merged into
  // it, giving one paint and one erase.
  ASSERT_TRUE(RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW));
  EXPECT_EQ(count(top, WM_PAINT), 1);
  EXPECT_EQ(count(top, WM_ERASEBKGND), 1);
  EXPECT_FALSE(GetUpdateRect(top, &update, FALSE));
}

TEST_F(Redraw, AllChildrenTakesTheChildrenIntoAClippingParent) {
  ASSERT_TRUE(RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW));
  EXPECT_EQ(count(kid, WM_PAINT), 0) << "a parent with WS_CLIPCHILDREN keeps its children out";
  ASSERT_TRUE(RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW));
  // Two, because the log was not cleared between the calls and the parent paints in both.
  EXPECT_EQ(count(top, WM_PAINT), 2);
  EXPECT_EQ(count(kid, WM_PAINT), 1);
}

TEST_F(Redraw, ValidatesARegionOfTheWindowAndItsChildren) {
  InvalidateRect(top, nullptr, TRUE);
  InvalidateRect(kid, nullptr, TRUE);
  // The region is in the parent's client coordinates. It covers the left 120 of 240 columns over
  // the full height, and so the whole child at 10..60.
  HRGN left = CreateRectRgn(0, 0, 120, 294);
  ASSERT_TRUE(RedrawWindow(top, nullptr, left, RDW_VALIDATE | RDW_NOERASE | RDW_ALLCHILDREN));
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(top, &update, FALSE));
  EXPECT_EQ(update.left, 120) << "the right half is still to paint";
  EXPECT_FALSE(GetUpdateRect(kid, &update, FALSE)) << "the child lies in the validated half";
  // The region still belongs to the caller after RedrawWindow, which only reads it.
  DeleteObject(left);
}

TEST_F(Redraw, RefusesWhatItCannotDo) {
  // Resets the error so that the code read below must come from the refused call.
  SetLastError(0);
  // One unknown bit refuses the whole call, including the valid RDW_INVALIDATE beside it.
  EXPECT_FALSE(RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | 0x10000));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_FLAGS));
  // Creating and then deleting a region gives a handle that is no longer valid, without making up
  // a number.
  HRGN gone = CreateRectRgn(0, 0, 1, 1);
  DeleteObject(gone);
  EXPECT_FALSE(RedrawWindow(top, nullptr, gone, RDW_INVALIDATE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(top, &update, FALSE)) << "nothing was invalidated by the refused calls";
  DestroyWindow(kid);
  EXPECT_FALSE(RedrawWindow(kid, nullptr, nullptr, RDW_INVALIDATE));
}

}  // namespace
