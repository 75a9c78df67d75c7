// The launcher and the log of a served device.
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

// Forwards program starts, ends and the program table to the served device, one call for each
// method. Nothing is started or remembered in this process, so launches() and programs() ask the
// device anew each time.
class RemoteLauncher final : public Launcher {
 public:
  explicit RemoteLauncher(Client& c) : c_(c) {}

  Launched launch(const std::string& path, const std::string& params, int show) override {
    return call<M::Launch>(c_, path, params, show);
  }
  bool terminate(ObjectId process, uint32_t exit_code) override { return call<M::Terminate>(c_, process, exit_code); }
  std::vector<LaunchRecord> launches() const override { return call<M::Launches>(c_); }
  std::vector<ProgramEntry> programs() const override { return call<M::Programs>(c_); }
  bool set_program(const std::string& device_path, const std::string& host_path) override {
    return call<M::SetProgram>(c_, device_path, host_path);
  }
  // The optional comes back as the device gave it, so a caller must test it before use;
  // set_program answers with a plain bool instead.
  std::optional<std::string> add_program(const std::string& device_path, const std::string& host_path) override {
    return call<M::AddProgram>(c_, device_path, host_path);
  }

 private:
  Client& c_;
};

// Holds no lines of its own: write and since both go to the served log, so the numbers they return
// and take are that log's.
class RemoteLog final : public Log {
 public:
  explicit RemoteLog(Client& c) : c_(c) {}
  uint64_t write(std::string_view utf8_line) override { return call<M::LogWrite>(c_, utf8_line); }
  std::vector<LogEntry> since(uint64_t n) const override { return call<M::LogSince>(c_, n); }

 private:
  Client& c_;
};

}  // namespace

std::unique_ptr<Launcher> make_remote_launcher(Client& client) { return std::make_unique<RemoteLauncher>(client); }
std::unique_ptr<Log> make_remote_log(Client& client) { return std::make_unique<RemoteLog>(client); }

}  // namespace ce::device::transport
