/*
 * Finds a named section in the bytes of an ELF file by walking its section header table. The
 * lookup checks the file header, then the bounds of the table, then the section that holds the
 * names, and after that compares names one by one. Each stage relies on the checks before it, so
 * their order matters. A result with neither error nor section means that the file has none of
 * that name, while damage is reported with the offset where it was noticed.
 */
#include "coredll/modules/elf_reader.h"

#include <cstring>

namespace ce::modules {
namespace {

constexpr size_t kHeaderSize = 64;
constexpr size_t kSectionHeaderSize = 64;
constexpr uint32_t kNoBits = 8;         // SHT_NOBITS
constexpr uint64_t kAllocFlag = 0x2;    // SHF_ALLOC
constexpr uint16_t kExtendedIndex = 0xFFFF;  // SHN_XINDEX

template <class T>
T get(std::span<const uint8_t> b, uint64_t at) {
  // Copying avoids a misaligned read, as offsets come from the file. There is no bounds check
  // here, so callers must have made sure that the bytes exist.
  T v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

struct SectionHeader {
  uint32_t name;
  uint32_t type;
  uint64_t flags;
  uint64_t addr;
  uint64_t offset;
  uint64_t size;
  uint32_t link;
};

SectionHeader section_header(std::span<const uint8_t> b, uint64_t at) {
  return {get<uint32_t>(b, at), get<uint32_t>(b, at + 4), get<uint64_t>(b, at + 8), get<uint64_t>(b, at + 16),
          get<uint64_t>(b, at + 24), get<uint64_t>(b, at + 32), get<uint32_t>(b, at + 40)};
}

// Subtracting instead of adding keeps huge values from wrapping around. With offset 90, size 20
// and total 100, 20 is more than the 10 left, so it does not fit.
bool fits(uint64_t offset, uint64_t size, uint64_t total) { return offset <= total && size <= total - offset; }

}  // namespace

ElfLookup find_elf_section(std::span<const uint8_t> file, std::string_view name) {
  ElfLookup r;
  auto fail = [&](uint64_t at, std::string what) {
    r.error = std::move(what);
    r.error_offset = at;
    return r;
  };
  const uint64_t total = file.size();
  if (total < kHeaderSize) return fail(0, "file is too short for an ELF header");
  if (std::memcmp(file.data(), "\x7f" "ELF", 4) != 0) return fail(0, "file is not an ELF file");
  if (file[4] != 2 || file[5] != 1) return fail(4, "ELF file is not 64-bit little-endian");

  const uint64_t shoff = get<uint64_t>(file, 0x28);
  const uint16_t shentsize = get<uint16_t>(file, 0x3A);
  uint64_t shnum = get<uint16_t>(file, 0x3C);
  uint64_t shstrndx = get<uint16_t>(file, 0x3E);
  if (shoff == 0) return r;  // no section headers: nothing to find
  if (shentsize != kSectionHeaderSize) return fail(0x3A, "ELF section header size is " + std::to_string(shentsize));
  // One header must fit before the first is read, since the real count may be stored in it.
  if (!fits(shoff, kSectionHeaderSize, total)) return fail(0x28, "ELF section headers lie outside the file");
  // Large section counts and string table indices live in the first section header.
  const SectionHeader first = section_header(file, shoff);
  if (shnum == 0) shnum = first.size;
  if (shstrndx == kExtendedIndex) shstrndx = first.link;
  // Dividing the space left avoids an overflow in multiplying a count taken from the file.
  if (shnum > (total - shoff) / kSectionHeaderSize) return fail(0x28, "ELF section headers run past the end of the file");
  if (shstrndx >= shnum) return fail(0x3E, "ELF section name table index " + std::to_string(shstrndx) + " is out of range");

  const SectionHeader names = section_header(file, shoff + shstrndx * kSectionHeaderSize);
  if (names.type == kNoBits || !fits(names.offset, names.size, total))
    return fail(shoff + shstrndx * kSectionHeaderSize, "ELF section name table lies outside the file");
  const auto table = file.subspan(names.offset, names.size);

  // Entry 0 is reserved in ELF and describes no section.
  for (uint64_t i = 1; i < shnum; ++i) {
    const uint64_t at = shoff + i * kSectionHeaderSize;
    const SectionHeader s = section_header(file, at);
    if (s.name >= table.size()) return fail(at, "ELF section " + std::to_string(i) + " has its name outside the name table");
    const auto* start = reinterpret_cast<const char*>(table.data() + s.name);
    // The search for the terminator stops at the end of the table, so a damaged name can't lead
    // the comparison outside it.
    const auto* nul = static_cast<const char*>(std::memchr(start, 0, table.size() - s.name));
    if (!nul) return fail(at, "ELF section " + std::to_string(i) + " has an unterminated name");
    if (std::string_view(start, nul - start) != name) continue;
    if (s.type == kNoBits) return fail(at, "ELF section " + std::string(name) + " has no contents in the file");
    // Contents are checked for the requested section alone; other sections may lie outside the
    // file without an error.
    if (!fits(s.offset, s.size, total))
      return fail(at, "ELF section " + std::string(name) + " at offset " + std::to_string(s.offset) + ", size " +
                          std::to_string(s.size) + ", lies outside the file of " + std::to_string(total) + " bytes");
    r.section = ElfSection{s.offset, s.size, s.addr, (s.flags & kAllocFlag) != 0};
    return r;
  }
  return r;
}

}  // namespace ce::modules
