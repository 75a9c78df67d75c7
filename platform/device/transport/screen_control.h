// What the control command asks of the emulator's screen: stylus strokes and hardware keys as
// the front end would route them, the navigation bar's "ok", and the composed frame as PNG.
// The emulator that hosts the device gives the server its screen once it has one.
#pragma once

#include <cstdint>
#include <string>

namespace ce::device::transport {

enum class StylusStep : uint8_t { Down = 0, Move = 1, Up = 2 };

class ScreenControl {
 public:
  virtual ~ScreenControl() = default;
  // Each returns "" when done, or why not.
  virtual std::string stylus(StylusStep step, int x, int y) = 0;
  virtual std::string key(uint32_t vk) = 0;  // down and up
  virtual std::string type(const std::u16string& text) = 0;  // characters of the input panel
  virtual std::string ok() = 0;
  virtual std::string screenshot(const std::string& path) = 0;
};

}  // namespace ce::device::transport
