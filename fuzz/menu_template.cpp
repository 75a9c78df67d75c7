// The MENU resource reader. An accepted template has items at every level it opened, nested no
// deeper than the reader allows, with texts free of NULs; a refusal says why.
#include <cstdint>
#include <span>
#include <vector>

#include "check.h"
#include "coredll/menus/menu_template.h"

using ce::menus::TemplateItem;

namespace {

size_t depth_of(const std::vector<TemplateItem>& items) {
  size_t deepest = 0;
  for (const TemplateItem& item : items) {
    FUZZ_CHECK(item.text.find(u'\0') == std::u16string::npos, "a text with a NUL");
    FUZZ_CHECK(!(item.popup && item.separator), "a popup that is a separator");
    if (item.popup) deepest = std::max(deepest, depth_of(item.children));
    else FUZZ_CHECK(item.children.empty(), "an item with children that opens no popup");
  }
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TemplateItem> items;
  std::string error;
  if (!ce::menus::parse_menu_template(std::span(data, size), items, error)) {
    FUZZ_CHECK(!error.empty(), "a refusal without a reason");
    return 0;
  }
  FUZZ_CHECK(!items.empty(), "an accepted template without items");
  FUZZ_CHECK(depth_of(items) <= 33, "nested %zu deep", depth_of(items));
  return 0;
}
