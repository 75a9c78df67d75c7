// The resources of one module, indexed for lookup by type and name, and the layout of string
// tables: each RT_STRING resource (block id/16 + 1) holds 16 strings, each a 16-bit character
// count followed by that many UTF-16 units. Pure functions and values over a byte span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "coredll/modules/res_reader.h"

namespace ce::modules {

inline constexpr uint16_t kStringType = 6;  // RT_STRING

// Where string `index` (0 to 15) of a block lies: its characters start `offset` bytes into the
// block. Empty when the block ends before it.
struct StringRef {
  size_t offset = 0;
  size_t length = 0;  // in characters
};
std::optional<StringRef> string_in_block(std::span<const uint8_t> block, unsigned index);

struct IndexBuild;

// Of entries of one resource in several languages, the one that suits `language` best (in
// the order ResourceIndex::find gives). `entries` must not be empty.
const ResEntry* best_language(const std::vector<const ResEntry*>& entries, uint16_t language);

class ResourceIndex {
 public:
  // Indexes a whole .res. Damage anywhere, including a string block that does not hold its 16
  // strings, refuses the whole file.
  static IndexBuild build(std::span<const uint8_t> res);

  // The first entry of that type and name, in file order; null when there is none.
  const ResEntry* find(const ResName& type, const ResName& name) const;
  // The entry of that type and name in the language that suits `language()` best (asked only
  // when the module has the resource in more than one language): the language itself, its
  // primary language with the neutral sublanguage, another sublanguage of it, English (United
  // States), the neutral language, then the first in file order. Null when there is none.
  const ResEntry* find(const ResName& type, const ResName& name, uint16_t (*language)()) const;
  bool has_type(const ResName& type) const;
  const std::vector<ResEntry>& entries() const { return entries_; }

 private:
  std::vector<ResEntry> entries_;
  std::unordered_map<uint32_t, std::vector<uint32_t>> by_ids_;  // type id << 16 | name id -> entries
};

struct IndexBuild {
  std::optional<ResourceIndex> index;
  std::string error;  // what is damaged, when index is empty
  size_t error_offset = 0;
};

}  // namespace ce::modules
