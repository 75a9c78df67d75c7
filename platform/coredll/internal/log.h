// A line in the device log, written by any part of the runtime (the common controls and the
// shell library say there why they refused a call).
#pragma once

#include <string>

namespace ce::internal {

void write_log(const std::string& line);

}  // namespace ce::internal
