// Screens by name and by size: the handset screens people test on, and "WIDTHxHEIGHT[@DPI]".
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "device/core/device.h"

namespace ce::device {

struct ScreenPreset {
  const char* name;
  Screen screen;
};

// qvga, qvga-landscape, vga, vga-landscape, square, square-vga.
std::span<const ScreenPreset> screen_presets();

// The DPI a handset of that size has: 192 when its shorter side is 480 pixels or more, else 96.
int handset_dpi(int width, int height);

// A preset's name, "WIDTHxHEIGHT" (at the handset's DPI for that size) or "WIDTHxHEIGHT@DPI";
// nothing when it is none of them or out of range (16 to 4096 pixels, 48 to 480 DPI).
std::optional<Screen> parse_screen(std::string_view text);

// "480x640 at 192 dpi".
std::string describe_screen(const Screen& screen);

}  // namespace ce::device
