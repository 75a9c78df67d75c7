/*
 * Builds the picture of the handset around a screen and finds which key lies at a point. Three
 * built-in bitmaps are decoded once by the constructor: a body whose middle stretches, a keypad,
 * and a map of the keypad's size that holds a key number for each pixel. layout() places screen
 * and keypad for a given size and unit, and draw(), hit() and button_box() must be given such a
 * layout, since they take positions and unit from it.
 */
#include "handset_frame.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace ce::frontend {

namespace art {
extern const unsigned char frame_body[], keypad[], keypad_map[];
extern const std::size_t frame_body_size, keypad_size, keypad_map_size;
}  // namespace art

namespace {

using ce::screen::Frame;
using ce::screen::Rect;

// Sizes at unit 1; layout() and draw() multiply them by the unit.
constexpr int kSide = 14, kTop = 22, kGap = 8, kBottom = 10;  // the body around screen and keypad
constexpr int kWell = 2;                                       // the dark edge around the screen
constexpr uint32_t kWellColour = 0x15181B;
constexpr int kCorner = 20;  // the body picture's corners; its middle row and column stretch

// The key numbers of the map picture are its palette indices; everything else is 0x00RRGGBB.
template <typename T>
T decode(const unsigned char* data, std::size_t size, const char* name, int width, int height, bool indexed) {
  // The argument 1 has SDL close the stream, and the smart pointer frees the surface on the
  // throwing paths as well.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> s(
      SDL_LoadBMP_RW(SDL_RWFromConstMem(data, int(size)), 1), SDL_FreeSurface);
  auto bad = [&](const std::string& why) { return std::runtime_error(std::string("frame picture ") + name + ": " + why); };
  if (!s) throw bad(SDL_GetError());
  // An expected width or height of 0 accepts any size, as for the keypad.
  if ((width && s->w != width) || (height && s->h != height))
    throw bad("is " + std::to_string(s->w) + "x" + std::to_string(s->h) + ", not " + std::to_string(width) + "x" +
              std::to_string(height));
  if (indexed != (s->format->BytesPerPixel == 1)) throw bad(indexed ? "is not an 8-bit map" : "is an 8-bit picture");
  T p;
  p.width = s->w, p.height = s->h;
  SDL_LockSurface(s.get());
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, not width, because SDL may pad them.
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      if (indexed) {
        p.pixels.push_back(row[x]);
        continue;
      }
      uint32_t raw = 0;
      // Copies just the pixel's own bytes, such as 3 for a 24-bit picture; the rest of raw stays
      // zero.
      std::memcpy(&raw, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
      uint8_t r, g, b;
      SDL_GetRGB(raw, s->format, &r, &g, &b);
      p.pixels.push_back(uint32_t(r) << 16 | uint32_t(g) << 8 | b);
    }
  }
  SDL_UnlockSurface(s.get());
  return p;
}

// Moves each channel a percentage of the way to 255 or to 0: a channel of 100 becomes 123 at 15
// and 70 at -30.
uint32_t shade(uint32_t c, int percent) {  // >0 lighter, <0 darker
  auto ch = [&](int v) {
    return percent >= 0 ? v + (255 - v) * percent / 100 : v * (100 + percent) / 100;
  };
  return uint32_t(ch(c >> 16 & 0xFF)) << 16 | uint32_t(ch(c >> 8 & 0xFF)) << 8 | uint32_t(ch(c & 0xFF));
}

}  // namespace

// The map has to match the keypad's size, because one index is used for both; a picture that does
// not fit makes the constructor throw.
HandsetFrame::HandsetFrame()
    : body_(decode<Picture>(art::frame_body, art::frame_body_size, "frame_body", 2 * kCorner + 1, 2 * kCorner + 1, false)),
      keypad_(decode<Picture>(art::keypad, art::keypad_size, "keypad", 0, 0, false)),
      map_(decode<Picture>(art::keypad_map, art::keypad_map_size, "keypad_map", keypad_.width, keypad_.height, true)) {}

// Rounds to the nearest multiple of 96 dpi, from 1 to 4: 143 gives 1 and 144 gives 2.
int frame_unit(int dpi) { return std::clamp((dpi + 48) / 96, 1, 4); }

// The screen keeps its own pixels; only the body and keypad grow with the unit. At unit 1, a 240 x
// 320 screen over a 200 x 60 keypad gives 268 x 420, with the screen at 14, 22 and the keypad at
// 34, 350.
FrameLayout HandsetFrame::layout(int screen_width, int screen_height, int unit) const {
  FrameLayout l;
  const int u = l.unit = std::clamp(unit, 1, 4);
  const int kw = keypad_.width * u, kh = keypad_.height * u;
  l.width = std::max(screen_width, kw) + 2 * kSide * u;
  l.height = (kTop + kGap + kBottom) * u + screen_height + kh;
  int sx = (l.width - screen_width) / 2;
  l.screen = Rect{sx, kTop * u, sx + screen_width, kTop * u + screen_height};
  int kx = (l.width - kw) / 2, ky = l.screen.bottom + kGap * u;
  l.keypad = Rect{kx, ky, kx + kw, ky + kh};
  return l;
}

void HandsetFrame::draw(Frame& out, const FrameLayout& l, const Frame& screen, std::optional<HardwareButton> pressed,
                        std::optional<HardwareButton> hover) const {
  out = Frame(l.width, l.height, kBackdrop);
  const int u = l.unit, corner = kCorner * u;
  // The body's corners keep their size (times the unit); its middle row and column stretch.
  auto source = [&](int v, int extent, int size) {
    if (v < corner) return v / u;
    // With a picture size of 41, an extent of 268 and unit 1, position 5 reads 5, 100 reads the
    // middle 20, 248 reads 21 and 267 reads 40.
    if (v >= extent - corner) return size - 1 - (extent - 1 - v) / u;
    return kCorner;
  };
  for (int y = 0; y < l.height; ++y) {
    int by = source(y, l.height, body_.height);
    for (int x = 0; x < l.width; ++x) {
      uint32_t c = body_.pixels[size_t(by * body_.width + source(x, l.width, body_.width))];
      if (c) out.at(x, y) = c;  // black: outside the rounded corners
    }
  }
  const Rect& s = l.screen;
  const int well = kWell * u;
  out.fill(Rect{s.left - well, s.top - well, s.right + well, s.bottom + well}, kWellColour);
  // Limited to the smaller of layout and frame, since the two are passed separately and may
  // differ.
  for (int y = 0; y < std::min(s.height(), screen.height); ++y)
    std::copy_n(&screen.pixels[size_t(y * screen.width)], std::min(s.width(), screen.width), &out.at(s.left, s.top + y));
  for (int y = 0; y < l.keypad.height(); ++y) {
    for (int x = 0; x < l.keypad.width(); ++x) {
      size_t at = size_t((y / u) * keypad_.width + x / u);
      uint32_t c = keypad_.pixels[at], key = map_.pixels[at];
      // Map values are the button's number plus one, with 0 for no key, and a pressed key takes
      // precedence over a hovered one.
      if (key && pressed && key == uint32_t(*pressed) + 1) c = shade(c, -30);
      else if (key && hover && key == uint32_t(*hover) + 1) c = shade(c, 15);
      out.at(l.keypad.left + x, l.keypad.top + y) = c;
    }
  }
}

std::optional<HardwareButton> HandsetFrame::hit(const FrameLayout& l, int x, int y) const {
  if (!l.keypad.contains(x, y)) return std::nullopt;
  // Dividing by the unit returns to picture pixels, so the answer follows the key's drawn shape
  // and not its bounding box.
  uint32_t key = map_.pixels[size_t((y - l.keypad.top) / l.unit * map_.width + (x - l.keypad.left) / l.unit)];
  if (!key || key > uint32_t(HardwareButton::Power) + 1) return std::nullopt;
  return HardwareButton(key - 1);
}

Rect HandsetFrame::button_box(const FrameLayout& l, HardwareButton button) const {
  // Starts inside out, so the first matching pixel sets all four sides; if none matches, right
  // stays at or below left and an empty box is returned.
  Rect box{map_.width, map_.height, 0, 0};
  for (int y = 0; y < map_.height; ++y) {
    for (int x = 0; x < map_.width; ++x) {
      if (map_.pixels[size_t(y * map_.width + x)] != uint32_t(button) + 1) continue;
      box.left = std::min(box.left, x), box.top = std::min(box.top, y);
      // Right and bottom are exclusive: pixels in columns 3 to 7 give 3 to 8, which at unit 2 is 6
      // to 16 from the keypad's left.
      box.right = std::max(box.right, x + 1), box.bottom = std::max(box.bottom, y + 1);
    }
  }
  if (box.right <= box.left) return Rect{};
  const int u = l.unit;
  return Rect{l.keypad.left + box.left * u, l.keypad.top + box.top * u, l.keypad.left + box.right * u,
              l.keypad.top + box.bottom * u};
}

}  // namespace ce::frontend
