// Registry values through the API: reading (type, size, data, short buffers), writing every type,
// deleting and enumerating.
#include <cstring>

#include "api_fixture.h"

namespace regtest {
namespace {

const BYTE* bytes_of(const void* p) { return static_cast<const BYTE*>(p); }

// One value is queried under several pairings of buffers and sizes, each a row of the table. The
// value is stored as ACSuspendTimeout and asked for in lower case, so every row that succeeds also
// shows that names match without regard to case.
TEST_F(RegApi, QueryHandsOutTypeSizeAndData) {
  HKEY key = create(L"\\System\\CurrentControlSet\\Control\\Power\\Timeouts");
  set_dword(key, L"ACSuspendTimeout", 0x3c);
  const struct {
    const char* what;
    bool want_type;
    bool want_data;
    int size_in;  // -1: no size
    LONG result;
    DWORD size_out;
    bool data_written;
  } cases[] = {
      {"type only", true, false, -1, ERROR_SUCCESS, 0, false},
      {"size only", false, false, 0, ERROR_SUCCESS, 4, false},
      {"exact buffer", true, true, 4, ERROR_SUCCESS, 4, true},
      {"larger buffer", false, true, 8, ERROR_SUCCESS, 4, true},
      {"short buffer", true, true, 3, ERROR_MORE_DATA, 4, false},
      {"buffer without size", true, true, -1, ERROR_INVALID_PARAMETER, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The starting values are markers: a 99 or 0xdeadbeef that is still there afterwards was not
    // written. The buffer is two DWORDs long, so the 8-byte row stays in bounds and a write beyond
    // the 4-byte value shows up in data[1]. When size_in is -1 the converted size is meaningless,
    // but its address is not passed either.
    DWORD type = 99, size = DWORD(c.size_in), data[2] = {0xdeadbeef, 0xdeadbeef};
    LONG r = RegQueryValueExW(key, L"acsuspendtimeout", nullptr, c.want_type ? &type : nullptr,
                              c.want_data ? reinterpret_cast<BYTE*>(data) : nullptr, c.size_in >= 0 ? &size : nullptr);
    EXPECT_EQ(r, c.result);
    // A short buffer still reports the type and the full size: 3 bytes offered for a 4-byte value
    // give ERROR_MORE_DATA with size 4. Only after ERROR_INVALID_PARAMETER are type and size left
    // unchecked.
    if (c.want_type && r != ERROR_INVALID_PARAMETER) {
      EXPECT_EQ(type, DWORD(REG_DWORD));
    }
    if (c.size_in >= 0 && r != ERROR_INVALID_PARAMETER) {
      EXPECT_EQ(size, c.size_out);
    }
    EXPECT_EQ(data[0], c.data_written ? 0x3cu : 0xdeadbeefu);
    EXPECT_EQ(data[1], 0xdeadbeefu) << "nothing is written past the value";
  }
  // The reserved pointer must be null; pointing at a zero is refused even though the other
  // arguments are valid.
  DWORD reserved = 0, size = 4;
  EXPECT_EQ(RegQueryValueExW(key, L"ACSuspendTimeout", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(RegApi, QueryOfMissingOrMistypedValue) {
  HKEY key = create(L"MUI");
  // Sizes are in bytes and count the terminator: four characters and a null, two bytes each, make
  // 10.
  ASSERT_EQ(RegSetValueExW(key, L"SysLang", 0, REG_SZ, bytes_of(L"0409"), 10), ERROR_SUCCESS);
  DWORD type = 99, value = 7, size = 4;
  EXPECT_EQ(RegQueryValueExW(key, L"Missing", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_FILE_NOT_FOUND);
  // A failed query leaves the caller's buffer alone, so a default placed there beforehand
  // survives.
  EXPECT_EQ(value, 7u);
  // A string read with a 4-byte buffer and no type check does not fit.
  EXPECT_EQ(RegQueryValueExW(key, L"SysLang", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(value, 7u);
  RegCloseKey(key);
}

TEST_F(RegApi, NullAndEmptyNamesAreTheDefaultValue) {
  HKEY key = create(L"Defaults");
  DWORD size = 4, value = 0;
  // Before anything is stored the default value is missing like any other; it does not read as
  // empty.
  EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  set_dword(key, nullptr, 11);
  EXPECT_EQ(RegQueryValueExW(key, L"", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(value, 11u);
  set_dword(key, L"", 12);
  // The size is both input and output. The query before it left 4 there, the length of the DWORD,
  // which serves again as the capacity here.
  EXPECT_EQ(RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(value, 12u);
  EXPECT_EQ(RegDeleteValueW(key, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(key, L"", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

// All values are written before the first is read back, so one write that disturbed another value
// would be noticed.
TEST_F(RegApi, SetStoresEveryTypeExactly) {
  HKEY key = create(L"Types");
  // As 16-bit characters this is "a", null, "b", null and the closing null: 10 bytes.
  const BYTE multi[] = {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0};
  // Three bytes are not a whole number of 16-bit characters. Stored as REG_SZ they must come back
  // as 3 bytes, neither padded nor terminated.
  const BYTE odd[] = {'a', 0, 'b'};
  DWORD dword = 0x12345678;
  const struct {
    LPCWSTR name;
    DWORD type;
    const BYTE* data;
    DWORD size;
  } cases[] = {
      {L"none", REG_NONE, nullptr, 0},
      {L"sz", REG_SZ, bytes_of(L"Battery"), 16},
      {L"empty sz", REG_SZ, bytes_of(L""), 2},
      {L"odd sz", REG_SZ, odd, 3},
      {L"expand", REG_EXPAND_SZ, bytes_of(L"%x%"), 8},
      {L"binary", REG_BINARY, odd, 3},
      {L"dword", REG_DWORD, bytes_of(&dword), 4},
      {L"multi", REG_MULTI_SZ, multi, sizeof multi},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(RegSetValueExW(key, c.name, 0, c.type, c.data, c.size), ERROR_SUCCESS);
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(ce::to_utf8(reinterpret_cast<const char16_t*>(c.name)));
    BYTE data[32];
    DWORD type = 99, size = sizeof data;
    ASSERT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    ASSERT_EQ(size, c.size);
    // The REG_NONE row has null data, which memcmp must not be given even for a length of 0.
    if (c.size > 0) {
      EXPECT_EQ(std::memcmp(data, c.data, c.size), 0);
    }
  }
  // Writing again replaces type and data.
  ASSERT_EQ(RegSetValueExW(key, L"SZ", 0, REG_DWORD, bytes_of(&dword), 4), ERROR_SUCCESS);
  // The rewrite used the name SZ and this query uses sz, so both must reach the same value. With
  // null data a size of 0 is a question about the length, not a short buffer, and the call
  // succeeds.
  DWORD type = 0, size = 0;
  ASSERT_EQ(RegQueryValueExW(key, L"sz", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(size, 4u);

  // Null data is refused once the size is nonzero; with size 0 it was accepted above.
  EXPECT_EQ(RegSetValueExW(key, L"v", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueExW(key, L"line\nbreak", 0, REG_DWORD, bytes_of(&dword), 4), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(RegApi, DeleteValue) {
  HKEY key = create(L"Values");
  set_dword(key, L"Gone", 1);
  set_dword(key, L"Kept", 2);
  EXPECT_EQ(RegDeleteValueW(key, L"GONE"), ERROR_SUCCESS);
  // Both queries below pass no data buffer, so they only ask whether the value exists.
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, L"Gone", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExW(key, L"Kept", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, L"Gone"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

// The names are created in an order that is not alphabetical, and the first one is then deleted.
// The rest close up: First moves to index 0 and Third to index 1.
TEST_F(RegApi, EnumValuesInOrderOfCreation) {
  HKEY key = create(L"Enum");
  set_dword(key, L"Second", 2);
  ASSERT_EQ(RegSetValueExW(key, L"First", 0, REG_SZ, bytes_of(L"abc"), 8), ERROR_SUCCESS);
  set_dword(key, L"Third", 3);
  ASSERT_EQ(RegDeleteValueW(key, L"Second"), ERROR_SUCCESS);

  WCHAR name[16];
  BYTE data[16];
  // The name's length is in characters and the data's in bytes. Going in, chars is the capacity
  // with room for the terminator; on success it comes back without it, 5 for "First".
  DWORD chars = 16, type = 0, size = sizeof data;
  ASSERT_EQ(RegEnumValueW(key, 0, name, &chars, nullptr, &type, data, &size), ERROR_SUCCESS);
  EXPECT_EQ(text(name), u"First");
  EXPECT_EQ(chars, 5u);
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(text(reinterpret_cast<WCHAR*>(data)), u"abc");

  // The previous call left 5 in chars, which is too small for "Third", so the capacity has to be
  // set again before each call.
  chars = 16;
  size = 0;
  ASSERT_EQ(RegEnumValueW(key, 1, name, &chars, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(text(name), u"Third");
  EXPECT_EQ(size, 4u) << "size only";

  chars = 16;
  size = 2;
  EXPECT_EQ(RegEnumValueW(key, 1, name, &chars, nullptr, &type, data, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  chars = 5;  // "Third" needs 6
  EXPECT_EQ(RegEnumValueW(key, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  // When the name does not fit, the count returned includes the terminator, unlike the count on
  // success.
  EXPECT_EQ(chars, 6u);
  chars = 16;
  // Two values remain, so index 2 is the first past the end, the point where an enumeration loop
  // stops.
  EXPECT_EQ(RegEnumValueW(key, 2, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegEnumValueW(key, 0, nullptr, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

}  // namespace
}  // namespace regtest
