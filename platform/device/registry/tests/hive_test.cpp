// The hive file: what it looks like, that every value survives a save and a load exactly, and
// that a malformed hive is refused without being touched.
#include <stdexcept>

#include "fixture.h"

namespace ce::device::testing {
namespace {

// Checks the hive file from both sides: stores built by make_local_registry write it through
// flush, and later stores built on the same path read it while being constructed. A bad file
// therefore shows up as an exception from that call, not as an error code. The round-trip table is
// used twice, to set the values and to check them after the reload. Other tests compare the exact
// file text, load text typed by hand, or feed broken text and look at the message.
struct RoundTripCase {
  const char* what;
  std::u16string name;
  uint32_t type;
  std::vector<uint8_t> data;
};

// The names must differ even without regard to case, since the reload check compares the number of
// stored values with the size of this table.
std::vector<RoundTripCase> round_trip_cases() {
  std::vector<uint8_t> long_blob;
  // 300 bytes make the writer wrap the hex list; cutting i * 7 to a byte runs through all 256
  // values, i = 37 giving 259, stored as 3.
  for (int i = 0; i < 300; ++i) long_blob.push_back(uint8_t(i * 7));
  std::vector<uint8_t> embedded_nul = sz(u"ab");
  // Gives 61 00 00 00 62 00 00 00: even length and properly terminated, but with a NUL character
  // inside, so it must be written as hex(1).
  embedded_nul.insert(embedded_nul.begin() + 2, {0, 0});
  std::vector<uint8_t> odd = sz(u"abc");
  // Leaves 7 of 8 bytes, with half a UTF-16 unit at the end, which a quoted string could not give
  // back.
  odd.pop_back();
  // The REG_SZ rows cover both written forms, quoted and hex(1). The multi-string passes its
  // length 4 because a plain literal would end at its first NUL. A REG_DWORD of two bytes does not
  // fit the dword form and goes out as a hex list with its type.
  return {
      {"plain string", u"Text", REG_SZ, sz(u"Battery power")},
      {"empty string", u"Empty", REG_SZ, sz(u"")},
      {"escapes", u"Escapes", REG_SZ, sz(u"C:\\path\\ \"quoted\" \\")},
      {"non-ASCII", u"Unicode", REG_SZ, sz(u"Gr\u00fc\u00dfe \u65e5\u672c \U0001F50B")},
      {"tab and semicolon", u"Tab", REG_SZ, sz(u"a\tb;c")},
      {"line break", u"Lines", REG_SZ, sz(u"one\r\ntwo")},
      {"odd length", u"Odd", REG_SZ, odd},
      {"embedded NUL", u"EmbeddedNul", REG_SZ, embedded_nul},
      {"missing NUL", u"NoNul", REG_SZ, sz(u"abc", false)},
      {"no bytes at all", u"Zero", REG_SZ, {}},
      {"lone surrogate", u"Surrogate", REG_SZ, sz(u"x\xD800y")},
      {"expandable", u"Expand", REG_EXPAND_SZ, sz(u"%windir%\\x")},
      {"multi", u"Multi", REG_MULTI_SZ, sz(std::u16string(u"a\0b\0", 4))},
      {"dword", u"Dword", REG_DWORD, dword(0x3c)},
      {"dword max", u"DwordMax", REG_DWORD, dword(0xffffffff)},
      {"short dword", u"ShortDword", REG_DWORD, bytes({1, 2})},
      {"binary", u"Binary", REG_BINARY, bytes({0, 0xff, 0x10})},
      {"long binary", u"LongBinary", REG_BINARY, long_blob},
      {"empty binary", u"EmptyBinary", REG_BINARY, {}},
      {"none", u"None", REG_NONE, {}},
      {"unusual type", u"Odd type", 0x12345, bytes({9})},
      {"default value", u"", REG_SZ, sz(u"default")},
      {"name with quotes", u"say \"hi\"", REG_DWORD, dword(1)},
      {"name with backslashes", u"a\\b\\", REG_DWORD, dword(2)},
      {"name that is @", u"@", REG_DWORD, dword(3)},
      {"non-ASCII name", u"\u00c4rger", REG_DWORD, dword(4)},
  };
}

TEST(Hive, EveryValueSurvivesSaveAndLoadExactly) {
  ScratchDir dir;
  std::string hive = dir.file("hive.reg");
  MemoryLog log;
  std::string first;
  {
    auto r = make_local_registry(hive, log);
    KeyId key = create(*r, u"Software\\Round Trip");
    for (const auto& c : round_trip_cases()) {
      ASSERT_EQ(r->set_value(key, c.name, c.type, c.data), ERROR_SUCCESS) << c.what;
    }
    create(*r, u"Software\\Empty key");
    // The writer puts key names between the brackets without escaping, so the parser has to find
    // the closing ']' behind the one in the name and keep the trailing space.
    create(*r, u"Software\\Odd [name] \"x\" \u00e9 ", kCurrentUser);
    KeyId root_values = kClassesRoot;
    ASSERT_EQ(r->set_value(root_values, u"AtRoot", REG_DWORD, dword(7)), ERROR_SUCCESS);
    // One flush is enough for changes under three roots: the hive is a single file, and the key
    // passed does not limit what is written.
    ASSERT_EQ(r->flush(kLocalMachine), ERROR_SUCCESS);
    first = read_file(hive);
  }
  auto r = make_local_registry(hive, log);
  KeyId key = 0;
  ASSERT_EQ(r->open_key(kLocalMachine, u"Software\\Round Trip", key), ERROR_SUCCESS);
  for (const auto& c : round_trip_cases()) {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    ASSERT_EQ(r->query_value(key, c.name, type, data), ERROR_SUCCESS) << c.what;
    EXPECT_EQ(type, c.type) << c.what;
    EXPECT_EQ(data, c.data) << c.what;
  }
  RegKeyInfo info;
  ASSERT_EQ(r->query_info(key, info), ERROR_SUCCESS);
  EXPECT_EQ(info.values, round_trip_cases().size());

  KeyId other = 0;
  EXPECT_EQ(r->open_key(kLocalMachine, u"Software\\Empty key", other), ERROR_SUCCESS);
  ASSERT_EQ(r->open_key(kCurrentUser, u"Software", other), ERROR_SUCCESS);
  std::u16string name;
  ASSERT_EQ(r->enum_key(other, 0, name), ERROR_SUCCESS);
  EXPECT_EQ(name, u"Odd [name] \"x\" \u00e9 ");

  // The reloaded tree writes the same file again.
  std::string error;
  ASSERT_EQ(r->import_reg("REGEDIT4\n", error), ERROR_SUCCESS);
  ASSERT_EQ(r->flush(kLocalMachine), ERROR_SUCCESS);
  std::string whole = read_file(hive);
  // Byte equality also covers order: values must come back in order of creation, or the second
  // file would list them differently.
  EXPECT_EQ(whole, first);
}

TEST(Hive, IsReadableRegText) {
  ScratchDir dir;
  std::string hive = dir.file("hive.reg");
  MemoryLog log;
  auto r = make_local_registry(hive, log);
  KeyId key = create(*r, u"System\\GDI\\ROTATION");
  r->set_value(key, u"Angle", REG_DWORD, dword(90));
  r->set_value(key, u"", REG_SZ, sz(u"a \"b\" c:\\"));
  r->set_value(key, u"Odd", REG_SZ, bytes({0x41, 0, 0x42}));
  r->set_value(key, u"Multi", REG_MULTI_SZ, sz(std::u16string(u"a\0", 2)));
  // The text "Blob"=hex: takes 11 columns and a byte with its comma 3, so 22 bytes end exactly at
  // column 77, the wrap limit; the other 8 go on the next line.
  std::vector<uint8_t> blob(30, 0xab);
  r->set_value(key, u"Blob", REG_BINARY, blob);
  create(*r, u"Software\\Empty", kCurrentUser);
  ASSERT_EQ(r->flush(key), ERROR_SUCCESS);
  // The key count in the last line includes parents made on the way: System, GDI, ROTATION,
  // Software and Empty give 5. Roots without values have neither a section nor a place in the
  // count.
  EXPECT_EQ(read_file(hive),
            "REGEDIT4\n"
            "; Registry hive of the device; its last line counts its keys and values.\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software]\n"
            "\n"
            "[HKEY_CURRENT_USER\\Software\\Empty]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\System]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\System\\GDI]\n"
            "\n"
            "[HKEY_LOCAL_MACHINE\\System\\GDI\\ROTATION]\n"
            "\"Angle\"=dword:0000005a\n"
            "@=\"a \\\"b\\\" c:\\\\\"\n"
            "\"Odd\"=hex(1):41,00,42\n"
            "\"Multi\"=hex(7):61,00,00,00,00,00\n"
            "\"Blob\"=hex:ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,ab,\\\n"
            "  ab,ab,ab,ab,ab,ab,ab,ab\n"
            "\n"
            "; End of the hive: 5 keys, 5 values.\n");
}

TEST(Hive, HandWrittenFileLoads) {
  ScratchDir dir;
  std::string hive = dir.file("hive.reg");
  // Uses forms that the writer does not produce but the parser accepts: a byte order mark, CRLF,
  // spaces around '=' and in the hex list, one-digit numbers, and deletion of a key that does not
  // exist.
  write_file(hive,
             "\xEF\xBB\xBFREGEDIT4\r\n"
             "; the default image\r\n"
             "\r\n"
             "[hkey_local_machine\\Software\\OEM\\Power]\r\n"
             "\"HiddenUnknownBar\" = dword:1\r\n"
             "\"Blob\"=hex:01, 2,\\\r\n"
             "    ff\r\n"
             "\"Gone\"=dword:2\r\n"
             "\"Gone\"=-\r\n"
             "[-HKEY_LOCAL_MACHINE\\Software\\OEM\\Power\\Nothing]\r\n");
  MemoryLog log;
  auto r = make_local_registry(hive, log);
  KeyId key = 0;
  ASSERT_EQ(r->open_key(kLocalMachine, u"\\SOFTWARE\\oem\\power", key), ERROR_SUCCESS);
  uint32_t type = 0;
  std::vector<uint8_t> data;
  ASSERT_EQ(r->query_value(key, u"hiddenunknownbar", type, data), ERROR_SUCCESS);
  EXPECT_EQ(type, uint32_t(REG_DWORD));
  EXPECT_EQ(data, dword(1));
  ASSERT_EQ(r->query_value(key, u"Blob", type, data), ERROR_SUCCESS);
  EXPECT_EQ(data, bytes({1, 2, 0xff}));
  // Entries of a section take effect in file order, so the later deletion wins over the set.
  EXPECT_EQ(r->query_value(key, u"Gone", type, data), ERROR_FILE_NOT_FOUND);
}

struct MalformedCase {
  const char* text;
  int line;
  const char* problem;  // part of the message
};

TEST(Hive, MalformedFileIsRefusedAndLeftUntouched) {
  const MalformedCase cases[] = {
      {"", 1, "REGEDIT4"},
      {"REGEDIT5\n[HKEY_LOCAL_MACHINE\\A]\n", 1, "REGEDIT4"},
      {"REGEDIT4\n\"v\"=dword:1\n", 2, "before the first key"},
      {"REGEDIT4\n[HKEY_NOWHERE\\A]\n", 2, "unknown root"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A\n", 2, "']'"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:123456789\n", 3, "dword"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:xyz\n", 3, "dword"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=hex:01,zz\n", 3, "byte list"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=hex(q):01\n", 3, "hex(N)"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"open\n", 3, "not closed"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"a\\n\"\n", 3, "escape"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"\xff\"\n", 3, "UTF-8"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=\"x\" trailing\n", 3, "after the data"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\" dword:1\n", 3, "'='"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=qword:1\n", 3, "unknown data format"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\n\"v\"=hex:01,\\\n", 4, "continuation"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=hex:01,\\\n 02 x\n\"w\"=dword:1\n", 3, "byte list"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\nstray text\n", 3, "expected a [key]"},
      {"REGEDIT4\n[-HKEY_LOCAL_MACHINE]\n", 2, "root key cannot be deleted"},
      {"REGEDIT4\n[-HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:1\n", 3, "being deleted"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"\"=dword:1\n", 3, "empty value name"},
  };
  ScratchDir dir;
  MemoryLog log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string hive = dir.file("bad.reg");
    write_file(hive, c.text);
    try {
      auto r = make_local_registry(hive, log);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(hive), std::string::npos) << message;
      EXPECT_NE(message.find("line " + std::to_string(c.line) + ":"), std::string::npos) << message;
      EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    }
    // Read after the failed construction, so a store that rewrote or emptied the file before
    // giving up would be caught.
    EXPECT_EQ(read_file(hive), c.text);
  }
}

TEST(Hive, UnreadableFileIsRefused) {
  ScratchDir dir;
  MemoryLog log;
  // The path exists but is no readable file; it must not be taken for a missing hive, which would
  // start an empty registry.
  EXPECT_THROW(make_local_registry(dir.path(), log), std::runtime_error);  // a folder
}

}  // namespace
}  // namespace ce::device::testing
