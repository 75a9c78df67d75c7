// Conversions between the handset's UTF-16 text and the UTF-8 used in files, logs and sockets.
#pragma once

#include <string>
#include <string_view>

namespace ce {

// Ill-formed input (a lone surrogate, an invalid byte) becomes U+FFFD; nothing is dropped.
// `ill_formed`, when given, tells whether the UTF-8 had any.
std::string to_utf8(std::u16string_view text);
std::u16string to_utf16(std::string_view text, bool* ill_formed = nullptr);
// Code points; a lone surrogate becomes U+FFFD.
std::u32string to_utf32(std::u16string_view text);

// A NUL-terminated 16-bit string from the handset (WCHAR* with -fshort-wchar); null gives "".
std::u16string_view view16(const void* wide_nul_terminated);

}  // namespace ce
