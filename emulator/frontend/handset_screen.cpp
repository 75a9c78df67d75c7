/*
 * Wires the screen's parts together; members are built in declaration order, so each uses only
 * parts that already exist.
 */
#include "handset_screen.h"

#include "device/kernel/clock.h"

namespace ce::frontend {

HandsetScreen::HandsetScreen(ce::device::Device& device, ce::screen::InputTarget& target, Options options)
    : scene_(device, device.power_manager()),
      compositor_(scene_),
      router_(compositor_, target, device.power_manager()),
      panel_(device.drivers()),
      front_end_(compositor_, router_, &panel_, std::move(options)) {}

}  // namespace ce::frontend
