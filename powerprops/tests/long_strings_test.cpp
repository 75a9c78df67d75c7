// String slots under a translation whose texts are longer than the slots (res/long_strings.rc):
// each slot keeps size - 1 characters, and a string the translation lacks leaves its slot empty.
#include <gtest/gtest.h>

#include <string>

#include "device/core/device.h"
#include "base/utf.h"
#include "powerprops.h"
#include "res/long_strings.h"

namespace {

// Copies the whole slot before looking for the zero, so a slot with no terminator gives back all
// size characters and fails the comparison instead of being read past its end.
std::u16string slot(const WCHAR* s, size_t size) {
  const auto* p = reinterpret_cast<const char16_t*>(s);
  std::u16string out(p, size);
  return out.substr(0, out.find(u'\0'));
}

// Boots the device before the strings are loaded, because the loading depends on the OEM text:
// with "Handset 5230" the model variant is 1 and the link text stays empty.
void load(const std::string& oem_info) {
  ce::device::BootOptions options;
  options.virtual_clock = true;
  options.oem_info = oem_info;
  ce::device::boot_private(options);
  g_hInstance = GetModuleHandleW(nullptr);
  LoadStringSlots();
}

TEST(LongStrings, AreCutToTheSlotSizeLessOne) {
  load("Pocket PC handset");
  struct Case {
    const WCHAR* slot;
    size_t size;
    std::u16string text;
  };
  const Case cases[] = {
      {g_szClassSuffix, 100, u"" LONG_CLASS_SUFFIX},
      {g_szOnBattery, 160, u"" LONG_ON_BATTERY},
      {g_szTitle, 80, u"" EXACT_TITLE},
      {g_szSettings, 80, u"" LONG_SETTINGS},
      {g_szLinkText, 256, u"" LONG_LINK_TEXT},
  };
  for (const Case& c : cases) {
    // A shorter text would pass without being cut, so it would prove nothing. An 80-character slot
    // needs at least 79 characters: 79 + 1 = 80 just fills it, and anything longer must lose its
    // tail.
    ASSERT_GE(c.text.size() + 1, c.size) << "the fixture's text must reach the slot's end";
    EXPECT_EQ(slot(c.slot, c.size), c.text.substr(0, c.size - 1)) << ce::to_utf8(c.text);
    EXPECT_EQ(c.slot[c.size - 1], 0) << "terminated inside the slot";
  }
  EXPECT_EQ(ce::to_utf8(slot(g_szMainBattery, 80)), "Hauptakku:");
  EXPECT_EQ(g_szUnknown[0], 0) << "a string the translation lacks leaves its slot empty";
  EXPECT_EQ(ce::to_utf8(slot(g_szBlank, 80)), " ");
}

TEST(LongStrings, MissingLinkTextOfTheModelLeavesTheSlotEmpty) {
  load("Handset 5230");
  EXPECT_EQ(g_nModelVariant, 1);
  EXPECT_EQ(g_szLinkText[0], 0);
}

}  // namespace
