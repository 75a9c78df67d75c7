#include "raw_data.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  std::string script;
  std::string expected;
};

TEST(RawData, ExpressionsBecomeTheirValuesAndTheRestStays) {
  const Case cases[] = {
      // The menu bar of the usual tools: I_IMAGENONE and a style of two flags.
      {"100 RCDATA\nBEGIN\n  100, 1,\n  (-2), 101, 0x04, 0x0000 | 0x0010, 102, 0, 0xFFFF,\nEND\n",
       "100 RCDATA\nBEGIN\n  100, 1,\n  65534, 101, 0x04, 16, 102, 0, 0xFFFF,\nEND\n"},
      // A DWORD when one number has the L suffix; precedence, shifts, unary operators.
      {"1 RCDATA { 1 + 2 * 3, (1 + 2) * 3, 1 << 4 | 1, ~0, -1L, 0x10L | 1, NOT 1 & 3 }",
       "1 RCDATA { 7, 9, 17, 65535, 4294967295L, 17L, 2 }"},
      // Strings and plain numbers are left alone, commas are optional, braces or BEGIN/END.
      {"IDR_X CEUX DISCARDABLE BEGIN \"a, (b)\" L\"c\" 5 6L END", "IDR_X CEUX DISCARDABLE BEGIN \"a, (b)\" L\"c\" 5 6L END"},
      // Blocks that are not raw data keep their expressions: llvm-rc evaluates them itself.
      {"1 DIALOG 0, 0, 10, 10 STYLE 0x80 | 0x40 BEGIN CONTROL \"\", -1, \"Static\", 0x1 | 0x2, 0, 0, 1, 1 END",
       "1 DIALOG 0, 0, 10, 10 STYLE 0x80 | 0x40 BEGIN CONTROL \"\", -1, \"Static\", 0x1 | 0x2, 0, 0, 1, 1 END"},
      {"1 DIALOG 0, 0, 10, 10 STYLE 0x80 BEGIN END 2 RCDATA { (1) }", "1 DIALOG 0, 0, 10, 10 STYLE 0x80 BEGIN END 2 RCDATA { 1 }"},
      {"1 MENU BEGIN POPUP \"&File\" BEGIN MENUITEM \"E&xit\", 1 + 1 END END 2 RCDATA { 2 + 2 }",
       "1 MENU BEGIN POPUP \"&File\" BEGIN MENUITEM \"E&xit\", 1 + 1 END END 2 RCDATA { 4 }"},
      {"VS_VERSION_INFO VERSIONINFO FILEFLAGS 0x0L FILESUBTYPE 0x0L BEGIN BLOCK \"x\" BEGIN END END",
       "VS_VERSION_INFO VERSIONINFO FILEFLAGS 0x0L FILESUBTYPE 0x0L BEGIN BLOCK \"x\" BEGIN END END"},
      {"STRINGTABLE BEGIN 1, \"x\" END", "STRINGTABLE BEGIN 1, \"x\" END"},
      // A value keeps apart from its neighbours; a huge line number in a marker is no fault.
      {"1 RCDATA { 1(2)3 (-2)(-2)L\"x\" }", "1 RCDATA { 1 2 3 65534 65534 L\"x\" }"},
      {"# 99999999999999999999 \"a.rc\"\n1 RCDATA { 2 }", "# 99999999999999999999 \"a.rc\"\n1 RCDATA { 2 }"},
      // Line markers and pragmas pass through.
      {"# 1 \"a.rc\"\n#pragma code_page(65001)\n1 RCDATA\n{ 1|2 }\n", "# 1 \"a.rc\"\n#pragma code_page(65001)\n1 RCDATA\n{ 3 }\n"},
  };
  for (const Case& c : cases) {
    ce::rc::RewriteResult r = ce::rc::rewrite_raw_data(c.script, "test.rc");
    EXPECT_TRUE(r.ok()) << c.script << ": " << r.error;
    EXPECT_EQ(r.text, c.expected) << c.script;
  }
}

TEST(RawData, BadItemsAreRefusedWithTheirPlace) {
  const Case cases[] = {
      {"# 1 \"menu.rc\"\n\n100 RCDATA\nBEGIN\n  TBSTATE_ENABLED, 1\nEND\n",
       "menu.rc:4: raw data: \"TBSTATE_ENABLED\" is not a number (is the header that defines it included?)"},
      {"# 7 \"x.h\"\n1 RCDATA { (1 | 2, 3 }", "x.h:7: raw data: a \"(\" is not closed"},
      {"1 RCDATA { 1 / 0 }", "test.rc:1: raw data: a division by zero"},
      {"1 RCDATA { 1, 2", "test.rc:1: the raw data block is not closed"},
      {"1 RCDATA { 0x }", "test.rc:1: raw data: \"0x\" is not a number"},
      {"1 RCDATA { 99999999999 }", "test.rc:1: raw data: \"99999999999\" is not a number"},
      {"1 RCDATA { 1 | }", "test.rc:1: raw data: \"}\" cannot start a value"},
      {"1 RCDATA { \"open }", "test.rc:1: a string is not closed on its line"},
      {"1 RCDATA { " + std::string(300, '(') + "1" + std::string(300, ')') + " }",
       "test.rc:1: raw data: an expression is nested more than 200 deep"},
  };
  for (const Case& c : cases) {
    ce::rc::RewriteResult r = ce::rc::rewrite_raw_data(c.script, "test.rc");
    EXPECT_FALSE(r.ok()) << c.script;
    EXPECT_EQ(r.error, c.expected) << c.script;
    EXPECT_TRUE(r.text.empty()) << c.script;
  }
}

}  // namespace
