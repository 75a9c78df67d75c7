// A handle's object that stands for a device kernel object (an event, a process): it holds one
// reference on the device object and gives it back when the last handle goes.
#pragma once

#include "coredll/kernel/handles.h"

namespace ce::kernel {

class DeviceObject final : public KernelObject {
 public:
  // Takes over a reference the caller already holds (from create_event, open_event, ...).
  DeviceObject(Kind kind, uint64_t id) : KernelObject(kind), id_(id) {}
  ~DeviceObject() override;

  uint64_t id() const { return id_; }
  std::optional<uint64_t> wait_id() const override { return id_; }

 private:
  uint64_t id_;
};

}  // namespace ce::kernel
