// The C library's streams on the device's files: fopen and _wfopen give a FILE of the C library
// whose reads, writes and seeks go to a handle of CreateFileW, so the device's path rules,
// sharing and read-only files hold for them too. A stream opened in text mode (the default,
// without 'b') reads "\r\n" as "\n" and writes "\n" as "\r\n"; the wide functions write its
// text in the Western code page, and a binary stream's as 16-bit units.
#pragma once

#include <windows.h>
#include <stdio.h>

#include <string>

namespace ce::files {

// The C library's errno for a platform error of the file functions (EIO for one it lacks).
int errno_of(DWORD error);
// A narrow path or mode of a handset program, in the Western code page.
std::u16string widen_ansi(const char* text);

// Whether the stream is one of ours opened in binary mode; false for any other stream.
bool is_binary_stream(FILE* stream);

}  // namespace ce::files

extern "C" {
// The handset's fopen, reached from handset modules under the standard name (sdk/stdio.h).
FILE* ce_fopen(const char* path, const char* mode);
int ce_remove(const char* path);
int ce_rename(const char* from, const char* to);
}
