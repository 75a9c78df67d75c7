// One cold start of the power settings program, for coldstart_bench: the process boots a private
// headless device, runs WinMain to its first complete frame (the GUI thread idle with everything
// painted), reports 'R' (or 'F' when the sheet is missing) on the file descriptor given as its
// first argument, then closes the program and ends with 0 when all went well.
//
//   powerprops_coldstart FD [WIDTHxHEIGHT@DPI]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "harness.h"

int main(int argc, char** argv) {
  int fd = argc > 1 ? atoi(argv[1]) : -1;
  powerprops_test::Options setup;
  if (argc > 2 && sscanf(argv[2], "%dx%d@%d", &setup.screen.width, &setup.screen.height, &setup.screen.dpi) < 2) {
    fprintf(stderr, "powerprops_coldstart: the screen \"%s\" is not WIDTHxHEIGHT[@DPI]\n", argv[2]);
    return 2;
  }
  try {
    powerprops_test::Program program(setup);
    program.start();
    bool ok = program.running() && program.sheet() != nullptr;
    if (fd >= 0) {
      char c = ok ? 'R' : 'F';
      if (write(fd, &c, 1) != 1) ok = false;
      close(fd);
    }
    std::optional<int> code = program.close();
    return ok && code == 0 ? 0 : 1;
  } catch (const std::exception& e) {
    fprintf(stderr, "powerprops_coldstart: %s\n", e.what());
    return 1;
  }
}
