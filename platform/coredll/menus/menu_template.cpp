/*
 * Turns the bytes of a menu template into a tree of items in one forward pass. Reader hands out
 * words and strings and refuses to read past the end; the parser keeps a stack of the lists still
 * being filled and appends each item to the innermost. A popup pushes its own list, MF_END pops
 * one, and the pass ends when the stack is empty, so bytes after that are not looked at. On
 * failure `items` may hold what was read so far.
 */
#include "coredll/menus/menu_template.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace ce::menus {
namespace {

// Submenus nest at most this deep; a deeper template is refused rather than followed.
constexpr size_t kMaxDepth = 32;
constexpr uint16_t kKnownFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK |
                                 MF_END | MFT_RADIOCHECK | MF_SEPARATOR | MF_DEFAULT | MFT_RIGHTJUSTIFY;

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> data) : data_(data) {}
  size_t at() const { return at_; }
  bool done() const { return at_ >= data_.size(); }
  bool word(uint16_t& v) {
    if (at_ + 2 > data_.size()) return false;
    // Copied rather than cast, since a word may start at an odd address.
    std::memcpy(&v, &data_[at_], 2);
    at_ += 2;
    return true;
  }
  bool text(std::u16string& out) {
    for (uint16_t c; word(c);) {
      if (c == 0) return true;
      out.push_back(static_cast<char16_t>(c));
    }
    return false;
  }
  void skip(size_t n) { at_ += n; }

 private:
  std::span<const uint8_t> data_;
  size_t at_ = 0;
};

std::string where(const Reader& r) { return " at byte " + std::to_string(r.at()); }

}  // namespace

bool parse_menu_template(std::span<const uint8_t> data, std::vector<TemplateItem>& items, std::string& error) {
  items.clear();
  Reader r(data);
  uint16_t version = 0, header = 0;
  if (!r.word(version) || !r.word(header)) {
    error = "menu template of " + std::to_string(data.size()) + " bytes has no header";
    return false;
  }
  if (version != 0) {
    error = "menu template version " + std::to_string(version) + " is not a MENU template (version 0)";
    return false;
  }
  // Both words were read, so the size is at least 4 and the subtraction cannot wrap. With 20
  // bytes, a header of 16 passes and 17 is refused.
  if (size_t(header) > data.size() - 4) {
    error = "menu template header size " + std::to_string(header) + " runs past its " + std::to_string(data.size()) +
            " bytes";
    return false;
  }
  r.skip(header);
  // The level being read, innermost last; a level ends after its MF_END item.
  std::vector<std::vector<TemplateItem>*> levels{&items};
  while (!levels.empty()) {
    size_t start = r.at();
    uint16_t flags = 0;
    if (!r.word(flags)) {
      error = "menu template ends inside a menu" + where(r);
      return false;
    }
    if (flags & ~kKnownFlags) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%x", unsigned(flags & ~kKnownFlags));
      error = "menu item flags 0x" + std::string(hex) + " unknown at byte " + std::to_string(start);
      return false;
    }
    TemplateItem item;
    item.popup = flags & MF_POPUP;
    item.flags = flags & ~(MF_POPUP | MF_END);
    if (!item.popup && !r.word(item.id)) {
      error = "menu item without its id" + where(r);
      return false;
    }
    if (!r.text(item.text)) {
      error = "menu item text runs past the end of the template (item at byte " + std::to_string(start) + ")";
      return false;
    }
    // Tests the flags with MF_END already taken out, so an empty item with id 0 that closes its
    // level still counts as a separator.
    item.separator = !item.popup && ((flags & MF_SEPARATOR) || (item.flags == 0 && item.id == 0 && item.text.empty()));
    std::vector<TemplateItem>* level = levels.back();
    level->push_back(std::move(item));
    // The finished level goes before the popup's children are pushed: a last popup turns [items]
    // into [] and then [children], and the end of the children ends the parse. `level` still
    // points at the list itself. An outer list grows only when its inner ones are closed, so the
    // stacked pointers stay valid.
    if (flags & MF_END) levels.pop_back();
    if (level->back().popup) {
      if (levels.size() + 1 > kMaxDepth) {
        error = "menu template nests deeper than " + std::to_string(kMaxDepth) + " levels at byte " +
                std::to_string(start);
        return false;
      }
      levels.push_back(&level->back().children);
    }
  }
  if (items.empty()) {
    error = "menu template has no items";
    return false;
  }
  return true;
}

}  // namespace ce::menus
