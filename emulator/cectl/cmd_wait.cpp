// wait-window, wait-log, idle: each is one call that the device serves until its condition
// holds or the time given runs out (exit status 124, as timeout(1) has it).
#include <chrono>
#include <thread>

#include "cectl.h"
#include "device/transport/remote.h"

namespace cectl {

using namespace ce::device;

namespace {

constexpr uint64_t kDefaultTimeoutS = 10;
constexpr uint64_t kMaxTimeoutS = 24 * 60 * 60;

// The time the wait may take; the device is given that long (and a little more) to answer.
uint64_t timeout_ms_of(Session& s, Args& a) {
  auto t = take_option(a, "--timeout");
  const uint64_t ms = (t ? parse_ranged(*t, "--timeout", kMaxTimeoutS) : kDefaultTimeoutS) * 1000;
  s.allow(std::chrono::milliseconds(ms) + kDefaultTimeout);
  return ms;
}

Error timed_out(const std::string& what, uint64_t timeout_ms) {
  return Error(Error::Kind::TimedOut, "timed out after " + std::to_string(timeout_ms / 1000) + " s waiting for " + what);
}

// A script may start ceemu and wait at once: a device not listening yet is waited for within
// the same time, which what is left of it then bounds.
uint64_t reach(Session& s, uint64_t timeout_ms) {
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    try {
      s.device();
      break;
    } catch (const Error& e) {
      auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
      if (e.kind != Error::Kind::Unreachable || uint64_t(waited.count()) >= timeout_ms) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return timeout_ms - std::min<uint64_t>(timeout_ms, uint64_t(waited.count()));
}

}  // namespace

int cmd_wait_window(Session& s, Args& a) {
  const char* usage = "wait-window [--pid P] [--class C] [--text T] [--gone] [--timeout S]";
  uint64_t timeout_ms = timeout_ms_of(s, a);
  bool gone = take_flag(a, "--gone");
  uint32_t pid = 0;
  if (auto p = take_option(a, "--pid")) pid = uint32_t(parse_ranged(*p, "--pid", 0xFFFFFFFF));
  std::optional<std::string> cls = take_option(a, "--class"), text = take_option(a, "--text");
  expect_count(a, 0, 0, usage);
  if (cls) require_utf8(*cls, "--class");
  if (text) require_utf8(*text, "--text");
  if (!pid && !cls && !text) throw usage_error("wait-window needs at least one of --pid, --class and --text");
  std::string what = std::string(gone ? "no window" : "a window") + (pid ? " of process " + std::to_string(pid) : "") +
                     (cls ? " of class " + quoted(*cls) : "") + (text ? " with the text " + quoted(*text) : "");
  uint64_t left = reach(s, timeout_ms);
  auto [met, nodes] = transport::call<wire::Method::WaitWindow>(s.client(), pid, cls, text, gone, left);
  if (!met) throw timed_out(what, timeout_ms);
  if (gone) {
    s.print(Json::object().set("gone", true), "gone");
  } else {
    s.print(window_json(nodes.at(0)), window_line(nodes.at(0)));
  }
  return 0;
}

int cmd_wait_log(Session& s, Args& a) {
  uint64_t timeout_ms = timeout_ms_of(s, a);
  uint64_t since = 0;
  if (auto v = take_option(a, "--since")) since = parse_number(*v, "--since");
  expect_count(a, 1, 1, "wait-log TEXT [--since N] [--timeout S]");
  require_utf8(a[0], "TEXT");
  uint64_t left = reach(s, timeout_ms);
  auto [met, entries] = transport::call<wire::Method::WaitLog>(s.client(), a[0], since, left);
  if (!met) throw timed_out("a log line after line " + std::to_string(since) + " containing " + quoted(a[0]), timeout_ms);
  const LogEntry& e = entries.at(0);
  s.print(Json::object().set("n", e.n).set("text", e.text), std::to_string(e.n) + " " + e.text);
  return 0;
}

int cmd_idle(Session& s, Args& a) {
  uint64_t timeout_ms = timeout_ms_of(s, a);
  expect_count(a, 0, 0, "idle [--timeout S]");
  uint64_t left = reach(s, timeout_ms);
  auto [met, busy] = transport::call<wire::Method::WaitIdle>(s.client(), left);
  if (!met) {
    std::string pids;
    for (uint32_t p : busy) pids += (pids.empty() ? "" : ", ") + std::to_string(p);
    throw timed_out("every process to be idle" + (pids.empty() ? std::string() : " (busy: " + pids + ")"), timeout_ms);
  }
  s.done("idle");
  return 0;
}

}  // namespace cectl
