// Importing and exporting .reg text through the store's interface.
#include "fixture.h"

namespace ce::device::testing {
namespace {

// Feeds .reg text to a store with import_reg and judges the result by exporting it again and
// comparing text. export_all joins the exports of the four roots into one string; each part brings
// its own REGEDIT4 header, which does not matter as the string is just compared. The tests cover a
// refused import, one that sets and deletes, and a subtree carried to a second store.
std::string export_all(Registry& r) {
  std::string all, part;
  for (KeyId root : {kClassesRoot, kCurrentUser, kLocalMachine, kUsers}) {
    EXPECT_EQ(r.export_reg(root, part), ERROR_SUCCESS);
    all += part;
  }
  return all;
}

TEST(Import, MalformedTextChangesNothing) {
  MemoryLog log;
  auto r = make_local_registry("", log);
  KeyId key = create(*r, u"Software\\Keep");
  r->set_value(key, u"v", REG_DWORD, dword(5));
  std::string before = export_all(*r);

  std::string error;
  EXPECT_EQ(r->import_reg("REGEDIT4\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\New]\n"
                          "\"x\"=dword:1\n"
                          "[-HKEY_LOCAL_MACHINE\\Software\\Keep]\n"
                          "\"bad\"=dword:\n",
                          error),
            ERROR_BADDB);
  EXPECT_NE(error.find("line 5:"), std::string::npos) << error;
  EXPECT_EQ(export_all(*r), before);
}

TEST(Import, AppliesSetsAndDeletions) {
  MemoryLog log;
  auto r = make_local_registry("", log);
  KeyId keep = create(*r, u"Software\\Keep");
  r->set_value(keep, u"old", REG_DWORD, dword(5));
  create(*r, u"Software\\Drop\\Deep");
  std::string error;
  ASSERT_EQ(r->import_reg("REGEDIT4\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Keep]\n"
                          "\"old\"=-\n"
                          "\"new\"=\"text\"\n"
                          "[-HKEY_LOCAL_MACHINE\\Software\\Drop]\n",
                          error),
            ERROR_SUCCESS)
      << error;
  std::string text;
  ASSERT_EQ(r->export_reg(kLocalMachine, text), ERROR_SUCCESS);
  // Deep has gone with its parent Drop, while Software stays although it holds no values.
  // HKEY_LOCAL_MACHINE has no section since it has no values of its own.
  EXPECT_EQ(text,
            "REGEDIT4\n\n"
            "[HKEY_LOCAL_MACHINE\\Software]\n\n"
            "[HKEY_LOCAL_MACHINE\\Software\\Keep]\n"
            "\"new\"=\"text\"\n\n");
}

TEST(Import, ExportOfOneKeyRestoresItsSubtree) {
  MemoryLog log;
  auto source = make_local_registry("", log);
  KeyId key = create(*source, u"Software\\trovik\\Tessaly");
  source->set_value(key, u"IconCount", REG_DWORD, dword(3));
  KeyId slot = create(*source, u"0", key);
  source->set_value(slot, u"LaunchApPath", REG_SZ, sz(u"\\windows\\battpanel.exe"));
  create(*source, u"Software\\Unrelated");

  std::string text, error;
  ASSERT_EQ(source->export_reg(key, text), ERROR_SUCCESS);
  EXPECT_EQ(text.find("Unrelated"), std::string::npos);
  auto target = make_local_registry("", log);
  // The text names full paths but has no sections for Software and trovik, so the import has to
  // create those parents on the way.
  ASSERT_EQ(target->import_reg(text, error), ERROR_SUCCESS) << error;
  KeyId copy = 0;
  ASSERT_EQ(target->open_key(kLocalMachine, u"software\\TROVIK\\tessaly", copy), ERROR_SUCCESS);
  std::string again;
  ASSERT_EQ(target->export_reg(copy, again), ERROR_SUCCESS);
  EXPECT_EQ(again, text);
}

}  // namespace
}  // namespace ce::device::testing
