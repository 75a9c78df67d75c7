// The desktop window of a program run on its own (a private device): whether the program shows
// its screen in one, and opening it at its first paint (device/core/desktop_window.h has the
// contract with the library that draws it).
#pragma once

namespace ce::gwes {

// Decided once, at the first call: CE_WINDOW "0" no, "1" yes, unset when a display is named.
// Without a display (and CE_WINDOW unset), says once on standard error, when that is a
// terminal, that the program runs headless.
bool wants_desktop_window();

// Loads the window's library and opens the window, once, from the GUI thread (closing the window
// then ends the program as its message loop ends). Says on standard error why when it cannot.
void open_desktop_window();

}  // namespace ce::gwes
