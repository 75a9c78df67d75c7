// The .res, string block and ELF section readers on well-formed and damaged bytes.
#include <gtest/gtest.h>

#include <cstring>

#include "coredll/modules/elf_reader.h"
#include "coredll/modules/res_reader.h"
#include "coredll/modules/resource_index.h"
#include "coredll/modules/resource_section.h"
#include "support.h"

using namespace ce::modules;
using modules_test::read_file;

namespace {

// Low byte first, as .res files store numbers: 0x1030 becomes 30 10.
void put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// An id is the unit 0xFFFF followed by the number, so id(10) is FF FF 0A 00. Text has no such mark
// and ends with a NUL unit.
std::vector<uint8_t> id(uint16_t n) { return {0xFF, 0xFF, uint8_t(n & 0xFF), uint8_t(n >> 8)}; }
std::vector<uint8_t> text(std::u16string_view s) {
  std::vector<uint8_t> b;
  for (char16_t c : s) put16(b, c);
  put16(b, 0);
  return b;
}

// Writes .res entries the way resource compilers do, starting with the empty marker entry.
struct ResBuilder {
  std::vector<uint8_t> bytes;
  // The marker takes 32 bytes: 8 for the two sizes, 8 for the two ids and 16 for the fixed fields.
  // The first real entry therefore starts at offset 32, which the tests below rely on.
  ResBuilder() { add(id(0), id(0), {}, 0); }
  ResBuilder& add(const std::vector<uint8_t>& type, const std::vector<uint8_t>& name, const std::vector<uint8_t>& data,
                  uint16_t language = 0x409) {
    // The names are padded so that the fixed fields start on a 4-byte boundary. With an id type
    // and the name "AB" they take 4 + 6 = 10 bytes, padded to 12, which makes the header 8 + 12 +
    // 16 = 36 bytes.
    std::vector<uint8_t> names = type;
    names.insert(names.end(), name.begin(), name.end());
    while ((8 + names.size()) % 4) names.push_back(0);
    // The stored size leaves out the padding that follows the data, so a reader has to round up to
    // find the next entry.
    put32(bytes, static_cast<uint32_t>(data.size()));
    put32(bytes, static_cast<uint32_t>(8 + names.size() + 16));
    bytes.insert(bytes.end(), names.begin(), names.end());
    put32(bytes, 0);         // data version
    put16(bytes, 0x1030);    // memory flags
    put16(bytes, language);  // language
    put32(bytes, 0);         // version
    put32(bytes, 0);         // characteristics
    bytes.insert(bytes.end(), data.begin(), data.end());
    while (bytes.size() % 4) bytes.push_back(0);
    return *this;
  }
};

std::vector<uint8_t> string_block(std::initializer_list<std::u16string_view> strings) {
  std::vector<uint8_t> b;
  size_t n = 0;
  for (std::u16string_view s : strings) {
    put16(b, static_cast<uint16_t>(s.size()));
    for (char16_t c : s) put16(b, c);
    ++n;
  }
  // Unused places still need a zero count, or the block would not hold its 16 strings. {"one",
  // "two"} gives 16 counts of 2 bytes and 12 bytes of text, 44 in all.
  for (; n < 16; ++n) put16(b, 0);
  return b;
}

TEST(ResReader, ReadsIdsNamesLanguagesAndData) {
  ResBuilder res;
  res.add(id(10), id(100), {1, 2, 3}).add(text(u"Custom"), text(u"nAmE"), {9}, 0x407);
  ResParse p = parse_res(res.bytes);
  ASSERT_TRUE(p.ok()) << p.error;
  // The marker entry is not reported, so two added resources give two entries.
  ASSERT_EQ(p.entries.size(), 2u);
  EXPECT_EQ(p.entries[0].type, (ResName{true, 10, {}}));
  EXPECT_EQ(p.entries[0].name, (ResName{true, 100, {}}));
  EXPECT_EQ(p.entries[0].data_size, 3u);
  // The data offset counts from the start of the file, not from the entry.
  EXPECT_EQ(res.bytes[p.entries[0].data_offset + 2], 3);
  EXPECT_EQ(p.entries[1].type, (ResName{false, 0, u"CUSTOM"}));
  EXPECT_EQ(p.entries[1].name, (ResName{false, 0, u"NAME"}));
  EXPECT_EQ(p.entries[1].language, 0x407);
  EXPECT_TRUE(parse_res({}).ok());
}

// Every cut of a file that does not fall on an entry boundary is refused, and every boundary
// gives the entries before it.
TEST(ResReader, RefusesEveryTruncation) {
  ResBuilder res;
  res.add(id(6), id(1), string_block({u"one", u"two"})).add(text(u"T"), text(u"LONGER NAME"), {1, 2, 3, 4, 5});
  const size_t first = 32, second = first + 32 + 44;  // marker; string block of 44 bytes
  for (size_t cut = 0; cut <= res.bytes.size(); ++cut) {
    std::span<const uint8_t> part(res.bytes.data(), cut);
    ResParse p = parse_res(part);
    // The last entry has 5 data bytes and 3 of padding. A cut that loses only that padding still
    // leaves all the data, so it is accepted as well.
    const bool boundary = cut == 0 || cut == first || cut == second || cut >= res.bytes.size() - 3;
    EXPECT_EQ(p.ok(), boundary) << "cut at " << cut << ": " << p.error;
    if (!p.ok()) {
      EXPECT_LE(p.error_offset, cut);
    }
  }
}

TEST(ResReader, RefusesDamagedHeaders) {
  struct Case {
    const char* what;
    size_t offset;  // of the patched 32-bit field
    uint32_t value;
    const char* error;
  };
  // The damaged entry starts at 32, with its data size first and its header size, really 36, at
  // +4. 20 is too small and 34 is not a multiple of 4, while 40 is aligned but 4 more than the
  // fields take. Its name starts at +12, so the write at +16 replaces the NUL and padding of "AB"
  // with two more letters, and the name runs on.
  const Case cases[] = {
      {"header size too small", 32 + 4, 20, "bad header size"},
      {"header size not aligned", 32 + 4, 34, "bad header size"},
      {"header past the end", 32 + 4, 4000, "header runs past the end"},
      {"data past the end", 32, 4000, "data runs past the end"},
      {"name without its NUL", 32 + 16, 0x00430043, "does not fit"},
      {"header longer than its fields", 32 + 4, 40, "layout"},
  };
  for (const Case& c : cases) {
    ResBuilder res;
    res.add(id(10), text(u"AB"), {1, 2, 3, 4});
    std::memcpy(res.bytes.data() + c.offset, &c.value, 4);
    ResParse p = parse_res(res.bytes);
    EXPECT_FALSE(p.ok()) << c.what;
    EXPECT_NE(p.error.find(c.error), std::string::npos) << c.what << ": " << p.error;
    EXPECT_TRUE(p.entries.empty()) << c.what;
  }
}

TEST(StringBlock, FindsEachStringAndRefusesShortBlocks) {
  std::vector<uint8_t> block = string_block({u"", u"ab", u"c"});
  auto s1 = string_in_block(block, 1);
  ASSERT_TRUE(s1);
  EXPECT_EQ(s1->length, 2u);
  EXPECT_EQ(block[s1->offset], 'a');
  EXPECT_EQ(string_in_block(block, 15)->length, 0u);
  EXPECT_FALSE(string_in_block(block, 16));
  block.resize(8);  // ends inside string 2
  EXPECT_FALSE(string_in_block(block, 2));

  ResBuilder res;
  // The entry around the short block is well formed, so parse_res accepts it and the refusal comes
  // from the string check in build. The block's name, 1, is what the message reports.
  res.add(id(6), id(1), block);
  IndexBuild built = ResourceIndex::build(res.bytes);
  EXPECT_FALSE(built.index);
  EXPECT_NE(built.error.find("string block 1"), std::string::npos) << built.error;
}

TEST(ResourceIndex, FindsByIdAndByNameRegardlessOfCase) {
  ResBuilder res;
  res.add(id(10), id(5), {1}).add(id(10), id(5), {2}).add(text(u"Custom"), text(u"Icon"), {3});
  IndexBuild built = ResourceIndex::build(res.bytes);
  ASSERT_TRUE(built.index) << built.error;
  const ResEntry* e = built.index->find({true, 10, {}}, {true, 5, {}});
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(res.bytes[e->data_offset], 1) << "the first of duplicates wins";
  // find compares names exactly, so the query is given in the upper case that the reader stores.
  EXPECT_NE(built.index->find({false, 0, u"CUSTOM"}, {false, 0, u"ICON"}), nullptr);
  EXPECT_EQ(built.index->find({true, 10, {}}, {true, 6, {}}), nullptr);
  EXPECT_TRUE(built.index->has_type({false, 0, u"CUSTOM"}));
  EXPECT_FALSE(built.index->has_type({true, 2, {}}));
}

// The library the tests build, with a resource section, as raw bytes to damage.
class ElfFile : public ::testing::Test {
 protected:
  // Reads the library afresh for each test, so damage done by one does not reach the next.
  void SetUp() override {
    bytes = read_file(PROBE_LIBRARY);
    ASSERT_GT(bytes.size(), 1000u);
    ElfLookup l = find_elf_section(bytes, "ce_rsrc");
    ASSERT_TRUE(l.ok()) << l.error;
    ASSERT_TRUE(l.section);
    section = *l.section;
    // Locate the section's header, to patch it.
    uint64_t shoff;
    // 0x28 holds the file offset of the section header table and 0x3C the number of headers. Each
    // is 64 bytes long, with the section's file offset at +24.
    std::memcpy(&shoff, bytes.data() + 0x28, 8);
    uint16_t shnum;
    std::memcpy(&shnum, bytes.data() + 0x3C, 2);
    for (uint16_t i = 0; i < shnum; ++i) {
      uint64_t off;
      std::memcpy(&off, bytes.data() + shoff + i * 64 + 24, 8);
      if (off == section.offset) header = shoff + i * 64;
    }
    ASSERT_NE(header, 0u);
  }
  // The type argument sets how many bytes are overwritten, so it has to match the width of the
  // field. The position is not checked against the file's size.
  template <class T>
  void patch(uint64_t at, T value) {
    std::memcpy(bytes.data() + at, &value, sizeof value);
  }
  std::vector<uint8_t> bytes;
  ElfSection section;
  // File offset of the section's header; 0 means not found.
  uint64_t header = 0;
};

TEST_F(ElfFile, FindsTheResourceSection) {
  EXPECT_TRUE(section.allocated);
  ResourceSection rs = read_resource_section(bytes);
  ASSERT_TRUE(rs.ok()) << rs.error;
  ASSERT_TRUE(rs.index);
  EXPECT_NE(rs.index->find({true, 10, {}}, {true, 200, {}}), nullptr);
  EXPECT_FALSE(find_elf_section(bytes, "no_such_section").section);
}

TEST_F(ElfFile, RefusesSectionsOutsideTheFile) {
  patch<uint64_t>(header + 24, bytes.size() - 8);  // offset: starts 8 bytes before the end
  ElfLookup l = find_elf_section(bytes, "ce_rsrc");
  EXPECT_FALSE(l.ok());
  EXPECT_NE(l.error.find("lies outside the file"), std::string::npos) << l.error;
  // The error points at the header that makes the false claim, not at the range it names.
  EXPECT_EQ(l.error_offset, header);
  // Puts the true offset back, so the next refusal is due to the size alone.
  patch<uint64_t>(header + 24, section.offset);
  // Added to the offset, this size gives offset - 1, which lies inside the file, so a check that
  // simply adds the two would accept it.
  patch<uint64_t>(header + 32, UINT64_MAX);  // size: wraps around
  EXPECT_FALSE(find_elf_section(bytes, "ce_rsrc").ok());
}

TEST_F(ElfFile, RefusesDamagedHeaders) {
  struct Case {
    const char* what;
    uint64_t at;
    uint64_t value;
    int size;
  };
  // Only the first `size` bytes of each value are written, which on a little-endian machine are
  // its low ones. The magic case thus changes just the leading 0x7F to 0 and leaves "ELF" in
  // place.
  const Case cases[] = {
      {"magic", 0, 0x464C4500, 4},
      {"32-bit class", 4, 1, 1},
      {"section headers past the end", 0x28, UINT64_MAX - 10, 8},
      {"section header size", 0x3A, 40, 2},
      {"name table index", 0x3E, 60000, 2},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> saved = bytes;
    std::memcpy(bytes.data() + c.at, &c.value, c.size);
    EXPECT_FALSE(find_elf_section(bytes, "ce_rsrc").ok()) << c.what;
    // Undoes the damage, so each case is refused for its own reason.
    bytes = saved;
  }
  patch<uint32_t>(header, 0x7FFFFFFF);  // the section's name lies outside the name table
  EXPECT_FALSE(find_elf_section(bytes, "ce_rsrc").ok());
}

// Cutting the file anywhere gives an error or no section, and never reads past the cut.
TEST_F(ElfFile, RefusesTruncatedFiles) {
  // Steps of 509 bytes sample the cuts, and since the step is odd they fall on different
  // alignments.
  for (size_t cut = 0; cut < bytes.size(); cut += 509) {
    ResourceSection rs = read_resource_section(std::span<const uint8_t>(bytes.data(), cut));
    EXPECT_FALSE(rs.ok() && rs.index) << "cut at " << cut;
  }
}

TEST_F(ElfFile, RefusesDamageInsideTheResources) {
  patch<uint32_t>(section.offset + 4, 16);  // the marker entry's header size
  ResourceSection rs = read_resource_section(bytes);
  EXPECT_FALSE(rs.ok());
  EXPECT_NE(rs.error.find("bad header size"), std::string::npos) << rs.error;
  // The damaged entry is the first, at offset 0 of the .res, so the reported file offset has to be
  // that of the section itself. This checks that the offset was shifted from the section to the
  // file.
  EXPECT_NE(rs.error.find("file offset " + std::to_string(section.offset)), std::string::npos) << rs.error;
}

}  // namespace
