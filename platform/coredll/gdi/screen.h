// The process's screen surface: where its top-level windows are painted.
#pragma once

#include <string>

#include "coredll/gdi/pixel_store.h"
#include "coredll/gdi/surface.h"

namespace ce::gdi {

// Moves the screen surface into the shared-memory object `name`, so that the process that
// composes the screen can read it; the contents start white. False with a reason on failure
// (the surface then stays where it was).
bool share_screen_surface(const std::string& name, std::string* error);

// The store behind the screen surface (its name tells whether it is shared).
const PixelStore& screen_store();

}  // namespace ce::gdi
