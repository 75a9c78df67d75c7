// Reader of the section headers of a 64-bit little-endian ELF file, to find a module's
// resource section without loading the module. A pure function over the file's bytes: every
// offset is checked against the span before it is used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ce::modules {

struct ElfSection {
  uint64_t offset = 0;  // in the file
  uint64_t size = 0;
  uint64_t address = 0;  // in the image, relative to its load bias
  bool allocated = false;
};

struct ElfLookup {
  std::optional<ElfSection> section;  // empty when the file has no section of that name
  std::string error;                  // empty when the file is well formed
  uint64_t error_offset = 0;
  bool ok() const { return error.empty(); }
};

ElfLookup find_elf_section(std::span<const uint8_t> file, std::string_view name);

}  // namespace ce::modules
