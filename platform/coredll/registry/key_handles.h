// The process's registry handles: each HKEY the process opened names a key of the device's
// registry. Handles are never reused, so a closed handle stays invalid for good; a value that
// never came from the table is refused without being dereferenced.
#pragma once

#include <windows.h>

#include "device/registry/registry.h"

namespace ce::registry {

// The device's registry store.
device::Registry& store();

// A new handle for an opened key.
HKEY add_key_handle(device::KeyId key);
// The key behind an open handle or a predefined root; false for anything else.
bool key_of(HKEY handle, device::KeyId& key);
// Closes an open handle. The predefined roots close successfully and stay usable.
bool close_key_handle(HKEY handle);

}  // namespace ce::registry
