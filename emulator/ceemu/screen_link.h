// Joins the served device and the handset's screen: input the screen routes to a process goes
// over that process's channel, and the control socket's tap, key, ok and screenshot requests
// reach the screen.
#pragma once

#include <memory>

#include "device/transport/screen_control.h"
#include "device/transport/server.h"
#include "handset_screen.h"

namespace ceemu {

class ChannelInput final : public ce::screen::InputTarget {
 public:
  explicit ChannelInput(ce::device::transport::Server& server) : server_(server) {}
  void stylus(uint32_t pid, ce::screen::StylusAction action, int x, int y) override;
  void key(uint32_t pid, uint32_t vk, bool down) override;
  void character(uint32_t pid, char16_t ch) override;
  void post(uint32_t pid, uint64_t hwnd, uint32_t msg, uint64_t wparam, int64_t lparam) override;
  std::string today() override;

 private:
  ce::device::transport::Server& server_;
};

class ScreenRequests final : public ce::device::transport::ScreenControl {
 public:
  explicit ScreenRequests(ce::frontend::HandsetScreen& screen) : screen_(screen) {}
  std::string stylus(ce::device::transport::StylusStep step, int x, int y) override;
  std::string key(uint32_t vk) override;
  std::string type(const std::u16string& text) override;
  std::string ok() override;
  std::string screenshot(const std::string& path) override;

 private:
  ce::frontend::HandsetScreen& screen_;
};

}  // namespace ceemu
