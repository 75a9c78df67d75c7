// Case and letters of the characters the handset's fonts show: Latin (with Latin-1 and
// Latin Extended-A), Greek, Cyrillic, Armenian and the full-width Latin forms. Letters of
// scripts without case (Hebrew, Arabic, Thai, kana, CJK, Hangul) are letters with no case.
#pragma once

namespace ce::nls {

char16_t to_upper(char16_t c);
char16_t to_lower(char16_t c);
bool is_alpha(char16_t c);
bool is_digit(char16_t c);  // the decimal digits: ASCII and full-width
bool is_upper(char16_t c);
bool is_lower(char16_t c);

}  // namespace ce::nls
