// Reader of compiled resource files (.res): a sequence of DWORD-aligned entries, each a header
// (data size, header size, type, name, data version, memory flags, language, version,
// characteristics) followed by the data. Pure functions over a byte span, so that damaged
// input can be fed to them directly; nothing outside the span is ever read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ce::modules {

// A resource type or name: a 16-bit id, or text.
struct ResName {
  bool is_id = true;
  uint16_t id = 0;
  std::u16string text;  // upper-cased, as names are matched without regard to case

  friend bool operator==(const ResName&, const ResName&) = default;
};

struct ResEntry {
  ResName type;
  ResName name;
  uint16_t language = 0;
  uint16_t memory_flags = 0;
  size_t data_offset = 0;  // from the start of the span; a multiple of 4
  size_t data_size = 0;
};

struct ResParse {
  std::vector<ResEntry> entries;  // in file order; the empty leading entry is left out
  std::string error;              // empty when the whole span is well formed
  size_t error_offset = 0;        // where the damage was found
  bool ok() const { return error.empty(); }
};

ResParse parse_res(std::span<const uint8_t> bytes);

// The upper-case form used for resource names (ASCII and Latin-1 letters).
char16_t fold_name_char(char16_t c);

}  // namespace ce::modules
