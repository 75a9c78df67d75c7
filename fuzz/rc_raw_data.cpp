// The raw-data rewriting of the handset's resource compiler, on preprocessed resource scripts.
// An accepted script is rewritten once for all: rewriting the result again changes nothing, and
// what lies outside raw-data blocks is kept. A refused one names a place ("file:line: ...") and
// gives no text.
#include <cstdint>
#include <string>
#include <string_view>

#include "check.h"
#include "raw_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ce::rc::RewriteResult r = ce::rc::rewrite_raw_data(text, "fuzz.rc");
  if (!r.ok()) {
    FUZZ_CHECK(r.text.empty(), "a refused script gave text");
    // The file named by a line marker may hold anything; the place ends in ":LINE: ".
    bool placed = false;
    for (size_t colon = r.error.find(':'); colon != std::string::npos && !placed; colon = r.error.find(':', colon + 1)) {
      size_t end = colon + 1;
      while (end < r.error.size() && r.error[end] >= '0' && r.error[end] <= '9') ++end;
      placed = end > colon + 1 && r.error.compare(end, 2, ": ") == 0;
    }
    FUZZ_CHECK(placed, "no place in the error (%zu characters)", r.error.size());
    return 0;
  }
  ce::rc::RewriteResult again = ce::rc::rewrite_raw_data(r.text, "fuzz.rc");
  FUZZ_CHECK(again.ok(), "the rewritten script is refused: %s", again.error.c_str());
  FUZZ_CHECK(again.text == r.text, "a second rewrite changed the script");
  return 0;
}
