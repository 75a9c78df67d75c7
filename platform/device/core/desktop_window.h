// The desktop window of a handset program run on its own (a private device): the contract
// between coredll, which decides to show one and loads it, and the library that draws it
// (libce_window.so beside libcoredll.so, built from the emulator's front end). coredll loads
// the library only when a window is to open, so the platform does not depend on the emulator;
// the library reaches the device through coredll, which it is linked against.
//
// CE_WINDOW: "0" never opens a window, "1" opens one (and says why not when it cannot); unset,
// a window opens when a display is named (DISPLAY or WAYLAND_DISPLAY).
#pragma once

#include <cstddef>

extern "C" {

// Shows the process's screen (its published surface) in a desktop window with the handset's
// frame and keys and the device panel; input reaches the process as a served device's pushes
// do. The window opens on a thread of its own, not waited for: `failed` is called there with the
// reason when it cannot open, `closed` once the user has closed it. Returns 0 once that thread
// runs, or nonzero with the reason in `error` (no display, a window open already).
int ce_window_open(void (*closed)(void* context), void (*failed)(void* context, const char* why), void* context,
                   char* error, std::size_t error_size);
// Closes the window and waits for its thread (at exit).
void ce_window_close(void);

}

inline constexpr char kDesktopWindowLibrary[] = "libce_window.so";
