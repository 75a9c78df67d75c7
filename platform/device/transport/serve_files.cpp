// Requests about the device's files. The opens a caller records are closed when its owner
// goes, so a process that dies shares nothing any more.
#include "device/files/files.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {

bool serve_files(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  Files& f = c.device.files();
  using M = wire::Method;
  using wire::serve;
  switch (m) {
    case M::FilesRoot:
      return serve<M::FilesRoot>(in, out, [&] { return f.root_folder(); });
    case M::FileShareOpen:
      return serve<M::FileShareOpen>(in, out, [&](uint64_t dev, uint64_t ino, uint32_t access, uint32_t share) {
        uint64_t id = f.open_share(dev, ino, access, share);
        if (id) {
          std::lock_guard lock(c.owner.mutex);
          c.owner.file_shares.insert(id);
        }
        return id;
      });
    case M::FileShareClose:
      return serve<M::FileShareClose>(in, out, [&](uint64_t id) {
        {
          std::lock_guard lock(c.owner.mutex);
          if (c.owner.file_shares.erase(id) == 0) return false;
        }
        return f.close_share(id);
      });
    default:
      return false;
  }
}

}  // namespace ce::device::transport
