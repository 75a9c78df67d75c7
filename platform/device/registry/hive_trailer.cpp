/*
 * Builds the closing line of a saved hive and checks a loaded one against it. The check looks for
 * the marker on the second line, then rebuilds the closing line from the sections the parser
 * returned and compares the two as text, so the wording made here is part of the file format.
 */
#include "device/registry/hive_trailer.h"

namespace ce::device::reg {
namespace {

constexpr std::string_view kTrailerStart = "; End of the hive: ";

// The line `n` of the text (0 is the first), without its line end.
std::string_view nth_line(std::string_view text, int n) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  for (; n > 0; --n) {
    size_t end = text.find('\n');
    // A text with too few lines gives an empty line, which cannot equal the marker.
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 1);
  }
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

// Blank ends are passed over first, so an extra line break after the trailer does not make it look
// missing.
std::string_view last_line(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  size_t start = text.rfind('\n');
  return start == std::string_view::npos ? text : text.substr(start + 1);
}

}  // namespace

std::string hive_trailer(size_t keys, size_t values) {
  return std::string(kTrailerStart) + std::to_string(keys) + " keys, " + std::to_string(values) + " values.";
}

std::optional<std::string> hive_cut(std::string_view text, const std::vector<Section>& sections) {
  if (nth_line(text, 1) != kHiveMarker) return std::nullopt;
  size_t values = 0;
  // Removal entries count too, since each is a line in the file.
  for (const Section& s : sections) values += s.entries.size();
  std::string_view last = last_line(text);
  if (!last.starts_with(kTrailerStart)) {
    return "it ends without the line that counts its keys and values (" + std::to_string(sections.size()) +
           " keys and " + std::to_string(values) + " values were read)";
  }
  // With 3 sections and 7 entries only "; End of the hive: 3 keys, 7 values." passes.
  if (last != hive_trailer(sections.size(), values)) {
    return "its last line \"" + std::string(last) + "\" does not count the " + std::to_string(sections.size()) +
           " keys and " + std::to_string(values) + " values read";
  }
  return std::nullopt;
}

}  // namespace ce::device::reg
