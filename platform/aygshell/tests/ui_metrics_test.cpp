// SHGetUIMetrics: the text size of the current screen, and the size queries and errors.
#include <windows.h>
#include <aygshell.h>

#include <gtest/gtest.h>

namespace {

// The expected sizes are worked out from the stock system font, so the test holds for whatever
// font size and dpi the screen has.
TEST(UiMetrics, TextSizeFollowsTheSystemFont) {
  LOGFONTW lf{};
  ASSERT_NE(GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(lf), &lf), 0);
  HDC screen = GetDC(nullptr);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // A LOGFONT height may be negative, which gives the character height instead of the cell height;
  // the size is its magnitude.
  LONG pixels = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;

  struct Case {
    SHUIMETRIC metric;
    DWORD expected;
  } cases[] = {{SHUIM_FONTSIZE_PIXEL, DWORD(pixels)},
               {SHUIM_FONTSIZE_POINT, DWORD(MulDiv(pixels, 72, dpi))},
               {SHUIM_FONTSIZE_PERCENTAGE, 100}};
  for (const Case& c : cases) {
    DWORD value = 0, needed = 0;
    EXPECT_EQ(SHGetUIMetrics(c.metric, &value, sizeof(value), &needed), S_OK) << c.metric;
    EXPECT_EQ(value, c.expected) << c.metric;
    EXPECT_EQ(needed, sizeof(DWORD)) << c.metric;
  }
  // Guards the rows above, which would also agree on a height of 0.
  EXPECT_GT(pixels, 0);
}

TEST(UiMetrics, SizeQueriesAndErrors) {
  DWORD needed = 0, value = 7;
  // No buffer and a size of 0 ask only for the size needed; with nowhere to put that either, the
  // last call below is refused.
  EXPECT_EQ(SHGetUIMetrics(SHUIM_FONTSIZE_POINT, nullptr, 0, &needed), S_OK);
  EXPECT_EQ(needed, sizeof(DWORD));
  // Two bytes cannot hold the DWORD, and the 7 must survive.
  EXPECT_EQ(SHGetUIMetrics(SHUIM_FONTSIZE_POINT, &value, 2, nullptr), HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(value, 7u) << "a short buffer is left alone";
  EXPECT_EQ(SHGetUIMetrics(SHUIM_INVALID, &value, sizeof(value), nullptr), E_INVALIDARG);
  EXPECT_EQ(SHGetUIMetrics(static_cast<SHUIMETRIC>(99), &value, sizeof(value), nullptr), E_INVALIDARG);
  EXPECT_EQ(SHGetUIMetrics(SHUIM_FONTSIZE_POINT, nullptr, 0, nullptr), E_INVALIDARG);
}

}  // namespace
