// Shared by the control tests: a fresh device, a recording parent window, and the control
// classes.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include "coredll/controls/controls.h"
#include "coredll/gdi/surface.h"
#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/msg_recorder.h"
#include "coredll/gwes/tests/support.h"

namespace ce::controls::testing {

class ControlTest : public ::testing::Test {
 public:
  static uint32_t pixel(int x, int y) {
    auto& s = ce::gdi::screen_surface();
    return s.pixels[y * s.stride + x] & 0xFFFFFF;
  }
  // A COLORREF as the surface holds it.
  static uint32_t rgb(COLORREF c) { return uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); }
  // Counts the pixels of a colour in a window (screen surface).
  static int count_color(HWND w, uint32_t color) {
    RECT r{};
    GetWindowRect(w, &r);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += pixel(x, y) == color;
    return n;
  }

 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    register_control_classes();
    rec_.register_class(L"parent", true, 0, GetSysColorBrush(COLOR_WINDOW));
    parent_ = CreateWindowExW(0, L"parent", nullptr, WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    ce::test::pump_messages();
    rec_.clear();
  }

  // The window manager's state outlives a test in this process: what a test made goes with it
  // (a combo box takes its open list along), so the next one starts on a clear screen.
  void TearDown() override {
    if (parent_) DestroyWindow(parent_);
    ce::test::pump_messages();
  }

  HWND child(LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int w, int h, int id) {
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                           reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
  }

  // A tap in the middle of a window (screen coordinates), then the messages it causes.
  static void tap_at(int x, int y) {
    ce::gwes::input::tap(x, y);
    ce::test::pump_messages();
  }
  static void tap_center(HWND w) {
    RECT r{};
    GetWindowRect(w, &r);
    tap_at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  static void key(UINT vk) {
    ce::gwes::input::key(vk);
    ce::test::pump_messages();
  }

  // The WM_COMMAND notifications the parent got, as (id, code) pairs.
  std::vector<std::pair<int, int>> commands() const {
    std::vector<std::pair<int, int>> out;
    for (const auto& m : rec_.messages())
      if (m.message == WM_COMMAND && m.hwnd == parent_) out.emplace_back(LOWORD(m.wp), HIWORD(m.wp));
    return out;
  }

  ce::test::MessageRecorder rec_;
  HWND parent_ = nullptr;
};

}  // namespace ce::controls::testing
