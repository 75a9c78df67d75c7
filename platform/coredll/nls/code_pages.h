// The handset's code pages: Western (1252), the OEM page (437) and UTF-8.
#pragma once

#include <optional>

namespace ce::nls {

enum class CodePage { Western, Oem, Utf8 };

// CP_ACP, CP_THREAD_ACP and 1252 are Western; CP_OEMCP and 437 the OEM page; CP_UTF8 UTF-8.
std::optional<CodePage> code_page_of(unsigned id);

// The character of a byte of a single-byte page. `glyphs`: the OEM page's control bytes (1-31,
// 127) give the pictures they show on screen instead of the control characters.
char16_t to_char(CodePage page, unsigned char byte, bool glyphs = false);

// The byte of a character in a single-byte page; nothing when the page has no such character.
std::optional<unsigned char> to_byte(CodePage page, char16_t c);

}  // namespace ce::nls
