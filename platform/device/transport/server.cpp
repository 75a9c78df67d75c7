// Starting and stopping the server, and finding the owners of processes and windows.
#include "device/transport/server.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

#include <windows.h>

#include "device/drivers/drivers.h"
#include "device/station/station.h"
#include "device/transport/loop.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {
namespace {

using State = Server::State;

// Descriptors the process needs besides its connections (hive, log, programs it starts).
constexpr rlim_t kSpareDescriptors = 64;

// Lets the process open as many descriptors as the connections it serves need, where the hard
// limit allows.
void allow_descriptors(size_t connections) {
  rlimit r{};
  if (::getrlimit(RLIMIT_NOFILE, &r) != 0) return;
  rlim_t want = rlim_t(connections) + kSpareDescriptors;
  if (r.rlim_cur != RLIM_INFINITY && r.rlim_cur < want) {
    r.rlim_cur = r.rlim_max == RLIM_INFINITY ? want : std::min(want, r.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &r);
  }
}

unsigned loop_count(unsigned asked) {
  if (asked) return asked;
  return std::clamp(std::thread::hardware_concurrency(), 2u, 16u);
}

}  // namespace

State::State(Device& d, ServerOptions o) : device(d), options(std::move(o)) {}
State::~State() = default;

std::shared_ptr<Owner> State::owner_of_pid(pid_t pid) {
  std::lock_guard lock(mutex);
  for (auto& [token, o] : owners)
    if (o->process && o->pid == pid) return o;
  return nullptr;
}

std::shared_ptr<Owner> State::owner_of_window(uint64_t hwnd) {
  // A top-level window is in the station; any other carries its process's tag.
  if (auto w = station().window(hwnd)) return owner_of_pid(pid_t(w->process_id));
  uint32_t tag = uint32_t((hwnd >> 24) & 0x7F);
  if (!hwnd || (hwnd >> 31) != 0 || tag == 0) return nullptr;
  std::lock_guard lock(mutex);
  for (auto& [token, o] : owners)
    if (o->process && o->tag == tag) return o;
  return nullptr;
}

std::vector<std::shared_ptr<Owner>> State::processes() {
  std::lock_guard lock(mutex);
  std::vector<std::shared_ptr<Owner>> out;
  for (auto& [token, o] : owners)
    if (o->process) out.push_back(o);
  return out;
}

Server::Server(Device& device, ServerOptions options) : state_(std::make_unique<State>(device, std::move(options))) {
  State& st = *state_;
  st.uid = ::geteuid();
  allow_descriptors(st.options.max_connections);
  st.listener = listen_at(st.options.socket_path);
  int flags = ::fcntl(st.listener.get(), F_GETFL);
  ::fcntl(st.listener.get(), F_SETFL, flags | O_NONBLOCK);
  for (unsigned i = 0; i < loop_count(st.options.loops); ++i) st.loops.push_back(std::make_unique<Loop>(st));
  // A turn of the rotation hardware (the control command's, the emulator panel's) reaches
  // every process.
  st.device.drivers().set_rotation_listener([&st] { st.announce_setting(SETTINGCHANGE_RESET, nullptr); });
  station().set_foreground_listener([&st](const ForegroundChange& c) { st.foreground_moved(c); });
}

Server::~Server() {
  State& st = *state_;
  st.device.drivers().set_rotation_listener({});
  station().set_foreground_listener({});
  st.stopping = true;
  // Every wait ends, so that the calls in progress finish; then the loops end the connections.
  std::vector<std::shared_ptr<Owner>> owners;
  {
    std::lock_guard lock(st.mutex);
    for (auto& [token, o] : st.owners) owners.push_back(o);
  }
  for (auto& o : owners) st.cancel(*o);
  st.holds_cv.notify_all();
  st.workers.drain();
  for (auto& loop : st.loops) loop->stop();
  st.loops.clear();
  std::list<std::unique_ptr<StartHold>> holds;
  {
    std::lock_guard lock(st.mutex);
    holds.swap(st.holds);
  }
  for (auto& h : holds) h->thread.join();
  for (ObjectId id : st.history) st.device.objects().release(id);
  ::unlink(st.options.socket_path.c_str());
}

const std::string& Server::socket_path() const { return state_->options.socket_path; }

}  // namespace ce::device::transport
