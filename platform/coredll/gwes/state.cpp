/*
 * Keeps the process's one State and the helpers that turn handles into windows, threads into
 * queues and window trees into screen coordinates. A handle packs process tag, generation and
 * slot, so a lookup can reject foreign handles before it touches the table. A thread's queue is
 * created on first use and torn down by a thread-local holder when the thread ends. Window
 * procedures are entered through call_procedure, which records per thread how the call was
 * reached.
 */
#include "coredll/gwes/state.h"

#include "base/ascii.h"
#include "coredll/gwes/destroy.h"

#include <algorithm>

#include "device/core/device.h"
#include "base/utf.h"
#include "device/kernel/clock.h"
#include "device/station/station.h"

namespace ce::gwes {



namespace {

constexpr size_t kMaxSlots = State::kMaxSlots;

SlotTable<std::shared_ptr<Window>>::Key key_of(HWND h) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  // Undoes the packing in make_handle_locked. The tag and the two low bits are dropped unchecked,
  // so find_locked tests them before it looks up the key.
  return {(v >> 2) & (kMaxSlots - 1), uint32_t((v >> 16) & 0xFF)};
}

thread_local CallInfo t_call;
thread_local int t_default_depth = 0;

// A thread's message queue is made when the thread first needs it and is retired when the
// thread ends: its windows go, and senders still waiting for it get 0. (The clock itself lets a
// thread that ends leave its idle accounting.)
struct ThreadHolder {
  std::shared_ptr<ThreadQueue> queue;
  DWORD id = 0;
  // Runs at thread exit. The holder's own pointer is released only after this body, so q stays
  // valid even once s.queues has dropped it. Senders are woken after their message is marked done,
  // with its result left untouched.
  ~ThreadHolder() {
    if (!queue) return;
    State& s = state();
    {
      Lock lock(s.mutex);
      ThreadQueue& q = *queue;
      q.alive = false;
      for (auto& m : q.sent) {
        m->done = true;
        if (m->sender) wake_locked(*m->sender);
      }
      q.sent.clear();
      discard_thread_windows_locked(q);
      s.queues.erase(q.thread_id);
      q.joined = false;
    }
  }
};

thread_local ThreadHolder t_thread;

}  // namespace

State& state() {
  // Never destroyed: static destructors of programs may still call window functions at exit.
  static State* s = [] {
    auto* st = new State;
    st->process_id = GetCurrentProcessId();
    // Seven bits, since the tag sits at bit 24 of a handle: the largest, 0x7F, gives 0x7F000000
    // and keeps bit 31 clear, as find_locked requires.
    st->tag = device::station().attach_process(st->process_id) & 0x7F;
    return st;
  }();
  return *s;
}

HWND make_handle_locked(const std::shared_ptr<Window>& w) {
  State& s = state();
  auto key = s.windows.insert(w);
  if (!key) return nullptr;
  // With tag 3, generation 5 and slot 9 this is 0x03000000 | 0x00050000 | 0x24 = 0x03050024. The
  // 14 slot bits end just below the generation.
  uintptr_t value = (uintptr_t(s.tag) << 24) | (uintptr_t(key->generation) << 16) | (uintptr_t(key->slot) << 2);
  w->handle = reinterpret_cast<HWND>(value);
  return w->handle;
}

void free_handle_locked(HWND h) {
  state().windows.remove(key_of(h));
}

bool is_local_handle(HWND h) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  return v && (v >> 31) == 0 && ((v >> 24) & 0x7F) == state().tag;
}

Window* find_locked(HWND h) {
  State& s = state();
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if (v && (v & 3) == 0 && (v >> 31) == 0 && ((v >> 24) & 0x7F) == s.tag) {
    std::shared_ptr<Window>* w = s.windows.find(key_of(h));
    if (w && !(*w)->destroyed) return w->get();
  }
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return nullptr;
}

std::shared_ptr<Window> share_locked(HWND h) {
  if (!find_locked(h)) return nullptr;
  // The caller holds the mutex throughout, so this second lookup finds the same entry. The
  // returned pointer keeps the object valid after the mutex is released.
  return *state().windows.find(key_of(h));
}

DWORD current_thread_id() {
  if (!t_thread.id) t_thread.id = GetCurrentThreadId();
  return t_thread.id;
}

std::shared_ptr<ThreadQueue> current_queue_shared_locked() {
  if (!t_thread.queue) {
    auto q = std::make_shared<ThreadQueue>();
    q->thread_id = current_thread_id();
    state().queues[q->thread_id] = q;
    t_thread.queue = q;
  }
  return t_thread.queue;
}

ThreadQueue& current_queue_locked() {
  if (t_thread.queue) return *t_thread.queue;
  return *current_queue_shared_locked();
}

void wake_locked(ThreadQueue& q) {
  ++q.changes;
  device::current().clock().notify(q.cv);
}

void update_paint_state_locked(Window& w) {
  bool needs = !w.destroyed && (!w.update.empty() || w.frame_pending);
  // Only a change of state moves the queue's count: two invalidations in a row raise paint_windows
  // by one, not two. The thread is woken on the step up alone.
  if (needs == w.paint_counted) return;
  w.paint_counted = needs;
  if (needs) {
    ++w.queue->paint_windows;
    wake_locked(*w.queue);
  } else {
    --w.queue->paint_windows;
  }
}

Window* root_locked(Window* w) {
  while (w && w->parent) w = w->parent;
  return w;
}

bool is_descendant_locked(const Window* ancestor, const Window* w) {
  for (const Window* p = w ? w->parent : nullptr; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

bool visible_locked(const Window* w) {
  for (; w; w = w->parent)
    if (!(w->style & WS_VISIBLE)) return false;
  return true;
}

std::vector<Window*>& siblings_locked(Window* w) { return w->parent ? w->parent->children : state().top_levels; }

POINT client_origin_locked(const Window* w) {
  POINT p{w->client.left, w->client.top};
  if (w->parent) {
    // A child's client rectangle is relative to its parent's client area, so origins add up: a
    // parent at (10, 30) and a child at (5, 5) give (15, 35).
    POINT o = client_origin_locked(w->parent);
    p.x += o.x;
    p.y += o.y;
  }
  return p;
}

RECT window_rect_screen_locked(const Window* w) {
  if (!w->parent) return w->rect;
  POINT o = client_origin_locked(w->parent);
  return rect_offset(w->rect, o.x, o.y);
}

RECT client_rect_screen_locked(const Window* w) {
  if (!w->parent) return w->client;
  POINT o = client_origin_locked(w->parent);
  return rect_offset(w->client, o.x, o.y);
}

void publish_locked(const Window* w, bool added) {
  if (w->parent || !w->cls) return;
  device::TopLevelWindow t;
  t.hwnd = reinterpret_cast<uintptr_t>(w->handle);
  t.process_id = state().process_id;
  t.thread_id = w->queue->thread_id;
  t.owner = w->owner ? reinterpret_cast<uintptr_t>(w->owner->handle) : 0;
  t.class_name = w->cls->name;
  t.title = w->text;
  t.style = w->style;
  t.ex_style = w->ex_style;
  t.visible = (w->style & WS_VISIBLE) != 0;
  // The caption's OK button is offered by the navigation bar.
  t.ok_button = (w->ex_style & WS_EX_CAPTIONOKBTN) != 0;
  t.rect = {w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
  if (added) device::station().add_window(t);
  else device::station().update_window(t);
}

bool same_name(std::u16string_view a, std::u16string_view b) { return ascii_iequal(a, b); }

std::u16string text_of(LPCWSTR s) { return std::u16string(ce::view16(s)); }

namespace {
struct CallScope {
  CallInfo saved_call = t_call;
  int saved_depth = t_default_depth;
  explicit CallScope(CallOrigin origin) {
    // The saved members are initialised before this body, so they hold the outer call's values. A
    // procedure called at default depth 1 is told so, runs at depth 0, and depth 1 is restored
    // when it returns.
    t_call = CallInfo{origin, t_default_depth > 0};
    t_default_depth = 0;
  }
  ~CallScope() {
    t_call = saved_call;
    t_default_depth = saved_depth;
  }
};
}  // namespace

LRESULT call_procedure(WNDPROC proc, HWND h, UINT m, WPARAM wp, LPARAM lp, CallOrigin origin) {
  if (!proc) return 0;
  CallScope scope(origin);
  return proc(h, m, wp, lp);
}

DefaultProcedureScope::DefaultProcedureScope() { ++t_default_depth; }
DefaultProcedureScope::~DefaultProcedureScope() { --t_default_depth; }

CallInfo current_call() { return t_call; }

}  // namespace ce::gwes
