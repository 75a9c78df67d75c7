// The handset's hardware buttons as the desktop window offers them: drawn on the frame around
// the screen (clickable) and on the keyboard. One table serves the clicks, the keyboard, the
// tooltips, the help overlay and --help.
#pragma once

#include <SDL.h>

#include <optional>
#include <span>
#include <string>

#include "input_router.h"

namespace ce::frontend {

// In the order of the keypad's key map (its value is the button's number + 1); Tab has no key
// on the frame.
enum class HardwareButton { Up, Down, Left, Right, Action, SoftLeft, SoftRight, Ok, Today, Power, Tab };

struct ButtonInfo {
  HardwareButton button;
  const char* name;       // "left soft key"
  SDL_Keycode shortcut;   // its key on the keyboard
  const char* key_name;   // "F1"
  uint32_t vk;            // the handset key it sends, 0 for the buttons that act (ok, Today, power)
};

std::span<const ButtonInfo> hardware_buttons();
const ButtonInfo& button_info(HardwareButton button);
// The button a keyboard key stands for (keypad Enter is Enter too).
std::optional<HardwareButton> button_for_key(SDL_Keycode key);

// A button pressed (down) or let go: keys go down and up as the button does; ok, Today and power
// act when pressed. Returns what to tell the user when it did not work ("" otherwise).
std::string press_button(ce::screen::InputRouter& router, HardwareButton button, bool down);

}  // namespace ce::frontend
