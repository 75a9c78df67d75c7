// The pictures the generator draws, each at a requested size.
#pragma once

#include <variant>
#include <vector>

#include "canvas.h"
#include "image.h"
#include "shapes.h"

namespace artgen {

// A horizontal glossy charge bar made of colour zones from left to right.
struct Zone {
    int first_column;
    Colour colour;
};
Canvas draw_bar(int width, int height, const std::vector<Zone>& zones);

// A battery lying down, terminal knob at the left, charge filling from the right end.
struct MainsPlug {};                 // empty battery with a plug and cable inside
struct LowStrip {};                  // empty but for a thin red strip at the right end
struct Segments {                    // up to four segments, counted from the right
    int count;
    Colour colour;
};
using BatteryContent = std::variant<MainsPlug, LowStrip, Segments>;
Canvas draw_lying_battery(int size, const BatteryContent& content);

// A pocket computer with a light-blue screen and a stylus; Turn::none is upright.
Canvas draw_handheld(int size, Turn turn);

// The program's icon: an upright battery cell with a metallic cap, partly filled in red.
Canvas draw_upright_battery(int size);

// The message-box icons.
enum class Alert { stop, question, warning, information };
Canvas draw_alert(int size, Alert kind);

// The common controls' standard small tool-bar images, 16 x 16 each in a row on light grey
// (0xC0C0C0, which tool bars leave out): 15 for files and editing, 12 for views of a list.
enum class ToolbarImages { standard, view };
Canvas draw_toolbar_strip(ToolbarImages set);

// The emulator's wait indicator: `frames` square frames of `size` pixels side by side, a ring
// of coloured dots whose lead moves one dot clockwise each frame.
Canvas draw_wait_indicator(int size, int frames);

// The desktop window's handset: the body as a 41-pixel nine-slice picture (corners of 20 pixels
// around a middle row and column that stretch), the 240 x 96 keypad below the screen, and its
// key map (an 8-bit picture whose values are the keys' numbers, handset_frame.cpp).
Canvas draw_frame_body();
Canvas draw_keypad();
IndexedImage draw_keypad_map();

}  // namespace artgen
