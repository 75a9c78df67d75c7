// The library keeps its text as std::u16string: the standard library's wchar_t strings are built
// for the host's 32-bit wchar_t and must not meet the handset's 16-bit one. These pass it to and
// from the WCHAR functions.
#pragma once

#include "base/utf.h"

#include <string>

namespace ce::commdlg {

inline const wchar_t* wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }
inline std::u16string_view text(const wchar_t* p) { return view16(p); }
inline std::u16string number(unsigned long n) { return to_utf16(std::to_string(n)); }

}  // namespace ce::commdlg
