/*
 * Builds the dialog from an empty in-memory template, creates its child windows when WM_INITDIALOG
 * arrives, and answers their notifications until the user accepts or cancels. The caller's
 * FileDialog travels as the init parameter and is kept in DWL_USER, so it must outlive the window.
 * A change of folder or type rebuilds d.files and the list rows together, because a row holds an
 * index into d.files. "ok" goes through choose_to_open or choose_to_save, and the dialog ends only
 * when they return a path.
 */
#include "commdlg/file_dialog.h"
#include "commdlg/wide.h"

#include <aygshell.h>

#include "commdlg/file_name.h"

#include <cstring>

namespace ce::commdlg {
namespace {

constexpr wchar_t kAllFolders[] = L"All folders";

// An item-less template: the controls are made in WM_INITDIALOG and laid out to the screen.
std::vector<DWORD> dialog_template(const wchar_t* title) {
  // Built in WORDs because the template's fields after the two leading DWORDs are 16 bits wide and
  // packed without gaps.
  std::vector<WORD> w;
  auto dword = [&](DWORD v) { w.push_back(LOWORD(v)), w.push_back(HIWORD(v)); };
  dword(WS_POPUP);  // the title shows in the navigation bar
  dword(0);
  w.insert(w.end(), {0, 0, 0, 120, 160, 0, 0});  // no items, placement, no menu, default class
  for (const wchar_t* c = title; *c; ++c) w.push_back(WORD(*c));
  w.push_back(0);
  // Rounded up so the result is whole, aligned DWORDs. The title "Save As" makes 4 + 7 + 7 + 1 =
  // 19 words, so 10 DWORDs, the last one half zero.
  std::vector<DWORD> out((w.size() + 1) / 2, 0);
  std::memcpy(out.data(), w.data(), w.size() * sizeof(WORD));
  return out;
}

// An empty lpstrTitle counts as none. The same title heads the message boxes shown by say.
const wchar_t* title_of(const FileDialog& d) {
  if (d.ofn->lpstrTitle && *d.ofn->lpstrTitle) return d.ofn->lpstrTitle;
  return d.save ? L"Save As" : L"Open";
}

std::u16string text_of(HWND h) {
  int n = GetWindowTextLengthW(h);
  // One unit more than the length leaves room for the NUL that GetWindowTextW writes; the resize
  // below cuts it off again, using the count really copied.
  std::u16string s(size_t(n > 0 ? n : 0) + 1, u'\0');
  n = GetWindowTextW(h, reinterpret_cast<wchar_t*>(s.data()), int(s.size()));
  s.resize(size_t(n > 0 ? n : 0));
  return s;
}

std::u16string trimmed(std::u16string s) {
  // For a string of spaces both searches give npos, so a is tested before b - a is used. "  a b "
  // gives a = 2, b = 4 and a length of 3.
  size_t a = s.find_first_not_of(u' '), b = s.find_last_not_of(u' ');
  return a == std::u16string::npos ? std::u16string() : s.substr(a, b - a + 1);
}

LRESULT send(HWND dlg, int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendDlgItemMessageW(dlg, id, msg, wp, lp); }

// Row 0 is "All folders" and no selection is negative; both give npos. Row 3 gives folders[2].
size_t selected_folder(HWND dlg) {
  LRESULT i = send(dlg, kFolderBox, CB_GETCURSEL);
  return i <= 0 ? std::u16string::npos : size_t(i - 1);
}

// An index into d.types, which must not be empty: no selection falls back to entry 0.
size_t selected_type(HWND dlg) {
  LRESULT i = send(dlg, kTypeBox, CB_GETCURSEL);
  return i < 0 ? 0 : size_t(i);
}

void make_controls(HWND dlg, const FileDialog& d) {
  HINSTANCE inst = reinterpret_cast<HINSTANCE>(GetWindowLongW(dlg, GWL_HINSTANCE));
  // The 10 by 10 size is a placeholder until lay_out runs.
  auto child = [&](const wchar_t* cls, const wchar_t* text, DWORD style, int id, DWORD ex = 0) {
    CreateWindowExW(ex, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, dlg,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), inst, nullptr);
  };
  // lay_out walks the children in sibling order, so a label has to come just before its box and
  // the list has to come last.
  child(L"STATIC", L"Folder:", SS_LEFT, -1);
  child(L"COMBOBOX", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kFolderBox);
  child(L"STATIC", L"Type:", SS_LEFT, -1);
  child(L"COMBOBOX", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, kTypeBox);
  if (d.save) {
    child(L"STATIC", L"Name:", SS_LEFT, -1);
    child(L"EDIT", nullptr, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, kNameBox);
  }
  child(L"LISTBOX", nullptr, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, kFileList);
}

// Rows of label and box from the top, the list filling what is left.
void lay_out(HWND dlg) {
  RECT client{};
  GetClientRect(dlg, &client);
  // 4 by 8 dialog units are one average character, so after the mapping unit.right and unit.bottom
  // are its width and height in pixels. With a 6 by 13 font a row is 19 high and the label column
  // 54 wide.
  RECT unit{0, 0, 4, 8};
  MapDialogRect(dlg, &unit);
  int row = unit.bottom + 6, gap = 3, label = unit.right * 9;
  int width = client.right - client.left, y = gap;
  HWND c = GetWindow(dlg, GW_CHILD);
  while (c) {
    // The labels' id of -1 can read back as 0xFFFF, so both forms are tested.
    int id = GetDlgCtrlID(c);
    if (id == kFileList) {
      MoveWindow(c, gap, y, width - 2 * gap, client.bottom - y - gap, TRUE);
    } else if (id == -1 || id == 0xFFFF) {
      // y stays put here: the box that follows shares the row, and the 3 pixels lower the label
      // towards the box's text.
      MoveWindow(c, gap, y + 3, label - gap, row - 3, TRUE);
    } else {
      MoveWindow(c, label, y, width - label - gap, row, TRUE);
      y += row + gap;
    }
    c = GetWindow(c, GW_HWNDNEXT);
  }
}

// Call it after any change of folder or type. It replaces d.files, so pointers from selected_file
// are dead afterwards.
void fill_list(HWND dlg, FileDialog& d) {
  size_t only = selected_folder(dlg);
  d.files = list_files(d.folders, only, d.types[selected_type(dlg)]);
  send(dlg, kFileList, LB_RESETCONTENT);
  for (size_t i = 0; i < d.files.size(); ++i) {
    std::u16string row = d.files[i].name;
    // The same name can occur in several folders, so the combined list tells them apart, as in
    // "b.txt (Letters)".
    if (only == std::u16string::npos) row += u" (" + d.folders[d.files[i].folder].label + u")";
    LRESULT at = send(dlg, kFileList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(row)));
    // The row keeps its index into d.files, so a selection is resolved without reading the row's
    // text, which may carry a folder suffix.
    send(dlg, kFileList, LB_SETITEMDATA, WPARAM(at), LPARAM(i));
  }
}

// Null when nothing is selected. The pointer goes into d.files and holds until the next fill_list.
const ListedFile* selected_file(HWND dlg, const FileDialog& d) {
  LRESULT at = send(dlg, kFileList, LB_GETCURSEL);
  if (at < 0) return nullptr;
  LRESULT i = send(dlg, kFileList, LB_GETITEMDATA, WPARAM(at));
  return i >= 0 && size_t(i) < d.files.size() ? &d.files[size_t(i)] : nullptr;
}

void init(HWND dlg, FileDialog& d) {
  SHINITDLGINFO info{SHIDIM_FLAGS, dlg, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
  SHInitDialog(&info);
  SetWindowTextW(dlg, title_of(d));
  make_controls(dlg, d);
  lay_out(dlg);
  // A caller that set start_folder has already filled folders. Listing again could shift the
  // entries under that index.
  if (d.folders.empty()) d.folders = list_folders();
  send(dlg, kFolderBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kAllFolders));
  for (auto& f : d.folders) send(dlg, kFolderBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(f.label)));
  // "All folders" takes row 0, so folder n is row n + 1.
  send(dlg, kFolderBox, CB_SETCURSEL, d.start_folder == std::u16string::npos ? 0 : d.start_folder + 1);
  for (auto& t : d.types) send(dlg, kTypeBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(t.description)));
  send(dlg, kTypeBox, CB_SETCURSEL, start_type(d.ofn->nFilterIndex, d.types.size()));
  // Reads the selections of both boxes, so it has to follow the two CB_SETCURSEL calls.
  fill_list(dlg, d);
  if (d.save) SetDlgItemTextW(dlg, kNameBox, wide(d.start_name));
  SetFocus(GetDlgItem(dlg, d.save ? kNameBox : kFileList));
}

// True only for a "Yes", so a box with just an OK button gives false.
bool say(HWND dlg, const FileDialog& d, const std::u16string& message, UINT type = MB_OK | MB_ICONEXCLAMATION) {
  return MessageBoxW(dlg, wide(message), title_of(d), type) == IDYES;
}

bool is_folder(const std::u16string& path) {
  DWORD a = GetFileAttributesW(wide(path));
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The path an "ok" chooses, or empty when the dialog stays (the reason told in a message box).
std::u16string choose_to_open(HWND dlg, FileDialog& d) {
  const ListedFile* f = selected_file(dlg, d);
  if (!f) {
    say(dlg, d, u"Select a file to open.");
    return {};
  }
  std::u16string path = full_path(d.folders[f->folder], f->name);
  DWORD a = GetFileAttributesW(wide(path));
  // The file may have gone since it was listed. Without OFN_FILEMUSTEXIST the path is returned
  // whatever the attributes say.
  if ((d.ofn->Flags & OFN_FILEMUSTEXIST) && (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY))) {
    // Uses f before fill_list replaces the vector it points into.
    say(dlg, d, f->name + u" was not found.");
    fill_list(dlg, d);
    return {};
  }
  return path;
}

std::u16string choose_to_save(HWND dlg, FileDialog& d) {
  std::u16string typed = trimmed(text_of(GetDlgItem(dlg, kNameBox)));
  std::u16string problem = name_problem(typed);
  if (!problem.empty()) {
    say(dlg, d, problem);
    SetFocus(GetDlgItem(dlg, kNameBox));
    return {};
  }
  std::u16string name = with_default_extension(typed, d.ofn->lpstrDefExt);
  // The folder of the listed file the name is, else the chosen folder, else the documents.
  size_t folder = selected_folder(dlg);
  // The selected row decides the folder only while the final name still matches it, without case.
  // With "b.txt (Letters)" selected under "All folders", "b.txt" is saved in Letters, but after
  // retyping it to "c.txt" the file goes to folders[0]. The comparison comes after the default
  // extension is added, so typing "b" can match too.
  if (const ListedFile* f = selected_file(dlg, d); f && _wcsicmp(wide(f->name), wide(name)) == 0) folder = f->folder;
  if (folder == std::u16string::npos) folder = 0;
  const Folder& where = d.folders[folder];
  if ((d.ofn->Flags & OFN_PATHMUSTEXIST) && !is_folder(where.path)) {
    say(dlg, d, u"The folder " + where.label + u" does not exist.");
    return {};
  }
  std::u16string path = full_path(where, name);
  DWORD a = GetFileAttributesW(wide(path));
  // A directory of that name is refused whatever the flags are.
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) {
    say(dlg, d, name + u" is a folder.");
    return {};
  }
  // Answering "No" returns an empty path, which keeps the dialog open with the name still in its
  // box.
  if (a != INVALID_FILE_ATTRIBUTES && (d.ofn->Flags & OFN_OVERWRITEPROMPT) &&
      !say(dlg, d, name + u" already exists. Replace it?", MB_YESNO | MB_ICONQUESTION))
    return {};
  return path;
}

void command(HWND dlg, FileDialog& d, int id, int code) {
  switch (id) {
    case IDOK: {
      std::u16string path = d.save ? choose_to_save(dlg, d) : choose_to_open(dlg, d);
      // An empty path means the user has been told why, so the dialog stays and chosen_path is
      // untouched.
      if (path.empty()) return;
      d.chosen_path = path;
      d.chosen_type = selected_type(dlg);
      EndDialog(dlg, IDOK);
      return;
    }
    case IDCANCEL:
      EndDialog(dlg, IDCANCEL);
      return;
    case kFolderBox:
    case kTypeBox:
      if (code == CBN_SELCHANGE) fill_list(dlg, d);
      return;
    case kFileList:
      if (code == LBN_SELCHANGE && d.save)
        if (const ListedFile* f = selected_file(dlg, d)) SetDlgItemTextW(dlg, kNameBox, wide(f->name));
      // A double click takes the same path as "ok", with the same checks and messages.
      if (code == LBN_DBLCLK) command(dlg, d, IDOK, BN_CLICKED);
      return;
  }
}

BOOL CALLBACK dialog_proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    // Stored before init, because creating and filling the controls can send messages back to this
    // procedure.
    SetWindowLongW(dlg, DWL_USER, lp);
    init(dlg, *reinterpret_cast<FileDialog*>(lp));
    return FALSE;  // the focus is set
  }
  auto* d = reinterpret_cast<FileDialog*>(GetWindowLongW(dlg, DWL_USER));
  // Messages that arrive before WM_INITDIALOG find no FileDialog yet.
  if (!d) return FALSE;
  switch (msg) {
    case WM_COMMAND:
      command(dlg, *d, LOWORD(wp), HIWORD(wp));
      return TRUE;
    case WM_SIZE:
      lay_out(dlg);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

INT_PTR show_file_dialog(FileDialog& d, HWND owner) {
  auto t = dialog_template(title_of(d));
  return DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), owner, dialog_proc,
                                 reinterpret_cast<LPARAM>(&d));
}

// Returns while the window is still up, so d must stay alive and in place as long as the window
// does.
HWND create_file_dialog(FileDialog& d, HWND owner) {
  auto t = dialog_template(title_of(d));
  return CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), owner, dialog_proc,
                                    reinterpret_cast<LPARAM>(&d));
}

}  // namespace ce::commdlg
