// Wide strings in tests: compared as UTF-8.
#pragma once

#include <string>

#include "base/utf.h"

inline std::string u8(const wchar_t* s) { return ce::to_utf8(ce::view16(s)); }
