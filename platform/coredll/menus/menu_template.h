// The menu template of a MENU resource: a header (version 0, header size), then the items of
// each level in order, the last of a level flagged MF_END. A popup item (MF_POPUP) has its flags
// and text and is followed by its own items; any other has flags, a command id and a text. An
// item with no flags, id 0 and no text is a separator.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ce::menus {

struct TemplateItem {
  uint16_t flags = 0;  // MF_* as stored, MF_END and MF_POPUP taken out
  uint16_t id = 0;
  std::u16string text;
  bool popup = false;
  bool separator = false;
  std::vector<TemplateItem> children;
};

// The top-level items, or false with `error` naming what is wrong and at which byte.
bool parse_menu_template(std::span<const uint8_t> data, std::vector<TemplateItem>& items, std::string& error);

}  // namespace ce::menus
