// Where a help reference points: the file's device path and the anchor, from the command line
// and from links in a file shown.
#include <gtest/gtest.h>

#include <string>

#include "peghelp.h"

namespace {

std::u16string u(const WCHAR* s) { return std::u16string(reinterpret_cast<const char16_t*>(s)); }

TEST(HelpReference, PathsAndAnchors) {
  struct Case {
    const WCHAR* ref;
    const WCHAR* base;
    const WCHAR* path;  // nullptr: refused
    const WCHAR* anchor;
  };
  const Case cases[] = {
      {L"ctpnl.htm#power", nullptr, L"\\Windows\\ctpnl.htm", L"power"},
      {L"ctpnl.htm", nullptr, L"\\Windows\\ctpnl.htm", L""},
      {L" file:ctpnl.htm # x", nullptr, L"\\Windows\\ctpnl.htm", L" x"},
      {L"other.htm#a", L"\\My Documents\\help\\main.htm", L"\\My Documents\\help\\other.htm", L"a"},
      {L"sub/page.htm", L"\\Windows\\ctpnl.htm", L"\\Windows\\sub\\page.htm", L""},
      {L"\\Temp\\t.htm#z", L"\\Windows\\ctpnl.htm", L"\\Temp\\t.htm", L"z"},
      {L"#power", nullptr, nullptr, nullptr},  // no file
      {L"", nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref ? std::string(c.ref, c.ref + wcslen(c.ref)) : "(null)");
    WCHAR path[MAX_HELP_PATH] = L"unchanged", anchor[16];
    BOOL ok = ResolveHelpReference(c.ref, c.base, path, anchor, 16);
    ASSERT_EQ(ok != FALSE, c.path != nullptr);
    if (!ok) continue;
    EXPECT_EQ(u(path), u(c.path));
    EXPECT_EQ(u(anchor), u(c.anchor));
  }
  // Too long for the path or the anchor: refused.
  std::u16string long_name(MAX_HELP_PATH, u'a');
  WCHAR path[MAX_HELP_PATH], anchor[4];
  EXPECT_FALSE(ResolveHelpReference(reinterpret_cast<const WCHAR*>(long_name.c_str()), nullptr, path, anchor, 4));
  EXPECT_FALSE(ResolveHelpReference(L"a.htm#long", nullptr, path, anchor, 4));
}

}  // namespace
