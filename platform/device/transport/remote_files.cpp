// The files of a served device: where they are, and its table of open files.
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

class RemoteFiles final : public Files {
 public:
  explicit RemoteFiles(Client& c) : c_(c) {}

  std::string root_folder() override { return call<M::FilesRoot>(c_); }
  uint64_t open_share(uint64_t dev, uint64_t ino, uint32_t access, uint32_t share) override {
    return call<M::FileShareOpen>(c_, dev, ino, access, share);
  }
  bool close_share(uint64_t id) override { return call<M::FileShareClose>(c_, id); }

 private:
  Client& c_;
};

}  // namespace

std::unique_ptr<Files> make_remote_files(Client& client) { return std::make_unique<RemoteFiles>(client); }

}  // namespace ce::device::transport
