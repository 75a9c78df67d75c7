// LoadStringW, FindResourceW and friends on the resources embedded in this test program, and
// the module functions on the program and the runtime library.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "coredll/modules/resources.h"
#include "base/utf.h"
#include "support.h"

using modules_test::wide;

namespace {

class Strings : public modules_test::DeviceTest {};

// Must be exactly 80 characters and match string 2 of the program: size 81 holds it whole, size 80
// loses the last letter, and the tests of the stored count expect 80.
const std::u16string kEighty =
    u"Eighty characters of text, enough to measure a copy of a typical string resource";

// The size passed to LoadStringW counts the terminating NUL, so 6 holds all of "Short", 5 gives
// "Shor" and 1 leaves room for the NUL alone. The return value leaves the NUL out.
TEST_F(Strings, CopiesAtMostSizeMinusOneCharacters) {
  struct Case {
    UINT id;
    int size;
    std::u16string text;
  };
  // String resources are stored in blocks of sixteen ids. Ids 1, 2 and 4 share the block 0 to 15,
  // while 17 and 31 are the second and the last slot of the block 16 to 31.
  const Case cases[] = {
      {1, 64, u"Short"},  {1, 6, u"Short"},   {1, 5, u"Shor"},  {1, 2, u"S"},
      {1, 1, u""},        {2, 81, kEighty},   {2, 80, kEighty.substr(0, 79)},
      {4, 64, u"Umlaut \u00DC and euro \u20AC"}, {17, 64, u"Second block"}, {31, 64, u"Last of its block"},
  };
  for (const Case& c : cases) {
    // Has to stay larger than the biggest size in the table, because the element at index c.size
    // is read below.
    WCHAR buffer[100];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    INT_PTR n = LoadStringW(GetModuleHandleW(nullptr), c.id, buffer, c.size);
    EXPECT_EQ(n, static_cast<INT_PTR>(c.text.size())) << "id " << c.id << " size " << c.size;
    // Comparing one unit more than the text checks the terminator too, as this form of wide()
    // takes a length and does not stop at a NUL.
    EXPECT_EQ(wide(buffer, c.text.size() + 1), c.text + u'\0') << "id " << c.id << " size " << c.size;
    EXPECT_EQ(buffer[c.size], L'#') << "nothing is written past the buffer";
  }
}

// The string table of the device's language, or the closest one there is.
TEST_F(Strings, TheDevicesLanguageChoosesTheTableAndAnotherLanguageStandsIn) {
  struct Case {
    DWORD language;  // 0: the device names none
    const char* battery;
  };
  // The low ten bits of a language identifier name the language and the bits above them the
  // regional variant: 0x0407 and 0x0807 share 0x07, 0x040C and 0x080C share 0x0C.
  const Case cases[] = {
      {0x0407, "Akku"},      {0x0807, "Akku"},    // the language, another German
      {0x040C, "Batterie"},  {0x080C, "Batterie"},  // French: the neutral table
      {0x0411, "Battery"},   {0, "Battery"},       // no such table: English (United States)
  };
  for (const Case& c : cases) {
    // Without a new boot, the SysLang value written for one case would still choose the table in
    // the next. The last case writes no value and depends on this.
    DeviceTest::SetUp();  // a fresh device
    if (c.language) {
      HKEY key = nullptr;
      ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"MUI", 0, nullptr, 0, 0, nullptr, &key, nullptr), ERROR_SUCCESS);
      RegSetValueExW(key, L"SysLang", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&c.language), sizeof c.language);
      RegCloseKey(key);
    }
    WCHAR buffer[32] = {};
    EXPECT_GT(LoadStringW(nullptr, 48, buffer, 32), 0) << c.language;
    EXPECT_EQ(wide(buffer), wide(c.battery)) << c.language;
    // A table in one language serves every device.
    EXPECT_GT(LoadStringW(nullptr, 80, buffer, 32), 0) << c.language;
    EXPECT_EQ(wide(buffer), wide("Nur deutsch")) << c.language;
  }
}

TEST_F(Strings, MissingStringsLeaveAnEmptyBuffer) {
  // 3 lies in a block that exists (an empty slot); 40 and 1000 in blocks that do not.
  for (UINT id : {3u, 40u, 1000u, 0x10000u}) {
    // The second character is a marker: it shows that a missing string costs the buffer its first
    // character and nothing more.
    WCHAR buffer[8] = {L'x', L'y', 0};
    EXPECT_EQ(LoadStringW(nullptr, id, buffer, 8), 0) << id;
    EXPECT_EQ(buffer[0], 0) << id;
    EXPECT_EQ(buffer[1], L'y') << "only the first character is cleared";
    EXPECT_EQ(LoadStringW(nullptr, id, nullptr, 0), 0) << id;
  }
}

// With a null buffer and size 0 the result is an address instead of a length, which is why it is
// cast from an integer to a pointer. Characters read through it need an explicit length unless the
// resource stores a NUL.
TEST_F(Strings, NullBufferGivesTheStringInsideTheResource) {
  auto* plain = reinterpret_cast<const WCHAR*>(LoadStringW(nullptr, 1, nullptr, 0));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(wide(plain, 5), u"Short");
  EXPECT_EQ(plain[-1], 5) << "the count stored before the characters";
  // Strings of a block lie one after another, each behind its count, so the unit after the five
  // letters of string 1 is the count of string 2, which is 80.
  EXPECT_EQ(plain[5], 80) << "no NUL is stored: the next string's count follows";
  EXPECT_EQ(reinterpret_cast<const WCHAR*>(LoadStringW(nullptr, 1, nullptr, 0)), plain) << "the same address";

  auto* stored = reinterpret_cast<const WCHAR*>(LoadStringW(nullptr, 256, nullptr, 0));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(wide(stored), u"Stored") << "NUL-terminated in the resource";
  // Six letters and the NUL make 7.
  EXPECT_EQ(stored[-1], 7) << "the stored NUL is counted";

  // In this form the buffer argument is really the address of a pointer variable, and the return
  // value is the length again.
  const WCHAR* address = nullptr;  // a zero size: the address goes to the buffer
  EXPECT_EQ(LoadStringW(nullptr, 2, reinterpret_cast<LPWSTR>(&address), 0), 80);
  EXPECT_EQ(wide(address, 80), kEighty);
}

class Resources : public modules_test::DeviceTest {};

TEST_F(Resources, FindsByIdNameAndNumberText) {
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC r = FindResourceW(self, MAKEINTRESOURCE(100), RT_RCDATA);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(SizeofResource(self, r), 6u);
  const auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(self, r)));
  ASSERT_NE(data, nullptr);
  // The six bytes are the 16-bit values 1, 2 and 3, low byte first.
  EXPECT_EQ(std::vector<uint8_t>(data, data + 6), (std::vector<uint8_t>{1, 0, 2, 0, 3, 0}));

  // A name of # and decimal digits means the numeric id, so both spellings must give the very same
  // handle.
  EXPECT_EQ(FindResourceW(self, L"#100", RT_RCDATA), r);
  EXPECT_NE(FindResourceW(self, L"named", RT_RCDATA), nullptr) << "names match regardless of case";
  EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCE(7), L"Custom"), nullptr);

  // find_resource takes the type before the name, the reverse of FindResourceW.
  auto bytes = ce::modules::find_resource(nullptr, RT_RCDATA, L"NAMED");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "abc");
}

// The error tells which step of the search failed: type RT_RCDATA exists but has no 101, while
// RT_BITMAP is absent altogether. The number 70000 does not fit in the 16 bits of an id and counts
// as a name that is not found.
TEST_F(Resources, MissingResourcesSayWhy) {
  struct Case {
    HMODULE module;
    LPCWSTR name;
    LPCWSTR type;
    DWORD error;
  };
  const Case cases[] = {
      {nullptr, MAKEINTRESOURCE(101), RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
      {nullptr, MAKEINTRESOURCE(100), RT_BITMAP, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {nullptr, L"#70000", RT_RCDATA, ERROR_RESOURCE_NAME_NOT_FOUND},
      {reinterpret_cast<HMODULE>(0x1000), MAKEINTRESOURCE(100), RT_RCDATA, ERROR_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the code left by the case before cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(FindResourceW(c.module, c.name, c.type), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  HMODULE self = GetModuleHandleW(nullptr);
  // The address of a local variable stands in for a handle that lies outside the module's
  // resources.
  HRSRC foreign = reinterpret_cast<HRSRC>(&self);
  EXPECT_EQ(LoadResource(self, foreign), nullptr) << "an HRSRC that is not the module's";
  EXPECT_EQ(SizeofResource(self, foreign), 0u);
}

class Modules : public modules_test::DeviceTest {};

TEST_F(Modules, NamesTheProgramAndTheRuntime) {
  HMODULE program = GetModuleHandleW(nullptr);
  ASSERT_NE(program, nullptr);
  // The literal is split because E is a hexadecimal digit: written in one piece, the escape would
  // run on into the E of ELF.
  EXPECT_EQ(std::memcmp(program, "\x7f" "ELF", 4), 0) << "a module handle is its image's address";

  HMODULE coredll = GetModuleHandleW(L"coredll.dll");
  ASSERT_NE(coredll, nullptr);
  EXPECT_NE(coredll, program);
  // The lookup ignores case and works without the extension; the library's own file name leads to
  // the same handle as well.
  EXPECT_EQ(GetModuleHandleW(L"CoreDll"), coredll);
  EXPECT_EQ(GetModuleHandleW(L"libcoredll.so"), coredll);
  EXPECT_EQ(ce::modules::module_from_address(reinterpret_cast<const void*>(&LoadStringW)), coredll);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddressW(coredll, L"LoadStringW")), reinterpret_cast<void*>(&LoadStringW));
  EXPECT_EQ(GetProcAddressW(coredll, L"gtest_unknown_function"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

  SetLastError(0);
  EXPECT_EQ(GetModuleHandleW(L"nothing.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(coredll)) << "a linked module stays";
}

TEST_F(Modules, GivesFileNamesAndTruncatesThem) {
  WCHAR path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  ASSERT_GT(n, 0u);
  std::u16string name = wide(path, n);
  EXPECT_TRUE(name.ends_with(u"/modules_resources_test")) << ce::to_utf8(name);
  EXPECT_EQ(name[0], u'/');

  // Five units take four characters of the path and a NUL. Truncation shows in the return value,
  // which equals the buffer size, and in the last error.
  WCHAR small[5];
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(wide(small, 5), name.substr(0, 4) + u'\0');
}

}  // namespace
