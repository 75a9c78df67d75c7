// The window class of the Today screen's host window, as plain text, so that the shell (wide
// text) and the emulator's Today key (UTF-16) name it from one place.
#pragma once

#define CE_TODAY_HOST_CLASS "TodayHost"
