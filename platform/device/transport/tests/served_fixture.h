// A device served in this process on a socket in a fresh private folder, and helpers to reach
// it the way other processes do.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/kernel/clock.h"
#include "device/kernel/objects.h"
#include "device/transport/remote_device.h"
#include "device/transport/server.h"
#include "device/transport/socket.h"

namespace ce::device::transport {

class Served : public ::testing::Test {
 protected:
  void boot(bool virtual_clock) {
    BootOptions o;
    o.virtual_clock = virtual_clock;
    device_ = &boot_private(o);
    folder_ = make_temporary_folder("served-test");
    server_ = std::make_unique<Server>(*device_, ServerOptions{folder_ + "/device.sock", {}});
  }
  void SetUp() override { boot(false); }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(folder_);
  }

  std::unique_ptr<RemoteDevice> controller() {
    return std::make_unique<RemoteDevice>(server_->socket_path(), wire::Role::Controller);
  }
  Fd raw_connection() {
    std::string error;
    Fd fd = connect_to(server_->socket_path(), error);
    EXPECT_TRUE(fd) << error;
    return fd;
  }

  // Polls `done` for up to five seconds of real time.
  static bool eventually(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  std::optional<EventInfo> event(const std::string& name) {
    for (const EventInfo& e : device_->objects().events())
      if (e.name == name) return e;
    return std::nullopt;
  }

  Device* device_ = nullptr;
  std::string folder_;
  std::unique_ptr<Server> server_;
};

}  // namespace ce::device::transport
