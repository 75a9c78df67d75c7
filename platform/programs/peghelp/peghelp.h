// The help viewer: shared declarations.
#pragma once

#include <windows.h>

#include "res/resource.h"

#define MAX_HELP_PATH 260

// Splits a help reference "FILE#ANCHOR" into the file's full device path and the anchor. A
// file without a folder is in \Windows; one with a relative folder is taken from the folder of
// pszBase (a full path, or NULL for \Windows). A "file:" prefix is dropped. pszAnchor gets ""
// when there is none. FALSE when the reference names no file or is too long.
BOOL ResolveHelpReference(LPCWSTR pszRef, LPCWSTR pszBase, WCHAR* pszPath, WCHAR* pszAnchor, int cchAnchor);

// Reads the whole help file; the caller frees the text (NUL-terminated bytes) with free().
// NULL when the file cannot be opened or read, or is not a plausible help file in size.
char* ReadHelpFile(LPCWSTR pszPath);
