// A device kept in this process has this process's windows only: the window manager delivers to
// them itself, and no other process's window is there to reach.
#include "device/station/window_messages.h"

namespace ce::device {
namespace {

class LocalWindowMessages final : public WindowMessages {
 public:
  bool reaches_other_processes() const override { return false; }
  bool post(uint64_t, uint32_t, uint64_t, int64_t) override { return false; }
  std::optional<int64_t> send(uint64_t, uint32_t, uint64_t, int64_t) override { return std::nullopt; }
};

}  // namespace

std::unique_ptr<WindowMessages> make_local_window_messages() { return std::make_unique<LocalWindowMessages>(); }

}  // namespace ce::device
