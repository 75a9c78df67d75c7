/*
 * Renders the Today screen's backdrop once into an off-screen bitmap, then serves parts of it by
 * plain copies. resize() builds the bitmap and the date font and must run before drawing, and
 * release() undoes it, both before a rebuild and at destruction. The drawing methods only read
 * that state, while color() needs none of it.
 */
#include "theme.h"

#include <todaycmn.h>

#include <ctime>


namespace ce::shell {
namespace {

constexpr COLORREF kText = RGB(0x00, 0x00, 0x00);
constexpr COLORREF kHighlight = RGB(0x3D, 0x7B, 0xD9);
constexpr COLORREF kHighlightedText = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kDateText = RGB(0x14, 0x32, 0x6E);
constexpr COLORREF kRule = RGB(0x9B, 0xB7, 0xDD);
constexpr COLORREF kTop = RGB(0xC6, 0xDA, 0xF3);      // the gradient from the top ...
constexpr COLORREF kBottom = RGB(0xFF, 0xFF, 0xFF);   // ... to white
constexpr COLORREF kGlow = RGB(0xE4, 0xEE, 0xFA);     // the soft band across the lower part

// Integer interpolation: num 0 gives a, num == den gives b. mix(198, 255, 30, 60) is 198 + 57 * 30
// / 60 = 226, the fraction dropped.
int mix(int a, int b, int num, int den) { return a + (b - a) * num / (den ? den : 1); }

COLORREF blend(COLORREF a, COLORREF b, int num, int den) {
  return RGB(mix(GetRValue(a), GetRValue(b), num, den), mix(GetGValue(a), GetGValue(b), num, den),
             mix(GetBValue(a), GetBValue(b), num, den));
}

void fill(HDC hdc, const RECT& rc, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(hdc, &rc, brush);
  DeleteObject(brush);
}

}  // namespace

int scale(int n, int dpi) {
  int magnitude = n < 0 ? -n : n;
  // Adding 48, half of 96, rounds the division. The sign is set aside first because integer
  // division truncates towards zero: 1 at 144 DPI gives 192 / 96 = 2, and -1 gives -2.
  int scaled = (magnitude * dpi + 48) / 96;
  return n < 0 ? -scaled : scaled;
}

std::u16string local_date_text() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::strftime(text, sizeof text, "%A, %B %e, %Y", &local);
  std::string s(text);
  if (size_t twice = s.find("  "); twice != std::string::npos) s.erase(twice, 1);  // "%e" pads with a blank
  return std::u16string(s.begin(), s.end());  // the C locale's names are ASCII
}

Theme::~Theme() { release(); }

void Theme::release() {
  if (image_dc_) {
    // GDI does not delete a bitmap still selected into a DC, so the old one goes back first.
    SelectObject(image_dc_, old_image_);
    DeleteDC(image_dc_);
  }
  if (image_) DeleteObject(image_);
  if (date_font_) DeleteObject(date_font_);
  image_dc_ = nullptr;
  image_ = nullptr;
  date_font_ = nullptr;
}

void Theme::resize(int width, int height, int dpi) {
  // Without the image_dc_ test, a first call with 0, 0, 96 would match the initial fields and
  // build nothing.
  if (width == width_ && height == height_ && dpi == dpi_ && image_dc_) return;
  release();
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  dpi_ = dpi > 0 ? dpi : 96;
  date_height_ = scale(20, dpi_);

  HDC screen = GetDC(nullptr);
  image_dc_ = CreateCompatibleDC(screen);
  // Made from the screen DC, because a fresh memory DC holds a monochrome bitmap and would give
  // another.
  image_ = CreateCompatibleBitmap(screen, width_, height_);
  ReleaseDC(nullptr, screen);
  old_image_ = SelectObject(image_dc_, image_);
  // The gradient fades out over the upper part; a soft, lighter band crosses the lower part.
  const int fade = height_ * 3 / 5;
  // For height 320 at 96 DPI, fade is 192, band 240 and band_half 40, so rows 201 to 279 are
  // tinted, strongest at 240.
  const int band = height_ * 3 / 4, band_half = scale(40, dpi_);
  for (int y = 0; y < height_; ++y) {
    COLORREF c = y < fade ? blend(kTop, kBottom, y, fade) : kBottom;
    int d = y - band < 0 ? band - y : y - band;
    if (d < band_half) c = blend(kGlow, c, d, band_half);
    fill(image_dc_, RECT{0, y, width_, y + 1}, c);
  }

  LOGFONTW font{};
  // A negative height asks for character height, not cell height.
  font.lfHeight = -scale(12, dpi_);
  font.lfWeight = FW_BOLD;
  font.lfQuality = ANTIALIASED_QUALITY;
  const char16_t face[] = u"Tahoma";
  for (size_t i = 0; i < sizeof face / sizeof face[0]; ++i) font.lfFaceName[i] = face[i];
  date_font_ = CreateFontIndirectW(&font);
}

COLORREF Theme::color(WPARAM index) {
  switch (index) {
    case TODAYCOLOR_HIGHLIGHT: return kHighlight;
    case TODAYCOLOR_HIGHLIGHTEDTEXT: return kHighlightedText;
    case TODAYCOLOR_TEXT:
    default: return kText;
  }
}

void Theme::draw_watermark(HDC hdc, const RECT& target, POINT origin) const {
  if (!image_dc_) return;
  BitBlt(hdc, target.left, target.top, target.right - target.left, target.bottom - target.top, image_dc_, origin.x,
         origin.y, SRCCOPY);
}

void Theme::draw_date_line(HDC hdc, int width, const std::u16string& text) const {
  HGDIOBJ old_font = SelectObject(hdc, date_font_ ? date_font_ : GetStockObject(SYSTEM_FONT));
  SetBkMode(hdc, TRANSPARENT);
  SetTextColor(hdc, kDateText);
  RECT line{scale(6, dpi_), 0, width - scale(6, dpi_), date_height_ - 1};
  DrawTextW(hdc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &line,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // Deselects date_font_, which release() will later delete.
  SelectObject(hdc, old_font);
  // At 96 DPI the rule fills row 19, just under the text's rectangle.
  int rule = scale(1, dpi_);
  fill(hdc, RECT{scale(4, dpi_), date_height_ - rule, width - scale(4, dpi_), date_height_}, kRule);
}

}  // namespace ce::shell
