// The dialog template reader. An accepted template ends inside the input; its items start on
// DWORD boundaries in order, each after the one before; creation data lies inside the input.
// A refused template says where, inside the input.
#include <cstdint>
#include <span>
#include <variant>

#include "check.h"
#include "coredll/internal/dialog_template.h"

using namespace ce::dialogs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  TemplateResult result = parse_dialog_template(bytes);
  if (auto* error = std::get_if<TemplateError>(&result)) {
    FUZZ_CHECK(!error->what.empty() && error->offset <= size, "error at %zu of %zu: %s", error->offset, size,
               error->what.c_str());
    return 0;
  }
  const DialogTemplate& t = std::get<DialogTemplate>(result);
  FUZZ_CHECK(t.size <= size, "template of %zu bytes in %zu", t.size, size);
  size_t previous = 0;
  for (const ItemTemplate& item : t.items) {
    FUZZ_CHECK(item.offset % 4 == 0 && item.offset >= previous + (previous ? 18 : 0) && item.offset < t.size,
               "item at %zu after %zu", item.offset, previous);
    FUZZ_CHECK(!item.class_name.none(), "item without a class");
    if (!item.creation_data.empty()) {
      FUZZ_CHECK(item.creation_data.data() >= data && item.creation_data.data() + item.creation_data.size() <= data + t.size,
                 "creation data outside the template");
      FUZZ_CHECK(item.creation_data.size() >= 2, "creation data without its size word");
    }
    if (item.class_name.is_ordinal()) (void)predefined_class_name(item.class_name.ordinal);
    previous = item.offset;
  }
  return 0;
}
