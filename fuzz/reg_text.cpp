// The .reg text reader. A text it accepts must survive the round trip: applied to a tree and
// written back, it reads again without error and whole (its trailer counts what was read), and
// writing that second tree gives the same text. A refused text names its line, and that line
// exists.
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "device/registry/hive_trailer.h"
#include "device/registry/reg_text.h"

using namespace ce::device::reg;

namespace {

size_t line_count(std::string_view text) {
  size_t n = 1;
  for (char c : text) n += c == '\n';
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<Section> sections;
  std::string error;
  if (!parse_reg(text, sections, error)) {
    FUZZ_CHECK(error.rfind("line ", 0) == 0, "error without a line: %s", error.c_str());
    size_t line = std::stoul(error.substr(5));
    FUZZ_CHECK(line >= 1 && line <= line_count(text), "line %zu of %zu: %s", line, line_count(text), error.c_str());
    return 0;
  }
  FUZZ_CHECK(error.empty(), "accepted with an error: %s", error.c_str());

  Tree first;
  apply_reg(first, sections);
  std::string written = write_hive(first);

  std::vector<Section> again;
  FUZZ_CHECK(parse_reg(written, again, error), "written hive does not read back: %s\n%s", error.c_str(),
             written.c_str());
  auto cut = hive_cut(written, again);
  FUZZ_CHECK(!cut, "written hive reads as cut: %s\n%s", cut ? cut->c_str() : "", written.c_str());
  Tree second;
  apply_reg(second, again);
  std::string rewritten = write_hive(second);
  FUZZ_CHECK(rewritten == written, "round trip changed the hive:\n%s\n----\n%s", written.c_str(), rewritten.c_str());
  return 0;
}
