/* A test program, in C, that works on the device's files the way handset programs do:
 *   probe_files copy   reads \My Documents\in.txt with fopen, writes its lines in capitals and
 *                      a count to \My Documents\Out.txt with _wfopen and fwprintf; exit 0,
 *                      1 when the input is missing, 2 when the output cannot be made
 *   probe_files count  exit code: the number of *.txt files FindFirstFileW sees in \My Documents
 *   probe_files hold   opens \My Documents\held.txt without sharing, says "probe_files: holding"
 *                      in the device log and waits until it is killed; exit 3 when it cannot open
 */
#include <windows.h>
#include <stdio.h>

static int copy(void) {
  char line[256];
  int lines = 0;
  FILE* in = fopen("\\My Documents\\in.txt", "r");
  FILE* out;
  if (!in) return 1;
  out = _wfopen(L"\\my documents\\Out.txt", L"w");
  if (!out) {
    fclose(in);
    return 2;
  }
  while (fgets(line, sizeof line, in)) {
    char* p;
    for (p = line; *p; ++p)
      if (*p >= 'a' && *p <= 'z') *p = (char)(*p - 'a' + 'A');
    fputs(line, out);
    ++lines;
  }
  fwprintf(out, L"%d %s\n", lines, L"lines");
  fclose(in);
  return fclose(out) == 0 ? 0 : 2;
}

static int count(void) {
  WIN32_FIND_DATAW found;
  int n = 0;
  HANDLE search = FindFirstFileW(L"\\My Documents\\*.txt", &found);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do ++n;
  while (FindNextFileW(search, &found));
  FindClose(search);
  return n;
}

static int hold(void) {
  HANDLE file = CreateFileW(L"\\My Documents\\held.txt", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return 3;
  OutputDebugStringW(L"probe_files: holding");
  Sleep(INFINITE);
  return 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR command_line, int show) {
  (void)instance, (void)previous, (void)show;
  if (wcscmp(command_line, L"copy") == 0) return copy();
  if (wcscmp(command_line, L"count") == 0) return count();
  if (wcscmp(command_line, L"hold") == 0) return hold();
  return 100;
}
