/*
 * Starts a program on the device and, from a background thread, launches it again when it ends.
 * start() makes the first launch on the caller's thread and hands the process object to keep(),
 * which waits on that process and on a stop event together. stop() sets a flag for the timed pause
 * and the event for the object wait, so it ends either kind of waiting. The flag and the last pid
 * are shared under the mutex, while the restart times are touched by the thread alone.
 */
#include "shell_keeper.h"

#include "device/processes/launcher.h"
#include "device/kernel/log.h"
#include "device/kernel/objects.h"
#include "device/station/station.h"

namespace ceemu {

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto kMinute = std::chrono::minutes(1);
}  // namespace

ShellKeeper::ShellKeeper(ce::device::Device& device, ce::device::transport::Server& server, std::string program)
    : device_(device), server_(server), program_(std::move(program)) {
  stop_event_ = device_.objects().create_event("", true, false).id;
}

ShellKeeper::~ShellKeeper() {
  stop();
  if (thread_.joinable()) thread_.join();
  // Released only after the join, since keep() may be waiting on this event until then.
  device_.objects().release(stop_event_);
}

bool ShellKeeper::start(uint32_t& error) {
  ce::device::ObjectId process = launch(error);
  if (!process) return false;
  thread_ = std::thread([this, process] { keep(process); });
  return true;
}

void ShellKeeper::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
  }
  cv_.notify_all();
  device_.objects().set_event(stop_event_);
}

bool ShellKeeper::up() const {
  uint32_t pid;
  {
    // The pid is copied out so that the window list is walked without holding the lock.
    std::lock_guard lock(mutex_);
    pid = pid_;
  }
  if (!pid) return false;
  for (const ce::device::TopLevelWindow& w : device_.station().windows())
    if (w.process_id == pid) return true;
  return false;
}

ce::device::ObjectId ShellKeeper::launch(uint32_t& error) {
  ce::device::Launched started = device_.launcher().launch(program_, "", 1);
  error = started.error;
  if (started.error) return 0;
  device_.objects().add_ref(started.process);  // this keeper's, for its wait
  server_.keep_started(started.pid, started.process);
  {
    std::lock_guard lock(mutex_);
    pid_ = started.pid;
  }
  return started.process;
}

bool ShellKeeper::pause_until(Clock::time_point until) {
  std::unique_lock lock(mutex_);
  cv_.wait_until(lock, until, [&] { return stopping_; });
  return !stopping_;
}

void ShellKeeper::keep(ce::device::ObjectId process) {
  ce::device::Objects& objects = device_.objects();
  ce::device::Log& log = device_.log();
  while (process) {
    auto r = objects.wait({process, stop_event_}, false, ce::device::Objects::kInfinite);
    // Read before the release, because the exit code is logged after this reference is gone.
    auto info = objects.process(process);
    objects.release(process);
    process = 0;
    // Index 0 is the process and 1 the stop event, so any result but the process ending finishes
    // the thread.
    if (r.status != ce::device::WaitResult::Status::Signalled || r.index != 0 || !info) return;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    std::string ended = "ceemu: the shell ended with exit code " + std::to_string(info->exit_code);
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
      }
      Clock::time_point now = Clock::now();
      while (!restarts_.empty() && now - restarts_.front() >= kMinute) restarts_.pop_front();
      // With restarts at 0, 10 and 20 s and an end at 25 s, the next start waits 35 s, until the
      // oldest is a minute old.
      if (int(restarts_.size()) >= kRestartsPerMinute) {
        auto wait = std::chrono::ceil<std::chrono::seconds>(restarts_.front() + kMinute - now);
        log.write(ended + ", " + std::to_string(restarts_.size()) + " restarts within a minute; starting it again in " +
                  std::to_string(wait.count()) + " s");
        if (!pause_until(restarts_.front() + kMinute)) return;
      } else {
        log.write(ended + "; starting it again");
      }
      // Noted before the launch, so a failed try counts towards the limit too.
      restarts_.push_back(Clock::now());
      uint32_t error = 0;
      process = launch(error);
      if (process) break;
      ended = "ceemu: the shell did not start again (error " + std::to_string(error) + ")";
      // The launcher logged why; the next try waits its turn like a restart.
    }
  }
}

}  // namespace ceemu
