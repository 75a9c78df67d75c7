/*
 * Turns the bytes of a .res into a list of entries and finds them by type, name and language.
 * Building parses the bytes, checks the string blocks and files entries with numeric type and name
 * in a hash map; the others are found by scanning the list. Lookups return pointers into that
 * list, so they last only as long as the index does. Entries locate their data by offset into the
 * span given to build, so reading it needs the same bytes.
 */
#include "coredll/modules/resource_index.h"

#include <cstring>

namespace ce::modules {
namespace {

// The type is widened before the shift so that it fills the upper half: type 6, name 2 gives
// 0x00060002, and no two pairs share a key.
uint32_t id_key(uint16_t type, uint16_t name) { return uint32_t{type} << 16 | name; }

}  // namespace

std::optional<StringRef> string_in_block(std::span<const uint8_t> block, unsigned index) {
  if (index > 15) return std::nullopt;
  size_t p = 0;
  for (unsigned i = 0;; ++i) {
    // Strings vary in length, so reaching one means walking over those before it. p moves only
    // past bytes already checked, so it stays within the block and these subtractions cannot wrap.
    if (block.size() - p < 2) return std::nullopt;
    uint16_t count;
    std::memcpy(&count, block.data() + p, 2);
    const size_t bytes = size_t{count} * 2;
    if (block.size() - p - 2 < bytes) return std::nullopt;
    if (i == index) return StringRef{p + 2, count};
    p += 2 + bytes;
  }
}

IndexBuild ResourceIndex::build(std::span<const uint8_t> res) {
  IndexBuild out;
  ResParse parsed = parse_res(res);
  if (!parsed.ok()) {
    out.error = std::move(parsed.error);
    out.error_offset = parsed.error_offset;
    return out;
  }
  ResourceIndex index;
  index.entries_ = std::move(parsed.entries);
  for (size_t i = 0; i < index.entries_.size(); ++i) {
    const ResEntry& e = index.entries_[i];
    // Asking for string 15 walks over the 15 before it, so one call proves that the whole block is
    // well formed.
    if (e.type.is_id && e.type.id == kStringType &&
        !string_in_block(res.subspan(e.data_offset, e.data_size), 15)) {
      out.error = "string block " + std::to_string(e.name.is_id ? e.name.id : 0) + " does not hold its 16 strings";
      out.error_offset = e.data_offset;
      return out;
    }
    // Positions are added in file order, so the front of each list is the first such entry in the
    // file. They also stay right when the index is moved.
    if (e.type.is_id && e.name.is_id) index.by_ids_[id_key(e.type.id, e.name.id)].push_back(static_cast<uint32_t>(i));
  }
  out.index = std::move(index);
  return out;
}

const ResEntry* ResourceIndex::find(const ResName& type, const ResName& name) const {
  if (type.is_id && name.is_id) {
    auto it = by_ids_.find(id_key(type.id, name.id));
    return it == by_ids_.end() ? nullptr : &entries_[it->second.front()];
  }
  for (const ResEntry& e : entries_) {
    if (e.type == type && e.name == name) return &e;
  }
  return nullptr;
}

const ResEntry* ResourceIndex::find(const ResName& type, const ResName& name, uint16_t (*language)()) const {
  std::vector<const ResEntry*> found;
  if (type.is_id && name.is_id) {
    auto it = by_ids_.find(id_key(type.id, name.id));
    if (it == by_ids_.end()) return nullptr;
    for (uint32_t i : it->second) found.push_back(&entries_[i]);
  } else {
    for (const ResEntry& e : entries_)
      if (e.type == type && e.name == name) found.push_back(&e);
  }
  if (found.empty()) return nullptr;
  return found.size() == 1 ? found.front() : best_language(found, language());
}

const ResEntry* best_language(const std::vector<const ResEntry*>& entries, uint16_t language) {
  // The low 10 bits of a language id are its primary language. For 0x0C07 the primary is 0x0007,
  // so the order is 0x0C07, 0x0007, then any other 0x07 sublanguage such as 0x0407. Within a step
  // the earliest entry wins.
  const uint16_t primary = language & 0x3FF;
  auto first = [&](auto matches) -> const ResEntry* {
    for (const ResEntry* e : entries)
      if (matches(e->language)) return e;
    return nullptr;
  };
  if (auto e = first([&](uint16_t l) { return l == language; })) return e;
  if (auto e = first([&](uint16_t l) { return l == primary; })) return e;  // the neutral sublanguage
  if (auto e = first([&](uint16_t l) { return (l & 0x3FF) == primary; })) return e;
  if (auto e = first([](uint16_t l) { return l == 0x0409; })) return e;
  if (auto e = first([](uint16_t l) { return (l & 0x3FF) == 0; })) return e;
  return entries.front();
}

bool ResourceIndex::has_type(const ResName& type) const {
  for (const ResEntry& e : entries_) {
    if (e.type == type) return true;
  }
  return false;
}

}  // namespace ce::modules
