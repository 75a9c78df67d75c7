// .def files: what they export, what they refuse, and the assembly made from them.
#include <gtest/gtest.h>

#include "def_file.h"

namespace {

using ce::tools::DefExport;
using ce::tools::parse_def;

// The text mixes "@240" with "@ 241", and "=" without spaces, to show that spacing around these
// signs makes no difference.
TEST(DefFile, ReadsExportsOrdinalsNonameAndInternalNames) {
  const char* text =
      "; the plug-in\n"
      "LIBRARY todayplug\n"
      "DESCRIPTION \"Today item\"\n"
      "EXPORTS\n"
      "  InitializeCustomItem @240 NONAME\n"
      "  CustomItemOptionsDlgProc @ 241 NONAME ; by ordinal only\n"
      "  Renamed=Internal @3\n"
      "  First\n"
      "  Second DATA\n";
  ce::tools::DefFile def = parse_def(text, "plug.def");
  ASSERT_TRUE(def.ok()) << def.error;
  // A fatal check, because the lambda below indexes the exports without testing the range.
  ASSERT_EQ(def.exports.size(), 5u);
  auto expect = [&](size_t i, const char* name, const char* internal, uint32_t ordinal, bool noname) {
    const DefExport& e = def.exports[i];
    EXPECT_EQ(e.name, name);
    EXPECT_EQ(e.internal, internal);
    EXPECT_EQ(e.ordinal, ordinal) << name;
    EXPECT_EQ(e.noname, noname) << name;
  };
  // Exports keep the order of the file, not that of their ordinals.
  expect(0, "InitializeCustomItem", "InitializeCustomItem", 240, true);
  expect(1, "CustomItemOptionsDlgProc", "CustomItemOptionsDlgProc", 241, true);
  expect(2, "Renamed", "Internal", 3, false);
  expect(3, "First", "First", 1, false);  // the lowest free ordinals
  expect(4, "Second", "Second", 2, false);

  std::string s = ce::tools::export_table_assembly(def);
  EXPECT_NE(s.find("ce_def_exports:"), std::string::npos);
  EXPECT_NE(s.find(".hidden Internal"), std::string::npos);
  EXPECT_NE(s.find(".asciz \"Renamed\""), std::string::npos);
  // The name still appears in the assembly as a symbol, so the search is for the .asciz line
  // alone.
  EXPECT_EQ(s.find(".asciz \"InitializeCustomItem\""), std::string::npos) << "no name for NONAME";
}

TEST(DefFile, RefusesMistakesWithFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"EXPORTS\n  A @0\n", "x.def:2: ordinal \"0\" is not a number from 1 to 65535"},
      {"EXPORTS\n  A @70000\n", "x.def:2: ordinal \"70000\""},
      {"EXPORTS\n  A @\n", "x.def:2: \"@\" needs an ordinal"},
      {"EXPORTS\n  A @1\n  B @1\n", "x.def:3: ordinal 1 is exported twice"},
      {"EXPORTS\n  A\n  A\n", "x.def:3: \"A\" is exported twice"},
      {"EXPORTS\n  A NONAME\n", "x.def:2: NONAME needs an ordinal"},
      {"EXPORTS\n  A @1 LOUD\n", "x.def:2: unexpected \"LOUD\""},
      {"EXPORTS\n  A =\n", "x.def:2: \"=\" needs the name"},
      {"EXPORTS\n  9lives\n", "x.def:2: \"9lives\" is not a valid export name"},
      {"SECTIONS\n", "x.def:1: unknown statement \"SECTIONS\""},
      {"LIBRARY x\n  A\n", "x.def:2: unknown statement \"A\""},
  };
  for (const Case& c : cases) {
    ce::tools::DefFile def = parse_def(c.text, "x.def");
    EXPECT_FALSE(def.ok()) << c.text;
    // rfind from position 0 can match only at the start, so each expected text is a prefix and may
    // leave out the end of the message.
    EXPECT_EQ(def.error.rfind(c.error, 0), 0u) << def.error;
    // Matters most for the duplicate cases, where one good export had already been stored before
    // the failure.
    EXPECT_TRUE(def.exports.empty());
  }
}

}  // namespace
