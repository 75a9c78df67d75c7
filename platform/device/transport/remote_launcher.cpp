// The launcher and the log of a served device.
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

class RemoteLauncher final : public Launcher {
 public:
  explicit RemoteLauncher(Client& c) : c_(c) {}

  Launched launch(const std::string& path, const std::string& params, int show) override {
    auto w = request(M::Launch);
    w.text(path).text(params).i64(show);
    Answer a(c_, w);
    Launched l;
    l.error = a->u32("error");
    l.process = a->u64("process");
    l.pid = a->u32("pid");
    return l;
  }
  bool terminate(ObjectId process, uint32_t exit_code) override {
    auto w = request(M::Terminate);
    w.u64(process).u64(exit_code);
    return Answer(c_, w)->boolean("ok");
  }
  std::vector<LaunchRecord> launches() const override {
    auto w = request(M::Launches);
    Answer a(c_, w);
    return wire::get_list<LaunchRecord>(*a);
  }
  std::vector<ProgramEntry> programs() const override {
    auto w = request(M::Programs);
    Answer a(c_, w);
    return wire::get_list<ProgramEntry>(*a);
  }
  bool set_program(const std::string& device_path, const std::string& host_path) override {
    auto w = request(M::SetProgram);
    w.text(device_path).text(host_path);
    return Answer(c_, w)->boolean("ok");
  }

 private:
  Client& c_;
};

class RemoteLog final : public Log {
 public:
  explicit RemoteLog(Client& c) : c_(c) {}
  uint64_t write(std::string_view utf8_line) override {
    auto w = request(M::LogWrite);
    w.text(utf8_line);
    return Answer(c_, w)->u64("n");
  }
  std::vector<LogEntry> since(uint64_t n) const override {
    auto w = request(M::LogSince);
    w.u64(n);
    Answer a(c_, w);
    return wire::get_list<LogEntry>(*a);
  }

 private:
  Client& c_;
};

}  // namespace

std::unique_ptr<Launcher> make_remote_launcher(Client& client) { return std::make_unique<RemoteLauncher>(client); }
std::unique_ptr<Log> make_remote_log(Client& client) { return std::make_unique<RemoteLog>(client); }

}  // namespace ce::device::transport
