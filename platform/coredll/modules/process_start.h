// Start of a handset program's process, called by the start-up code before the program's
// static objects are constructed.
#pragma once

namespace ce::modules {

// Boots (or reaches) the device and registers the program in the module table. The device is
// made first, so that it is torn down last at exit.
void start_process();

}  // namespace ce::modules
