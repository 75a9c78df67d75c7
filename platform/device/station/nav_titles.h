// What the navigation bar shows: the title of the foreground window, or of the nearest window up
// its owner chain that has one (Station::set_nav_title); without any, the foreground window's
// own caption.
#pragma once

#include <string>

namespace ce::device {

class Station;

std::u16string nav_bar_title(const Station& station);

}  // namespace ce::device
