// Nothing a program names reaches outside the device's files: not "..", not links planted in
// the host folder, not odd names. Every call is tried on every escape.
#include <functional>

#include "fixture.h"

namespace {

// Builds a file named secret beside the device's folder, plants links that lead to it, and checks
// that the platform's file calls cannot get there. The fixture makes the links through the host's
// file system, while the tests go only through the platform calls. One test runs each call on each
// escaping path, then looks at the outside folder from the host; the other checks that a wildcard
// search leaves a planted link out.
class EscapesTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // This has to come before the links: they are placed in My Documents and Temp, which must
    // exist by then.
    ASSERT_EQ(GetFileAttributesW(L"\\"), DWORD(FILE_ATTRIBUTE_DIRECTORY));  // the folder is made
    std::filesystem::create_directories(base_ / "outside");
    std::ofstream(base_ / "outside" / "secret") << "secret";
    std::filesystem::create_directory_symlink(base_ / "outside", host("My Documents/link"));
    std::filesystem::create_symlink(base_ / "outside" / "secret", host("secret-link"));
    // A relative target is followed from the folder that holds the link, so this one climbs out of
    // Temp and then once more.
    std::filesystem::create_directory_symlink("../..", host("Temp/up"));
  }
};

TEST_F(EscapesTest, NoCallReachesOutside) {
  // The paths mix links in the middle and at the end, another letter case, both kinds of slash, a
  // relative path and a drive letter.
  const wchar_t* escapes[] = {
      L"\\My Documents\\link\\secret",
      L"\\my documents\\LINK\\secret",
      L"\\secret-link",
      L"\\Temp\\up\\outside\\secret",
      L"\\..\\outside\\secret",
      L"..\\..\\outside\\secret",
      L"\\My Documents\\..\\..\\outside\\secret",
      L"/../outside/secret",
      L"C:\\..\\outside\\secret",
  };
  struct Call {
    const char* name;
    std::function<bool(const wchar_t*)> run;  // true when the call succeeded
  } calls[] = {
      {"open", [](const wchar_t* p) {
         HANDLE h = CreateFileW(p, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
         // The handle is closed even when an open wrongly succeeds, so it cannot disturb the calls
         // that follow.
         return h != INVALID_HANDLE_VALUE && CloseHandle(h);
       }},
      {"overwrite", [](const wchar_t* p) {
         HANDLE h = CreateFileW(p, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
         return h != INVALID_HANDLE_VALUE && CloseHandle(h);
       }},
      {"attributes", [](const wchar_t* p) { return GetFileAttributesW(p) != INVALID_FILE_ATTRIBUTES; }},
      {"set attributes", [](const wchar_t* p) { return SetFileAttributesW(p, FILE_ATTRIBUTE_READONLY) != FALSE; }},
      {"delete", [](const wchar_t* p) { return DeleteFileW(p) != FALSE; }},
      {"move away", [](const wchar_t* p) { return MoveFileW(p, L"\\taken") != FALSE; }},
      {"move in", [](const wchar_t* p) { return put(L"\\planted", "x") && MoveFileW(L"\\planted", p); }},
      {"copy out", [](const wchar_t* p) { return CopyFileW(p, L"\\copied", FALSE) != FALSE; }},
      {"copy in", [](const wchar_t* p) { return CopyFileW(L"\\planted", p, FALSE) != FALSE; }},
      {"make folder", [](const wchar_t* p) { return CreateDirectoryW(p, nullptr) != FALSE; }},
      {"remove folder", [](const wchar_t* p) { return RemoveDirectoryW(p) != FALSE; }},
      {"find", [](const wchar_t* p) {
         WIN32_FIND_DATAW d;
         HANDLE h = FindFirstFileW(p, &d);
         return h != INVALID_HANDLE_VALUE && FindClose(h);
       }},
  };
  // The order of the calls matters: "move in" creates \planted and, as its moves must fail, leaves
  // it there as the source for "copy in".
  for (const Call& call : calls) {
    for (const wchar_t* path : escapes) {
      EXPECT_FALSE(call.run(path)) << call.name << " " << narrow(path);
      DWORD e = GetLastError();
      // ERROR_ALREADY_EXISTS is not accepted, so a call such as "make folder" may not reveal that
      // something exists outside.
      EXPECT_TRUE(e == ERROR_ACCESS_DENIED || e == ERROR_INVALID_NAME || e == ERROR_PATH_NOT_FOUND ||
                  e == ERROR_FILE_NOT_FOUND)
          << call.name << " " << narrow(path) << ": " << e;
    }
  }
  // Outside, everything is as it was.
  EXPECT_EQ(std::filesystem::directory_iterator(base_ / "outside")->path().filename(), "secret");
  std::ifstream in(base_ / "outside" / "secret");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "secret");
  // The link itself must survive too: a delete or move that acted on it would leave the secret's
  // text intact and show only here.
  EXPECT_TRUE(std::filesystem::is_symlink(host("secret-link")));
}

TEST_F(EscapesTest, LinksAreNotListed) {
  WIN32_FIND_DATAW d;
  HANDLE h = FindFirstFileW(L"\\My Documents\\*", &d);
  EXPECT_EQ(h, INVALID_HANDLE_VALUE);  // only the link is there
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

}  // namespace
