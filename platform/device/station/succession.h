// Which window takes the foreground when the foreground window goes (destroyed, hidden, or its
// process ended): its owner when the owner can take activation; otherwise the topmost other
// window that can. A window can take activation when it is visible, enabled and not
// WS_EX_NOACTIVATE; a no-activate window (a menu bar) is activated through its owner. Windows
// owned by the one that goes are passed over, as they go with it.
#pragma once

#include <cstdint>
#include <vector>

#include "device/station/station.h"

namespace ce::device {

// `windows` topmost first, as Station::windows() lists them; 0 when no window can take it.
uint64_t foreground_successor(const std::vector<TopLevelWindow>& windows, uint64_t leaving);

}  // namespace ce::device
