// Fonts and text: heights, bold, measuring, DrawTextW placement, word breaks and prefixes.
#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "gdi_test.h"

using gdi_test::TestSurface;

namespace {

constexpr uint32_t W = 0xFFFFFF;

// The sign of height goes through unchanged: negative asks for a character height, positive for a
// cell height. A weight of 0 leaves the weight to the font mapper.
HFONT tahoma(int height, int weight = 0) {
  return CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
}

std::u16string u(const wchar_t* s) { return std::u16string(ce::view16(s)); }

SIZE extent(HDC dc, const wchar_t* s) {
  SIZE size{};
  GetTextExtentPoint32W(dc, s, int(ce::view16(s).size()), &size);
  return size;
}

// Darkness of everything drawn: the sum over pixels of 255 minus the green channel.
long ink(const TestSurface& s) {
  long total = 0;
  // A white pixel adds 0 and a black one 255, so antialiased edges count in proportion to their
  // darkness.
  for (uint32_t p : s.pixels()) total += 255 - long((p >> 8) & 0xFF);
  return total;
}

// No font is selected here, so the face reported is that of the context's default font.
bool have_tahoma() {
  TestSurface s(1, 1);
  WCHAR face[32] = {};
  GetTextFaceW(s.dc(), 32, face);
  return ce::to_utf8(ce::view16(face)) == "Tahoma";
}

TEST(GdiFonts, DefaultFontIsTheSystemFont) {
  TestSurface s(4, 4);
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(s.dc(), &tm));
  EXPECT_EQ(tm.tmHeight, 13);  // an 11-pixel em at 96 DPI
  EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 11);
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  WCHAR face[32] = {};
  EXPECT_GT(GetTextFaceW(s.dc(), 32, face), 1);
  // With no buffer the call returns the length needed, which includes the terminating null.
  EXPECT_EQ(GetTextFaceW(s.dc(), 0, nullptr), int(ce::view16(face).size()) + 1);
}

TEST(GdiFonts, NegativeHeightsAreCharacterHeightsPositiveAreCellHeights) {
  TestSurface s(4, 4);
  for (int h : {8, 11, 13, 15, 16, 22, 26, 30}) {
    HFONT em = tahoma(-h), cell = tahoma(h);
    TEXTMETRICW tm{};
    HGDIOBJ old = SelectObject(s.dc(), em);
    GetTextMetricsW(s.dc(), &tm);
    // Height less internal leading is the em height, which is what a negative request fixes. The
    // default font above shows the same relation: 13 - 2 = 11.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, h) << h;
    SelectObject(s.dc(), cell);
    GetTextMetricsW(s.dc(), &tm);
    EXPECT_EQ(tm.tmHeight, h) << h;
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, h) << h;
    // The old font goes back before the deletes, because a font should not be deleted while a
    // context has it selected.
    SelectObject(s.dc(), old);
    DeleteObject(em);
    DeleteObject(cell);
  }
  LOGFONTW lf{};
  HFONT f = tahoma(13, FW_BOLD);
  ASSERT_EQ(GetObjectW(f, sizeof lf, &lf), int(sizeof lf));
  EXPECT_EQ(lf.lfHeight, 13);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(u(lf.lfFaceName), u"Tahoma");
  DeleteObject(f);
}

TEST(GdiFonts, BoldIsWiderAndHeavierThanRegular) {
  const wchar_t* text = L"Battery power remaining: 40 %";
  for (int h : {13, 26}) {
    HFONT regular = tahoma(h), bold = tahoma(h, FW_BOLD);
    TestSurface a(400, 40), b(400, 40);
    SelectObject(a.dc(), regular);
    SelectObject(b.dc(), bold);
    int n = int(ce::view16(text).size());
    ExtTextOutW(a.dc(), 2, 2, 0, nullptr, text, UINT(n), nullptr);
    ExtTextOutW(b.dc(), 2, 2, 0, nullptr, text, UINT(n), nullptr);
    a.save("text_regular_" + std::to_string(h));
    b.save("text_bold_" + std::to_string(h));
    // Integer form of "more than 5 % wider": a regular width of 180 needs a bold width above 189.
    EXPECT_GT(extent(b.dc(), text).cx, extent(a.dc(), text).cx * 21 / 20) << h;
    // The bold text must also carry over a quarter more ink, so wider spacing alone would not
    // pass.
    EXPECT_GT(ink(b), ink(a) * 5 / 4) << h;
    TEXTMETRICW tm{};
    GetTextMetricsW(b.dc(), &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    SelectObject(a.dc(), GetStockObject(SYSTEM_FONT));
    SelectObject(b.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(regular);
    DeleteObject(bold);
  }
}

TEST(GdiFonts, TahomaKeepsTheHandsetsWidths) {
  if (!have_tahoma()) GTEST_SKIP() << "the Tahoma-compatible font is not installed";
  TestSurface s(4, 4);
  HFONT f = tahoma(-13);
  SelectObject(s.dc(), f);
  // Fixed expected width for a 13-pixel em. Program layouts depend on such widths, so a changed
  // advance for one of these characters shows up here.
  EXPECT_EQ(extent(s.dc(), L"Battery power remaining: 40 %").cx, 180);
  SelectObject(s.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(f);
}

// A run of underscores is one unbroken line at every size, from the embedded bitmaps to the
// outlines of a 192 DPI screen, regular and bold: every row it inks is one colour from the pen's
// start to its end.
TEST(GdiFonts, UnderscoresJoinIntoOneLine) {
  const wchar_t* run = L"____________";
  // Negative entries are em heights and positive ones cell heights, so both ways of choosing a
  // size are covered.
  for (int height : {-8, -9, -11, -13, -14, -16, -17, -20, -22, -26, -32, -44, 13, 16, 26, 32}) {
    for (int weight : {0, FW_BOLD}) {
      SCOPED_TRACE("height " + std::to_string(height) + (weight ? " bold" : " regular"));
      TestSurface s(420, 70);
      HFONT f = tahoma(height, weight);
      SelectObject(s.dc(), f);
      SetBkMode(s.dc(), TRANSPARENT);
      ExtTextOutW(s.dc(), 2, 2, 0, nullptr, run, 12, nullptr);
      const int width = extent(s.dc(), run).cx;
      RECT box = s.ink_box();
      EXPECT_EQ(box.left, 2);
      // The ink must span the measured width exactly: the first underscore starts at the pen and
      // the last one fills its advance. A side bearing at either end would fail here.
      EXPECT_EQ(box.right, 2 + width);
      // Each row is compared with its own leftmost pixel, so rows may differ in shade, but a gap
      // or a darker overlap at a joint fails.
      for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) ASSERT_EQ(s.at(x, y), s.at(box.left, y)) << x << "," << y;
      SelectObject(s.dc(), GetStockObject(SYSTEM_FONT));
      DeleteObject(f);
    }
  }
}

TEST(GdiText, ExtentsAndFit) {
  TestSurface s(4, 4);
  SIZE whole = extent(s.dc(), L"Hello");
  INT dx[5] = {};
  int fit = -1;
  SIZE size{};
  // The limit is one pixel short of the whole width, so just four characters fit. The dx array and
  // the size still cover all five characters, whatever the limit.
  ASSERT_TRUE(GetTextExtentExPointW(s.dc(), L"Hello", 5, whole.cx - 1, &fit, dx, &size));
  EXPECT_EQ(fit, 4);
  EXPECT_EQ(dx[4], whole.cx);
  EXPECT_EQ(size.cx, whole.cx);
  for (int i = 1; i < 5; ++i) EXPECT_GT(dx[i], dx[i - 1]);
  EXPECT_EQ(extent(s.dc(), L"").cx, 0);
  EXPECT_FALSE(GetTextExtentPoint32W(s.dc(), nullptr, 3, &size));
}

// DrawTextW must put a single line exactly where ExtTextOutW puts it at the platform's
// computed position: x = (left + right - width) / 2, y = top + (bottom - top) / 2 - height / 2.
struct Placement {
  const char* name;
  UINT format;
  RECT rect;
};

TEST(GdiDrawText, SingleLinePlacementMatchesThePlatformArithmetic) {
  const wchar_t* text = L"40 %";
  Placement cases[] = {
      {"bar percentage", DT_CENTER | DT_VCENTER | DT_SINGLELINE, {98, 66, 140, 77}},
      {"title", DT_SINGLELINE | DT_VCENTER, {8, 0, 240, 24}},
      {"left top", DT_LEFT | DT_TOP | DT_SINGLELINE, {3, 4, 60, 31}},
      {"right bottom", DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, {3, 4, 60, 31}},
      {"centre odd", DT_CENTER | DT_VCENTER | DT_SINGLELINE, {3, 4, 62, 30}},
      {"narrower than the text", DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, {0, 0, 9, 8}},
  };
  {
    // A text wider than its rectangle by an odd amount: (left + right - width) / 2 is negative
    // and odd, so truncation toward zero and rounding down differ by a pixel.
    TestSurface s(4, 4);
    // The index refers to the last case above, so it must follow any reordering. With left = 0 the
    // numerator is right - width: a width of 24 gives 9 - 24 = -15, which truncates to -7 but
    // rounds down to -8.
    cases[5].rect.right = extent(s.dc(), text).cx % 2 == 0 ? 9 : 10;
  }
  for (const Placement& c : cases) {
    // The text is drawn twice on equal surfaces, once by DrawTextW and once by ExtTextOutW at the
    // computed position, and then all pixels are compared.
    TestSurface drawn(260, 90), expected(260, 90);
    SetBkMode(drawn.dc(), TRANSPARENT);
    SetBkMode(expected.dc(), TRANSPARENT);
    SIZE size = extent(drawn.dc(), text);
    RECT r = c.rect;
    int returned = DrawTextW(drawn.dc(), text, -1, &r, c.format);
    int x = (c.format & DT_CENTER) ? (r.left + r.right - size.cx) / 2 : (c.format & DT_RIGHT) ? r.right - size.cx : r.left;
    // Both halves are divided separately. For the bar percentage and a 13-pixel text, y = 66 + 11
    // / 2 - 13 / 2 = 66 + 5 - 6 = 65, one pixel above the rectangle.
    int y = (c.format & DT_VCENTER) ? r.top + (r.bottom - r.top) / 2 - size.cy / 2
            : (c.format & DT_BOTTOM) ? r.bottom - size.cy
                                     : r.top;
    // DrawTextW clips to its rectangle unless told not to, so the expected drawing has to clip in
    // the same cases.
    UINT clip = (c.format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    ExtTextOutW(expected.dc(), x, y, clip, &c.rect, text, 4, nullptr);
    EXPECT_EQ(drawn.pixels(), expected.pixels()) << c.name;
    // Two blank surfaces would also compare equal; this makes sure that something was drawn.
    EXPECT_NE(drawn.ink_box().right, 0) << c.name;
    // For centred or bottom text the result is the distance from the rectangle's top to the text's
    // bottom: 65 + 13 - 66 = 12 for the bar percentage. Otherwise it is just the text height.
    EXPECT_EQ(returned, (c.format & (DT_VCENTER | DT_BOTTOM)) ? y + size.cy - r.top : size.cy) << c.name;
    drawn.save(std::string("drawtext_") + c.name);
  }
}

TEST(GdiDrawText, OpaqueBackgroundFillsTheTextCell) {
  // The surface is grey so that the white text background counts as ink, and the ink box then
  // shows the whole cell instead of just the glyphs.
  TestSurface s(60, 20, 0x808080);
  SetBkColor(s.dc(), RGB(255, 255, 255));
  RECT r{0, 0, 60, 20};
  DrawTextW(s.dc(), L"40 %", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  SIZE size = extent(s.dc(), L"40 %");
  int x = (60 - size.cx) / 2, y = 10 - size.cy / 2;
  RECT box = s.ink_box(0x808080);
  EXPECT_EQ(box.left, x);
  EXPECT_EQ(box.top, y);
  EXPECT_EQ(box.right, x + size.cx);
  EXPECT_EQ(box.bottom, y + size.cy);
}

TEST(GdiDrawText, WordBreakAndLineEnds) {
  TestSurface s(200, 120);
  const wchar_t* text = L"The quick brown fox jumps over the lazy dog";
  TEXTMETRICW tm{};
  GetTextMetricsW(s.dc(), &tm);
  // The rectangle starts with no height; DT_CALCRECT moves its bottom down to hold the lines,
  // while the 60-pixel width limits where they break.
  RECT calc{10, 5, 70, 5};
  int height = DrawTextW(s.dc(), text, -1, &calc, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_EQ(height, calc.bottom - calc.top);
  EXPECT_EQ(height % tm.tmHeight, 0);
  EXPECT_GE(height / tm.tmHeight, 3);
  EXPECT_LE(calc.right, 70);
  EXPECT_EQ(s.ink_box().right, 0);  // DT_CALCRECT draws nothing

  RECT r{10, 5, 70, 115};
  SetBkMode(s.dc(), TRANSPARENT);
  EXPECT_EQ(DrawTextW(s.dc(), text, -1, &r, DT_WORDBREAK), height);
  RECT ink = s.ink_box();
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 70);
  EXPECT_LE(ink.bottom, 5 + height);
  // The ink has to reach into the last line's cell, so the measured height holds no blank line at
  // the end.
  EXPECT_GT(ink.bottom, 5 + height - tm.tmHeight);
  s.save("drawtext_wordbreak");
  // Every line fits: no word is split, and the longest line is no wider than the rectangle.
  RECT one{0, 0, 1000, 0};
  EXPECT_EQ(DrawTextW(s.dc(), text, -1, &one, DT_WORDBREAK | DT_CALCRECT), tm.tmHeight);
  // Line ends break lines without DT_WORDBREAK, and are ignored by DT_SINGLELINE.
  RECT two{0, 0, 1000, 0};
  EXPECT_EQ(DrawTextW(s.dc(), L"one\r\ntwo", -1, &two, DT_CALCRECT), 2 * tm.tmHeight);
  RECT single{0, 0, 1000, 0};
  EXPECT_EQ(DrawTextW(s.dc(), L"one\r\ntwo", -1, &single, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  // In single-line mode the carriage return and line feed take no width, so the text measures like
  // "onetwo".
  EXPECT_EQ(single.right - single.left, extent(s.dc(), L"onetwo").cx);
}

TEST(GdiDrawText, PrefixesUnderlineUnlessSwitchedOff) {
  // The three surfaces hold the prefixed text, the same letters without a prefix, and the text
  // with prefix handling switched off.
  TestSurface a(80, 20), b(80, 20), c(80, 20);
  for (TestSurface* s : {&a, &b, &c}) SetBkMode(s->dc(), TRANSPARENT);
  RECT r{0, 0, 80, 20};
  DrawTextW(a.dc(), L"&File", -1, &r, DT_SINGLELINE);
  DrawTextW(b.dc(), L"File", -1, &r, DT_SINGLELINE);
  DrawTextW(c.dc(), L"&File", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
  TEXTMETRICW tm{};
  GetTextMetricsW(a.dc(), &tm);
  // The same letters, plus a line under the F below the baseline.
  RECT ia = a.ink_box(), ib = b.ink_box();
  EXPECT_GT(ia.bottom, ib.bottom);
  // The cell starts at row 0, so rows below tmAscent lie above the baseline. An exclusive bottom
  // of at least tmAscent + 1 means that row tmAscent or a lower one is inked.
  EXPECT_GE(ia.bottom, tm.tmAscent + 1);
  EXPECT_LE(ia.bottom, tm.tmHeight);
  int under = 0;
  // Counts the inked pixels of the lowest inked row, which is the underline. It must be a real
  // line, yet no wider than the F it belongs to.
  for (int x = 0; x < 80; ++x) under += a.at(x, ia.bottom - 1) != W;
  EXPECT_GT(under, 2);
  EXPECT_LE(under, extent(a.dc(), L"F").cx);
  EXPECT_GT(c.ink_box().right, ib.right);  // "&File" drawn as it is
  a.save("drawtext_prefix");
  RECT calc{0, 0, 0, 0};
  // A doubled ampersand stands for one literal ampersand, so the measured width is that of "a&b".
  DrawTextW(a.dc(), L"a&&b", -1, &calc, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(calc.right, extent(a.dc(), L"a&b").cx);
}

TEST(GdiTextOut, OpaqueRectangleWithoutTextAndClipping) {
  TestSurface s(20, 10);
  SetBkColor(s.dc(), RGB(0, 0, 255));
  RECT r{2, 2, 8, 6};
  // With ETO_OPAQUE and no text the call just fills the rectangle with the background colour.
  ASSERT_TRUE(ExtTextOutW(s.dc(), 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
  RECT box = s.ink_box();
  EXPECT_TRUE(EqualRect(&box, &r));
  EXPECT_EQ(s.at(2, 2), 0x0000FFu);

  TestSurface t(60, 20);
  SetBkMode(t.dc(), TRANSPARENT);
  RECT clip{0, 0, 6, 20};
  ExtTextOutW(t.dc(), 0, 0, ETO_CLIPPED, &clip, L"Wide text", 9, nullptr);
  EXPECT_LE(t.ink_box().right, 6);
  // Some ink must remain, or a clip that removed everything would pass the check above.
  EXPECT_GT(t.ink_box().right, 0);
}

}  // namespace
