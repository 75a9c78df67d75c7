/* pick: asks for a name to save under twice, then for a file to open twice, and says in the
   debug output what each dialog answered. Driven by run_pick.sh. */
#include <windows.h>
#include <commdlg.h>

/* The error code is 0 when the user simply cancelled. It belongs to the latest common dialog call,
   so this must run before another dialog opens. */
static void say(const WCHAR* what, const OPENFILENAMEW* ofn, BOOL ok) {
  WCHAR line[400];
  if (ok)
    _snwprintf(line, 400, L"pick: %s %s title %s index %u\n", what, ofn->lpstrFile, ofn->lpstrFileTitle, ofn->nFilterIndex);
  else
    _snwprintf(line, 400, L"pick: %s cancelled error %u\n", what, CommDlgExtendedError());
  OutputDebugStringW(line);
}

/* Both buffers must hold MAX_PATH characters, as that size is passed on unchecked. */
static BOOL ask(BOOL save, WCHAR* file, WCHAR* title, DWORD flags) {
  OPENFILENAMEW ofn = {0};
  BOOL ok;
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = L"Text files\0*.txt\0All files\0*.*\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = MAX_PATH;
  ofn.lpstrDefExt = L"txt";
  ofn.Flags = flags;
  /* The dialog reads this buffer as the name to start with, so without the reset it would show the
     previous round's choice. */
  file[0] = 0;
  ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  say(save ? L"saved" : L"opened", &ofn, ok);
  return ok;
}

/* A failure to create the file is silent, and the saved line has already been logged by then. */
static void write_file(const WCHAR* path) {
  DWORD written = 0;
  HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) return;
  WriteFile(h, "hello", 5, &written, NULL);
  CloseHandle(h);
}

int WINAPI WinMain(HINSTANCE inst, HINSTANCE prev, LPWSTR cmd, int show) {
  WCHAR file[MAX_PATH], title[MAX_PATH];
  int round;
  (void)inst, (void)prev, (void)cmd, (void)show;
  /* Saving comes first so that the open rounds, which accept only existing files, have something
     to pick. */
  for (round = 0; round < 2; ++round)
    if (ask(TRUE, file, title, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST)) write_file(file);
  for (round = 0; round < 2; ++round) ask(FALSE, file, title, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
  return 0;
}
