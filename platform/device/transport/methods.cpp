/*
 * Turns a raw method number into its table name or its Serving kind: both lookups expand
 * CE_WIRE_METHODS into one case per row, and a number without a row falls through to nullptr or
 * nullopt.
 */
#include "device/transport/methods.h"

namespace ce::device::wire {

const char* method_name(uint16_t method) {
  switch (method) {
#define CE_WIRE_NAME(name, number, text, ...) \
  case number:                                \
    return text;
    CE_WIRE_METHODS(CE_WIRE_NAME)
#undef CE_WIRE_NAME
  }
  return nullptr;
}

std::optional<Serving> serving_of(uint16_t method) {
  switch (method) {
#define CE_WIRE_SERVING(name, number, text, how, ...) \
  case number:                                        \
    return Serving::how;
    CE_WIRE_METHODS(CE_WIRE_SERVING)
#undef CE_WIRE_SERVING
  }
  return std::nullopt;
}

}  // namespace ce::device::wire
