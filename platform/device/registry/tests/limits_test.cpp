// How deep and how wide the tree may grow: a key lies at most 512 levels below its root, a key
// name holds at most 255 characters, and many values or subkeys in one key keep their order
// and their case-blind names through sets, deletions and listings in either direction.
#include "base/utf.h"
#include "device/registry/tree.h"
#include "fixture.h"

namespace ce::device::testing {
namespace {

// Pushes the store to its limits of depth, name length and number of entries. chain builds a path
// of equal names, so chain(3) is k\k\k, and zero levels give an empty path. The depth tests go
// through create_key, import and hive loading, which must refuse the same paths. The wide tests
// list thousands of values or subkeys by index, rising and falling, with changes in between, and
// compare with an order worked out separately.
std::u16string chain(size_t levels, std::u16string_view name = u"k") {
  std::u16string path;
  for (size_t i = 0; i < levels; ++i) {
    if (i) path += u'\\';
    path += name;
  }
  return path;
}

TEST(Limits, AKeyLiesAtMost512LevelsBelowItsRoot) {
  struct Case {
    const char* what;
    size_t first;   // levels created from the root
    // Zero skips the second call.
    size_t second;  // then levels created from that key
    int32_t expected;
  };
  const Case cases[] = {
      {"512 at once", 512, 0, ERROR_SUCCESS},
      {"513 at once", 513, 0, ERROR_INVALID_PARAMETER},
      {"60,000 at once", 60000, 0, ERROR_INVALID_PARAMETER},
      {"500, then 12 below", 500, 12, ERROR_SUCCESS},
      {"500, then 13 below", 500, 13, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryLog log;
    auto r = make_local_registry("", log);
    KeyId key = 0;
    bool created = false;
    int32_t rc = r->create_key(kLocalMachine, chain(c.first), key, created);
    if (c.second) {
      ASSERT_EQ(rc, ERROR_SUCCESS);
      // Depth counts from the root, not from the parent passed: 500 + 12 = 512 is allowed, 500 +
      // 13 = 513 is not.
      rc = r->create_key(key, chain(c.second, u"m"), key, created);
    }
    EXPECT_EQ(rc, c.expected);
    if (rc != ERROR_SUCCESS) {
      // Nothing of the refused path was made.
      std::u16string name;
      // For a two-step case this needs key to still name the key at level 500 after the refused
      // call; that key must have no subkey.
      EXPECT_EQ(r->enum_key(c.second ? key : kLocalMachine, 0, name), ERROR_NO_MORE_ITEMS);
    }
  }
}

TEST(Limits, TheDeepestKeySavesAndLoadsInABoundedHive) {
  ScratchDir dir;
  std::string hive = dir.file("hive.reg");
  MemoryLog log;
  {
    auto r = make_local_registry(hive, log);
    // Section i takes 22 + 2 * i bytes (brackets, line ends, HKEY_LOCAL_MACHINE and i times \k),
    // which sums to 273,920 for 512 levels, so the size check below leaves little room.
    KeyId key = create(*r, chain(reg::Tree::kMaxDepth));
    ASSERT_EQ(r->set_value(key, u"v", REG_DWORD, dword(7)), ERROR_SUCCESS);
    ASSERT_EQ(r->flush(key), ERROR_SUCCESS);
  }
  // Each of the 512 sections names its full path: about 275 KB, not the 100 MB of a 10,000
  // level key.
  EXPECT_LT(std::filesystem::file_size(hive), 300000u);
  auto r = make_local_registry(hive, log);
  KeyId key = 0;
  ASSERT_EQ(r->open_key(kLocalMachine, chain(reg::Tree::kMaxDepth), key), ERROR_SUCCESS);
  uint32_t type = 0;
  std::vector<uint8_t> data;
  EXPECT_EQ(r->query_value(key, u"v", type, data), ERROR_SUCCESS);
  std::string text;
  EXPECT_EQ(r->export_reg(kLocalMachine, text), ERROR_SUCCESS);
  // One call at the top removes the whole chain of 512 keys.
  EXPECT_EQ(r->delete_key(kLocalMachine, u"k"), ERROR_SUCCESS);
}

TEST(Limits, TooDeepOrTooLongKeysInRegTextAreRefusedWithTheirLine) {
  struct Case {
    const char* what;
    std::u16string path;
    const char* problem;
  };
  const Case cases[] = {
      {"513 levels", chain(513), "513 levels deep"},
      {"60,000 levels", chain(60000), "60000 levels deep"},
      {"a 256-character name", std::u16string(256, u'n'), "longer than 255"},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\" + to_utf8(c.path) + "]\n\"v\"=dword:1\n";
    MemoryLog log;
    auto r = make_local_registry("", log);
    std::string error;
    EXPECT_EQ(r->import_reg(text, error), ERROR_BADDB);
    EXPECT_NE(error.find("line 3:"), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    std::string hive = dir.file("deep.reg");
    write_file(hive, text);
    // The same text as a hive file makes construction throw, while the import above returned a
    // code and a message.
    EXPECT_THROW(make_local_registry(hive, log), std::runtime_error);
  }
  MemoryLog log;
  auto r = make_local_registry("", log);
  KeyId key = 0;
  bool created = false;
  EXPECT_EQ(r->create_key(kLocalMachine, std::u16string(256, u'n'), key, created), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(r->create_key(kLocalMachine, std::u16string(255, u'n'), key, created), ERROR_SUCCESS);
}

std::vector<std::u16string> values_listed(Registry& r, KeyId key, bool falling) {
  RegKeyInfo info;
  EXPECT_EQ(r.query_info(key, info), ERROR_SUCCESS);
  std::vector<std::u16string> names(info.values);
  for (uint32_t i = 0; i < info.values; ++i) {
    // Filling names by index rather than by appending gives the same vector for both directions,
    // provided the store finds an index independently of the one asked for before.
    uint32_t index = falling ? info.values - 1 - i : i;
    RegValue v;
    EXPECT_EQ(r.enum_value(key, index, v), ERROR_SUCCESS);
    names[index] = v.name;
  }
  RegValue past;
  EXPECT_EQ(r.enum_value(key, info.values, past), ERROR_NO_MORE_ITEMS);
  return names;
}

TEST(Limits, ManyValuesKeepTheirOrderAndCaseBlindNames) {
  MemoryLog log;
  auto r = make_local_registry("", log);
  KeyId key = create(*r, u"Many");
  std::vector<std::u16string> expected;
  for (int i = 0; i < 3000; ++i) {
    std::u16string name = u"Value" + to_utf16(std::to_string(i));
    ASSERT_EQ(r->set_value(key, name, REG_DWORD, dword(uint32_t(i))), ERROR_SUCCESS);
    expected.push_back(name);
  }
  // Listing interleaved with deletions (every third, from the middle out) and re-creations
  // (which come last), rising and falling.
  for (int i = 1500; i < 3000; i += 3) ASSERT_EQ(r->delete_value(key, u"VALUE" + to_utf16(std::to_string(i))), ERROR_SUCCESS);
  // Removes 1499, 1496 and so on down to 2. Values below i are still present, so value i sits at
  // index i, behind the index i / 2 just listed (749 for 1499).
  for (int i = 1499; i >= 0; i -= 3) {
    RegValue v;
    ASSERT_EQ(r->enum_value(key, uint32_t(i / 2), v), ERROR_SUCCESS);
    ASSERT_EQ(r->delete_value(key, u"value" + to_utf16(std::to_string(i))), ERROR_SUCCESS);
  }
  // This name was deleted above, so it is a new value: it goes to the end and takes the lower-case
  // spelling.
  ASSERT_EQ(r->set_value(key, u"value1500", REG_DWORD, dword(1)), ERROR_SUCCESS);
  std::vector<std::u16string> kept;
  for (int i = 0; i < 3000; ++i) {
    // Mirrors the two deletion loops: from 1500 up the numbers divisible by 3 are gone, below it
    // those with remainder 2, which leaves 2000.
    if ((i >= 1500 && (i - 1500) % 3 == 0) || (i < 1500 && (1499 - i) % 3 == 0)) continue;
    kept.push_back(expected[size_t(i)]);
  }
  kept.push_back(u"value1500");
  EXPECT_EQ(values_listed(*r, key, false), kept);
  EXPECT_EQ(values_listed(*r, key, true), kept);
  uint32_t type = 0;
  std::vector<uint8_t> data;
  EXPECT_EQ(r->query_value(key, u"vAlUe2999", type, data), ERROR_SUCCESS);
  EXPECT_EQ(data, dword(2999));
  // 2997 is 1500 + 3 * 499, the last one the first loop deleted.
  EXPECT_EQ(r->query_value(key, u"value2997", type, data), ERROR_FILE_NOT_FOUND);
}

TEST(Limits, ManySubkeysAreListedInOrderOfTheirNames) {
  MemoryLog log;
  auto r = make_local_registry("", log);
  KeyId key = create(*r, u"Parent");
  // Six digits in each name make text order equal to number order; creating them from the highest
  // down shows that listing does not follow creation.
  for (int i = 2999; i >= 0; --i) create(*r, to_utf16(std::to_string(100000 + i)), key);
  auto listed = [&](bool falling) {
    RegKeyInfo info;
    EXPECT_EQ(r->query_info(key, info), ERROR_SUCCESS);
    std::vector<std::u16string> names(info.subkeys);
    for (uint32_t i = 0; i < info.subkeys; ++i) {
      uint32_t index = falling ? info.subkeys - 1 - i : i;
      EXPECT_EQ(r->enum_key(key, index, names[index]), ERROR_SUCCESS);
    }
    return names;
  };
  std::vector<std::u16string> first = listed(false);
  ASSERT_EQ(first.size(), 3000u);
  EXPECT_EQ(first.front(), u"100000");
  EXPECT_EQ(first.back(), u"102999");
  // A key added or removed in front of the place reached last moves everything after it.
  std::u16string name;
  ASSERT_EQ(r->enum_key(key, 1500, name), ERROR_SUCCESS);
  // "0" sorts before "100000", so 101500 moves from index 1500 to 1501, and back when 100000 is
  // deleted below.
  create(*r, u"0", key);
  ASSERT_EQ(r->enum_key(key, 1501, name), ERROR_SUCCESS);
  EXPECT_EQ(name, u"101500");
  ASSERT_EQ(r->delete_key(key, u"100000"), ERROR_SUCCESS);
  ASSERT_EQ(r->enum_key(key, 1500, name), ERROR_SUCCESS);
  EXPECT_EQ(name, u"101500");
  EXPECT_EQ(listed(true), listed(false));
}

}  // namespace
}  // namespace ce::device::testing
