// The string slots, the device-model choice of the link text, and the font table.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "device/core/device.h"
#include "device/registry/registry.h"
#include "harness.h"
#include "powerprops.h"

using namespace powerprops_test;

namespace {

const char kLinkText[] =
    "Adjust <file:ctlpnl vexa,0{backlight}> settings to conserve power.\r\n"
    "Change <file:ctlpnl cplmain,15{beam}> settings to conserve power.";
const char kLinkText5230[] = "Adjust <file:ctlpnl cplmain,1{backlight}>.";

void boot(const ce::device::Screen& screen, const std::string& oem_info, const std::string& registry = "") {
  ce::device::BootOptions options;
  options.virtual_clock = true;
  options.screen = screen;
  options.oem_info = oem_info;
  ce::device::Device& device = ce::device::boot_private(options);
  if (!registry.empty()) {
    std::string error;
    ASSERT_EQ(device.registry().import_reg("REGEDIT4\n\n" + registry, error), ERROR_SUCCESS) << error;
  }
}

TEST(StringSlots, HoldTheirTextsAfterStartUp) {
  boot(kPortrait, "Pocket PC handset");
  g_hInstance = GetModuleHandleW(nullptr);
  LoadStringSlots();
  struct Slot {
    const WCHAR* slot;
    const char* text;
  };
  const Slot slots[] = {
      {g_szClassSuffix, "Power"},
      {g_szMainBattery, "Main battery:"},
      {g_szCharging, "Charging"},
      {g_szOnBattery, "On battery power:"},
      {g_szOnExternal, "On external power:"},
      {g_szBattCheck, "Turn off device if not used for"},
      {g_szACCheck, "Turn off device if not used for"},
      {g_szTitle, "Power"},
      {g_szMinute, "minute"},
      {g_szMinutes, "minutes"},
      {g_szSettings, "Settings"},
      {g_szUnknown, "Unknown"},
      {g_szState, "State:"},
      {g_szRemaining, "Battery power remaining:"},
      {g_szAlkaline, "Alkaline"},
      {g_szNiCd, "NiCd"},
      {g_szNiMH, "NiMH"},
      {g_szLiIon, "Li-ion"},
      {g_szLiIon2, "Li-ion"},
      {g_szBackpackBattery, "Backpack battery:"},
      {g_szUnknownBattery, "Unknown"},
      {g_szBlank, " "},
      {g_szLinkText, kLinkText},
  };
  for (const Slot& s : slots) EXPECT_EQ(utf8(s.slot), s.text);
}

TEST(StringSlots, TheOemTextChoosesTheLinkText) {
  struct Case {
    const char* oem;
    WORD variant;
    const char* link;
  };
  const Case cases[] = {
      {"", 0, kLinkText},
      {"Pocket PC handset", 0, kLinkText},
      {"Handset X5270 rev. B", 0, kLinkText},
      {"Handset X5230", 1, kLinkText5230},
      {"5230 and 5270", 0, kLinkText},
      {"5270 and 5230", 0, kLinkText},
      {"523", 0, kLinkText},
      {"X-52300", 1, kLinkText5230},
  };
  for (const Case& c : cases) {
    boot(kPortrait, c.oem);
    g_hInstance = GetModuleHandleW(nullptr);
    g_nModelVariant = 0;
    LoadStringSlots();
    EXPECT_EQ(g_nModelVariant, c.variant) << '"' << c.oem << '"';
    EXPECT_EQ(utf8(g_szLinkText), c.link) << '"' << c.oem << '"';
  }
}

TEST(Fonts, FollowTheLanguageAndDoubleOnLargeScreens) {
  constexpr LONG kBold = 700;
  struct Case {
    ce::device::Screen screen;
    const char* registry;  // the MUI key, if any
    LONG text, title, list, title_weight;
  };
  const char* kNoKey = "";
  const char* kNoValue = "[HKEY_LOCAL_MACHINE\\MUI]\n\"Other\"=dword:00000411\n";
  const char* k1041 = "[HKEY_LOCAL_MACHINE\\MUI]\n\"SysLang\"=dword:00000411\n";
  const char* k1028 = "[HKEY_LOCAL_MACHINE\\MUI]\n\"SysLang\"=dword:00000404\n";
  const char* k1042 = "[HKEY_LOCAL_MACHINE\\MUI]\n\"SysLang\"=dword:00000412\n";
  const char* k2052 = "[HKEY_LOCAL_MACHINE\\MUI]\n\"SysLang\"=dword:00000804\n";
  const char* k1033 = "[HKEY_LOCAL_MACHINE\\MUI]\n\"SysLang\"=dword:00000409\n";
  const Case cases[] = {
      {kPortrait, k1041, 14, 14, 16, 0},
      {kVga, kNoValue, 26, 26, 30, kBold},
      {kVga, kNoKey, 26, 26, 30, kBold},
      {kSquare, kNoKey, 13, 13, 15, kBold},
      {kSquare, k1041, 14, 14, 16, 0},
      {kPortrait, k1028, 16, 16, 16, 0},
      {kVga, k1042, 32, 32, 32, 0},
      {kLandscape, k2052, 32, 32, 32, 0},
      {kVga, k1041, 28, 28, 32, 0},
      {{320, 480, 96, 0}, k1041, 14, 14, 16, 0},
      {{480, 320, 96, 0}, kNoKey, 13, 13, 15, kBold},
      {kPortrait, k1033, 13, 13, 15, kBold},
  };
  for (const Case& c : cases) {
    boot(c.screen, "Pocket PC handset", c.registry);
    std::string where = std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height) + " " + c.registry;
    g_dwSysLang = 0;
    CreateFonts();
    struct Font {
      HFONT font;
      LONG height, weight;
    };
    const Font fonts[] = {{g_hTextFont, c.text, 0}, {g_hTitleFont, c.title, c.title_weight}, {g_hListFont, c.list, 0}};
    for (const Font& f : fonts) {
      LOGFONTW lf;
      memset(&lf, 0xCD, sizeof(lf));
      ASSERT_EQ(GetObjectW(f.font, sizeof(lf), &lf), int(sizeof(lf))) << where;
      EXPECT_EQ(lf.lfHeight, f.height) << where;
      EXPECT_EQ(lf.lfWeight, f.weight) << where;
      EXPECT_EQ(utf8(lf.lfFaceName), "Tahoma") << where;
      EXPECT_EQ(lf.lfWidth | lf.lfEscapement | lf.lfOrientation, 0) << where;
      EXPECT_EQ(lf.lfItalic | lf.lfUnderline | lf.lfStrikeOut | lf.lfCharSet | lf.lfOutPrecision |
                    lf.lfClipPrecision | lf.lfQuality | lf.lfPitchAndFamily,
                0)
          << where;
    }
    DeleteFonts();
    EXPECT_EQ(g_hTextFont, nullptr);
    EXPECT_EQ(g_hTitleFont, nullptr);
    EXPECT_EQ(g_hListFont, nullptr);
  }
}

}  // namespace
