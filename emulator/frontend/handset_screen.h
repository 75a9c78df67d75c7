// The screen as the emulator hosts it beside its device, in one object: the scene read from the
// device, the compositor, the input router (with the device's power manager), the device panel
// and the front end. The emulator makes one after booting its device, hands the control
// socket's screenshot, tap and key requests to it, and runs the front end on its main thread.
//
//   ce::frontend::HandsetScreen screen(device, input_target, options);
//   std::string note;
//   if (screen.start(&note) == ce::frontend::Mode::Headless && !note.empty()) ...print note...
//   std::thread quitter(...calls screen.stop()...);
//   screen.run();
#pragma once

#include <memory>
#include <string>

#include "device/core/device.h"
#include "device_scene.h"
#include "front_end.h"

namespace ce::frontend {

class HandsetScreen {
 public:
  // `target` delivers routed input into the handset's processes (over their channels on a
  // served device). Throws std::runtime_error when the navigation bar's font is missing.
  HandsetScreen(ce::device::Device& device, ce::screen::InputTarget& target, Options options);

  ce::screen::Compositor& compositor() { return compositor_; }
  ce::screen::InputRouter& router() { return router_; }
  Mode start(std::string* note) { return front_end_.start(note); }
  bool run() { return front_end_.run(); }
  void stop() { front_end_.stop(); }

 private:
  ce::screen::DeviceScene scene_;
  ce::screen::Compositor compositor_;
  ce::screen::InputRouter router_;
  DevicePanel panel_;
  FrontEnd front_end_;
};

}  // namespace ce::frontend
