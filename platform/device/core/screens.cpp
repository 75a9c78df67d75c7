/*
 * Turns a screen's name or a typed size into a Screen. Names are tried first and returned as they
 * stand; anything else is consumed from the front, number by number, and must be used up
 * completely. The DPI is derived from the size when it is not given, and the range check comes
 * last.
 */
#include "device/core/screens.h"

#include <algorithm>
#include <charconv>

namespace ce::device {

namespace {

constexpr ScreenPreset kPresets[] = {
    {"qvga", {240, 320, 96, 0}},
    {"qvga-landscape", {320, 240, 96, 0}},
    {"vga", {480, 640, 192, 0}},
    {"vga-landscape", {640, 480, 192, 0}},
    {"square", {240, 240, 96, 0}},
    {"square-vga", {480, 480, 192, 0}},
};

// A whole decimal number that takes the front of `text`; nothing without one.
std::optional<int> take_number(std::string_view& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Fails on overflow too. A minus sign is accepted here, and the range check in parse_screen()
  // then rejects the negative number.
  if (error != std::errc() || end == text.data()) return std::nullopt;
  text.remove_prefix(size_t(end - text.data()));
  return value;
}

bool take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

std::span<const ScreenPreset> screen_presets() { return kPresets; }

int handset_dpi(int width, int height) { return std::min(width, height) >= 480 ? 192 : 96; }

std::optional<Screen> parse_screen(std::string_view text) {
  for (const ScreenPreset& p : kPresets)
    if (text == p.name) return p.screen;
  auto width = take_number(text);
  if (!width || !take(text, 'x')) return std::nullopt;
  auto height = take_number(text);
  if (!height) return std::nullopt;
  std::optional<int> dpi;
  if (take(text, '@')) {
    dpi = take_number(text);
    if (!dpi) return std::nullopt;
  }
  // Leftover text makes the whole input invalid, as in "480x640@192dpi".
  if (!text.empty()) return std::nullopt;
  Screen s;
  s.width = *width;
  s.height = *height;
  // "640x480" has a shorter side of 480 and gets 192; "640x479" gets 96.
  s.dpi = dpi.value_or(handset_dpi(*width, *height));
  if (s.width < 16 || s.height < 16 || s.width > 4096 || s.height > 4096 || s.dpi < 48 || s.dpi > 480) return std::nullopt;
  return s;
}

std::string describe_screen(const Screen& screen) {
  return std::to_string(screen.width) + "x" + std::to_string(screen.height) + " at " + std::to_string(screen.dpi) + " dpi";
}

}  // namespace ce::device
