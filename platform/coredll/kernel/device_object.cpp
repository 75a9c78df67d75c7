/*
 * Ties a device reference to the boot count seen at construction, so once that count changes the
 * id reads as empty and the destructor releases nothing on the newer device.
 */
#include "coredll/kernel/device_object.h"

#include "device/core/device.h"
#include "device/kernel/objects.h"

namespace ce::kernel {

DeviceObject::DeviceObject(Kind kind, uint64_t id) : KernelObject(kind), id_(id), boot_(device::boot_count()) {}

DeviceObject::~DeviceObject() {
  if (id()) device::current().objects().release(id_);
}

std::optional<uint64_t> DeviceObject::id() const {
  if (device::boot_count() != boot_) return std::nullopt;
  return id_;
}

}  // namespace ce::kernel
