// Splits a test program's command line at spaces (its arguments never hold any).
#pragma once

#include <windows.h>
#include <wchar.h>

// Copies the line into text, turns the spaces between words into terminators and points argv at
// the words in place, so a copied struct would still point into the original. A missing argument
// reads as 0 from number.
struct ProbeArgs {
  static const int kMax = 8;
  WCHAR text[512];
  LPWSTR argv[kMax];
  int argc = 0;

  explicit ProbeArgs(LPCWSTR line) {
    int n = 0;
    while (line && line[n] && n < 511) {
      text[n] = line[n];
      ++n;
    }
    text[n] = 0;
    for (WCHAR* p = text; *p && argc < kMax;) {
      while (*p == L' ') *p++ = 0;
      if (!*p) break;
      argv[argc++] = p;
      while (*p && *p != L' ') ++p;
    }
  }
  bool is(int i, LPCWSTR word) const { return i < argc && wcscmp(argv[i], word) == 0; }
  DWORD number(int i) const { return i < argc ? DWORD(wcstoul(argv[i], nullptr, 10)) : 0; }
};
