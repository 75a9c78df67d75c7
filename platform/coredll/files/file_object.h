// An open file of the device's files behind a kernel handle: the host descriptor, the access
// it was opened with and its entry in the device's table of open files, closed with the handle.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "base/fd.h"
#include "coredll/kernel/handles.h"

namespace ce::files {

class FileObject final : public ce::kernel::KernelObject {
 public:
  FileObject(Fd fd, DWORD access, uint64_t share_id);
  ~FileObject() override;

  int fd() const { return fd_.get(); }
  bool can_read() const { return access_ & GENERIC_READ; }
  bool can_write() const { return access_ & GENERIC_WRITE; }

 private:
  Fd fd_;
  DWORD access_;
  uint64_t share_id_;
  uint64_t boot_;  // the device whose table holds the entry
};

// The open file behind a handle; null with ERROR_INVALID_HANDLE set when it is none.
std::shared_ptr<FileObject> file_of(HANDLE h);

}  // namespace ce::files
