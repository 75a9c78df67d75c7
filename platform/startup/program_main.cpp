// The start-up code of every handset program: the process's `main`.
//
// The runtime is started by a constructor that runs before the program's own static objects
// (the lowest constructor priority of the executable), so that the device and the module table
// exist while those objects are constructed and still exist while they are destroyed: objects
// made earlier are destroyed later. `main` calls WinMain; returning from `main` runs the exit
// routines (the program's static destructors, the detach of libraries still loaded) and ends
// the process with WinMain's result.
#include <windows.h>

#include "coredll/processes/command_line.h"
#include "coredll/modules/process_start.h"
#include "startup/command_line.h"

namespace {

__attribute__((constructor(101))) void start_runtime() { ce::modules::start_process(); }

}  // namespace

int main(int argc, char** argv) {
  ce::kernel::set_command_line(ce::startup::command_line(argc, argv));
  return WinMain(GetModuleHandleW(nullptr), nullptr, GetCommandLineW(), SW_SHOW);
}
