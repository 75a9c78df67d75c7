#include "device/transport/remote_device.h"

#include "device/kernel/clock.h"
#include "device/transport/remote.h"
#include "device/transport/remote_clock.h"

namespace ce::device {

std::unique_ptr<Device> make_remote_device(const std::string& socket_path) {
  try {
    return std::make_unique<transport::RemoteDevice>(socket_path, wire::Role::Channel);
  } catch (const transport::TransportError& e) {
    throw std::runtime_error(e.what());
  }
}

}  // namespace ce::device

namespace ce::device::transport {

RemoteDevice::RemoteDevice(const std::string& socket_path, wire::Role role, std::chrono::milliseconds answer_timeout)
    : client_(std::make_unique<Client>(socket_path, role, role == wire::Role::Channel, answer_timeout)) {
  ClockLink* link = nullptr;
  if (client_->hello().virtual_clock) {
    auto clock = std::make_unique<RemoteVirtualClock>(*client_);
    link = clock.get();
    clock_ = std::move(clock);
  } else {
    clock_ = make_remote_real_clock(client_->hello().boot_steady_ns);
  }
  log_ = make_remote_log(*client_);
  objects_ = make_remote_objects(*client_);
  registry_ = make_remote_registry(*client_);
  station_ = make_remote_station(*client_);
  drivers_ = make_remote_drivers(*client_);
  launcher_ = make_remote_launcher(*client_);
  files_ = make_remote_files(*client_);
  surfaces_ = make_remote_surfaces(*client_);
  clipboard_ = make_remote_clipboard(*client_);
  messages_ = make_remote_window_messages(*client_);
  if (role == wire::Role::Channel) {
    // The thread that reaches the device first is the program's main thread: it counts as busy
    // until it first waits, so that a program still starting holds up the virtual clock.
    clock_->join();
    client_->start_channel(*clock_, link);
  }
}

RemoteDevice::~RemoteDevice() {
  // The channel's threads use the clock, and the clock reports through the client.
  client_->stop_channel();
  clock_.reset();
}

Screen RemoteDevice::screen() const { return call<wire::Method::ScreenGet>(*client_); }

void RemoteDevice::set_screen(const Screen& screen) { call<wire::Method::ScreenSet>(*client_, screen); }

}  // namespace ce::device::transport
