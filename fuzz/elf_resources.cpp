// The resource lookup of a library loaded as a data file: the ELF section headers, the resource
// section they name and the .res inside it. A section it returns lies inside the file; an index
// it builds has every entry inside that section.
#include <cstdint>
#include <span>

#include "check.h"
#include "coredll/modules/resource_section.h"

using namespace ce::modules;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> file(data, size);
  ElfLookup lookup = find_elf_section(file, kResourceSection);
  if (!lookup.ok()) FUZZ_CHECK(lookup.error_offset < size || size < 64, "error offset %lu", (unsigned long)lookup.error_offset);
  if (lookup.section) {
    const ElfSection& s = *lookup.section;
    FUZZ_CHECK(s.offset <= size && s.size <= size - s.offset, "section %lu+%lu past %zu", (unsigned long)s.offset,
               (unsigned long)s.size, size);
  }
  ResourceSection r = read_resource_section(file);
  FUZZ_CHECK(r.ok() == lookup.ok() || lookup.ok(), "a damaged file accepted");
  if (!r.index) return 0;
  FUZZ_CHECK(r.ok() && r.section, "index without its section");
  for (const ResEntry& e : r.index->entries()) {
    FUZZ_CHECK(e.data_offset <= r.section->size && e.data_size <= r.section->size - e.data_offset,
               "resource %zu+%zu outside its section", e.data_offset, e.data_size);
  }
  return 0;
}
