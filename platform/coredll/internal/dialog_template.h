// Dialog templates (DLGTEMPLATE followed by its DLGITEMTEMPLATE items) read into values.
//
// The reader is a pure function over a byte span: it never reads outside the span, and a
// template that is truncated or malformed is refused with the offset and a description of
// the first problem. All fields are little-endian; strings are NUL-terminated UTF-16; every
// item starts on a DWORD boundary counted from the start of the template.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace ce::dialogs {

// A menu, class or item title field: nothing (0x0000), an ordinal (0xFFFF, then the ordinal)
// or a string.
struct NameOrOrdinal {
  enum class Kind : uint8_t { None, Ordinal, Text };
  Kind kind = Kind::None;
  uint16_t ordinal = 0;
  std::u16string text;

  bool none() const { return kind == Kind::None; }
  bool is_ordinal() const { return kind == Kind::Ordinal; }
  bool is_text() const { return kind == Kind::Text; }
};

struct ItemTemplate {
  uint32_t style = 0;
  uint32_t ex_style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  uint16_t id = 0;
  NameOrOrdinal class_name;  // ordinals 0x80-0x85 name the predefined classes
  NameOrOrdinal title;
  // The creation data including its leading size word (as WM_CREATE receives it); empty when
  // the item has none.
  std::span<const uint8_t> creation_data;
  size_t offset = 0;  // where the item starts in the template
};

struct DialogTemplate {
  uint32_t style = 0;
  uint32_t ex_style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units; cx, cy are the client size
  NameOrOrdinal menu;
  NameOrOrdinal class_name;
  std::u16string title;
  bool has_font = false;  // DS_SETFONT
  uint16_t point_size = 0;
  std::u16string face;
  std::vector<ItemTemplate> items;  // template order, which is also the z-order (first on top)
  size_t size = 0;  // bytes the template occupies, up to the end of its last item
};

struct TemplateError {
  size_t offset = 0;  // where the problem was found
  std::string what;
};

using TemplateResult = std::variant<DialogTemplate, TemplateError>;

TemplateResult parse_dialog_template(std::span<const uint8_t> bytes);

// The predefined class an ordinal of an item's class field stands for, or null.
const char16_t* predefined_class_name(uint16_t ordinal);

// The bytes a template passed by address may occupy: up to the end of the module image that
// contains it, or, for a template built in memory, as far as its own fields say.
std::span<const uint8_t> template_at(const void* address);

}  // namespace ce::dialogs
