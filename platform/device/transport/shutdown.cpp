// Ending the programs when the device shuts down: first asked, as the handset asks them (WM_CLOSE
// to each top-level window), then ended outright when they take too long.
#include <windows.h>

#include <thread>

#include "device/processes/launcher.h"
#include "device/station/station.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {
namespace {

// Waits until none of the processes is running, or until `until`.
void wait_for_ends(Objects& objects, const std::vector<ObjectId>& processes,
                   std::chrono::steady_clock::time_point until) {
  for (ObjectId id : processes) {
    while (std::chrono::steady_clock::now() < until) {
      auto info = objects.process(id);
      if (!info || info->ended) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
}

std::vector<ObjectId> running(Objects& objects) {
  std::vector<ObjectId> out;
  for (const ProcessInfo& p : objects.processes())
    if (!p.ended) out.push_back(p.id);
  return out;
}

}  // namespace

void Server::close_programs(std::chrono::milliseconds timeout) {
  State& st = *state_;
  // Owned windows (sheets, dialogs, menu bars) go with their owner, which may still need them:
  // a settings window reads its pages as it closes.
  for (const TopLevelWindow& w : station().windows()) {
    if (w.owner) continue;
    if (auto target = st.owner_of_pid(pid_t(w.process_id))) {
      auto push = wire::message<wire::Method::PushPost>(wire::Kind::Push, w.hwnd, uint32_t(WM_CLOSE), uint64_t(0), int64_t(0));
      st.push(*target, push);
    }
  }
  wait_for_ends(st.device.objects(), running(st.device.objects()), std::chrono::steady_clock::now() + timeout);
}

void Server::end_processes(std::chrono::milliseconds timeout) {
  State& st = *state_;
  Objects& objects = st.device.objects();
  std::vector<ObjectId> ended;
  for (ObjectId id : running(objects))
    if (st.device.launcher().terminate(id, 143)) ended.push_back(id);
  wait_for_ends(objects, ended, std::chrono::steady_clock::now() + timeout);
}

}  // namespace ce::device::transport
