// The .res reader and the resource index built on it. Every entry it reports lies inside the
// input, aligned; the index finds each entry's type and name again; every string block of an
// accepted file holds its 16 strings inside the block.
#include <cstdint>
#include <span>

#include "check.h"
#include "coredll/modules/res_reader.h"
#include "coredll/modules/resource_index.h"

using namespace ce::modules;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  ResParse parsed = parse_res(bytes);
  IndexBuild built = ResourceIndex::build(bytes);
  if (!parsed.ok()) {
    FUZZ_CHECK(parsed.entries.empty(), "entries kept from a refused file");
    FUZZ_CHECK(parsed.error_offset <= size, "error offset %zu past %zu", parsed.error_offset, size);
    FUZZ_CHECK(!built.index, "index of a refused file");
    return 0;
  }
  for (const ResEntry& e : parsed.entries) {
    FUZZ_CHECK(e.data_offset % 4 == 0, "data at %zu", e.data_offset);
    FUZZ_CHECK(e.data_offset <= size && e.data_size <= size - e.data_offset, "data %zu+%zu past %zu",
               e.data_offset, e.data_size, size);
  }
  if (!built.index) {
    FUZZ_CHECK(!built.error.empty() && built.error_offset <= size, "refused without a reason");
    return 0;
  }
  const ResourceIndex& index = *built.index;
  FUZZ_CHECK(index.entries().size() == parsed.entries.size(), "index lost entries");
  for (const ResEntry& e : index.entries()) {
    const ResEntry* found = index.find(e.type, e.name);
    FUZZ_CHECK(found && found->type == e.type && found->name == e.name, "entry not found again");
    FUZZ_CHECK(found <= &e, "a later entry of the same type and name found first");
    FUZZ_CHECK(index.has_type(e.type), "type not found");
    if (!(e.type.is_id && e.type.id == kStringType)) continue;
    auto block = bytes.subspan(e.data_offset, e.data_size);
    for (unsigned i = 0; i < 16; ++i) {
      auto s = string_in_block(block, i);
      FUZZ_CHECK(s && s->offset <= block.size() && s->length * 2 <= block.size() - s->offset,
                 "string %u of a block at %zu", i, e.data_offset);
    }
    FUZZ_CHECK(!string_in_block(block, 16), "a seventeenth string");
  }
  return 0;
}
