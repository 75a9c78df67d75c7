// The platform's own icons (IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK), carried by
// coredll as a compiled resource file.
#pragma once

#include "coredll/gdi/loaders.h"

namespace ce::gdi {

bool is_system_icon(LPCWSTR name);
// Looks up resources of the platform's own resource file (by numeric type and name).
ResourceLookup system_resources();

}  // namespace ce::gdi
