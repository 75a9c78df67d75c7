#include "coredll/kernel/device_object.h"

#include "device/core/device.h"
#include "device/kernel/objects.h"

namespace ce::kernel {

DeviceObject::~DeviceObject() { device::current().objects().release(id_); }

}  // namespace ce::kernel
