// The control command's waits for a condition: a window that exists (or is gone), a log line,
// every handset process idle. Each is one call served on a worker, which looks at the condition
// again every few milliseconds of real time until it holds, the time given runs out, the
// caller hangs up or the device stops; so the caller never polls across the socket.
#include <algorithm>
#include <chrono>
#include <set>

#include "base/ascii.h"
#include "device/kernel/log.h"
#include "device/kernel/objects.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {
namespace {

using Clock = std::chrono::steady_clock;

// The longest a wait may be asked to take.
constexpr uint64_t kMaxWaitMs = 24ull * 60 * 60 * 1000;
// How often each condition is looked at again: the log is cheap to read; the window trees and
// idleness are asked of every process.
constexpr auto kLogPoll = std::chrono::milliseconds(10);
constexpr auto kProcessPoll = std::chrono::milliseconds(25);
constexpr auto kTreeAnswer = std::chrono::seconds(1);

// Runs `met` until it holds (true) or the time runs out (false), sleeping `poll` between
// tries. The caller hanging up ends the wait early, as not met; the device stopping ends it
// with a failure that says so.
template <typename Met>
bool wait_for(Context& c, uint64_t timeout_ms, std::chrono::milliseconds poll, Met met) {
  const auto until = Clock::now() + std::chrono::milliseconds(std::min(timeout_ms, kMaxWaitMs));
  for (;;) {
    if (met(until)) return true;
    auto now = Clock::now();
    if (now >= until) return false;
    std::unique_lock lock(c.owner.mutex);
    c.owner.answer_cv.wait_for(lock, std::min<Clock::duration>(poll, until - now),
                               [&] { return c.owner.cancelled || c.server.stopping.load(); });
    // Stopping cancels every owner's waits too: say why, rather than that the time ran out.
    if (c.server.stopping) throw wire::ProtocolError("the device is stopping");
    if (c.owner.cancelled) return false;
  }
}

// The handset processes that are not idle now: started but not connected yet, or not answering
// that every GUI thread of theirs waits for messages with nothing to do.
std::vector<uint32_t> busy_processes(Context& c, Clock::time_point until) {
  auto owners = c.server.processes();
  std::vector<uint64_t> tokens(owners.size());
  std::vector<std::shared_ptr<PendingAnswer>> answers(owners.size());
  for (size_t i = 0; i < owners.size(); ++i) {
    tokens[i] = Server::State::answer_token(c.server);
    auto push = wire::message<wire::Method::PushIdle>(wire::Kind::Push, tokens[i]);
    answers[i] = c.server.question(*owners[i], push, tokens[i]);
  }
  // Answers come within moments from a process that is alive: a short bound keeps the wait's
  // own deadline.
  const auto answer_by = std::min(until, Clock::now() + std::chrono::seconds(1));
  std::set<uint32_t> busy, connected;
  for (size_t i = 0; i < owners.size(); ++i) {
    const uint32_t pid = uint32_t(owners[i]->pid);
    connected.insert(pid);
    bool idle = answers[i] && c.server.await(*owners[i], answers[i], tokens[i], answer_by) && answers[i]->ok &&
                answers[i]->result == 1;
    if (!idle) busy.insert(pid);
  }
  for (const ProcessInfo& p : c.device.objects().processes())
    if (!p.ended && !connected.count(p.pid)) busy.insert(p.pid);
  return {busy.begin(), busy.end()};
}

}  // namespace

bool serve_waits(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  using M = wire::Method;
  using wire::serve;
  switch (m) {
    case M::WaitWindow:
      return serve<M::WaitWindow>(in, out, [&](uint32_t pid, const std::optional<std::string>& cls,
                                               const std::optional<std::string>& text, bool gone, uint64_t timeout_ms) {
        auto matches = [&](const WindowNode& n) {
          return n.hwnd && (!pid || n.pid == pid) && (!cls || ascii_iequal<char>(n.class_name, *cls)) && (!text || n.text == *text);
        };
        std::vector<WindowNode> found;
        bool met = wait_for(c, timeout_ms, kProcessPoll, [&](Clock::time_point until) {
          // Each round asks for the trees without the controls' fields, which the processes
          // answer without waking their GUI threads; one that does not answer soon is taken as
          // the station knows it, its top-level windows, so that a round never takes long.
          std::vector<WindowNode> nodes = window_trees(c, std::min(until, Clock::now() + kTreeAnswer), false);
          auto it = std::find_if(nodes.begin(), nodes.end(), matches);
          found.clear();
          if (it != nodes.end()) found.push_back(*it);
          return gone ? found.empty() : !found.empty();
        });
        if (met && !found.empty()) {
          // The window found, with its fields when its thread answers.
          for (WindowNode& n : window_trees(c, Clock::now() + kTreeAnswer, true)) {
            if (n.hwnd == found[0].hwnd && n.answering) {
              found[0] = std::move(n);
              break;
            }
          }
        }
        return std::tuple{met, found};
      });
    case M::WaitLog:
      return serve<M::WaitLog>(in, out, [&](const std::string& text, uint64_t since, uint64_t timeout_ms) {
        std::vector<LogEntry> found;
        bool met = wait_for(c, timeout_ms, kLogPoll, [&](Clock::time_point) {
          for (LogEntry& e : c.device.log().since(since)) {
            since = e.n;
            if (e.text.find(text) == std::string::npos) continue;
            found.push_back(std::move(e));
            return true;
          }
          return false;
        });
        return std::tuple{met, found};
      });
    case M::WaitIdle:
      return serve<M::WaitIdle>(in, out, [&](uint64_t timeout_ms) {
        std::vector<uint32_t> busy;
        // A device still booting (its shell not up yet) is not idle, though no process is busy.
        const auto& ready = c.server.options.ready;
        bool met = wait_for(c, timeout_ms, kProcessPoll, [&](Clock::time_point until) {
          busy = busy_processes(c, until);
          return busy.empty() && (!ready || ready());
        });
        return std::tuple{met, busy};
      });
    default:
      return false;
  }
}

}  // namespace ce::device::transport
