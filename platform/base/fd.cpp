/*
 * Closes held descriptors; close() gives up ownership first, so the destructor cannot close the
 * same number again.
 */
#include "base/fd.h"

#include <unistd.h>

#include "base/invariant.h"

namespace ce {

void Fd::reset(int fd) {
  CE_INVARIANT(fd < 0 || fd != fd_, "a descriptor is held once");
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

bool Fd::close() {
  int fd = release();
  return fd < 0 || ::close(fd) == 0;
}

}  // namespace ce
