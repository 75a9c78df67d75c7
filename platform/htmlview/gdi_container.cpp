/*
 * Measures and paints HTML for the layout engine with GDI, and passes titles, link taps and image
 * requests on to the host. Measuring uses a private memory DC, so layout works outside a paint. A
 * paint runs from begin_draw() to end_draw(): the draw methods use the DC the engine hands them,
 * while clipping acts on the one given to begin_draw(), so both must be the same. Fonts go by
 * number and images by src; load_image() asks the host for a bitmap, and set_image() stores it for
 * later paints.
 */
#include "htmlview/gdi_container.h"

#include <algorithm>
#include <cctype>

#include "base/utf.h"

namespace ce::htmlview {
namespace {

std::u16string wide(const char* text) { return ce::to_utf16(text ? text : ""); }
LPCWSTR w(const std::u16string& s) { return reinterpret_cast<LPCWSTR>(s.c_str()); }

// The first family of a CSS font list, without quotes.
std::u16string first_family(const char* faces) {
  std::string f = faces ? faces : "";
  // Without a comma find() gives npos and the whole string stays. The list 'Courier New',
  // monospace becomes Courier New, trimmed last because the quotes may have enclosed blanks.
  f = f.substr(0, f.find(','));
  f.erase(std::remove(f.begin(), f.end(), '"'), f.end());
  f.erase(std::remove(f.begin(), f.end(), '\''), f.end());
  litehtml::trim(f);
  return ce::to_utf16(f);
}

void fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// GDI leaves out the right and bottom edges: x 5 with width 10 gives 5 to 15 and fills pixels 5 to
// 14.
RECT rect_of(const litehtml::position& p) { return RECT{p.x, p.y, p.x + p.width, p.y + p.height}; }

// Letters count without a zero digit, hence the n - 1 in both places: 26 gives z, 27 aa and 28 ab
// (first b, then 27 / 26 = 1 gives the a before it). An index below 1 is shown as 1.
std::string alpha_marker(int index, char first) {
  std::string s;
  for (int n = std::max(index, 1); n > 0; n = (n - 1) / 26) s.insert(s.begin(), char(first + (n - 1) % 26));
  return s;
}

}  // namespace

GdiContainer::GdiContainer(Host host) : host_(std::move(host)), measure_dc_(CreateCompatibleDC(nullptr)) {}

GdiContainer::~GdiContainer() {
  for (auto& [handle, font] : fonts_) DeleteObject(font);
  clear_images();
  if (measure_dc_) DeleteDC(measure_dc_);
}

const Image* GdiContainer::image(const std::string& src) const {
  auto it = images_.find(src);
  // An entry without a bitmap was asked for but not answered; callers see it as absent.
  return it == images_.end() || !it->second.bitmap ? nullptr : &it->second;
}

void GdiContainer::set_image(const std::string& src, Image image) {
  Image& slot = images_[src];
  // Setting the same bitmap again must not delete it, or the slot would keep a dead handle. With
  // owned set, the container takes over deleting the new one.
  if (slot.owned && slot.bitmap && slot.bitmap != image.bitmap) DeleteObject(slot.bitmap);
  slot = image;
}

void GdiContainer::clear_images() {
  for (auto& [src, img] : images_)
    if (img.owned && img.bitmap) DeleteObject(img.bitmap);
  // Forgetting the entries also lets load_image() ask for the same src again.
  images_.clear();
}

void GdiContainer::begin_draw(HDC dc) {
  draw_dc_ = dc;
  clips_.clear();
  // The saved state is what apply_clip() goes back to and end_draw() restores; exactly one level
  // stays saved between them.
  SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
}

void GdiContainer::end_draw() {
  if (draw_dc_) RestoreDC(draw_dc_, -1);
  draw_dc_ = nullptr;
  clips_.clear();
}

HFONT GdiContainer::font_of(litehtml::uint_ptr handle) const {
  auto it = fonts_.find(handle);
  // Handle 0, which create_font() returns on failure, is never in the map, so such text still
  // appears in the system font.
  return it == fonts_.end() ? HFONT(GetStockObject(SYSTEM_FONT)) : it->second;
}

litehtml::uint_ptr GdiContainer::create_font(const char* face, int size, int weight, litehtml::font_style italic,
                                             unsigned int decoration, litehtml::font_metrics* fm) {
  LOGFONTW lf{};
  // A negative height asks for the character height rather than the cell height with its leading.
  // Zero would let GDI choose a default, so the least is 1.
  lf.lfHeight = -std::max(size, 1);
  lf.lfWeight = weight;
  lf.lfItalic = italic == litehtml::fontStyleItalic;
  lf.lfUnderline = (decoration & litehtml::font_decoration_underline) != 0;
  lf.lfStrikeOut = (decoration & litehtml::font_decoration_linethrough) != 0;
  std::u16string family = first_family(face);
  // Leaves room for the terminating zero, which comes from lf{}: at most 31 of the 32 units are
  // filled.
  family.resize(std::min<size_t>(family.size(), LF_FACESIZE - 1));
  std::copy(family.begin(), family.end(), reinterpret_cast<char16_t*>(lf.lfFaceName));
  HFONT font = CreateFontIndirectW(&lf);
  if (!font) return 0;
  if (fm) {
    HGDIOBJ old = SelectObject(measure_dc_, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(measure_dc_, &tm);
    SIZE x{};
    GetTextExtentPoint32W(measure_dc_, L"x", 1, &x);
    // The font must not stay selected in the DC, as GDI can't properly delete one that is.
    SelectObject(measure_dc_, old);
    fm->ascent = tm.tmAscent;
    fm->descent = tm.tmDescent;
    fm->height = tm.tmHeight;
    // An estimate, half the ascent: 11 gives 5.
    fm->x_height = std::max<int>(1, tm.tmAscent / 2);
    // Lines under or through the text have to run on across the spaces between words.
    fm->draw_spaces = lf.lfUnderline || lf.lfStrikeOut;
  }
  // Numbers are not handed out again after delete_font(), so an old handle doesn't come to mean a
  // newer font.
  litehtml::uint_ptr handle = next_font_++;
  fonts_[handle] = font;
  return handle;
}

void GdiContainer::delete_font(litehtml::uint_ptr handle) {
  auto it = fonts_.find(handle);
  if (it == fonts_.end()) return;
  DeleteObject(it->second);
  fonts_.erase(it);
}

int GdiContainer::text_width(const char* text, litehtml::uint_ptr font) {
  std::u16string s = wide(text);
  HGDIOBJ old = SelectObject(measure_dc_, font_of(font));
  SIZE sz{};
  // The length is in UTF-16 units, as GDI expects, not in the bytes of the UTF-8 text.
  GetTextExtentPoint32W(measure_dc_, w(s), int(s.size()), &sz);
  SelectObject(measure_dc_, old);
  return sz.cx;
}

void GdiContainer::draw_text(litehtml::uint_ptr hdc, const char* text, litehtml::uint_ptr font,
                             litehtml::web_color color, const litehtml::position& pos) {
  HDC dc = reinterpret_cast<HDC>(hdc);
  std::u16string s = wide(text);
  HGDIOBJ old = SelectObject(dc, font_of(font));
  SetTextColor(dc, colorref(color));
  SetBkMode(dc, TRANSPARENT);
  ExtTextOutW(dc, pos.x, pos.y, 0, nullptr, w(s), UINT(s.size()), nullptr);
  SelectObject(dc, old);
}

// MulDiv rounds to the nearest: at 96 dots per inch 10 points are 13.3, so 13 pixels.
int GdiContainer::pt_to_px(int pt) const { return MulDiv(pt, GetDeviceCaps(measure_dc_, LOGPIXELSY), 72); }

int GdiContainer::get_default_font_size() const { return 12; }

const char* GdiContainer::get_default_font_name() const { return "Tahoma"; }

void GdiContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
  HDC dc = reinterpret_cast<HDC>(hdc);
  const RECT r = rect_of(marker.pos);
  std::string number;
  switch (marker.marker_type) {
    case litehtml::list_style_type_none:
      return;
    case litehtml::list_style_type_square:
      fill(dc, r, colorref(marker.color));
      return;
    case litehtml::list_style_type_disc:
    case litehtml::list_style_type_circle: {
      // A circle is the disc's outline with nothing inside. Its brush is a stock object, so only
      // the disc's brush is deleted below.
      HBRUSH brush = marker.marker_type == litehtml::list_style_type_disc ? CreateSolidBrush(colorref(marker.color))
                                                                          : HBRUSH(GetStockObject(NULL_BRUSH));
      HPEN pen = CreatePen(PS_SOLID, 1, colorref(marker.color));
      HGDIOBJ old_brush = SelectObject(dc, brush), old_pen = SelectObject(dc, pen);
      Ellipse(dc, r.left, r.top, r.right, r.bottom);
      // Both old objects go back before the pen and brush are deleted, since a selected object
      // can't be.
      SelectObject(dc, old_brush);
      SelectObject(dc, old_pen);
      DeleteObject(pen);
      if (marker.marker_type == litehtml::list_style_type_disc) DeleteObject(brush);
      return;
    }
    case litehtml::list_style_type_lower_alpha:
    case litehtml::list_style_type_lower_latin:
      number = alpha_marker(marker.index, 'a');
      break;
    case litehtml::list_style_type_upper_alpha:
    case litehtml::list_style_type_upper_latin:
      number = alpha_marker(marker.index, 'A');
      break;
    default:
      number = std::to_string(marker.index);
      break;
  }
  // Numbered items: the number and a full stop, ending where the marker's box ends.
  number += '.';
  const int width = text_width(number.c_str(), marker.font);
  litehtml::position at(marker.pos.right() - width, marker.pos.y - marker.pos.height, width, marker.pos.height);
  draw_text(hdc, number.c_str(), marker.font, marker.color, at);
}

void GdiContainer::load_image(const char* src, const char*, bool) {
  std::string key = src ? src : "";
  if (key.empty() || images_.count(key)) return;
  // The empty entry marks the src as asked for, so the host hears of it once. It goes in before
  // the call, so that a host answering at once through set_image() isn't overwritten.
  images_[key] = Image{};
  if (host_.need_image) host_.need_image(key);
}

void GdiContainer::get_image_size(const char* src, const char*, litehtml::size& sz) {
  if (const Image* img = image(src ? src : "")) {
    sz.width = img->width;
    sz.height = img->height;
  } else {
    sz.width = sz.height = 0;  // the element's own width and height, else the placeholder's
  }
}

void GdiContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
  HDC dc = reinterpret_cast<HDC>(hdc);
  // Alpha only decides whether to paint: 0 leaves the background alone, and other values fill with
  // the solid colour.
  if (bg.color.alpha) fill(dc, rect_of(bg.clip_box), colorref(bg.color));
  if (bg.image.empty()) return;
  const Image* img = image(bg.image);
  int width = bg.image_size.width, height = bg.image_size.height;
  const int x = bg.position_x, y = bg.position_y;  // where the image's top left corner goes
  if (!img) {
    // Not there (yet): a grey frame where the image goes.
    if (width <= 0 || height <= 0) width = height = kPlaceholderSize;
    HBRUSH frame = CreateSolidBrush(RGB(128, 128, 128));
    RECT r{x, y, x + width, y + height};
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
    return;
  }
  // Unless both sides are given the bitmap's own size is used: 40 by 0 for a 100 by 50 bitmap
  // draws 100 by 50.
  if (width <= 0 || height <= 0) width = img->width, height = img->height;
  HDC src = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(src, img->bitmap);
  StretchBlt(dc, x, y, width, height, src, 0, 0, img->width, img->height, SRCCOPY);
  // Releases the bitmap, which can be selected into only one DC at a time.
  SelectObject(src, old);
  DeleteDC(src);
}

void GdiContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& b, const litehtml::position& p,
                                bool) {
  HDC dc = reinterpret_cast<HDC>(hdc);
  auto visible = [](const litehtml::border& side) {
    return side.width > 0 && side.style != litehtml::border_style_none && side.style != litehtml::border_style_hidden;
  };
  // Each side is a solid strip inside the box, whatever its visible style: a right border of 2 in
  // a box from 0 to 100 covers 98 to 100. Left and right come after top and bottom, so their
  // colours win the corners.
  if (visible(b.top)) fill(dc, RECT{p.left(), p.top(), p.right(), p.top() + b.top.width}, colorref(b.top.color));
  if (visible(b.bottom))
    fill(dc, RECT{p.left(), p.bottom() - b.bottom.width, p.right(), p.bottom()}, colorref(b.bottom.color));
  if (visible(b.left)) fill(dc, RECT{p.left(), p.top(), p.left() + b.left.width, p.bottom()}, colorref(b.left.color));
  if (visible(b.right))
    fill(dc, RECT{p.right() - b.right.width, p.top(), p.right(), p.bottom()}, colorref(b.right.color));
}

void GdiContainer::set_caption(const char* caption) {
  if (host_.title) host_.title(caption ? caption : "");
}

// The engine's own splitting goes through the C library's wide-character functions, which in a
// handset process are the 16-bit ones; this one works on the UTF-8 bytes. Words are split at
// ASCII white space, each space told on its own.
void GdiContainer::split_text(const char* text, const std::function<void(const char*)>& on_word,
                              const std::function<void(const char*)>& on_space) {
  std::string word;
  for (const char* p = text ? text : ""; *p; ++p) {
    const char c = *p;
    // Bytes of multi-byte UTF-8 characters are 0x80 or above and can't match here, so no character
    // is cut. Two spaces between a and b give a, space, space, b.
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
      if (!word.empty()) on_word(word.c_str());
      word.clear();
      const char space[2] = {c, 0};
      on_space(space);
    } else {
      word += c;
    }
  }
  // The last word has no space after it to send it off.
  if (!word.empty()) on_word(word.c_str());
}

void GdiContainer::set_base_url(const char*) {}

void GdiContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void GdiContainer::on_anchor_click(const char* url, const litehtml::element::ptr&) {
  if (host_.anchor_click) host_.anchor_click(url ? url : "");
}

void GdiContainer::set_cursor(const char*) {}

void GdiContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  if (text.empty()) return;
  // ASCII letters only: other scripts keep their case.
  switch (tt) {
    case litehtml::text_transform_uppercase:
      for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x80) c = char(std::toupper(c));
      break;
    case litehtml::text_transform_lowercase:
      for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x80) c = char(std::tolower(c));
      break;
    case litehtml::text_transform_capitalize:
      // Only the first byte of the text passed in is raised. The check for ASCII also keeps
      // negative char values out of toupper(), which isn't defined for them.
      if (static_cast<unsigned char>(text[0]) < 0x80) text[0] = char(std::toupper(text[0]));
      break;
    default:
      break;
  }
}

void GdiContainer::import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) {
  text.clear();  // documents come with their styles inline; nothing is fetched
}

void GdiContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) {
  clips_.push_back(pos);
  apply_clip();
}

void GdiContainer::del_clip() {
  // An unmatched call does no harm to the stack; the clip is simply rebuilt.
  if (!clips_.empty()) clips_.pop_back();
  apply_clip();
}

void GdiContainer::apply_clip() {
  if (!draw_dc_) return;
  // IntersectClipRect can only shrink the region, so dropping a clip means going back to the saved
  // state and applying the remaining ones again. RestoreDC uses up that state, hence the new
  // SaveDC, and it undoes the background mode, which was set after saving.
  RestoreDC(draw_dc_, -1);
  SaveDC(draw_dc_);
  SetBkMode(draw_dc_, TRANSPARENT);
  for (const auto& c : clips_) IntersectClipRect(draw_dc_, c.left(), c.top(), c.right(), c.bottom());
}

void GdiContainer::get_client_rect(litehtml::position& client) const {
  RECT r = host_.client ? host_.client() : RECT{};
  // Only the size counts, the origin is always 0, 0: a client area from 10, 20 to 250, 320 gives
  // 240 by 300. Without a client callback the viewport is empty.
  client = litehtml::position(0, 0, r.right - r.left, r.bottom - r.top);
}

std::shared_ptr<litehtml::element> GdiContainer::create_element(const char*, const litehtml::string_map&,
                                                                const std::shared_ptr<litehtml::document>&) {
  return nullptr;  // the engine's own elements
}

void GdiContainer::get_media_features(litehtml::media_features& media) const {
  litehtml::position client;
  get_client_rect(client);
  media.type = litehtml::media_type_screen;
  // Width and height follow the viewport, the device sizes the whole screen, so media queries can
  // tell them apart.
  media.width = client.width;
  media.height = client.height;
  media.device_width = GetSystemMetrics(SM_CXSCREEN);
  media.device_height = GetSystemMetrics(SM_CYSCREEN);
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  media.resolution = GetDeviceCaps(measure_dc_, LOGPIXELSY);
}

void GdiContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  language = "en";
  culture.clear();
}

}  // namespace ce::htmlview
