// The proxies of a served device's pieces: each call becomes one request on the socket.
#pragma once

#include <memory>
#include <string>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/files/files.h"
#include "device/processes/launcher.h"
#include "device/kernel/log.h"
#include "device/kernel/objects.h"
#include "device/registry/registry.h"
#include "device/station/station.h"
#include "device/station/window_messages.h"
#include "device/clipboard/clipboard.h"
#include "device/surfaces/surfaces.h"
#include "device/transport/client.h"
#include "device/transport/call.h"

namespace ce::device::transport {

// Calls method M of the device with the declared request fields and returns the reply's: nothing,
// the one value, or a tuple of them. A blocking call counts the calling thread as idle meanwhile.
template <wire::Method M, typename... Vs>
auto call(Client& client, const Vs&... args) {
  constexpr wire::Serving how = wire::Call<M>::serving;
  wire::Writer w = wire::message<M>(wire::Kind::Request, args...);
  wire::Frame reply = how == wire::Serving::Blocking || how == wire::Serving::Wait ? client.call_blocking(w) : client.call(w);
  return wire::read_results<M>(reply);
}

std::unique_ptr<Log> make_remote_log(Client& client);
std::unique_ptr<Objects> make_remote_objects(Client& client);
std::unique_ptr<Registry> make_remote_registry(Client& client);
std::unique_ptr<Station> make_remote_station(Client& client);
std::unique_ptr<Drivers> make_remote_drivers(Client& client);
std::unique_ptr<Launcher> make_remote_launcher(Client& client);
std::unique_ptr<Files> make_remote_files(Client& client);
std::unique_ptr<Surfaces> make_remote_surfaces(Client& client);
std::unique_ptr<Clipboard> make_remote_clipboard(Client& client);
std::unique_ptr<WindowMessages> make_remote_window_messages(Client& client);

}  // namespace ce::device::transport
