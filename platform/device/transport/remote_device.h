// A device served by another process, reached through its socket: every piece is a proxy.
// Handset processes get one from ce::device::current() when CE_DEVICE is set (with a channel,
// and the connecting thread taking part in the clock as the program's main thread); the control
// command and tests make one with the controller role.
#pragma once

#include <memory>
#include <string>

#include "device/core/device.h"
#include "device/clipboard/clipboard.h"
#include "device/surfaces/surfaces.h"
#include "device/transport/client.h"

namespace ce::device::transport {

class RemoteDevice final : public Device {
 public:
  // Throws TransportError when the device cannot be reached. A nonzero answer_timeout is the
  // client's (client.h).
  RemoteDevice(const std::string& socket_path, wire::Role role,
               std::chrono::milliseconds answer_timeout = std::chrono::milliseconds(0));
  ~RemoteDevice() override;

  Clock& clock() override { return *clock_; }
  Log& log() override { return *log_; }
  Objects& objects() override { return *objects_; }
  Registry& registry() override { return *registry_; }
  Screen screen() const override;
  void set_screen(const Screen& screen) override;
  Drivers& drivers() override { return *drivers_; }
  Launcher& launcher() override { return *launcher_; }
  Files& files() override { return *files_; }
  // The served device saves itself; a process has nothing of its own to save.
  int32_t shutdown() override { return 0; }
  Station& station() override { return *station_; }
  Surfaces& surfaces() override { return *surfaces_; }
  WindowMessages& window_messages() override { return *messages_; }
  Clipboard& clipboard() override { return *clipboard_; }
  bool is_remote() const override { return true; }

  Client& client() { return *client_; }

 private:
  std::unique_ptr<Client> client_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Log> log_;
  std::unique_ptr<Objects> objects_;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<Station> station_;
  std::unique_ptr<Drivers> drivers_;
  std::unique_ptr<Launcher> launcher_;
  std::unique_ptr<Files> files_;
  std::unique_ptr<Surfaces> surfaces_;
  std::unique_ptr<WindowMessages> messages_;
  std::unique_ptr<Clipboard> clipboard_;
};

}  // namespace ce::device::transport
