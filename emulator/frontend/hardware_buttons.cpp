/*
 * Maps each hardware button to its keyboard key, name and handset key through one static table,
 * and turns presses into router calls. Keyboard lookups yield a button, which press_button then
 * sends either as a key going down and up or as a single action.
 */
#include "hardware_buttons.h"

namespace ce::frontend {

namespace s = ce::screen;

std::span<const ButtonInfo> hardware_buttons() {
  // Rows must follow the HardwareButton order, because button_info indexes by the enum's value:
  // SoftLeft is 5 and must be the sixth row.
  static const ButtonInfo buttons[] = {
      {HardwareButton::Up, "pad up", SDLK_UP, "Up", s::kKeyUp},
      {HardwareButton::Down, "pad down", SDLK_DOWN, "Down", s::kKeyDown},
      {HardwareButton::Left, "pad left", SDLK_LEFT, "Left", s::kKeyLeft},
      {HardwareButton::Right, "pad right", SDLK_RIGHT, "Right", s::kKeyRight},
      {HardwareButton::Action, "action (the pad's middle)", SDLK_RETURN, "Enter", s::kKeyAction},
      {HardwareButton::SoftLeft, "left soft key", SDLK_F1, "F1", s::kKeySoftLeft},
      {HardwareButton::SoftRight, "right soft key", SDLK_F2, "F2", s::kKeySoftRight},
      {HardwareButton::Ok, "ok / back", SDLK_ESCAPE, "Esc", 0},
      {HardwareButton::Today, "Today", SDLK_HOME, "Home", 0},
      {HardwareButton::Power, "power (screen off / on)", SDLK_END, "End", 0},
      {HardwareButton::Tab, "tab", SDLK_TAB, "Tab", s::kKeyTab},
  };
  return buttons;
}

const ButtonInfo& button_info(HardwareButton button) { return hardware_buttons()[size_t(button)]; }

std::optional<HardwareButton> button_for_key(SDL_Keycode key) {
  if (key == SDLK_KP_ENTER) key = SDLK_RETURN;
  for (const ButtonInfo& b : hardware_buttons())
    if (b.shortcut == key) return b.button;
  return std::nullopt;
}

std::string press_button(s::InputRouter& router, HardwareButton button, bool down) {
  const ButtonInfo& b = button_info(button);
  if (b.vk) {
    router.key(b.vk, down);
    return "";
  }
  // Acting buttons fire on the press alone; without this return, letting go of one would call the
  // router a second time.
  if (!down) return "";
  switch (button) {
    case HardwareButton::Ok:
      router.ok_or_back();
      return "";
    case HardwareButton::Today:
      return router.today();
    case HardwareButton::Power:
      return router.power();
    default:
      return "";
  }
}

}  // namespace ce::frontend
