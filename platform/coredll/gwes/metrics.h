// Screen metrics of the window manager.
#pragma once

namespace ce::gwes {

// A length given at 96 DPI, scaled to the screen's DPI (rounded).
int scale_to_dpi(int pixels96);

}  // namespace ce::gwes
