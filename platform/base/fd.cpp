#include "base/fd.h"

#include <unistd.h>

namespace ce {

void Fd::reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

bool Fd::close() {
  int fd = release();
  return fd < 0 || ::close(fd) == 0;
}

}  // namespace ce
