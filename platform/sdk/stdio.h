// The C library's streams, with the handset's additions. In handset modules fopen opens the
// device's files (paths from the root "\", names without regard to case), as _wfopen does;
// the runtime itself keeps the C library's fopen for the host's files.
#pragma once

#include_next <stdio.h>
#include <stddef.h>

#ifndef RC_INVOKED
#ifdef __cplusplus
extern "C" {
#endif
FILE* _wfopen(const wchar_t* path, const wchar_t* mode);
#if defined(UNDER_CE)
FILE* fopen(const char* __restrict path, const char* __restrict mode) __asm__("ce_fopen");
#endif
#ifdef __cplusplus
}
#endif
#endif  // RC_INVOKED
