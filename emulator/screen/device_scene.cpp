/*
 * Gathers a snapshot of the device into a Scene and finds the process under a screen point.
 * scene() starts from the foreground window and looks up its process's surface; the window layers
 * are added only when that surface exists. The layers and process_at() both read the station's
 * window list, which runs from front to back.
 */
#include "device_scene.h"

#include "device/drivers/calendar.h"
#include "device/drivers/drivers.h"
#include "device/kernel/clock.h"
#include "device/power/power_manager.h"
#include "device/station/nav_titles.h"
#include "device/station/station.h"
#include "device/surfaces/surfaces.h"
#include "wait_indicator.h"

namespace ce::screen {
namespace {

// The visible top-level windows of processes with a published surface, the bottom one first.
std::vector<WindowLayer> window_layers(ce::device::Device& device) {
  std::vector<WindowLayer> out;
  std::vector<ce::device::TopLevelWindow> windows = device.station().windows();
  // Walked backwards because the compositor paints in list order and the front window has to come
  // last.
  for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
    if (!w->visible || w->rect.right <= w->rect.left || w->rect.bottom <= w->rect.top) continue;
    auto surface = device.surfaces().surface(w->process_id);
    if (!surface) continue;
    out.push_back({w->process_id, w->rect.left, w->rect.top, w->rect.right, w->rect.bottom,
                   SurfaceRef{surface->name, surface->width, surface->height, surface->damage}});
  }
  return out;
}

}  // namespace

DeviceScene::DeviceScene(ce::device::Device& device, ce::device::PowerManager* power,
                         std::optional<long long> boot_minutes)
    : device_(device), power_(power), boot_minutes_(boot_minutes) {}

Scene DeviceScene::scene() {
  Scene s;
  ce::device::Screen screen = device_.screen();
  s.width = screen.width, s.height = screen.height, s.dpi = screen.dpi;
  if (power_) {
    ce::device::Backlight light = power_->backlight();
    s.screen_on = light.on;
    s.brightness = ce::device::brightness_percent(light);
  }
  ce::device::Station& station = device_.station();
  s.foreground_hwnd = station.foreground();
  if (auto w = station.window(s.foreground_hwnd)) {
    s.foreground_pid = w->process_id;
    s.bar.ok_button = w->ok_button;
    s.bar.title = ce::device::nav_bar_title(station);
    if (auto surface = device_.surfaces().surface(w->process_id))
      s.surface = SurfaceRef{surface->name, surface->width, surface->height, surface->damage};
    // Not set while the screen is off, so a turning indicator doesn't make the scene differ and
    // have black frames composed again.
    if (s.screen_on && station.wait_cursor(w->process_id)) s.wait_frame = wait_frame_at(device_.clock().now_ms());
  } else {
    s.foreground_hwnd = 0;
  }
  if (!s.surface.name.empty()) s.windows = window_layers(device_);
  if (boot_minutes_) {
    // Whole minutes: 600 (10:00) at boot and 150000 ms on the device clock give 602.
    s.bar.clock = clock_text(*boot_minutes_ + (long long)(device_.clock().now_ms() / 60000));
  } else {
    ce::device::Drivers& d = device_.drivers();
    const int64_t utc = d.system_time_ms();
    // The bias is subtracted from UTC: minute 2900 with a bias of -60 gives 2960, and modulo 1440
    // leaves 80, which is 01:20.
    s.bar.clock = clock_text((utc / 60000 - ce::device::bias_at(d.time_zone(), utc)) % (24 * 60));
  }
  return s;
}

uint32_t DeviceScene::process_at(int x, int y) {
  for (const auto& w : device_.station().windows()) {
    // The first hit is the topmost window. Right and bottom edges are exclusive, so windows side
    // by side don't both claim a point.
    if (w.visible && x >= w.rect.left && x < w.rect.right && y >= w.rect.top && y < w.rect.bottom) return w.process_id;
  }
  return 0;
}

}  // namespace ce::screen
