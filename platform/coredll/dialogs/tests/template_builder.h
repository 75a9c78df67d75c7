// Writes binary dialog templates for tests, laid out as a resource compiler lays them out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ce::dialogs::testing {

class TemplateBuilder {
 public:
  // The dialog header; the item count is patched in as items are added.
  TemplateBuilder(uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, uint32_t ex_style = 0) {
    dword(style);
    dword(ex_style);
    word(0);
    coord(x);
    coord(y);
    coord(cx);
    coord(cy);
  }

  // Fields after the header, in template order.
  TemplateBuilder& menu_none() { return word(0); }
  TemplateBuilder& class_none() { return word(0); }
  TemplateBuilder& class_text(const std::u16string& s) { return text(s); }
  TemplateBuilder& title(const std::u16string& s) { return text(s); }
  TemplateBuilder& font(uint16_t points, const std::u16string& face) {
    word(points);
    return text(face);
  }
  // The common case: no menu, no class, the title, and a font when DS_SETFONT is set.
  TemplateBuilder& header(const std::u16string& caption, uint16_t points = 0, const std::u16string& face = u"") {
    menu_none();
    class_none();
    title(caption);
    if (points) font(points, face);
    return *this;
  }

  // An item with a predefined class ordinal (0x80 button, 0x82 static, 0x85 combo box) or a
  // class name, and a text title; no creation data unless given.
  TemplateBuilder& item(uint16_t class_ordinal, uint16_t id, uint32_t style, int16_t x, int16_t y, int16_t cx,
                        int16_t cy, const std::u16string& caption, uint32_t ex_style = 0) {
    item_head(id, style, x, y, cx, cy, ex_style);
    word(0xFFFF);
    word(class_ordinal);
    text(caption);
    return word(0);
  }
  TemplateBuilder& item(const std::u16string& class_name, uint16_t id, uint32_t style, int16_t x, int16_t y,
                        int16_t cx, int16_t cy, const std::u16string& caption,
                        const std::vector<uint8_t>& creation_data = {}) {
    item_head(id, style, x, y, cx, cy, 0);
    text(class_name);
    text(caption);
    if (creation_data.empty()) return word(0);
    word(uint16_t(creation_data.size() + 2));
    for (uint8_t b : creation_data) bytes_.push_back(b);
    return *this;
  }

  TemplateBuilder& word(uint16_t v) {
    bytes_.push_back(uint8_t(v));
    bytes_.push_back(uint8_t(v >> 8));
    return *this;
  }
  TemplateBuilder& dword(uint32_t v) {
    word(uint16_t(v));
    return word(uint16_t(v >> 16));
  }
  TemplateBuilder& coord(int16_t v) { return word(uint16_t(v)); }
  TemplateBuilder& text(const std::u16string& s) {
    for (char16_t c : s) word(c);
    return word(0);
  }

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  std::vector<uint8_t> build() const { return bytes_; }

 private:
  void item_head(uint16_t id, uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, uint32_t ex_style) {
    while (bytes_.size() % 4) bytes_.push_back(0);
    ++count_;
    bytes_[8] = uint8_t(count_);
    bytes_[9] = uint8_t(count_ >> 8);
    dword(style);
    dword(ex_style);
    coord(x);
    coord(y);
    coord(cx);
    coord(cy);
    word(id);
  }

  std::vector<uint8_t> bytes_;
  uint16_t count_ = 0;
};

}  // namespace ce::dialogs::testing
