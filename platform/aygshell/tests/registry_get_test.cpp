// The shell's registry readers against the real registry of a private device.
#include <windows.h>
#include <aygshell.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Creates the key or opens the one already there, so several values can go under one key.
// ASSERT_EQ needs a function returning void, and a failure leaves only this helper, not the test
// that called it.
void set_value(LPCWSTR key, LPCWSTR name, DWORD type, const void* data, DWORD size) {
  HKEY h;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, 0, nullptr, &h, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(h, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(h);
}

std::u16string text(const WCHAR* s) { return std::u16string(reinterpret_cast<const char16_t*>(s)); }

// Three values under one key: a number, a text, and two raw bytes, which are too few for a DWORD.
class RegistryGet : public ::testing::Test {
 protected:
  void SetUp() override {
    DWORD five = 5;
    set_value(L"Software\\Test", L"Number", REG_DWORD, &five, sizeof(five));
    // The size is in bytes and counts the NUL: six characters of 2 bytes make 12.
    set_value(L"Software\\Test", L"Text", REG_SZ, L"hello", 12);
    set_value(L"Software\\Test", L"Short", REG_BINARY, "\x01\x02", 2);
  }
};

// The key is found whatever its letter case. A missing key, a missing name and a value of another
// type all fail.
TEST_F(RegistryGet, DwordResults) {
  struct Case {
    LPCWSTR key;
    LPCWSTR name;
    bool ok;
  } cases[] = {
      {L"Software\\Test", L"Number", true},   {L"software\\TEST", L"Number", true},
      {L"Software\\Missing", L"Number", false}, {L"Software\\Test", L"Missing", false},
      {L"Software\\Test", L"Text", false},    {L"Software\\Test", L"Short", false},
  };
  for (const auto& c : cases) {
    // The 77 is neither the stored 5 nor 0, so a failed read that wrote or cleared the value would
    // show.
    DWORD value = 77;
    HRESULT hr = RegistryGetDWORD(HKEY_LOCAL_MACHINE, c.key, c.name, &value);
    EXPECT_EQ(hr == S_OK, c.ok);
    EXPECT_EQ(value, c.ok ? 5u : 77u) << "a failed read leaves the value untouched";
  }
  EXPECT_EQ(RegistryGetDWORD(HKEY_LOCAL_MACHINE, L"Software\\Test", L"Number", nullptr), E_INVALIDARG);
}

// "hello" needs six characters with its NUL: fewer fail and write nothing.
TEST_F(RegistryGet, StringMustFitWithItsNul) {
  WCHAR buffer[8];
  // The filler makes stray writes visible, both after the failed read and behind the text of the
  // good one.
  for (auto& c : buffer) c = L'#';
  EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, L"Software\\Test", L"Text", buffer, 5), HRESULT_FROM_WIN32(ERROR_MORE_DATA));
  EXPECT_EQ(buffer[0], L'#') << "a text too long for the buffer writes nothing";

  // An exact fit: "hello" and its NUL fill places 0 to 5, so place 6 must still hold the filler.
  ASSERT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, L"Software\\Test", L"Text", buffer, 6), S_OK);
  EXPECT_EQ(text(buffer), u"hello");
  EXPECT_EQ(buffer[6], L'#') << "nothing is written past the text";
}

TEST_F(RegistryGet, StringErrorsLeaveTheBuffer) {
  WCHAR buffer[8] = L"keep";
  // A number is not turned into text, even with room for it.
  EXPECT_NE(RegistryGetString(HKEY_LOCAL_MACHINE, L"Software\\Test", L"Number", buffer, 8), S_OK);
  EXPECT_NE(RegistryGetString(HKEY_LOCAL_MACHINE, L"Software\\Test", L"Missing", buffer, 8), S_OK);
  EXPECT_NE(RegistryGetString(HKEY_LOCAL_MACHINE, L"Software\\Nope", L"Text", buffer, 8), S_OK);
  EXPECT_EQ(text(buffer), u"keep");
  // A buffer of no characters is a bad argument, not a text that is too long, so the error differs
  // from the one for five characters.
  EXPECT_EQ(RegistryGetString(HKEY_LOCAL_MACHINE, L"Software\\Test", L"Text", buffer, 0), E_INVALIDARG);
}

}  // namespace
