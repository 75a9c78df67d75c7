#include "coredll/modules/res_reader.h"

#include <cstring>

namespace ce::modules {
namespace {

constexpr size_t kFixedTail = 16;  // data version, memory flags, language, version, characteristics

uint16_t u16(std::span<const uint8_t> b, size_t at) {
  uint16_t v;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

uint32_t u32(std::span<const uint8_t> b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

size_t align4(size_t n) { return (n + 3) & ~size_t{3}; }

// Reads an id (0xFFFF, id) or a NUL-terminated name starting at `at`, which must end before
// `limit`. Returns the offset after it, or 0 when it does not fit.
size_t read_name(std::span<const uint8_t> b, size_t at, size_t limit, ResName& out) {
  if (at + 2 > limit) return 0;
  if (u16(b, at) == 0xFFFF) {
    if (at + 4 > limit) return 0;
    out.is_id = true;
    out.id = u16(b, at + 2);
    return at + 4;
  }
  out.is_id = false;
  out.text.clear();
  for (size_t p = at; p + 2 <= limit; p += 2) {
    char16_t c = u16(b, p);
    if (c == 0) return p + 2;
    out.text.push_back(fold_name_char(c));
  }
  return 0;
}

}  // namespace

char16_t fold_name_char(char16_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return static_cast<char16_t>(c - 0x20);
  return c;
}

ResParse parse_res(std::span<const uint8_t> bytes) {
  ResParse r;
  auto fail = [&](size_t at, std::string what) {
    r.entries.clear();
    r.error = std::move(what);
    r.error_offset = at;
    return r;
  };
  const size_t size = bytes.size();
  size_t p = 0;
  while (p < size) {
    if (size - p < 8) return fail(p, "resource entry header is cut off");
    const size_t data_size = u32(bytes, p);
    const size_t header_size = u32(bytes, p + 4);
    if (header_size < 8 + 4 + 4 + kFixedTail || header_size % 4 != 0)
      return fail(p, "resource entry has a bad header size " + std::to_string(header_size));
    if (header_size > size - p) return fail(p, "resource entry header runs past the end");
    const size_t header_end = p + header_size;
    ResEntry e;
    size_t q = read_name(bytes, p + 8, header_end - kFixedTail, e.type);
    if (q == 0) return fail(p + 8, "resource type does not fit in its header");
    q = read_name(bytes, q, header_end - kFixedTail, e.name);
    if (q == 0) return fail(p + 8, "resource name does not fit in its header");
    q = align4(q);
    if (q + kFixedTail != header_end) return fail(q, "resource entry header has a bad layout");
    e.memory_flags = u16(bytes, q + 4);
    e.language = u16(bytes, q + 6);
    if (data_size > size - header_end) return fail(p, "resource data runs past the end");
    e.data_offset = header_end;
    e.data_size = data_size;
    // The leading entry of every .res (type 0, no data) only marks the format.
    if (!(e.type.is_id && e.type.id == 0)) r.entries.push_back(std::move(e));
    p = align4(header_end + data_size);  // the last entry may lack its padding
  }
  return r;
}

}  // namespace ce::modules
