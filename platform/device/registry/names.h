// Key and value names: case-insensitive comparison and the rules a name must follow.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ce::device::reg {

// The upper-case form used to compare names: ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic letters fold; everything else compares as it is.
char16_t fold(char16_t c);
std::u16string folded(std::u16string_view name);
bool same_name(std::u16string_view a, std::u16string_view b);

// A name must survive the hive file unchanged: no NUL, carriage return or line feed, and no
// unpaired surrogate. A key name is also non-empty, at most kMaxKeyName units long, and holds
// no backslash.
inline constexpr size_t kMaxKeyName = 255;
bool valid_value_name(std::u16string_view name);
bool valid_key_name(std::u16string_view name);

// Splits a key path at backslashes, dropping empty components (a leading backslash, doubled or
// trailing ones). Returns false when a component is not a valid key name.
bool split_path(std::u16string_view path, std::vector<std::u16string_view>& parts);

}  // namespace ce::device::reg
