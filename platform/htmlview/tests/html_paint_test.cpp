// What the control draws through the GDI: bold headings, links in blue and underlined,
// coloured blocks, images given by the parent and the placeholder of those not given.
#include "html_fixture.h"

namespace ce::htmlview {
namespace {

// Rows top..bottom of the client area that have pixels `pred` holds for.
std::vector<int> rows_with(HtmlTest& t, const std::function<bool(uint32_t)>& pred, int height) {
  std::vector<int> rows;
  for (int y = 0; y < height; ++y)
    if (t.count_row(pred, y)) rows.push_back(y);
  return rows;
}

using HtmlPaintTest = HtmlTest;


TEST_F(HtmlPaintTest, HeadingLinkAndBlock) {
  show("<html><head><title>Colours</title></head><body style='margin:0'>"
       "<h3 style='font-size:12px;margin:0;height:20px'>MMMM</h3>"
       "<p style='margin:0;height:20px'>MMMM</p>"
       "<p style='margin:0;height:20px'><a href='#x'>MMMM</a></p>"
       "<div style='background-color:#00C000;width:50px;height:20px'></div></body></html>");
  // The heading's text has more ink than the same text in the paragraph's regular weight.
  const int bold = count(is_dark, 0, 20), regular = count(is_dark, 20, 40);
  EXPECT_GT(regular, 0);
  EXPECT_GT(bold, regular + regular / 8);
  // The link is blue, with nothing dark, and underlined: one of its rows is a line as long as
  // the text is wide.
  EXPECT_EQ(count(is_dark, 40, 60), 0);
  int widest = 0, blue_left = kWidth, blue_right = 0;
  for (int y = 40; y < 60; ++y) {
    widest = std::max(widest, count_row(is_blue, y));
    for (int x = 0; x < kWidth; ++x)
      if (is_blue(at(x, y))) blue_left = std::min(blue_left, x), blue_right = std::max(blue_right, x);
  }
  ASSERT_GT(blue_right, blue_left);
  EXPECT_GE(widest, (blue_right - blue_left + 1) * 9 / 10);
  // The block: 50 by 20 pixels of its colour at its place, the rest of the window white.
  EXPECT_EQ(count([](uint32_t c) { return c == 0x00C000; }), 50 * 20);
  EXPECT_EQ(at(25, 70), 0x00C000u);
  EXPECT_TRUE(is_white(at(60, 70)));
  EXPECT_TRUE(is_white(at(25, 90)));
  ASSERT_FALSE(notices_.empty());
  EXPECT_EQ(notices_[0].code, UINT(NM_TITLE));
  EXPECT_EQ(notices_[0].target, "Colours");
}

TEST_F(HtmlPaintTest, ImagesAskedOfTheParent) {
  // The parent answers the first image with a red bitmap and leaves the second one alone.
  HBITMAP bitmap = nullptr;
  answer_ = [&](const NM_HTMLVIEW& nm) -> LRESULT {
    if (nm.hdr.code != NM_INLINE_IMAGE || std::string(nm.szTarget) != "red.bmp") return 0;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    for (int i = 0; i < 32; ++i) static_cast<uint32_t*>(bits)[i] = 0xFF0000;
    INLINEIMAGEINFO info{nm.dwCookie, 4, 8, bitmap, TRUE};
    SendMessageW(html_, DTM_SETIMAGE, 0, 0);  // nothing given: ignored
    SendMessageW(html_, DTM_SETIMAGE, 0, reinterpret_cast<LPARAM>(&info));
    return 1;
  };
  show("<body style='margin:0'><img src='red.bmp'><br><img src='none.png' width=30 height=12></body>");
  ASSERT_EQ(notices_.size(), 2u);
  EXPECT_EQ(notices_[0].code, UINT(NM_INLINE_IMAGE));
  EXPECT_EQ(notices_[1].code, UINT(NM_INLINE_IMAGE));
  EXPECT_EQ(notices_[1].target, "none.png");
  EXPECT_NE(notices_[0].cookie, notices_[1].cookie);
  // The bitmap at its own size, 8 by 4, in one block at the left.
  auto red = [](uint32_t c) { return c == 0xFF0000; };
  EXPECT_EQ(count(red), 8 * 4);
  std::vector<int> red_rows = rows_with(*this, red, kHeight);
  ASSERT_EQ(red_rows.size(), 4u);
  EXPECT_EQ(red_rows.back() - red_rows.front(), 3);
  EXPECT_TRUE(red(at(0, red_rows.front())) && red(at(7, red_rows.back())));
  // The missing one: a grey frame of 30 by 12 with nothing inside.
  std::vector<int> grey = rows_with(*this, [](uint32_t c) { return c == 0x808080; }, kHeight);
  ASSERT_FALSE(grey.empty());
  EXPECT_EQ(grey.back() - grey.front() + 1, 12);
  EXPECT_GT(grey.front(), red_rows.back());  // on the next line (after the <br>), at its left
  EXPECT_LT(grey.front(), red_rows.back() + 20);
  EXPECT_EQ(at(0, grey.front() + 5), 0x808080u);
  EXPECT_EQ(count_row([](uint32_t c) { return c == 0x808080; }, grey.front()), 30);
  EXPECT_EQ(count_row([](uint32_t c) { return c == 0x808080; }, grey.front() + 5), 2);
  // A bitmap for a cookie never given out is dropped, and the picture stays.
  HBITMAP stray = CreateBitmap(2, 2, 1, 32, nullptr);
  INLINEIMAGEINFO unknown{999, 2, 2, stray, TRUE};
  send(DTM_SETIMAGE, 0, reinterpret_cast<LPARAM>(&unknown));
  InvalidateRect(html_, nullptr, FALSE);
  UpdateWindow(host_);
  EXPECT_EQ(count(red), 8 * 4);
}

TEST_F(HtmlPaintTest, MalformedMarkupAndClear) {
  // Unclosed and stray tags, an unknown entity and bytes that are not UTF-8 are shown as well
  // as they can be.
  show("<body style='margin:0'><p>one<b>two</i><table><tr><td>cell &bogus; \xff\xfe</p></div></span>");
  EXPECT_GT(count(is_dark), 0);
  send(DTM_CLEAR);
  UpdateWindow(host_);
  EXPECT_EQ(count(is_dark), 0);
  EXPECT_EQ(count([](uint32_t c) { return !is_white(c); }), 0);
}

}  // namespace
}  // namespace ce::htmlview
