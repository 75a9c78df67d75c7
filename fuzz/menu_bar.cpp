// The menu-bar resource reader. An accepted bar holds the buttons it says, each read from inside
// the input; a key opening a popup names a menu; a refusal says why.
#include <windows.h>
#include <aygshell.h>

#include <cstdint>
#include <span>

#include "aygshell/bar_resource.h"
#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ce::aygshell::BarResource bar;
  std::string error;
  if (!ce::aygshell::parse_bar_resource(std::span(data, size), bar, error)) {
    FUZZ_CHECK(!error.empty(), "a refusal without a reason");
    return 0;
  }
  FUZZ_CHECK(4 + bar.buttons.size() * 14 <= size, "%zu buttons in %zu bytes", bar.buttons.size(), size);
  for (const auto& b : bar.buttons) FUZZ_CHECK(b.popup == NOMENU || bar.menu_id != 0, "a popup without a menu");
  return 0;
}
