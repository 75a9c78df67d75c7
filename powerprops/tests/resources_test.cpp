// The string slots, the device-model choice of the link text, the font table, and the program's
// dialog templates, bitmaps and icon as the resource script compiles them.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <variant>

#include "coredll/internal/dialog_template.h"
#include "device/core/device.h"
#include "base/utf.h"
#include "device/registry/registry.h"
#include "harness.h"
#include "powerprops.h"

using namespace powerprops_test;

namespace {

// The texts as the program should load them. In the link markup the word after "file:" is the
// program, what follows up to the brace is its parameters, and the braces hold the words shown. So
// the first link starts ctlpnl with "vexa,0".
const char kLinkText[] =
    "Adjust <file:ctlpnl vexa,0{backlight}> settings to conserve power.\r\n"
    "Change <file:ctlpnl cplmain,15{beam}> settings to conserve power.";
// The link text for model variant 1: a single link with different parameters, and no second line.
const char kLinkText5230[] = "Adjust <file:ctlpnl cplmain,1{backlight}>.";

// Starts a private device with the given screen, OEM text and registry, so it has to run before
// the code under test reads any of them. Callers pass only keys and values, since the REGEDIT4
// header is added here. A failed import records a fatal failure, but the ASSERT returns from this
// helper only, and the calling test goes on.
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

// Runs LoadStringSlots outside the program's normal start, which is why the test sets g_hInstance
// itself first.
TEST(StringSlots, HoldTheirTextsAfterStartUp) {
  boot(kPortrait, "Pocket PC handset");
  g_hInstance = GetModuleHandleW(nullptr);
  LoadStringSlots();
  struct Slot {
    const WCHAR* slot;
    const char* text;
  };
  // Each slot is listed with its own text even where two agree, such as the two check box labels
  // or the two Li-ion slots, so that a slot filled from its neighbour's string shows up. g_szBlank
  // holds one space and is not an empty slot.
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

// The link text depends on two tokens in the OEM text: variant 1 needs "5230" present and "5270"
// absent. Both the variant number and the resulting text are checked, because the second follows
// from the first.
TEST(StringSlots, TheOemTextChoosesTheLinkText) {
  struct Case {
    const char* oem;
    WORD variant;
    const char* link;
  };
  // The OEM text is read into 128 characters: a token that ends in the last of them counts, one
  // cut by the end does not.
  const std::string fits = std::string(123, 'x') + "5230";
  // 123 + 4 = 127 characters still leave room for the terminator in a buffer of 128. With 124 + 4
  // = 128 the last digit has to give way to it, and the "523" that remains is no match.
  const std::string cut = std::string(124, 'x') + "5230";
  // The token counts anywhere in the text, even inside a longer number such as "X-52300". With
  // both tokens present their order makes no difference: the variant stays 0. The first two rows
  // borrow the characters of the strings above, which therefore have to outlive the table.
  const Case cases[] = {
      {fits.c_str(), 1, kLinkText5230},
      {cut.c_str(), 0, kLinkText},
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
    // The variant is a global of the test process and survives the boot of a new device. Clearing
    // it keeps a 1 from an earlier row from passing for the result of this one.
    g_nModelVariant = 0;
    LoadStringSlots();
    EXPECT_EQ(g_nModelVariant, c.variant) << '"' << c.oem << '"';
    EXPECT_EQ(utf8(g_szLinkText), c.link) << '"' << c.oem << '"';
  }
}

// Each row boots a device with its own screen and language setting, creates the three fonts and
// reads them back through GetObjectW. The heights depend on both inputs, the title's weight on the
// language alone.
TEST(Fonts, FollowTheLanguageAndDoubleOnLargeScreens) {
  constexpr LONG kBold = 700;
  struct Case {
    ce::device::Screen screen;
    const char* registry;  // the MUI key, if any
    LONG text, title, list, title_weight;
  };
  const char* kNoKey = "";
  // Here the MUI key exists but has no SysLang value, which is a different failure from a missing
  // key. On the same screen both must give the same fonts.
  const char* kNoValue = "[HKEY_LOCAL_MACHINE\\MUI]\n\"Other\"=dword:00000411\n";
  // The names give the language number in decimal, the registry text in hexadecimal: 0x411 is
  // 1041, and likewise 0x404 is 1028, 0x412 is 1042, 0x804 is 2052 and 0x409 is 1033.
  const char* k1041 = "[HKEY_LOCAL_MACHINE\\MUI]\n\"SysLang\"=dword:00000411\n";
  const char* k1028 = "[HKEY_LOCAL_MACHINE\\MUI]\n\"SysLang\"=dword:00000404\n";
  const char* k1042 = "[HKEY_LOCAL_MACHINE\\MUI]\n\"SysLang\"=dword:00000412\n";
  const char* k2052 = "[HKEY_LOCAL_MACHINE\\MUI]\n\"SysLang\"=dword:00000804\n";
  const char* k1033 = "[HKEY_LOCAL_MACHINE\\MUI]\n\"SysLang\"=dword:00000409\n";
  // A large screen doubles the heights: 13, 13, 15 become 26, 26, 30, and for 1041 the heights 14,
  // 14, 16 become 28, 28, 32. The 320x480 and 480x320 rows keep the single heights, so one side of
  // 480 is not enough to count as large. The title is bold for 1033 and when no language is set,
  // and has weight 0 for the other four languages.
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
    // Cleared for the same reason as the model variant: the language of the row before must not
    // stand in for one that this row leaves unset.
    g_dwSysLang = 0;
    CreateFonts();
    struct Font {
      HFONT font;
      LONG height, weight;
    };
    // Only the title font's weight varies between rows; the text and list fonts are expected to
    // have weight 0 throughout.
    const Font fonts[] = {{g_hTextFont, c.text, 0}, {g_hTitleFont, c.title, c.title_weight}, {g_hListFont, c.list, 0}};
    for (const Font& f : fonts) {
      LOGFONTW lf;
      // The structure starts with non-zero bytes, so a field that GetObjectW left unwritten would
      // fail the comparisons with 0 below instead of passing by luck.
      memset(&lf, 0xCD, sizeof(lf));
      ASSERT_EQ(GetObjectW(f.font, sizeof(lf), &lf), int(sizeof(lf))) << where;
      // The expected heights are positive, which in a LOGFONT asks for the height of the character
      // cell; a negative value would ask for the character height without the internal leading.
      EXPECT_EQ(lf.lfHeight, f.height) << where;
      EXPECT_EQ(lf.lfWeight, f.weight) << where;
      EXPECT_EQ(utf8(lf.lfFaceName), "Tahoma") << where;
      // ORing the fields gives 0 only if each of them is 0, so one comparison covers the group. A
      // sum would not do, since a negative value could cancel a positive one.
      EXPECT_EQ(lf.lfWidth | lf.lfEscapement | lf.lfOrientation, 0) << where;
      EXPECT_EQ(lf.lfItalic | lf.lfUnderline | lf.lfStrikeOut | lf.lfCharSet | lf.lfOutPrecision |
                    lf.lfClipPrecision | lf.lfQuality | lf.lfPitchAndFamily,
                0)
          << where;
    }
    // DeleteFonts has to clear the globals as well as free the fonts, because the next row boots
    // another device and fills the same three variables again.
    DeleteFonts();
    EXPECT_EQ(g_hTextFont, nullptr);
    EXPECT_EQ(g_hTitleFont, nullptr);
    EXPECT_EQ(g_hListFont, nullptr);
  }
}

// The three page templates, control by control in template order. Statics are WS_CHILD | WS_GROUP
// and left-aligned unless said otherwise; the Advanced page gives its styles as stored.
const char kButton[] = "button", kStatic[] = "static", kComboBox[] = "combobox";
// SS_LEFT is 0, so a left-aligned static needs no alignment bit. WS_CHILD | WS_GROUP is
// 0x40020000, and WS_VISIBLE makes it 0x50020000, the value written out for the statics of the
// Advanced page.
constexpr uint32_t kChild = WS_CHILD | WS_GROUP;
constexpr uint32_t kShown = kChild | WS_VISIBLE;
constexpr uint32_t kShownRight = kShown | SS_RIGHT;
constexpr uint32_t kHidden = kChild;
constexpr uint32_t kHiddenRight = kChild | SS_RIGHT;
const char kSeparator[] = "_______________________________________________________________";  // 63

// One expected control. Positions and sizes are in dialog units, not pixels, and the style is the
// complete stored value including WS_CHILD. The id has 16 bits, so the usual -1 of a static that
// is never addressed appears as 65535.
struct Item {
  uint16_t id;
  const char* class_name;  // lower case; a predefined class may be stored by its ordinal
  const char* text;
  int16_t x, y, cx, cy;
  uint32_t style, ex_style;
};

// One expected dialog. The order of the items matters: a dialog creates its controls in template
// order, which also sets their tab order.
struct Template {
  int id;
  int16_t cx, cy;
  uint32_t style;
  std::vector<Item> items;
};

// Some controls share a place, such as 2203 and 2240 at (9, 28) on the status page: at most one of
// such a pair is stored visible. Many texts start with an underscore, unlike those in the string
// slots, so a control still showing its template text can be told from one that was filled in.
const Template kTemplates[] = {
    {IDD_STATUS_PAGE,
     250,
     92,
     0x44800040,
     {
         {1117, kStatic, "_Power", 5, 4, 120, 8, kShown, 0},
         {65535, kStatic, kSeparator, -1, 8, 250, 8, kShown, 0},
         {2201, kStatic, "_Main battery:", 9, 20, 86, 8, kShown, 0},
         {2202, kStatic, "_Li-ion", 102, 20, 52, 8, kShown, 0},
         {2203, kStatic, "_Battery power remaining:", 9, 28, 88, 8, kShown, 0},
         {2240, kStatic, "_Event", 9, 28, 86, 8, kHidden, 0},
         {2204, kStatic, "_Charging", 98, 28, 56, 8, kShown, 0},
         {2241, kStatic, "_State", 98, 28, 47, 8, kHidden, 0},
         {2208, kStatic, "0", 5, 38, 10, 12, kShownRight, 0},
         {1118, kStatic, "", 21, 38, 110, 9, kShown, WS_EX_STATICEDGE},
         {2210, kStatic, "100%", 136, 38, 21, 12, kShown, 0},
         {2205, kStatic, "_External battery:", 9, 50, 89, 8, kHidden, 0},
         {2207, kStatic, "_Li-ion", 102, 50, 57, 8, kShown, 0},
         {2209, kStatic, "_Battery power remaining:", 9, 59, 85, 8, kHidden, 0},
         {2242, kStatic, "_State:", 9, 59, 85, 8, kHidden, 0},
         {2211, kStatic, "_Charging", 96, 59, 56, 8, kHidden, 0},
         {2243, kStatic, "_State", 96, 59, 45, 8, kHidden, 0},
         {2213, kStatic, "0", 5, 69, 10, 12, kHiddenRight, 0},
         {1119, kStatic, "", 20, 69, 110, 9, kShown, WS_EX_STATICEDGE},
         {2214, kStatic, "100%", 136, 69, 21, 12, kHidden, 0},
     }},
    {IDD_ADVANCED_PAGE,
     250,
     82,
     0x840000C0,
     {
         {2231, kStatic, "_On battery power:", 8, 20, 122, 8, 0x50020000, 0},
         {2233, kComboBox, "", 102, 29, 50, 57, 0x50210003, 0},
         {2237, kComboBox, "", 102, 61, 50, 57, 0x50210003, 0},
         {2234, kStatic, "On external power:", 8, 51, 123, 8, 0x50020000, 0},
         {2232, kButton, "_Turn off device if not used for", 8, 30, 93, 16, 0x50012003, 0},
         {2236, kButton, "_Turn off device if not used for", 8, 62, 94, 16, 0x50012003, 0},
         {1117, kStatic, "_Power", 5, 4, 120, 8, 0x50020000, 0},
         {65535, kStatic, kSeparator, -1, 8, 250, 8, 0x50020000, 0},
     }},
    {IDD_BACKPACK_PAGE,
     250,
     81,
     0x44800040,
     {
         {2206, "msctls_progress32", "", 20, 40, 111, 10, WS_CHILD | WS_BORDER | WS_DISABLED, 0},
         {2208, kStatic, "0", 5, 40, 10, 12, kShownRight, 0},
         {2210, kStatic, "100%", 136, 40, 21, 12, kShown, 0},
         {1113, kStatic, "Backpack battery:", 7, 20, 86, 8, kShown, 0},
         {1116, kStatic, "", 100, 20, 52, 8, kShown, 0},
         {1114, kStatic, "", 11, 29, 79, 8, kShown, 0},
         {1115, kStatic, "", 91, 29, 40, 8, kShownRight, 0},
         {2240, kStatic, "", 11, 29, 86, 8, kHidden, 0},
         {2241, kStatic, "", 100, 29, 47, 8, kHidden, 0},
         {2211, kStatic, "", 94, 56, 56, 8, kHidden, 0},
         {1117, kStatic, "_Power", 5, 4, 120, 8, kShown, 0},
         {65535, kStatic, kSeparator, -1, 8, 250, 8, kShown, 0},
     }},
};

// Returns a view of the resource inside the loaded module. Nothing is copied, and the caller has
// nothing to free. A resource that is not found gives an empty span, so callers check the size
// before they read.
std::span<const uint8_t> resource(int id, LPCWSTR type) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), type);
  if (found == nullptr) return {};
  const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
  return {bytes, SizeofResource(module, found)};
}

// A title that is absent or given by ordinal comes back as an empty string, which is what the
// tables hold for controls without text.
std::string text_of(const ce::dialogs::NameOrOrdinal& n) { return n.is_text() ? ce::to_utf8(n.text) : ""; }

// Brings both ways of storing a class, by ordinal or by name, to one lower-case name, since window
// class names ignore case. An ordinal without a known name becomes "#" and its number, which
// matches no table entry and shows the number in the failure; this check also keeps a null name
// from the conversion below.
std::string class_of(const ce::dialogs::NameOrOrdinal& n) {
  if (n.is_ordinal() && ce::dialogs::predefined_class_name(n.ordinal) == nullptr) {
    return "#" + std::to_string(n.ordinal);
  }
  std::string out = ce::to_utf8(n.is_ordinal() ? ce::dialogs::predefined_class_name(n.ordinal) : n.text.c_str());
  // tolower is defined only for values of unsigned char and EOF, and a byte of a UTF-8 sequence
  // can be negative in a plain char.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

TEST(Resources, PageTemplatesHoldTheirControlsInOrder) {
  boot(kPortrait, "Pocket PC handset");
  for (const Template& t : kTemplates) {
    const std::string where = "dialog " + std::to_string(t.id);
    std::span<const uint8_t> bytes = resource(t.id, RT_DIALOG);
    ASSERT_FALSE(bytes.empty()) << where;
    auto parsed = ce::dialogs::parse_dialog_template(bytes);
    // The error is read from the variant only when the assertion fails, because the streamed
    // message is not evaluated otherwise. On success std::get for the error type would throw.
    ASSERT_TRUE(std::holds_alternative<ce::dialogs::DialogTemplate>(parsed))
        << where << ": " << std::get<ce::dialogs::TemplateError>(parsed).what;
    const auto& dialog = std::get<ce::dialogs::DialogTemplate>(parsed);
    EXPECT_EQ(dialog.style, t.style) << where;
    EXPECT_EQ(dialog.ex_style, 0u) << where;
    EXPECT_EQ(dialog.cx, t.cx) << where;
    EXPECT_EQ(dialog.cy, t.cy) << where;
    EXPECT_TRUE(dialog.menu.none() && dialog.class_name.none() && dialog.title.empty()) << where;
    EXPECT_TRUE(dialog.has_font) << where;
    EXPECT_EQ(dialog.point_size, 8) << where;
    EXPECT_EQ(ce::to_utf8(dialog.face), "Tahoma") << where;
    // The counts must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(dialog.items.size(), t.items.size()) << where;
    for (size_t i = 0; i < t.items.size(); i++) {
      const Item& want = t.items[i];
      const ce::dialogs::ItemTemplate& got = dialog.items[i];
      // The label has the position as well as the id, so that a control out of order can be found
      // in the table.
      const std::string at = where + " item " + std::to_string(i) + " (" + std::to_string(want.id) + ")";
      EXPECT_EQ(got.id, want.id) << at;
      EXPECT_EQ(class_of(got.class_name), want.class_name) << at;
      EXPECT_EQ(text_of(got.title), want.text) << at;
      EXPECT_EQ(got.x, want.x) << at;
      EXPECT_EQ(got.y, want.y) << at;
      EXPECT_EQ(got.cx, want.cx) << at;
      EXPECT_EQ(got.cy, want.cy) << at;
      EXPECT_EQ(got.style, want.style) << at << std::hex << " style 0x" << got.style;
      EXPECT_EQ(got.ex_style, want.ex_style) << at;
    }
  }
}

// Bitmap headers as stored, and the images of the program's icon.
TEST(Resources, BitmapsAndIconHaveTheirSizesAndDepths) {
  boot(kPortrait, "Pocket PC handset");
  struct Bitmap {
    int id;
    LONG width, height;
    WORD bits;
  };
  const Bitmap bitmaps[] = {{IDB_BACKPACK_BAR, 161, 10, 24}, {IDB_MAIN_BAR, 161, 10, 8}, {IDB_SECOND_BAR, 161, 10, 8},
                            {IDB_MAIN_BAR_LARGE, 326, 22, 24}, {IDB_SECOND_BAR_LARGE, 326, 22, 24}};
  // A bitmap resource starts directly with its info header; the file header of a .bmp is not
  // stored. The header is copied out with memcpy, so the resource's address needs no particular
  // alignment.
  for (const Bitmap& b : bitmaps) {
    std::span<const uint8_t> bytes = resource(b.id, RT_BITMAP);
    ASSERT_GE(bytes.size(), sizeof(BITMAPINFOHEADER)) << "bitmap " << b.id;
    BITMAPINFOHEADER header;
    memcpy(&header, bytes.data(), sizeof header);
    EXPECT_EQ(header.biWidth, b.width) << "bitmap " << b.id;
    // A negative height marks a bitmap stored from the top row down. Only the size matters here,
    // so the sign is dropped.
    EXPECT_EQ(header.biHeight < 0 ? -header.biHeight : header.biHeight, b.height) << "bitmap " << b.id;
    EXPECT_EQ(header.biBitCount, b.bits) << "bitmap " << b.id;
  }

  // The icon directory of the group: 6 bytes, then one 14-byte entry per image.
  std::span<const uint8_t> group = resource(IDI_POWER, RT_GROUP_ICON);
  ASSERT_GE(group.size(), 6u);
  // The count is little-endian in bytes 4 and 5, and the shift binds tighter than the OR. Three
  // images make a resource of 6 + 14 * 3 = 48 bytes.
  const size_t count = group[4] | group[5] << 8;
  ASSERT_EQ(group.size(), 6 + 14 * count);
  std::vector<std::pair<int, int>> images;  // size, bits per pixel
  for (size_t i = 0; i < count; i++) {
    // In an entry, byte 0 is the image's width and bytes 6 and 7 are its bits per pixel, low byte
    // first.
    const uint8_t* e = group.data() + 6 + 14 * i;
    images.emplace_back(e[0], e[6] | e[7] << 8);
  }
  EXPECT_EQ(images, (std::vector<std::pair<int, int>>{{16, 8}, {32, 8}, {64, 8}}));
  EXPECT_NE(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_POWER)), nullptr);
}

}  // namespace
