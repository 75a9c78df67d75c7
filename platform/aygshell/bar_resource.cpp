/*
 * Decodes a menu bar resource, a 4-byte header followed by 14-byte button records, into a
 * BarResource, or returns false with the reason in error.
 */
#include "aygshell/bar_resource.h"

#include <aygshell.h>
#include <commctrl.h>

#include <cstring>

namespace ce::aygshell {

bool parse_bar_resource(std::span<const uint8_t> data, BarResource& bar, std::string& error) {
  // Copies the bytes since data has no promised alignment; at + 2 must not pass its end.
  auto word = [&](size_t at) {
    uint16_t v;
    std::memcpy(&v, &data[at], 2);
    return v;
  };
  if (data.size() < 4) {
    error = "menu bar resource of " + std::to_string(data.size()) + " bytes has no header";
    return false;
  }
  bar = BarResource{};
  bar.menu_id = word(0);
  size_t count = word(2);
  // Two buttons need 4 + 2 * 14 = 32 bytes; extra bytes are ignored. This check keeps every read
  // in the loop in range.
  if (data.size() < 4 + count * 14) {
    error = "menu bar resource says " + std::to_string(count) + " buttons but holds " +
            std::to_string((data.size() - 4) / 14) + " (" + std::to_string(data.size()) + " bytes)";
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    size_t at = 4 + i * 14;
    BarButton b;
    b.image = int16_t(word(at));
    b.command = word(at + 2);
    uint16_t state = word(at + 4), style = word(at + 6);
    if (state > 0xFF || style > 0xFF) {
      error = "menu bar button " + std::to_string(i) + " has state " + std::to_string(state) + " and style " +
              std::to_string(style) + " (each is a byte) at byte " + std::to_string(at + 4);
      // Buttons already read stay in bar, so its contents mean nothing after false.
      return false;
    }
    b.state = uint8_t(state);
    b.style = uint8_t(style);
    b.text_id = word(at + 8);
    // The word at + 10 is skipped.
    b.popup = word(at + 12);
    if (b.popup != NOMENU && bar.menu_id == 0) {
      error = "menu bar button " + std::to_string(i) + " opens popup " + std::to_string(b.popup) +
              " but the bar names no menu";
      return false;
    }
    bar.buttons.push_back(b);
  }
  return true;
}

}  // namespace ce::aygshell
