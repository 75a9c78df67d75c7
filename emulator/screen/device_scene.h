// The scene as the device holds it: the screen from the display driver, the power manager's
// screen state, the window station's foreground window and the navigation bar's title, the
// foreground process's published surface, whether that process has the wait cursor set, and the
// device clock for the bar's clock and the wait indicator's animation.
#pragma once

#include "device/core/device.h"
#include "scene.h"

namespace ce::device {
class PowerManager;
}

namespace ce::screen {

// The local time of day, in minutes since midnight, at which the device clock read 0: the host's
// local time now less the device's time since boot.
long long boot_minutes_of_day(ce::device::Clock& clock);

class DeviceScene final : public SceneSource {
 public:
  // `power` may be null (a device without a power manager: the screen is always on).
  DeviceScene(ce::device::Device& device, ce::device::PowerManager* power, long long boot_minutes);
  Scene scene() override;
  uint32_t process_at(int x, int y) override;

 private:
  ce::device::Device& device_;
  ce::device::PowerManager* power_;
  long long boot_minutes_;
};

// Whether the navigation bar offers "ok" for a top-level window: it asks for the caption OK
// button (WS_EX_CAPTIONOKBTN) or is a property sheet.
bool wants_ok_button(uint32_t ex_style, const std::u16string& class_name);

}  // namespace ce::screen
