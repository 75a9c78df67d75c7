// The file dialogs in a process of their own device: what they list, how the Folder and Type
// choices and lpstrInitialDir change it, what "ok" accepts and refuses, and the errors of bad
// requests. Each step runs from inside the dialog's modal loop, posted to a helper window.
#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include "base/utf.h"
#include "coredll/gwes/tests/support.h"
#include "commdlg/file_dialog.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using ce::commdlg::kFileList;
using ce::commdlg::kFolderBox;
using ce::commdlg::kNameBox;
using ce::commdlg::kTypeBox;

std::string u8(const wchar_t* s) { return ce::to_utf8(ce::view16(s)); }

// The steps still to run, each given the active window (the dialog, or a message box over it).
std::deque<std::function<void(HWND)>> g_steps;
// Receives the WM_APP messages that drive the steps, and owns the dialogs under test.
HWND g_helper;

LRESULT CALLBACK helper_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP && !g_steps.empty()) {
    // Taken off the queue before it runs, so the front of g_steps is the next step even while this
    // one is working.
    auto step = std::move(g_steps.front());
    g_steps.pop_front();
    // Looked up anew for each step, so a message box opened by the last press is what the next
    // step gets.
    step(GetActiveWindow());
    // Posted after the step, so it queues behind any button press the step posted. The dialog
    // handles the press first, and if that opens a message box, the box's own loop delivers this
    // message. With no steps left, WM_APP falls through to DefWindowProcW and the chain ends.
    PostMessageW(g_helper, WM_APP, 0, 0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

std::string text_of(HWND w) {
  WCHAR buffer[256] = {};
  GetWindowTextW(w, buffer, 256);
  return ce::to_utf8(ce::view16(buffer));
}

// Works for list and combo boxes alike, given the matching count and text messages. Row text must
// fit in 128 units with its NUL.
std::vector<std::string> rows(HWND dlg, int id, UINT count_msg, UINT text_msg) {
  std::vector<std::string> out;
  int n = int(SendDlgItemMessageW(dlg, id, count_msg, 0, 0));
  for (int i = 0; i < n; ++i) {
    WCHAR buffer[128] = {};
    SendDlgItemMessageW(dlg, id, text_msg, i, reinterpret_cast<LPARAM>(buffer));
    out.push_back(ce::to_utf8(ce::view16(buffer)));
  }
  return out;
}
std::vector<std::string> files(HWND dlg) { return rows(dlg, kFileList, LB_GETCOUNT, LB_GETTEXT); }
std::vector<std::string> folders(HWND dlg) { return rows(dlg, kFolderBox, CB_GETCOUNT, CB_GETLBTEXT); }

// CB_SETCURSEL does not notify the parent, so the notification is sent by hand. It is sent rather
// than posted, so the file list is already rebuilt on return.
void choose(HWND dlg, int combo, int index) {
  SendDlgItemMessageW(dlg, combo, CB_SETCURSEL, index, 0);
  SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), LPARAM(GetDlgItem(dlg, combo)));
}
// LB_SETCURSEL is silent too; the notification is what copies the file name to the "Name" box when
// saving.
void pick_row(HWND dlg, int row) {
  SendDlgItemMessageW(dlg, kFileList, LB_SETCURSEL, row, 0);
  SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(kFileList, LBN_SELCHANGE), LPARAM(GetDlgItem(dlg, kFileList)));
}
// Posted, not sent: an "ok" may open a message box, and a sent message would not return until that
// box closed, leaving the step stuck inside it.
void press(HWND dlg, int id) { PostMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// The text of a message box: its static child.
std::string box_text(HWND box) {
  HWND c = GetWindow(box, GW_CHILD);
  while (c && GetDlgCtrlID(c) != 0xFFFF && GetDlgCtrlID(c) != -1) c = GetWindow(c, GW_HWNDNEXT);
  return c ? text_of(c) : std::string();
}

// Fills a WCHAR buffer (the C library's wcscpy is the host's 32-bit one).
void put(wchar_t* to, std::u16string_view s) {
  // The buffer must hold the text plus the NUL written below.
  std::copy(s.begin(), s.end(), to);
  to[s.size()] = 0;
}

void make_file(const wchar_t* path) {
  HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A failed assertion leaves only this function; the calling test goes on.
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << u8(path);
  CloseHandle(h);
}

// Gives each test a small document tree, a helper window and a filled OPENFILENAMEW. Tests change
// a few fields and call run with the steps that play the user.
class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ce::test::boot_virtual_device();
    WNDCLASSW wc{};
    wc.lpfnWndProc = helper_proc;
    wc.lpszClassName = L"StepHelper";
    RegisterClassW(&wc);
    g_helper = CreateWindowExW(0, L"StepHelper", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    g_steps.clear();
    CreateDirectoryW(L"\\My Documents", nullptr);
    CreateDirectoryW(L"\\My Documents\\Work", nullptr);
    CreateDirectoryW(L"\\My Documents\\Letters", nullptr);
    make_file(L"\\My Documents\\b.txt");
    // The tree covers the sorting rules: an upper-case name to sort without case, a b.txt in two
    // folders for the tie, and a .doc that just one of the types takes.
    make_file(L"\\My Documents\\Work\\A.TXT");
    make_file(L"\\My Documents\\Work\\plan.doc");
    make_file(L"\\My Documents\\Letters\\b.txt");
    ofn_.lStructSize = sizeof ofn_;
    ofn_.hwndOwner = g_helper;
    // The literal's own NUL follows the written one and makes the double NUL that ends the filter.
    ofn_.lpstrFilter = L"Text\0*.txt\0Documents\0*.doc;*.txt\0";
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = MAX_PATH;
    ofn_.lpstrFileTitle = title_;
    ofn_.nMaxFileTitle = MAX_PATH;
  }
  void TearDown() override { DestroyWindow(g_helper); }

  // Runs the dialog with `steps` answering it from inside its loop.
  BOOL run(bool save, std::vector<std::function<void(HWND)>> steps) {
    g_steps.assign(steps.begin(), steps.end());
    // Posted before the call, so it waits in the queue until the dialog's modal loop runs and the
    // first step finds the dialog open.
    PostMessageW(g_helper, WM_APP, 0, 0);
    BOOL ok = save ? GetSaveFileNameW(&ofn_) : GetOpenFileNameW(&ofn_);
    // Steps left over mean the dialog closed earlier than the test expected.
    EXPECT_TRUE(g_steps.empty()) << g_steps.size() << " steps left";
    return ok;
  }

  OPENFILENAMEW ofn_{};
  wchar_t file_[MAX_PATH] = {};
  wchar_t title_[MAX_PATH] = {};
};

TEST_F(FileDialogTest, OpenListsEveryFolderAndFollowsTheChoices) {
  // Index 2 is the "Documents" type, which takes both .doc and .txt, so plan.doc is listed at
  // first.
  ofn_.nFilterIndex = 2;
  ofn_.Flags = OFN_FILEMUSTEXIST;
  BOOL ok = run(false, {
      [](HWND dlg) {
        EXPECT_EQ(text_of(dlg), "Open");
        EXPECT_EQ(folders(dlg), (std::vector<std::string>{"All folders", "My Documents", "Letters", "Work"}));
        // The two b.txt rows follow folder order: the documents folder is entry 0 and Letters
        // entry 1.
        EXPECT_EQ(files(dlg), (std::vector<std::string>{"A.TXT (Work)", "b.txt (My Documents)", "b.txt (Letters)",
                                                        "plan.doc (Work)"}));
      },
      [](HWND dlg) {
        choose(dlg, kTypeBox, 0);
        EXPECT_EQ(files(dlg), (std::vector<std::string>{"A.TXT (Work)", "b.txt (My Documents)", "b.txt (Letters)"}));
        // Row 2 is Letters, after "All folders" and "My Documents". With a single folder chosen
        // the rows lose their suffix.
        choose(dlg, kFolderBox, 2);
        EXPECT_EQ(files(dlg), (std::vector<std::string>{"b.txt"}));
      },
      [](HWND dlg) { press(dlg, IDOK); },  // nothing selected: a message box
      [](HWND box) {
        EXPECT_EQ(box_text(box), "Select a file to open.");
        press(box, IDOK);
      },
      [](HWND dlg) {
        // The refused "ok" left the choices alone, so row 0 is still the b.txt of Letters.
        pick_row(dlg, 0);
        press(dlg, IDOK);
      },
  });
  ASSERT_TRUE(ok) << CommDlgExtendedError();
  EXPECT_EQ(u8(file_), "\\My Documents\\Letters\\b.txt");
  EXPECT_EQ(u8(title_), "b.txt");
  // The test began with 2; choosing type row 0 in the dialog is reported back as 1, counted from
  // 1.
  EXPECT_EQ(ofn_.nFilterIndex, 1u);
  // "\My Documents\Letters\" is 1 + 12 + 1 + 7 + 1 = 22 characters, so the name starts at offset
  // 22.
  EXPECT_EQ(ofn_.nFileOffset, 22);
}

TEST_F(FileDialogTest, InitialDirAndNameAreWhereTheDialogStarts) {
  // Differs from the real path in case and by a trailing backslash, and must still find the Work
  // folder.
  ofn_.lpstrInitialDir = L"\\my documents\\WORK\\";
  put(file_, u"draft");
  ofn_.lpstrDefExt = L"txt";
  ofn_.lpstrTitle = L"Keep note";
  BOOL ok = run(true, {
      [](HWND dlg) {
        EXPECT_EQ(text_of(dlg), "Keep note");
        // Work is entry 2 after the documents folder and Letters, so it is row 3 below "All
        // folders".
        EXPECT_EQ(SendDlgItemMessageW(dlg, kFolderBox, CB_GETCURSEL, 0, 0), 3);
        // nFilterIndex is 0 here, which picks the first type, so plan.doc in the same folder is
        // not listed.
        EXPECT_EQ(files(dlg), (std::vector<std::string>{"A.TXT"}));
        EXPECT_EQ(text_of(GetDlgItem(dlg, kNameBox)), "draft");
        press(dlg, IDOK);
      },
  });
  ASSERT_TRUE(ok);
  // "draft" has no dot, so the default extension is added on "ok"; the box itself showed the bare
  // name.
  EXPECT_EQ(u8(file_), "\\My Documents\\Work\\draft.txt");
}

TEST_F(FileDialogTest, SaveRefusesBadNamesAndAsksBeforeReplacing) {
  ofn_.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  BOOL ok = run(true, {
      [](HWND dlg) {
        EXPECT_EQ(text_of(dlg), "Save As");
        SetDlgItemTextW(dlg, kNameBox, L"a<b");
        press(dlg, IDOK);
      },
      [](HWND box) {
        EXPECT_NE(box_text(box).find("\"a<b\" is not a valid file name"), std::string::npos) << box_text(box);
        press(box, IDOK);
      },
      [](HWND dlg) {
        // The Letters file picked from the list: its folder is where the name is saved.
        choose(dlg, kFolderBox, 0);
        // Under "All folders" and the "Text" type the rows are A.TXT, b.txt of the documents
        // folder, then b.txt of Letters.
        pick_row(dlg, 2);
        EXPECT_EQ(text_of(GetDlgItem(dlg, kNameBox)), "b.txt");
        press(dlg, IDOK);
      },
      [](HWND box) {
        // The question comes up only because the name is looked for in Letters, the selected row's
        // folder.
        EXPECT_EQ(box_text(box), "b.txt already exists. Replace it?");
        press(box, IDNO);
      },
      [](HWND dlg) {
        EXPECT_EQ(text_of(dlg), "Save As");  // still there
        // After "No" the name and the selected row are unchanged, so the same "ok" asks the same
        // question again.
        press(dlg, IDOK);
      },
      [](HWND box) { press(box, IDYES); },
  });
  ASSERT_TRUE(ok);
  EXPECT_EQ(u8(file_), "\\My Documents\\Letters\\b.txt");
}

TEST_F(FileDialogTest, CancelAndBadRequestsReturnFalseWithTheirCode) {
  EXPECT_FALSE(run(false, {[](HWND dlg) { press(dlg, IDCANCEL); }}));
  // A cancel returns FALSE like the failures below, but with code 0.
  EXPECT_EQ(CommDlgExtendedError(), 0u);

  // One bad request: spoil breaks a single field of a good structure, and code is the error it
  // must give.
  struct Case {
    const char* what;
    std::function<void(OPENFILENAMEW&)> spoil;
    DWORD code;
  } cases[] = {
      {"struct size", [](OPENFILENAMEW& o) { o.lStructSize = 12; }, CDERR_STRUCTSIZE},
      {"no buffer", [](OPENFILENAMEW& o) { o.lpstrFile = nullptr; }, CDERR_INITIALIZATION},
      {"bad filter", [](OPENFILENAMEW& o) { o.lpstrFilter = L"Text\0\0"; }, CDERR_INITIALIZATION},
      {"bad start name", [](OPENFILENAMEW& o) { put(o.lpstrFile, u"a*b"); }, FNERR_INVALIDFILENAME},
  };
  for (auto& c : cases) {
    OPENFILENAMEW saved = ofn_;
    c.spoil(ofn_);
    // Called without any steps: these requests have to be refused before a dialog opens, as
    // nothing would answer it.
    EXPECT_FALSE(GetSaveFileNameW(&ofn_)) << c.what;
    EXPECT_EQ(CommDlgExtendedError(), c.code) << c.what;
    ofn_ = saved;
    // Restoring the structure brings back the pointer, not the buffer's contents, so the bad start
    // name has to be cleared separately.
    file_[0] = 0;
  }
  // A buffer too small for the chosen path: FALSE, and the size it needs.
  ofn_.nMaxFile = 10;
  EXPECT_FALSE(run(false, {[](HWND dlg) {
                             // Row 0 of the full list is A.TXT in Work, whose path does not fit in
                             // 10 units.
                             pick_row(dlg, 0);
                             press(dlg, IDOK);
                           }}));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
  // The first WORD of the buffer holds the size needed. The path has 24 characters, and sizeof
  // adds the NUL to make 25.
  EXPECT_EQ(WORD(file_[0]), sizeof("\\My Documents\\Work\\A.TXT"));
}

}  // namespace
