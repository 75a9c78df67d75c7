// Help references and help files: where a link points, and reading the file from the device.
#include "peghelp.h"

#include <stdlib.h>
#include <string.h>

// Help files are small pages; anything larger is not one.
#define MAX_HELP_FILE_SIZE (4 * 1024 * 1024)

BOOL ResolveHelpReference(LPCWSTR pszRef, LPCWSTR pszBase, WCHAR* pszPath, WCHAR* pszAnchor, int cchAnchor) {
  if (pszRef == NULL) {
    return FALSE;
  }
  while (*pszRef == L' ') pszRef++;
  if (_wcsnicmp(pszRef, L"file:", 5) == 0) {
    pszRef += 5;
  }
  const WCHAR* pszHash = wcschr(pszRef, L'#');
  size_t cchFile = pszHash ? (size_t)(pszHash - pszRef) : wcslen(pszRef);
  while (cchFile > 0 && pszRef[cchFile - 1] == L' ') cchFile--;
  pszAnchor[0] = 0;
  if (pszHash != NULL) {
    if ((int)wcslen(pszHash + 1) >= cchAnchor) {
      return FALSE;
    }
    wcscpy(pszAnchor, pszHash + 1);
  }
  if (cchFile == 0) {
    return FALSE;
  }

  // The folder the reference is relative to: the base file's, else \Windows.
  WCHAR szFolder[MAX_HELP_PATH] = L"\\Windows\\";
  if (pszBase != NULL && wcslen(pszBase) < MAX_HELP_PATH) {
    wcscpy(szFolder, pszBase);
    WCHAR* pszSlash = wcsrchr(szFolder, L'\\');
    if (pszSlash != NULL) {
      pszSlash[1] = 0;
    } else {
      wcscpy(szFolder, L"\\Windows\\");
    }
  }
  if (pszRef[0] == L'\\') {
    szFolder[0] = 0;
  }
  if (wcslen(szFolder) + cchFile >= MAX_HELP_PATH) {
    return FALSE;
  }
  wcscpy(pszPath, szFolder);
  size_t cchFolder = wcslen(pszPath);
  wcsncpy(pszPath + cchFolder, pszRef, cchFile);
  pszPath[cchFolder + cchFile] = 0;
  // Links may use either slash.
  for (WCHAR* p = pszPath; *p; p++) {
    if (*p == L'/') *p = L'\\';
  }
  return TRUE;
}

char* ReadHelpFile(LPCWSTR pszPath) {
  HANDLE hFile = CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (hFile == INVALID_HANDLE_VALUE) {
    return NULL;
  }
  DWORD cbSize = GetFileSize(hFile, NULL);
  char* pText = NULL;
  if (cbSize != INVALID_FILE_SIZE && cbSize <= MAX_HELP_FILE_SIZE) {
    pText = (char*)malloc(cbSize + 1);
  }
  if (pText != NULL) {
    DWORD cbRead = 0;
    if (ReadFile(hFile, pText, cbSize, &cbRead, NULL) && cbRead == cbSize) {
      pText[cbSize] = 0;
    } else {
      free(pText);
      pText = NULL;
    }
  }
  CloseHandle(hFile);
  return pText;
}
