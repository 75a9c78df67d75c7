// The C library's streams, with the handset's additions. In handset modules fopen opens the
// device's files (paths from the root "\", names without regard to case), as _wfopen does;
// the runtime itself keeps the C library's fopen for the host's files. remove and rename work
// on the device's files the same way.
#pragma once

#include_next <stdio.h>
#include <stddef.h>

#ifndef RC_INVOKED
#ifdef __cplusplus
extern "C" {
#endif
FILE* _wfopen(const wchar_t* path, const wchar_t* mode);
int _wremove(const wchar_t* path);
int _wrename(const wchar_t* from, const wchar_t* to);
#if defined(UNDER_CE)
FILE* fopen(const char* __restrict path, const char* __restrict mode) __asm__("ce_fopen");
int __REDIRECT_NTH(remove, (const char* path), ce_remove);
int __REDIRECT_NTH(rename, (const char* from, const char* to), ce_rename);
#endif
#ifdef __cplusplus
}
#endif
#endif  // RC_INVOKED
