// Reads a dialog template field by field, checking every read against the end of the bytes.
#include "coredll/internal/dialog_template.h"

#include <windows.h>

#include <algorithm>

namespace ce::dialogs {
namespace {

constexpr uint32_t kSetFont = DS_SETFONT;

// The first failure sticks: once error_ is set, need() refuses further reads, words come back as 0
// and texts stop. Callers can therefore read a run of fields and test error() once, as long as
// they do so before relying on the values. The bytes are viewed, not copied, so they must outlive
// the reader.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t pos() const { return pos_; }
  std::span<const uint8_t> bytes() const { return bytes_; }
  const std::optional<TemplateError>& error() const { return error_; }

  uint16_t word(const char* field) {
    if (!need(2, field)) return 0;
    // Put together from single bytes, low byte first, so pos_ may be odd: 34 12 reads as 0x1234.
    uint16_t v = uint16_t(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    pos_ += 2;
    return v;
  }
  uint32_t dword(const char* field) {
    uint32_t lo = word(field);
    uint32_t hi = word(field);
    return lo | hi << 16;
  }
  int16_t coord(const char* field) { return int16_t(word(field)); }

  std::u16string text(const char* field) {
    std::u16string s;
    size_t start = pos_;
    while (!error_) {
      // Tested before word() so that a missing terminator is reported at the start of the string,
      // not as a truncation at its end.
      if (pos_ + 2 > bytes_.size()) {
        fail(start, std::string("unterminated ") + field);
        break;
      }
      char16_t c = char16_t(word(field));
      if (c == 0) break;
      s.push_back(c);
    }
    return s;
  }

  NameOrOrdinal name_or_ordinal(const char* field) {
    NameOrOrdinal n;
    if (!need(2, field)) return n;
    // Only peeked at: a word that is neither marker is already the first character, and text() has
    // to read it again. FFFF 0080 gives ordinal 0x80, while a lone 0000 leaves n at its default.
    uint16_t first = uint16_t(bytes_[pos_] | bytes_[pos_ + 1] << 8);
    if (first == 0x0000) {
      pos_ += 2;
    } else if (first == 0xFFFF) {
      pos_ += 2;
      n.kind = NameOrOrdinal::Kind::Ordinal;
      n.ordinal = word(field);
    } else {
      n.kind = NameOrOrdinal::Kind::Text;
      n.text = text(field);
    }
    return n;
  }

  std::span<const uint8_t> take(size_t count, const char* field) {
    if (!need(count, field)) return {};
    auto s = bytes_.subspan(pos_, count);
    pos_ += count;
    return s;
  }

  void align_dword(const char* field) {
    // Rounds up to a multiple of 4 counted from the start of the template, not from its memory
    // address: 45 becomes 48, and 48 stays.
    size_t aligned = (pos_ + 3) & ~size_t(3);
    if (aligned > bytes_.size()) {
      fail(pos_, std::string("truncated before ") + field);
      return;
    }
    pos_ = aligned;
  }

  void fail(size_t offset, std::string what) {
    if (!error_) error_ = TemplateError{offset, std::move(what)};
  }

 private:
  bool need(size_t count, const char* field) {
    if (error_) return false;
    // The size is tested first so that the subtraction cannot wrap below zero; pos_ + count could
    // overflow for a huge count.
    if (count > bytes_.size() || pos_ > bytes_.size() - count) {
      fail(pos_, std::string("truncated in ") + field);
      return false;
    }
    return true;
  }

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  std::optional<TemplateError> error_;
};

ItemTemplate read_item(Reader& r, size_t index) {
  std::string n = "item " + std::to_string(index);
  ItemTemplate item;
  r.align_dword((n + " header").c_str());
  item.offset = r.pos();
  item.style = r.dword((n + " style").c_str());
  item.ex_style = r.dword((n + " extended style").c_str());
  item.x = r.coord((n + " x").c_str());
  item.y = r.coord((n + " y").c_str());
  item.cx = r.coord((n + " width").c_str());
  item.cy = r.coord((n + " height").c_str());
  item.id = r.word((n + " id").c_str());
  item.class_name = r.name_or_ordinal((n + " class").c_str());
  item.title = r.name_or_ordinal((n + " title").c_str());
  size_t data_at = r.pos();
  uint16_t data_size = r.word((n + " creation data size").c_str());
  if (r.error()) return item;
  if (item.class_name.none()) r.fail(item.offset, n + " names no class");
  if (data_size == 1) r.fail(data_at, n + " creation data size 1 is shorter than its size word");
  // The size counts its own word: 6 means 4 more bytes to take, and creation_data then views all
  // 6. A size of 0 means no data.
  if (data_size >= 2) {
    r.take(data_size - 2, (n + " creation data").c_str());
    if (!r.error()) item.creation_data = r.bytes().subspan(data_at, data_size);
  }
  return item;
}

}  // namespace

TemplateResult parse_dialog_template(std::span<const uint8_t> bytes) {
  Reader r(bytes);
  DialogTemplate t;
  t.style = r.dword("dialog style");
  // Tested before any other field is read, because the extended layout differs from here on.
  if (!r.error() && t.style == 0xFFFF0001u) {
    return TemplateError{0, "extended dialog templates are not supported"};
  }
  t.ex_style = r.dword("dialog extended style");
  uint16_t count = r.word("item count");
  t.x = r.coord("dialog x");
  t.y = r.coord("dialog y");
  t.cx = r.coord("dialog width");
  t.cy = r.coord("dialog height");
  t.menu = r.name_or_ordinal("menu");
  t.class_name = r.name_or_ordinal("dialog class");
  t.title = r.text("dialog title");
  // The font fields are present only with this style bit; reading them without it would swallow
  // the start of the items.
  if (t.style & kSetFont) {
    t.has_font = true;
    t.point_size = r.word("font point size");
    t.face = r.text("font face");
  }
  if (r.error()) return *r.error();
  // The bytes may run far past the template, as with the fixed bound template_at gives for memory,
  // so size records where reading stopped. The loop moves it to the end of the last item.
  t.size = r.pos();
  // Each item takes at least 24 bytes, so a count the bytes cannot hold reserves no more.
  t.items.reserve(std::min<size_t>(count, bytes.size() / 24));
  for (size_t i = 0; i < count; ++i) {
    ItemTemplate item = read_item(r, i);
    if (r.error()) return *r.error();
    t.items.push_back(std::move(item));
    t.size = r.pos();
  }
  return t;
}

// Gives nullptr outside 0x80 to 0x85. The parser accepts any ordinal, so callers must check the
// result.
const char16_t* predefined_class_name(uint16_t ordinal) {
  switch (ordinal) {
    case 0x80: return u"BUTTON";
    case 0x81: return u"EDIT";
    case 0x82: return u"STATIC";
    case 0x83: return u"LISTBOX";
    case 0x84: return u"SCROLLBAR";
    case 0x85: return u"COMBOBOX";
    default: return nullptr;
  }
}

}  // namespace ce::dialogs
