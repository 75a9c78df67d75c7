// Edit controls in a dialog from a resource script: EDITTEXT makes them, Get/SetDlgItemInt read
// and write numbers, and the dialog's keys reach them as a form's fields expect.
#include <windows.h>

#include "coredll/dialogs/tests/dialog_fixture.h"
#include "coredll/gwes/input.h"

namespace ce::dialogs::testing {
namespace {

using ce::test::MessageRecorder;
enum FieldIds { kNumber = 300, kSigned = 301, kNote = 302 };

class EditDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dlg_ = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(210), nullptr, recording_dlgproc, 0);
    ASSERT_NE(dlg_, nullptr);
    ce::test::pump_messages(dlg_);
  }
  void press(UINT vk) {
    ce::gwes::input::key(vk);
    ce::test::pump_messages(dlg_);
  }
  void type(const char16_t* s) {
    for (; *s; ++s) ce::gwes::input::character(WCHAR(*s));
    ce::test::pump_messages(dlg_);
  }
  std::u16string text(int id) const {
    WCHAR buf[128] = {};
    UINT n = GetDlgItemTextW(dlg_, id, buf, 128);
    return std::u16string(reinterpret_cast<char16_t*>(buf), n);
  }
  HWND dlg_ = nullptr;
};

TEST_F(EditDialog, EdittextMakesEditControlsWithTheirStyles) {
  WCHAR cls[16] = {};
  GetClassNameW(GetDlgItem(dlg_, kNumber), cls, 16);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(cls)), u"EDIT");
  DWORD style = DWORD(GetWindowLongW(GetDlgItem(dlg_, kNumber), GWL_STYLE));
  EXPECT_TRUE(style & ES_NUMBER);
  EXPECT_TRUE(style & WS_BORDER);   // EDITTEXT's own styles
  EXPECT_TRUE(style & WS_TABSTOP);
}

struct IntCase {
  const char16_t* text;
  BOOL is_signed;
  UINT want;
  BOOL translated;
};

TEST_F(EditDialog, GetDlgItemIntReadsNumbersAndSaysWhenItCannot) {
  const IntCase cases[] = {
      {u"42", FALSE, 42, TRUE},
      {u"  42 ", FALSE, 42, TRUE},
      {u"-42", TRUE, UINT(-42), TRUE},
      {u"-42", FALSE, 0, FALSE},  // no sign for an unsigned number
      {u"+7", TRUE, 7, TRUE},
      {u"4294967295", FALSE, 4294967295u, TRUE},
      {u"4294967296", FALSE, 0, FALSE},
      {u"2147483648", TRUE, 0, FALSE},
      {u"-2147483648", TRUE, 0x80000000u, TRUE},
      {u"12a", FALSE, 0, FALSE},
      {u"", FALSE, 0, FALSE},
      {u"-", TRUE, 0, FALSE},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.text));
    SetDlgItemTextW(dlg_, kSigned, reinterpret_cast<LPCWSTR>(c.text));
    BOOL translated = 2;
    EXPECT_EQ(GetDlgItemInt(dlg_, kSigned, &translated, c.is_signed), c.want);
    EXPECT_EQ(translated, c.translated);
  }
  BOOL translated = TRUE;
  EXPECT_EQ(GetDlgItemInt(dlg_, 999, &translated, FALSE), 0u);  // no such item
  EXPECT_FALSE(translated);
  EXPECT_EQ(GetDlgItemInt(dlg_, kSigned, nullptr, TRUE), 0u);  // the flag is optional

  EXPECT_TRUE(SetDlgItemInt(dlg_, kSigned, UINT(-5), TRUE));
  EXPECT_EQ(text(kSigned), u"-5");
  EXPECT_TRUE(SetDlgItemInt(dlg_, kSigned, UINT(-5), FALSE));
  EXPECT_EQ(text(kSigned), u"4294967291");
  EXPECT_FALSE(SetDlgItemInt(dlg_, 999, 1, FALSE));
}

TEST_F(EditDialog, KeysOfAForm) {
  // The first field has the focus from the start, its text selected.
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg_, kNumber));
  SetDlgItemInt(dlg_, kNumber, 77, FALSE);
  SendMessageW(dlg_, WM_NEXTDLGCTL, WPARAM(GetDlgItem(dlg_, kNumber)), TRUE);
  type(u"5");
  EXPECT_EQ(GetDlgItemInt(dlg_, kNumber, nullptr, FALSE), 5u);
  SetDlgItemTextW(dlg_, kNumber, L"");

  MessageRecorder rec;
  SetFocus(GetDlgItem(dlg_, kNumber));
  type(u"1x2");  // the number field refuses the letter
  EXPECT_EQ(GetDlgItemInt(dlg_, kNumber, nullptr, FALSE), 12u);

  // TAB selects the next field's text, so typing replaces it.
  SetDlgItemTextW(dlg_, kSigned, L"old");
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg_, kSigned));
  type(u"new");
  EXPECT_EQ(text(kSigned), u"new");

  // ENTER in a single-line field presses the default button.
  rec.clear();
  press(VK_RETURN);
  bool ok = false;
  for (const auto& m : rec.messages())
    if (m.message == WM_COMMAND && m.hwnd == dlg_ && LOWORD(m.wp) == IDOK) ok = true;
  EXPECT_TRUE(ok);

  // In the note (ES_WANTRETURN) it breaks the line, and the arrows stay in it.
  SetFocus(GetDlgItem(dlg_, kNote));
  type(u"one\ntwo");
  EXPECT_EQ(text(kNote), u"one\r\ntwo");
  press(VK_UP);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg_, kNote));
  EXPECT_EQ(SendDlgItemMessageW(dlg_, kNote, EM_LINEFROMCHAR, WPARAM(-1), 0), 0);
}

}  // namespace
}  // namespace ce::dialogs::testing
