// Dialog creation, the dialog procedure protocol, refused templates and modal dialogs.
#include <windows.h>

#include "coredll/dialogs/tests/dialog_fixture.h"
#include "coredll/gwes/window_tree.h"

namespace ce::dialogs::testing {
namespace {

using ce::test::ExpectedMessage;
using ce::test::MessageRecorder;
namespace flag = ce::test;

// The recorder collects from the dialog procedure and, through the class it registers, from the
// controls, so one list fixes the order across all three windows.
TEST_F(DialogTest, CreationOrderFontControlsInitDialogThenShow) {
  MessageRecorder rec;
  rec.register_class(L"probe");
  // The list below is about the creation protocol only, so layout, painting and query messages are
  // kept out of it. WM_GETFONT has to be here because the test itself sends it before the list is
  // compared.
  for (UINT m : {WM_NCCALCSIZE, WM_SIZE, WM_MOVE, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_GETDLGCODE,
                 WM_GETFONT, WM_SETCURSOR, WM_NCPAINT, WM_ERASEBKGND, WM_PAINT})
    rec.ignore(m);
  TemplateBuilder b(WS_POPUP | DS_SETFONT, 0, 0, 100, 60);
  b.header(u"Probe", 8, u"Tahoma");
  // Only item 11 has WS_TABSTOP, so the first tab stop is not the first control and the two can be
  // told apart. Neither item names WS_CHILD, yet both must turn up as children of the dialog.
  b.item(u"probe", 10, WS_VISIBLE, 1, 1, 20, 8, u"a");
  b.item(u"probe", 11, WS_VISIBLE | WS_TABSTOP, 1, 10, 20, 8, u"b");
  answers()[WM_INITDIALOG] = [](HWND, WPARAM, LPARAM) { return TRUE; };
  HWND dlg = create(b.build(), nullptr, 1234);
  ASSERT_NE(dlg, nullptr);

  HWND first = GetDlgItem(dlg, 10), second = GetDlgItem(dlg, 11);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(dlg, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  auto font_wp = WPARAM(font);
  // The dialog gets its font first. Then each control is created, shown and given the same font
  // before the next one begins. WM_INITDIALOG follows once both exist, with the proposed focus
  // control in wParam and the 1234 of the create call in lParam.
  EXPECT_TRUE(rec.matches({
      {WM_SETFONT, flag::sent | flag::wparam, font_wp},
      {WM_NCCREATE}, {WM_CREATE}, {WM_SHOWWINDOW}, {WM_SETFONT, flag::sent | flag::wparam, font_wp},
      {WM_NCCREATE}, {WM_CREATE}, {WM_SHOWWINDOW}, {WM_SETFONT, flag::sent | flag::wparam, font_wp},
      {WM_INITDIALOG, flag::sent | flag::wparam | flag::lparam, WPARAM(second), 1234},
      // The TRUE answer puts the focus on the first tab stop (which activates the dialog).
      {WM_ACTIVATE, flag::optional},
      {WM_SETFOCUS},
  }));
  // Template order is the z-order, the first item on top.
  EXPECT_EQ(GetWindow(dlg, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetFocus(), second);
  EXPECT_FALSE(IsWindowVisible(dlg));  // no WS_VISIBLE in the template

  char16_t title[16] = {};
  GetWindowTextW(dlg, reinterpret_cast<LPWSTR>(title), 16);
  EXPECT_EQ(std::u16string(title), u"Probe");
  EXPECT_TRUE(DestroyWindow(dlg));
}

TEST_F(DialogTest, VisibleTemplateIsShownAndChildDialogSitsInItsParent) {
  HWND dlg = create(sample_template());
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(IsWindowVisible(dlg));

  MessageRecorder rec;
  rec.register_class(L"host", true);
  // The host starts at y 26, so positions in its client area differ from screen positions and the
  // checks below can tell them apart.
  HWND host = CreateWindowExW(0, L"host", nullptr, WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
  TemplateBuilder b(WS_CHILD | WS_VISIBLE | DS_SETFONT, 4, 8, 100, 40);
  b.header(u"", 8, u"Tahoma");
  HWND page = create(b.build(), host);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GetParent(page), host);
  // left and top carry the page's template position, which MapDialogRect turns into pixels with
  // the page's own base units. 4 and 8 dialog units are one whole base unit across and down, so
  // with a base of 6 by 13 pixels the page has to start at 6, 13.
  RECT r{4, 8, 0, 0};
  MapDialogRect(page, &r);
  POINT origin{0, 0};
  MapWindowPoints(page, host, &origin, 1);
  EXPECT_EQ(origin.x, r.left);
  EXPECT_EQ(origin.y, r.top);
}

TEST_F(DialogTest, DialogProcedureProtocol) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // wParam picks the case: 1 stores a result and returns TRUE, 2 returns TRUE without storing one,
  // and 0 returns FALSE.
  answers()[WM_NOTIFY] = [](HWND h, WPARAM wp, LPARAM) {
    if (wp == 1) SetWindowLongW(h, DWL_MSGRESULT, 42);
    return wp != 0 ? TRUE : FALSE;  // wParam 0: not handled
  };
  // For the WM_CTLCOLOR* messages the return value is the result, and DWL_MSGRESULT plays no part.
  // The handle travels through a 32-bit BOOL, so the comparison further down relies on its value
  // fitting in one.
  answers()[WM_CTLCOLORSTATIC] = [brush](HWND, WPARAM, LPARAM) { return BOOL(reinterpret_cast<INT_PTR>(brush)); };
  answers()[WM_USER + 7] = [](HWND h, WPARAM, LPARAM) {
    SetWindowLongW(h, DWL_USER, 99);
    return TRUE;  // handled, result left alone
  };
  HWND dlg = create(sample_template());
  ASSERT_NE(dlg, nullptr);
  HWND label = GetDlgItem(dlg, kTitle);
  HDC dc = GetDC(label);

  // The order of these calls counts: the second comes right after the one that stored 42, so a
  // result left over from it would show up as 42 instead of 0.
  EXPECT_EQ(SendMessageW(dlg, WM_NOTIFY, 1, 0), 42);  // TRUE: the result is DWL_MSGRESULT
  EXPECT_EQ(SendMessageW(dlg, WM_NOTIFY, 2, 0), 0);   // DWL_MSGRESULT starts at 0 for each message
  EXPECT_EQ(SendMessageW(dlg, WM_NOTIFY, 0, 0), 0);   // FALSE: default handling
  EXPECT_EQ(SendMessageW(dlg, WM_USER + 7, 0, 0), 0);
  EXPECT_EQ(GetWindowLongW(dlg, DWL_USER), 99);
  // A WM_CTLCOLOR* answer is the brush itself.
  EXPECT_EQ(SendMessageW(dlg, WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(label)), LRESULT(brush));
  // Not handled: the defaults of the dialog.
  EXPECT_EQ(SendMessageW(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
  EXPECT_NE(SendMessageW(dlg, WM_GETFONT, 0, 0), 0);
  EXPECT_EQ(SendMessageW(dlg, WM_CTLCOLORBTN, WPARAM(dc), LPARAM(label)), LRESULT(GetSysColorBrush(COLOR_WINDOW)));
  EXPECT_EQ(reinterpret_cast<DLGPROC>(GetWindowLongW(dlg, DWL_DLGPROC)), &recording_dlgproc);
  ReleaseDC(label, dc);

  // WM_CLOSE left to the default becomes the cancel button's command.
  MessageRecorder rec;
  // The recorder starts just before this call, so earlier messages cannot satisfy the check. The
  // sample has no IDCANCEL item, which means the command comes from the default handling and not
  // from a button.
  SendMessageW(dlg, WM_CLOSE, 0, 0);
  // Pumping lets a posted command arrive too, so the check holds whether it is sent or posted.
  ce::test::pump_messages();
  // No answer to WM_COMMAND is set, so nothing ends the dialog and the window must survive its own
  // WM_CLOSE.
  EXPECT_TRUE(IsWindow(dlg));
  bool cancelled = false;
  for (const auto& m : rec.messages())
    cancelled |= m.message == WM_COMMAND && m.wp == MAKEWPARAM(IDCANCEL, BN_CLICKED);
  EXPECT_TRUE(cancelled);
  DeleteObject(brush);
}

TEST_F(DialogTest, ItemHelpers) {
  HWND dlg = create(sample_template());
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(SetDlgItemTextW(dlg, kValue, L"75 %"));
  WCHAR buf[8];
  EXPECT_EQ(GetDlgItemTextW(dlg, kValue, buf, 8), 4u);
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buf)), u"75 %");
  EXPECT_EQ(GetDlgItemTextW(dlg, kValue, buf, 3), 2u);  // cut to the buffer, NUL-terminated
  EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buf)), u"75");
  // A missing item still writes to the buffer: it held "75" from the call before, and the empty
  // string must replace it.
  EXPECT_EQ(GetDlgItemTextW(dlg, 999, buf, 8), 0u);
  EXPECT_EQ(buf[0], 0);

  EXPECT_EQ(IsDlgButtonChecked(dlg, kCheck), UINT(BST_UNCHECKED));
  EXPECT_TRUE(CheckDlgButton(dlg, kCheck, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dlg, kCheck), UINT(BST_CHECKED));
  EXPECT_FALSE(CheckDlgButton(dlg, 999, BST_CHECKED));
  // CB_ADDSTRING returns the index of the new entry, so 0 means the first entry and not a failure.
  EXPECT_EQ(SendDlgItemMessageW(dlg, kList, CB_ADDSTRING, 0, LPARAM(L"x")), 0);
  EXPECT_EQ(SendDlgItemMessageW(dlg, 999, CB_GETCOUNT, 0, 0), 0);
}

TEST_F(DialogTest, ResourceTemplatesByIdAndName) {
  HWND dlg = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(200), nullptr, recording_dlgproc, 0);
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(IsWindowVisible(dlg));
  // Shown, and painted only from the message loop.
  RECT pending{};
  // FALSE asks for the region without erasing the background, so the question does not disturb
  // what it measures.
  EXPECT_TRUE(GetUpdateRect(dlg, &pending, FALSE));
  ce::test::pump_messages();
  EXPECT_FALSE(GetUpdateRect(dlg, &pending, FALSE));
  // The compiled script and the built template give the same dialog.
  auto bytes = sample_template();
  HWND built = create(bytes);
  ASSERT_NE(built, nullptr);
  for (int id : {kTitle, kValue, kCheck, kList, kOk}) {
    RECT a{}, b{};
    // These are screen rectangles, so they compare where the two dialogs stand as well as the
    // layout inside them.
    GetWindowRect(GetDlgItem(dlg, id), &a);
    GetWindowRect(GetDlgItem(built, id), &b);
    EXPECT_TRUE(EqualRect(&a, &b)) << "control " << id;
    EXPECT_EQ(GetWindowLongW(GetDlgItem(dlg, id), GWL_STYLE), GetWindowLongW(GetDlgItem(built, id), GWL_STYLE))
        << "control " << id;
  }
  HWND named = CreateDialogParamW(nullptr, L"sample", nullptr, recording_dlgproc, 0);
  EXPECT_NE(named, nullptr);
  EXPECT_NE(GetDlgItem(named, 1), nullptr);
}

TEST_F(DialogTest, RefusedTemplatesLeaveNothingAndTheProgramGoesOn) {
  TemplateBuilder unknown(WS_POPUP | DS_SETFONT | WS_VISIBLE, 0, 0, 50, 50);
  unknown.header(u"", 8, u"Tahoma");
  // A good item comes ahead of the bad one, so the refusal concerns a template that is partly
  // usable and the check for leftover windows means more.
  unknown.item(0x82, 1, WS_VISIBLE, 0, 0, 10, 8, u"ok");
  unknown.item(u"NoSuchClass", 77, WS_VISIBLE, 0, 10, 10, 8, u"");
  // Without DS_SETFONT the header carries no font. The class ordinal 0x99 is 153 in decimal, which
  // is how the log text names it.
  TemplateBuilder ordinal(WS_POPUP, 0, 0, 50, 50);
  ordinal.header(u"");
  ordinal.item(0x99, 5, 0, 0, 0, 1, 1, u"");
  // The cases keep pointers to these vectors, so both must outlive the loop.
  auto unknown_bytes = unknown.build();
  auto ordinal_bytes = ordinal.build();

  struct Case {
    const char* name;
    LPCWSTR resource;              // a resource of the test program, or
    const std::vector<uint8_t>* bytes;  // a template in memory
    DWORD error;
    const char* log;
  };
  const Case cases[] = {
      {"truncated resource", MAKEINTRESOURCEW(201), nullptr, ERROR_INVALID_DATA, "refused template at byte 50: truncated in item 0 class"},
      {"unknown class in a resource", MAKEINTRESOURCEW(202), nullptr, ERROR_CANNOT_FIND_WND_CLASS, "item 1 (id 77"},
      {"missing resource", MAKEINTRESOURCEW(299), nullptr, ERROR_RESOURCE_NAME_NOT_FOUND, "no dialog resource #299"},
      {"unknown class name", nullptr, &unknown_bytes, ERROR_CANNOT_FIND_WND_CLASS, "names unknown class \"NoSuchClass\""},
      {"unknown class ordinal", nullptr, &ordinal_bytes, ERROR_CANNOT_FIND_WND_CLASS, "names unknown class #153"},
  };
  for (const Case& c : cases) {
    // Several cases expect the same error code, so it is reset each time to keep an earlier one
    // from passing for this one.
    SetLastError(0);
    HWND dlg = c.resource ? CreateDialogParamW(nullptr, c.resource, nullptr, recording_dlgproc, 0)
                          : create(*c.bytes);
    EXPECT_EQ(dlg, nullptr) << c.name;
    EXPECT_EQ(GetLastError(), c.error) << c.name;
    // new_log() reaches back to the start of the test, not of the case, so a case needs a text
    // that no earlier case has logged.
    EXPECT_NE(new_log().find(c.log), std::string::npos) << c.name << "\n" << new_log();
    // The modal call must refuse the same resource by returning -1 at once, without entering its
    // message loop.
    if (c.resource) {
      EXPECT_EQ(DialogBoxParamW(nullptr, c.resource, nullptr, recording_dlgproc, 0), -1) << c.name;
    }
  }
  // Nothing of the refused dialogs remains, and a good one still works.
  EXPECT_EQ(FindWindowW(WC_DIALOG, nullptr), nullptr) << ce::gwes::window_tree_text();
  HWND dlg = create(sample_template());
  EXPECT_NE(dlg, nullptr);
  EXPECT_NE(GetDlgItem(dlg, kList), nullptr);
}

TEST_F(DialogTest, ModalDialogDisablesItsOwnerUntilEndDialog) {
  MessageRecorder rec;
  rec.register_class(L"owner", true);
  HWND owner = CreateWindowExW(0, L"owner", nullptr, WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
  // The answers are captureless lambdas and reach these through static storage. Statics outlast
  // the test body, so both are set anew on each run.
  static HWND s_owner;
  static bool s_owner_disabled;
  s_owner = owner;
  s_owner_disabled = false;
  answers()[WM_INITDIALOG] = [](HWND h, WPARAM, LPARAM lp) {
    EXPECT_EQ(lp, 5);
    // Posted, not sent, so it is handled only by the modal loop, after WM_INITDIALOG has returned
    // and the dialog is shown. DialogBoxIndirectParamW does not return before the dialog ends, so
    // the checks of the modal state have to run inside an answer.
    PostMessageW(h, WM_USER + 1, 0, 0);
    return TRUE;
  };
  answers()[WM_USER + 1] = [](HWND h, WPARAM, LPARAM) {
    s_owner_disabled = !IsWindowEnabled(s_owner);
    EXPECT_TRUE(IsWindowVisible(h));
    EndDialog(h, 42);
    return TRUE;
  };
  // The 0 leaves WS_VISIBLE out of the template, so the visibility check in the answer proves that
  // the modal call shows the dialog by itself.
  auto bytes = sample_template(0);
  INT_PTR r = DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), owner,
                                      recording_dlgproc, 5);
  EXPECT_EQ(r, 42);
  EXPECT_TRUE(s_owner_disabled);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(FindWindowW(WC_DIALOG, nullptr), nullptr) << ce::gwes::window_tree_text();  // destroyed when it ended
  // A handle that names no window is refused with FALSE.
  EXPECT_FALSE(EndDialog(reinterpret_cast<HWND>(0x1234), 1));
}

}  // namespace
}  // namespace ce::dialogs::testing
