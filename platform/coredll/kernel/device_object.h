// A handle's object that stands for a device kernel object (an event, a process): it holds one
// reference on the device object and gives it back when the last handle goes. If the process's
// device has been replaced since (tests do that), the object stands for nothing any more.
#pragma once

#include "coredll/kernel/handles.h"

namespace ce::kernel {

class DeviceObject final : public KernelObject {
 public:
  // Takes over a reference the caller already holds (from create_event, open_event, ...).
  DeviceObject(Kind kind, uint64_t id);
  ~DeviceObject() override;

  // The device object's id while the device that made it is still the process's device.
  std::optional<uint64_t> id() const;
  std::optional<uint64_t> wait_id() const override { return id(); }

 private:
  uint64_t id_;
  uint64_t boot_;
};

}  // namespace ce::kernel
