// Helpers for tests of windowed code: a fresh device, and running this thread's messages.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

namespace ce::test {

// Boots a fresh private device with a virtual clock and the given screen.
void boot_virtual_device(int width = 240, int height = 320, int dpi = 96);

// Dispatches (after TranslateMessage) every message this thread can retrieve without waiting,
// WM_PAINT and due timers included; returns how many there were. With a dialog, each message
// goes through IsDialogMessageW(dialog) first, as a page's message loop does.
int pump_messages(HWND dialog = nullptr);

// Moves the device's virtual clock on by `ms`, then pumps.
void advance_and_pump(uint64_t ms);

// Runs `f` on this thread while another thread moves the virtual clock on, 10 ms at a time
// whenever this thread waits: for code that runs a message loop of its own (a popup menu, a
// tap and hold) and needs its timers to fire.
void while_clock_moves(const std::function<void()>& f);

}  // namespace ce::test
