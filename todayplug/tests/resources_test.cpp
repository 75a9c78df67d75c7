// The built library: its exports, string 1 used straight from the resource, dialog 500 and the
// options dialog, and the eleven icon groups.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <span>

#include "base/utf.h"
#include "plugin_fixture.h"

namespace {

using todayplug_test::Plugin;

std::u16string wide(const char* text) { return ce::to_utf16(text); }

class PluginLibrary : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, but TearDown still runs, which is why it checks dll_
  // for null.
  void SetUp() override {
    path_ = wide(TODAYPLUG_LIBRARY);
    dll_ = LoadLibraryW(reinterpret_cast<LPCWSTR>(path_.c_str()));
    ASSERT_NE(dll_, nullptr);
  }
  void TearDown() override {
    if (dll_) FreeLibrary(dll_);
  }
  // The span points into the loaded module and copies nothing, so it must not be used after
  // FreeLibrary. A resource that does not exist gives an empty span, which the icon test relies on
  // for absent ids.
  std::span<const uint8_t> resource(LPCWSTR type, int id) const {
    HRSRC found = FindResourceW(dll_, MAKEINTRESOURCE(id), type);
    if (!found) return {};
    const void* data = LockResource(LoadResource(dll_, found));
    return {static_cast<const uint8_t*>(data), SizeofResource(dll_, found)};
  }

  Plugin plugin_;  // the device, and a host window for the dialog
  std::u16string path_;
  HMODULE dll_ = nullptr;
};

// Little-endian and without a bounds check: the caller must know that at + 1 is inside the data.
// The bytes 8C 00 give 140.
uint16_t word(std::span<const uint8_t> d, size_t at) { return uint16_t(d[at] | d[at + 1] << 8); }
uint32_t dword(std::span<const uint8_t> d, size_t at) { return word(d, at) | uint32_t(word(d, at + 2)) << 16; }
// Reads UTF-16 up to a zero word or the end of the data and leaves `at` just past the terminator,
// ready for the next field. "Dialog" starting at 22 takes six characters and a NUL, 14 bytes, so
// `at` becomes 36.
std::string text_at(std::span<const uint8_t> d, size_t& at) {
  std::u16string s;
  while (at + 1 < d.size() && word(d, at)) s += char16_t(word(d, at)), at += 2;
  at += 2;
  return ce::to_utf8(s);
}

TEST_F(PluginLibrary, ExportsTheTwoOrdinalsOnly) {
  EXPECT_NE(GetProcAddressW(dll_, MAKEINTRESOURCE(240)), nullptr);
  EXPECT_NE(GetProcAddressW(dll_, MAKEINTRESOURCE(241)), nullptr);
  for (LPCWSTR name : {L"InitializeCustomItem", L"CustomItemOptionsDlgProc", L"DllMain"}) {
    EXPECT_EQ(GetProcAddressW(dll_, name), nullptr) << todayplug_test::utf8(name);
  }
}

TEST_F(PluginLibrary, ClassNameIsUsedStraightFromTheResource) {
  // With no buffer the return value is not a length but a pointer to the string inside the
  // resource, hence the cast.
  auto* text = reinterpret_cast<const WCHAR*>(LoadStringW(dll_, 1, nullptr, 0));
  ASSERT_NE(text, nullptr);
  // Eight characters are compared, seven letters and the NUL. String resources are stored with a
  // length, so the terminator has to be part of the text for the pointer to serve as a class name.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(text), 8), std::u16string(u"Tessaly\0", 8))
      << "stored with its terminating NUL";
  WNDCLASSW wc{};
  ASSERT_TRUE(GetClassInfoW(dll_, text, &wc)) << "registered on attach";
  EXPECT_EQ(wc.style, 0u);
  EXPECT_EQ(wc.cbClsExtra, 0);
  EXPECT_EQ(wc.cbWndExtra, 0);
  EXPECT_EQ(wc.hbrBackground, GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(wc.hIcon, nullptr);
}

TEST_F(PluginLibrary, OptionsDialogTemplate) {
  std::span<const uint8_t> d = resource(RT_DIALOG, 500);
  ASSERT_GE(d.size(), 18u);
  EXPECT_EQ(dword(d, 0), 0x80C800C0u) << "style";
  EXPECT_EQ(dword(d, 4), 0u) << "extended style";
  EXPECT_EQ(word(d, 8), 0u) << "no controls";
  EXPECT_EQ(word(d, 14), 140u);
  EXPECT_EQ(word(d, 16), 125u);
  // The fixed header ends at 18; menu, class, title and font follow with variable lengths, so from
  // here each field's place depends on the one before it.
  size_t at = 18;
  EXPECT_EQ(word(d, at), 0u) << "no menu";
  EXPECT_EQ(word(d, at + 2), 0u) << "the standard class";
  at += 4;
  EXPECT_EQ(text_at(d, at), "Dialog");
  EXPECT_EQ(word(d, at), 8u) << "points";
  at += 2;
  EXPECT_EQ(text_at(d, at), "System");
}

TEST_F(PluginLibrary, IconGroupsHaveTheirSizesAndDepths) {
  using Sizes = std::vector<std::pair<int, int>>;  // pixels, bits
  const Sizes status{{16, 8}, {24, 32}, {32, 8}, {48, 32}};
  const std::map<int, Sizes> groups{{106, {{16, 8}, {24, 8}, {32, 8}, {48, 8}}},
                                    {107, status}, {108, status}, {109, status}, {110, status}, {111, status},
                                    {112, status}, {113, status}, {114, status}, {115, {{16, 8}, {32, 8}}},
                                    {116, status}};
  for (const auto& [id, sizes] : groups) {
    SCOPED_TRACE("group " + std::to_string(id));
    std::span<const uint8_t> d = resource(RT_GROUP_ICON, id);
    ASSERT_GE(d.size(), 6u);
    Sizes got;
    // A group has a 6-byte header with the image count at offset 4, then 14 bytes per image, so
    // entries begin at 6, 20, 34 and 48. The second condition stops at the end of the data if the
    // count promises more.
    for (size_t i = 0; i < word(d, 4) && 6 + 14 * (i + 1) <= d.size(); ++i) {
      size_t e = 6 + 14 * i;
      // The width is a single byte, in which 0 stands for 256.
      got.emplace_back(d[e] ? d[e] : 256, word(d, e + 6));
    }
    EXPECT_EQ(got, sizes);
    HICON icon = static_cast<HICON>(LoadImageW(dll_, MAKEINTRESOURCE(id), IMAGE_ICON, 24, 24, LR_DEFAULTCOLOR));
    EXPECT_NE(icon, nullptr);
    DestroyIcon(icon);
  }
  // The ids on either side of the range 106 to 116 must be free.
  EXPECT_TRUE(resource(RT_GROUP_ICON, 105).empty());
  EXPECT_TRUE(resource(RT_GROUP_ICON, 117).empty());
}

TEST_F(PluginLibrary, OptionsDialogEndsWithOk) {
  auto proc = reinterpret_cast<DLGPROC>(reinterpret_cast<void*>(GetProcAddressW(dll_, MAKEINTRESOURCE(241))));
  ASSERT_NE(proc, nullptr);
  std::vector<INT_PTR> answers;
  // DialogBoxParamW does not return until the dialog ends, so the checks run from a message posted
  // to the host beforehand, which the dialog's own message loop delivers. The final IDOK is what
  // lets the test go on.
  plugin_.recorder.on(WM_APP, [&](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> {
    HWND dialog = FindWindowW(nullptr, L"Dialog");
    if (!dialog) return 0;
    answers.push_back(proc(dialog, WM_INITDIALOG, 0, 0));
    answers.push_back(proc(dialog, WM_COMMAND, IDCANCEL, 0));
    answers.push_back(proc(dialog, WM_GETTEXTLENGTH, 0, 0));
    EXPECT_TRUE(IsWindow(dialog)) << "only OK ends it";
    SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    return 0;
  });
  PostMessageW(plugin_.host, WM_APP, 0, 0);
  EXPECT_EQ(DialogBoxParamW(dll_, MAKEINTRESOURCE(500), plugin_.host, proc, 0), IDOK);
  // WM_GETTEXTLENGTH answers 6, the length of the caption "Dialog".
  EXPECT_EQ(answers, (std::vector<INT_PTR>{FALSE, FALSE, 6})) << "the last is the default procedure's answer";
  EXPECT_EQ(FindWindowW(nullptr, L"Dialog"), nullptr);
}

}  // namespace
