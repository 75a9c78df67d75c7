/*
 * Ties an entry in the table of open files to the lifetime of a kernel object.
 */
#include "coredll/files/file_object.h"

#include "coredll/files/file_system.h"
#include "device/core/device.h"

namespace ce::files {

FileObject::FileObject(Fd fd, DWORD access, uint64_t share_id)
    : KernelObject(ce::kernel::Kind::File),
      fd_(std::move(fd)),
      access_(access),
      share_id_(share_id),
      boot_(ce::device::boot_count()) {}

FileObject::~FileObject() {
  // After another boot the id belongs to a table that is gone, so it must not be closed in the new
  // one.
  if (ce::device::boot_count() == boot_) unshare(share_id_);
}

std::shared_ptr<FileObject> file_of(HANDLE h) { return ce::kernel::lookup_handle_as<FileObject>(h, ce::kernel::Kind::File); }

}  // namespace ce::files
