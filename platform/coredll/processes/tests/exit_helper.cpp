// A small host program that the process tests start through the program map. It writes its
// arguments and the start-up variables it received to the file named by EXIT_HELPER_OUT (one
// item a line), then exits with the code given as its first argument; "hang" makes it wait
// until it is killed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

int main(int argc, char** argv) {
  if (const char* out = std::getenv("EXIT_HELPER_OUT")) {
    if (std::FILE* f = std::fopen(out, "w")) {
      for (int i = 1; i < argc; ++i) std::fprintf(f, "arg=%s\n", argv[i]);
      for (const char* name : {"CE_IMAGE", "CE_COMMAND_LINE", "CE_SHOW", "CE_OEM_INFO", "CE_SCREEN", "CE_ORIENTATION"}) {
        const char* v = std::getenv(name);
        std::fprintf(f, "%s=%s\n", name, v ? v : "(unset)");
      }
      std::fclose(f);
    }
  }
  if (argc > 1 && std::strcmp(argv[1], "hang") == 0) {
    for (;;) pause();
  }
  return argc > 1 ? std::atoi(argv[1]) : 0;
}
