// Starting a program through the device's launcher and giving the caller its handles; shared by
// CreateProcessW and ShellExecuteExW.
#pragma once

#include <windows.h>

#include <string>

namespace ce::devices {

struct Started {
  HANDLE process = nullptr;  // set when asked for
  HANDLE thread = nullptr;   // set when asked for
  DWORD pid = 0;
};

// Starts the program at the device path `path` with the command-line arguments `params`.
// False with the last error set when it does not start (or its handles cannot be made; the
// program then runs on unwatched by this process).
bool start_program(const std::u16string& path, const std::u16string& params, int show, bool want_process,
                   bool want_thread, Started& out);

}  // namespace ce::devices
