// SendMessageW: a direct call on the window's own thread; otherwise the message waits in the
// owner thread's queue and the sender blocks (still serving messages sent to itself) until the
// owner has run it. A window of another process is reached through the device
// (cross_process.cpp).
#include "coredll/gwes/cross_process.h"
#include "coredll/gwes/queue.h"
#include "device/core/device.h"
#include "device/kernel/clock.h"

namespace ce::gwes {

// Runs the queue's messages oldest first. The lock is held on entry and on return but released
// around each procedure or task, which may itself send or take the lock. A message leaves the
// queue before it runs, so a nested call cannot run it twice.
void process_sent_locked(Lock& lock, ThreadQueue& q) {
  while (!q.sent.empty()) {
    std::shared_ptr<SentMessage> m = q.sent.front();
    q.sent.pop_front();
    // The window is looked up only now, so a message whose window went away while it waited is
    // answered with 0.
    Window* w = m->task ? nullptr : find_locked(m->hwnd);
    WNDPROC proc = w ? w->proc : nullptr;
    lock.unlock();
    LRESULT r = 0;
    if (m->task) m->task();
    else if (proc) r = call_procedure(proc, m->hwnd, m->message, m->wparam, m->lparam, CallOrigin::Sent);
    lock.lock();
    m->result = r;
    m->done = true;
    if (m->sender) wake_locked(*m->sender);
  }
}

namespace {

LRESULT send_to_thread(const std::shared_ptr<ThreadQueue>& target, HWND h, UINT m, WPARAM wp, LPARAM lp) {
  State& s = state();
  Lock lock(s.mutex);
  if (!target->alive) return 0;
  std::shared_ptr<ThreadQueue> me = current_queue_shared_locked();
  auto msg = std::make_shared<SentMessage>();
  msg->hwnd = h;
  msg->message = m;
  msg->wparam = wp;
  msg->lparam = lp;
  msg->sender = me;
  target->sent.push_back(msg);
  wake_locked(*target);
  serve_sent_until_locked(lock, me, [&] { return msg->done; });
  return msg->result;
}

}  // namespace

void run_on_thread(const std::shared_ptr<ThreadQueue>& target, const std::function<void()>& task) {
  State& s = state();
  Lock lock(s.mutex);
  if (!target->alive) return;
  // On the target's own thread the task runs at once, with the lock released first so that the
  // task may take it.
  if (target->thread_id == current_thread_id()) {
    lock.unlock();
    task();
    return;
  }
  std::shared_ptr<ThreadQueue> me = current_queue_shared_locked();
  auto msg = std::make_shared<SentMessage>();
  msg->task = task;
  msg->sender = me;
  target->sent.push_back(msg);
  wake_locked(*target);
  // The wait also ends when the target is no longer alive, so returning does not prove that the
  // task ran.
  serve_sent_until_locked(lock, me, [&] { return msg->done || !target->alive; });
}

// Serving while waiting prevents a deadlock: if A sends to B and B's procedure sends back to A, A
// must run that message here before B can finish and answer.
void serve_sent_until_locked(Lock& lock, const std::shared_ptr<ThreadQueue>& me, const std::function<bool()>& done) {
  device::Clock& clock = device::current().clock();
  while (!done()) {
    if (!me->sent.empty()) {
      process_sent_locked(lock, *me);
      continue;
    }
    uint64_t seen = me->changes;
    clock.wait_until(lock, me->cv, device::Clock::kNoDeadline, [&] { return done() || me->changes != seen; });
  }
}

LRESULT send(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  WNDPROC proc = nullptr;
  std::shared_ptr<ThreadQueue> target;
  {
    Lock lock(state().mutex);
    Window* w = find_locked(h);
    if (!w) return 0;
    // Only the procedure or the queue is picked under the lock; the call itself comes after it is
    // released.
    if (w->queue->thread_id == current_thread_id()) proc = w->proc;
    else target = w->queue;
  }
  if (!target) return call_procedure(proc, h, m, wp, lp, CallOrigin::Sent);
  return send_to_thread(target, h, m, wp, lp);
}

}  // namespace ce::gwes

using namespace ce::gwes;

extern "C" LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd == HWND_BROADCAST) {
    std::vector<HWND> all;
    {
      Lock lock(state().mutex);
      // Handles are copied so that procedures can create or destroy windows during the sends
      // without disturbing the loop.
      for (Window* t : state().top_levels) all.push_back(t->handle);
    }
    for (HWND t : all) send(t, Msg, wParam, lParam);
    return 0;
  }
  if (hWnd != HWND_BROADCAST)
    if (auto r = send_to_other_process(hWnd, Msg, wParam, lParam)) return *r;
  return send(hWnd, Msg, wParam, lParam);
}
