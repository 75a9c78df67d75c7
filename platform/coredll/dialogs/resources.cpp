// Where the bytes of a dialog template come from: a module's dialog resource, or an address
// given by the program.
#include <windows.h>

#include "coredll/dialogs/dialog.h"
#include "coredll/internal/dialog_template.h"
#include "coredll/modules/image.h"
#include "coredll/modules/resources.h"
#include "device/core/device.h"
#include "device/kernel/log.h"

namespace ce::dialogs {

namespace {
// A template built in memory carries no length; it is read as far as its own fields say, and no
// dialog template comes near this size.
constexpr size_t kUnboundedTemplate = size_t(1) << 20;
}  // namespace

std::span<const uint8_t> find_dialog_resource(HINSTANCE instance, LPCWSTR name) {
  auto data = ce::modules::find_resource(instance, RT_DIALOG, name);
  if (!data) return {};
  return *data;
}

std::span<const uint8_t> template_at(const void* address) {
  auto* bytes = static_cast<const uint8_t*>(address);
  auto at = reinterpret_cast<uintptr_t>(address);
  if (auto image = ce::modules::image_containing(address)) {
    for (const auto& seg : image->segments) {
      uintptr_t start = seg.start + image->bias;
      uintptr_t end = seg.end + image->bias;
      if (at >= start && at < end) return {bytes, end - at};
    }
  }
  return {bytes, kUnboundedTemplate};
}

void log_line(const std::string& text) { ce::device::current().log().write("dialog: " + text); }

}  // namespace ce::dialogs
