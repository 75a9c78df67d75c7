// The menu-bar resource (SHMENUBAR, raw data): the id of the MENU resource its keys' menus come
// from and the count of buttons, then seven words a button: its image, command, state, style,
// the id of its text in the string table, a zero, and the index of the popup it opens in that
// menu (NOMENU for a key that is a plain command).
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ce::aygshell {

struct BarButton {
  int16_t image = 0;
  uint16_t command = 0;
  uint8_t state = 0;
  uint8_t style = 0;
  uint16_t text_id = 0;
  uint16_t popup = 0;  // NOMENU for none
};

struct BarResource {
  uint16_t menu_id = 0;
  std::vector<BarButton> buttons;
};

// False with `error` naming what is wrong and at which byte.
bool parse_bar_resource(std::span<const uint8_t> data, BarResource& bar, std::string& error);

}  // namespace ce::aygshell
