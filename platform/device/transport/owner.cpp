// What the server does for and to one owner: pushes on its channel, questions that wait for an
// answer, the clock proxy, and letting go of everything when the owner goes.
#include <sys/mman.h>
#include <sys/socket.h>

#include <algorithm>

#include <windows.h>

#include "device/drivers/drivers.h"
#include "device/files/files.h"
#include "device/processes/launcher.h"
#include "device/kernel/log.h"
#include "device/station/station.h"
#include "device/clipboard/clipboard.h"
#include "device/surfaces/surfaces.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {
namespace {

using State = Server::State;

// A process that lets this much pile up unread is disconnected.
constexpr size_t kMaxQueuedBytes = 8u << 20;
constexpr size_t kHistoryLimit = 64;

}  // namespace

bool State::push_locked(Owner& o, wire::Writer& w) {
  if (!o.channel_open || !o.channel) return false;
  std::vector<uint8_t> bytes = w.finish(0);
  Session& channel = *o.channel;
  {
    std::lock_guard lock(channel.out_mutex);
    if (channel.out_bytes + bytes.size() > kMaxQueuedBytes) {
      device.log().write("socket: disconnected process " + std::to_string(o.pid) + ", which stopped reading its channel");
      o.channel_open = false;
      if (!channel.out_closed) ::shutdown(channel.fd.get(), SHUT_RDWR);
      return false;
    }
  }
  if (!channel.send(std::move(bytes))) return false;
  ++o.sent;
  if (virtual_clock()) device.clock().notify(o.proxy_cv);
  return true;
}

bool State::push(Owner& o, wire::Writer& w) {
  std::lock_guard lock(o.mutex);
  return push_locked(o, w);
}

std::shared_ptr<PendingAnswer> State::question(Owner& o, wire::Writer& w, uint64_t token) {
  auto answer = std::make_shared<PendingAnswer>();
  std::lock_guard lock(o.mutex);
  if (o.cancelled) return nullptr;
  o.pending[token] = answer;
  if (!push_locked(o, w)) {
    o.pending.erase(token);
    return nullptr;
  }
  return answer;
}

bool State::await(Owner& o, const std::shared_ptr<PendingAnswer>& answer, uint64_t token,
                  std::chrono::steady_clock::time_point until) {
  if (!answer) return false;
  std::unique_lock lock(o.mutex);
  o.answer_cv.wait_until(lock, until, [&] { return answer->done || o.cancelled || !o.channel_open; });
  o.pending.erase(token);
  return answer->done;
}

std::shared_ptr<PendingAnswer> State::ask(Owner& o, wire::Writer& w, uint64_t token, std::chrono::milliseconds timeout) {
  auto answer = question(o, w, token);
  return await(o, answer, token, std::chrono::steady_clock::now() + timeout) ? answer : nullptr;
}

void State::count_begun(Owner& o) {
  std::lock_guard lock(o.mutex);
  ++o.begun;
  if (virtual_clock()) device.clock().notify(o.proxy_cv);
}

void State::count_answer(Owner& o) {
  std::lock_guard lock(o.mutex);
  ++o.sent;
  if (virtual_clock()) device.clock().notify(o.proxy_cv);
}

void State::cancel(Owner& o) {
  ObjectId event;
  {
    std::lock_guard lock(o.mutex);
    o.cancelled = true;
    event = o.cancel_event;
    o.answer_cv.notify_all();
  }
  if (event) device.objects().set_event(event);
}

void State::start_proxy(Owner& o) {
  o.proxy = std::thread([this, &o] { run_proxy(o); });
  // Not joined yet would leave a gap in which the process counted for nothing.
  std::unique_lock lock(o.mutex);
  o.proxy_cv.wait(lock, [&] { return o.proxy_joined; });
}

void State::run_proxy(Owner& o) {
  Clock& clock = device.clock();
  clock.join();
  std::unique_lock lock(o.mutex);
  o.proxy_joined = true;
  o.proxy_cv.notify_all();
  while (!o.proxy_stop) {
    if (!o.idle_for_clock()) {
      o.proxy_cv.wait(lock);  // busy: not inside the clock
      continue;
    }
    const uint64_t version = o.version, sent = o.sent, begun = o.begun;
    bool changed = clock.wait_until(lock, o.proxy_cv, o.deadline, [&] {
      return o.proxy_stop || o.version != version || o.sent != sent || o.begun != begun;
    });
    if (changed) continue;
    // The process's earliest deadline is due: tell it what time it is.
    auto w = wire::message<wire::Method::PushTick>(wire::Kind::Push, clock.now_ms());
    if (!push_locked(o, w)) {
      // No channel to tell: the process is going; count it as idle until it has gone.
      o.deadline = Clock::kNoDeadline;
    }
  }
  lock.unlock();
  clock.leave();
}

void State::hold_start(pid_t pid, ObjectId process) {
  if (!virtual_clock()) return;
  auto h = std::make_unique<StartHold>();
  h->pid = pid;
  h->process = process;
  StartHold* raw = h.get();
  std::unique_lock lock(mutex);
  // Holds that let go are joined here, when the next begins.
  for (auto it = holds.begin(); it != holds.end();) {
    if ((*it)->finished) {
      (*it)->thread.join();
      it = holds.erase(it);
    } else {
      ++it;
    }
  }
  holds.push_back(std::move(h));
  bool joined = false;
  std::condition_variable joined_cv;
  raw->thread = std::thread([this, raw, &joined, &joined_cv] {
    Clock& clock = device.clock();
    clock.join();
    {
      // Notified under the lock: hold_start() returns (and its locals go) only after this.
      std::lock_guard l(mutex);
      joined = true;
      joined_cv.notify_all();
    }
    // Busy (joined, outside the clock) until the process has its channel or has ended.
    std::unique_lock l(mutex);
    for (;;) {
      // Connected means the clock proxy of its channel has joined: only then does the process
      // count for the clock without this hold.
      bool connected = std::any_of(owners.begin(), owners.end(), [&](const auto& o) {
        if (!o.second->process || o.second->pid != raw->pid) return false;
        std::lock_guard owner_lock(o.second->mutex);
        return o.second->proxy_joined;
      });
      if (connected || stopping) break;
      l.unlock();
      auto info = device.objects().process(raw->process);
      l.lock();
      if (!info || info->ended) break;
      holds_cv.wait_for(l, std::chrono::milliseconds(20));
    }
    l.unlock();
    clock.leave();
    raw->finished = true;
  });
  joined_cv.wait(lock, [&] { return joined; });
}

void State::keep_history(ObjectId process) {
  std::vector<ObjectId> drop;
  {
    std::lock_guard lock(mutex);
    history.push_back(process);
    // Let go of the oldest ended processes beyond the limit.
    for (auto it = history.begin(); history.size() - drop.size() > kHistoryLimit && it != history.end();) {
      auto info = device.objects().process(*it);
      if (!info || info->ended) {
        drop.push_back(*it);
        it = history.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (ObjectId id : drop) device.objects().release(id);
}

void State::tear_down(Owner& o) {
  {
    std::lock_guard lock(o.mutex);
    o.proxy_stop = true;
    o.channel_open = false;
    o.channel.reset();
    if (virtual_clock()) device.clock().notify(o.proxy_cv);
    else o.proxy_cv.notify_all();
  }
  if (o.proxy.joinable()) o.proxy.join();
  // Its windows go, and with them its menu bars: the others follow the work area they leave.
  StationRect before = station().work_area();
  for (uint32_t pid : o.attached) station().detach_process(pid);
  if (station().work_area() != before) announce_setting(SPI_SETWORKAREA, nullptr);
  if (o.process) {
    // The screen surface goes with its process; a process that was killed could not remove
    // its shared-memory object itself. The compositor's mapping stays valid until it lets go.
    if (auto s = surfaces().surface(uint32_t(o.pid))) ::shm_unlink(s->name.c_str());
    surfaces().withdraw(uint32_t(o.pid));
    device.clipboard().release(uint32_t(o.pid));
  }
  for (uint64_t id : o.streams) device.drivers().close_stream(id);
  for (uint64_t id : o.file_shares) device.files().close_share(id);
  for (auto& [id, count] : o.refs)
    for (uint32_t i = 0; i < count; ++i) device.objects().release(id);
  if (o.cancel_event) device.objects().release(o.cancel_event);
  std::lock_guard lock(mutex);
  owners.erase(o.token);
}

void Server::keep_started(uint32_t pid, uint64_t process) {
  state_->hold_start(pid_t(pid), process);
  state_->keep_history(process);
}

}  // namespace ce::device::transport
