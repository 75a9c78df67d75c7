// The program's command line, as GetCommandLineW returns it.
#pragma once

#include <string>

namespace ce::kernel {

// Called by the start-up code before WinMain; the text stays for the process's life.
void set_command_line(const std::u16string& line);

}  // namespace ce::kernel
