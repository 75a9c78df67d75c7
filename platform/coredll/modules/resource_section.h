// A module file's resources: the ce_rsrc section found through the ELF section headers, and
// the .res inside it indexed. A pure function over the file's bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "coredll/modules/elf_reader.h"
#include "coredll/modules/resource_index.h"

namespace ce::modules {

inline constexpr const char* kResourceSection = "ce_rsrc";

struct ResourceSection {
  std::optional<ElfSection> section;   // empty when the file has no resource section
  std::optional<ResourceIndex> index;  // set when the section is well formed
  std::string error;                   // what is damaged and where, in the file's terms
  bool ok() const { return error.empty(); }
};

ResourceSection read_resource_section(std::span<const uint8_t> file);

}  // namespace ce::modules
