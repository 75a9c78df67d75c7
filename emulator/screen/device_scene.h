// The scene as the device holds it: the screen from the display driver, the power manager's
// screen state, the window station's foreground window and the navigation bar's title, the
// foreground process's published surface with every visible top-level window over the surface of
// its process, whether that process has the wait cursor set, and the
// device clock for the bar's clock and the wait indicator's animation.
#pragma once

#include <optional>

#include "device/core/device.h"
#include "scene.h"

namespace ce::device {
class PowerManager;
}

namespace ce::screen {

class DeviceScene final : public SceneSource {
 public:
  // `power` may be null (a device without a power manager: the screen is always on). The bar's
  // clock shows the device's local time; given `boot_minutes`, it shows that time of day (minutes
  // since midnight) moved on by the device clock instead.
  DeviceScene(ce::device::Device& device, ce::device::PowerManager* power,
              std::optional<long long> boot_minutes = std::nullopt);
  Scene scene() override;
  uint32_t process_at(int x, int y) override;

 private:

  ce::device::Device& device_;
  ce::device::PowerManager* power_;
  std::optional<long long> boot_minutes_;
};

}  // namespace ce::screen
