/*
 * Reduces different spellings of a program path to one form by trimming, lowering case, splitting
 * at backslashes and rebuilding from the segments that remain. For example, "Windows/../Foo"
 * becomes "\foo.exe".
 */
#include "device/processes/device_path.h"

#include "base/ascii.h"

#include <vector>

namespace ce::device {

std::optional<std::string> normalise_program_path(std::string_view path) {
  while (!path.empty() && (path.front() == ' ' || path.front() == '\t')) path.remove_prefix(1);
  while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.remove_suffix(1);
  if (path.empty()) return std::nullopt;

  std::string text(path);
  for (char& c : text) {
    c = c == '/' ? '\\' : ascii_lower(c);
  }
  // A bare program name is looked up in the device's \windows folder.
  if (text.find('\\') == std::string::npos) text = "\\windows\\" + text;

  std::vector<std::string> segments;
  size_t start = 0;
  // The final segment ends at text.size(), which moves start past the end and stops the loop.
  // Empty segments from leading, doubled or trailing separators are dropped.
  while (start <= text.size()) {
    size_t end = text.find('\\', start);
    if (end == std::string::npos) end = text.size();
    std::string segment = text.substr(start, end - start);
    if (segment == "..") {
      if (segments.empty()) return std::nullopt;  // above the root
      segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(std::move(segment));
    }
    start = end + 1;
  }
  if (segments.empty()) return std::nullopt;
  // Any dot in the last segment counts as an extension, so "calc" gains ".exe" but "calc.old"
  // stays.
  if (segments.back().find('.') == std::string::npos) segments.back() += ".exe";

  std::string out;
  for (const std::string& s : segments) out += "\\" + s;
  return out;
}

}  // namespace ce::device
