// The proxies of a served device's pieces: each call becomes one request on the socket.
#pragma once

#include <memory>
#include <string>

#include "device/core/device.h"
#include "device/drivers/drivers.h"
#include "device/drivers/launcher.h"
#include "device/kernel/log.h"
#include "device/kernel/objects.h"
#include "device/registry/registry.h"
#include "device/station/station.h"
#include "device/surfaces/surfaces.h"
#include "device/transport/client.h"
#include "device/transport/codec.h"

namespace ce::device::transport {

inline wire::Writer request(wire::Method m) { return wire::Writer(uint16_t(m), wire::Kind::Request); }

// The reply to one request, read field by field.
class Answer {
 public:
  Answer(Client& client, wire::Writer& request, bool blocking = false)
      : frame_(blocking ? client.call_blocking(request) : client.call(request)),
        reader_(frame_, std::string("reply to ") + wire::method_name(request.method())) {}
  wire::Reader& operator*() { return reader_; }
  wire::Reader* operator->() { return &reader_; }

 private:
  wire::Frame frame_;
  wire::Reader reader_;
};

std::unique_ptr<Log> make_remote_log(Client& client);
std::unique_ptr<Objects> make_remote_objects(Client& client);
std::unique_ptr<Registry> make_remote_registry(Client& client);
std::unique_ptr<Station> make_remote_station(Client& client);
std::unique_ptr<Drivers> make_remote_drivers(Client& client);
std::unique_ptr<Launcher> make_remote_launcher(Client& client);
std::unique_ptr<Surfaces> make_remote_surfaces(Client& client);

}  // namespace ce::device::transport
