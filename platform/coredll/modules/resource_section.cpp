/*
 * Finds the resource section in the bytes of an ELF file, checks its alignment and indexes the
 * .res inside it. The indexer sees only the section's bytes, so its error offsets are shifted by
 * the section's own offset before they are reported.
 */
#include "coredll/modules/resource_section.h"

namespace ce::modules {

ResourceSection read_resource_section(std::span<const uint8_t> file) {
  ResourceSection r;
  ElfLookup elf = find_elf_section(file, kResourceSection);
  if (!elf.ok()) {
    r.error = elf.error + " (at file offset " + std::to_string(elf.error_offset) + ")";
    return r;
  }
  // A file without the section is no error: ok() is true and index is empty, so callers have to
  // test both.
  if (!elf.section) return r;
  const ElfSection& s = *elf.section;
  r.section = s;
  // String resources are handed out as UTF-16 pointers into the section, so it must be aligned.
  if (!s.allocated || s.offset % 4 != 0 || s.address % 4 != 0) {
    r.error = std::string("section ") + kResourceSection + " at file offset " + std::to_string(s.offset) +
              " is not an aligned, loaded section";
    return r;
  }
  IndexBuild built = ResourceIndex::build(file.subspan(s.offset, s.size));
  if (!built.index) {
    r.error = std::string("section ") + kResourceSection + ": " + built.error + " (at file offset " +
              std::to_string(s.offset + built.error_offset) + ")";
    return r;
  }
  r.index = std::move(built.index);
  return r;
}

}  // namespace ce::modules
