// The command line WinMain receives: the program's arguments after its name, joined with
// spaces, each quoted when it is empty or holds a blank or a quote, so that the platform's
// usual splitting gives the same arguments back.
#pragma once

#include <string>

namespace ce::startup {

std::u16string command_line(int argc, const char* const* argv);

}  // namespace ce::startup
