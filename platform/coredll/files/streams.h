// The C library's streams on the device's files: fopen and _wfopen give a FILE of the C library
// whose reads, writes and seeks go to a handle of CreateFileW, so the device's path rules,
// sharing and read-only files hold for them too. A stream opened in text mode (the default,
// without 'b') reads "\r\n" as "\n" and writes "\n" as "\r\n"; the wide functions write its
// text in the Western code page, and a binary stream's as 16-bit units.
#pragma once

#include <stdio.h>

namespace ce::files {

// Whether the stream is one of ours opened in binary mode; false for any other stream.
bool is_binary_stream(FILE* stream);

}  // namespace ce::files

extern "C" {
// The handset's fopen, reached from handset modules under the standard name (sdk/stdio.h).
FILE* ce_fopen(const char* path, const char* mode);
}
