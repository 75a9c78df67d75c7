// run, ps, wait, kill.
#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "base/command_line.h"
#include "cectl.h"
#include "device/processes/launcher.h"
#include "device/kernel/objects.h"

namespace cectl {

using namespace ce::device;

namespace {

// The exit code a process gets from `cectl kill`: that of a program killed by SIGKILL.
constexpr uint32_t kKilled = 128 + 9;

std::optional<uint64_t> timeout_of(Args& a) {
  auto t = take_option(a, "--timeout");
  if (!t) return std::nullopt;
  return parse_number(*t, "--timeout") * 1000;
}

// Waits for the process to end, for at most `timeout_ms` of real time; its exit code, or
// nothing when it is still running. The wait itself is the device's; should cectl stop waiting,
// it leaves, and the device ends the wait.
std::optional<uint32_t> wait_for(Session& s, ObjectId process, std::optional<uint64_t> timeout_ms) {
  Objects& objects = s.device().objects();
  if (!timeout_ms) {
    objects.wait({process}, false, Objects::kInfinite);
  } else {
    struct Shared {
      std::mutex m;
      std::condition_variable cv;
      bool done = false;
    };
    auto shared = std::make_shared<Shared>();
    std::thread([&objects, process, shared] {
      objects.wait({process}, false, Objects::kInfinite);
      std::lock_guard lock(shared->m);
      shared->done = true;
      shared->cv.notify_all();
    }).detach();
    std::unique_lock lock(shared->m);
    if (!shared->cv.wait_for(lock, std::chrono::milliseconds(*timeout_ms), [&] { return shared->done; })) return std::nullopt;
  }
  auto info = objects.process(process);
  if (!info || !info->ended) return std::nullopt;
  return info->exit_code;
}

// A wait that ended before the process did, naming the process to wait for again.
Error still_running(uint32_t pid) {
  return Error(Error::Kind::TimedOut, "process " + std::to_string(pid) + " is still running").about("pid", pid);
}

// What cectl exits with for a program's exit code: its low byte, as a shell sees a program's.
int exit_status(uint32_t code) { return int(code & 0xFF); }

std::optional<ProcessInfo> process_of(Session& s, const std::string& pid_text) {
  uint64_t pid = parse_number(pid_text, "PID");
  std::optional<ProcessInfo> found;
  for (const ProcessInfo& p : s.device().objects().processes())
    if (p.pid == pid) found = p;  // the latest of that pid
  if (!found) throw refusal("no process " + pid_text + " was started by this device").about("pid", pid);
  return found;
}

}  // namespace

int cmd_run(Session& s, Args& a) {
  bool wait = take_flag(a, "--wait");
  std::optional<uint64_t> timeout = timeout_of(a);
  if (auto it = std::find(a.begin(), a.end(), "--"); it != a.end()) a.erase(it);
  if (a.empty()) throw usage_error("usage: cectl run PATH [ARGS...] [--wait] [--timeout S]");
  Launcher& launcher = s.device().launcher();
  std::string path = a[0];
  for (size_t i = 1; i < a.size(); ++i) require_utf8(a[i], "ARG " + std::to_string(i));
  if (path.find('/') == std::string::npos) require_utf8(path, "PATH");
  if (path.find('/') != std::string::npos) {
    // A host program: it gets a device path of its own in the program map.
    std::string host = std::filesystem::absolute(path).lexically_normal().string();
    path = "\\host\\" + std::filesystem::path(host).filename().string();
    if (!launcher.set_program(path, host)) throw refusal("cannot map " + host + " to " + path).about("path", a[0]);
  }
  std::string params;
  for (size_t i = 1; i < a.size(); ++i) params += (i > 1 ? " " : "") + ce::quote_argument(a[i]);
  Launched l = launcher.launch(path, params, 1);
  if (l.error) {
    // The launcher's record says why; when the program itself failed to start it already
    // names the program (by its host path), and is then the whole message.
    std::string why, resolved;
    auto launches = launcher.launches();
    if (!launches.empty()) why = launches.back().result, resolved = launches.back().path;
    std::string code = " (error " + std::to_string(l.error) + ")";
    if (why.starts_with("cannot start ")) throw refusal(why + code).about("path", a[0]);
    // Name the device path the launcher looked for when it is not the one given.
    std::string named = resolved.empty() || resolved == a[0] ? a[0] : a[0] + " (" + resolved + ")";
    throw refusal("cannot start " + named + (why.empty() ? "" : ": " + why) + code).about("path", a[0]);
  }
  if (!wait) {
    s.print(Json::object().set("pid", l.pid), std::to_string(l.pid));
    return 0;
  }
  if (!s.json()) std::printf("%u\n", l.pid), std::fflush(stdout);
  std::optional<uint32_t> code = wait_for(s, l.process, timeout);
  if (!code) throw still_running(l.pid);
  if (s.json()) s.print(Json::object().set("pid", l.pid).set("exit_code", *code), "");
  return exit_status(*code);
}

int cmd_ps(Session& s, Args& a) {
  expect_count(a, 0, 0, "ps");
  Json doc = Json::array();
  std::string text;
  for (const ProcessInfo& p : s.device().objects().processes()) {
    doc.push(Json::object()
                 .set("pid", p.pid)
                 .set("path", p.image)
                 .set("state", p.ended ? "exited" : "running")
                 .set("exit_code", p.ended ? Json(p.exit_code) : Json()));
    text += std::to_string(p.pid) + "  " + (p.ended ? "exited " + std::to_string(p.exit_code) : std::string("running")) +
            "  " + p.image + "\n";
  }
  s.print(doc, text);
  return 0;
}

int cmd_wait(Session& s, Args& a) {
  std::optional<uint64_t> timeout = timeout_of(a);
  expect_count(a, 1, 1, "wait PID [--timeout S]");
  ProcessInfo p = *process_of(s, a[0]);
  std::optional<uint32_t> code = wait_for(s, p.id, timeout);
  if (!code) throw still_running(p.pid);
  s.print(Json::object().set("pid", p.pid).set("exit_code", *code), "exited " + std::to_string(*code));
  return exit_status(*code);
}

int cmd_kill(Session& s, Args& a) {
  expect_count(a, 1, 1, "kill PID");
  ProcessInfo p = *process_of(s, a[0]);
  if (p.ended) throw refusal("process " + a[0] + " has ended already").about("pid", p.pid);
  if (!s.device().launcher().terminate(p.id, kKilled)) throw refusal("process " + a[0] + " could not be ended").about("pid", p.pid);
  s.done();
  return 0;
}

}  // namespace cectl
