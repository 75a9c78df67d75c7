// The window manager's process-wide state: classes, windows, per-thread message queues and
// the activation state, all guarded by one mutex.
//
// Locking: every public function takes state().mutex while it reads or changes the state and
// releases it before it calls a window procedure, the graphics layer or anything else that may
// call back. Functions named *_locked expect the caller to hold the mutex and never call a
// window procedure or anything else that may call back. One reaches out: publish_locked tells
// the device's station of a top-level window, which on a served device is a request on the
// socket. It is made under the mutex so that the station sees each window's changes in the
// order they were made, and it cannot call back: the device answers a station request without
// waiting for any process (what it tells processes meanwhile is queued on their channels).
// Window objects are shared: a window that is destroyed while someone still holds it stays a
// valid object (marked destroyed) until that holder lets go.
#pragma once

#include <bitset>

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/region.h"
#include "base/slot_table.h"
#include "coredll/gwes/scroll_model.h"
#include "coredll/internal/window_manager.h"

namespace ce::gwes {

// The runtime's one region and its rectangle helpers, used unqualified by the window manager.
using ce::Region;
using ce::rect_empty;
using ce::rect_intersect;
using ce::rect_offset;

struct WindowClass {
  std::u16string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int class_extra = 0;
  int window_extra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCWSTR menu_name = nullptr;
  unsigned flags = 0;   // SystemClassFlags
  bool global = false;  // system class or CS_GLOBALCLASS: found for every instance
  bool system = false;  // registered by the runtime, never unregistered
  int windows = 0;      // live windows of the class
};

struct ThreadQueue;

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  std::shared_ptr<ThreadQueue> queue;  // the thread that created the window
  Window* parent = nullptr;            // null for a top-level window
  Window* owner = nullptr;             // top-level windows only
  std::vector<Window*> children;       // z-order, topmost first
  RECT rect{};    // window rectangle: parent's client coordinates, or screen for top-level
  RECT client{};  // client rectangle in the same coordinates
  DWORD style = 0;
  DWORD ex_style = 0;
  UINT_PTR id = 0;
  std::u16string text;
  WNDPROC proc = nullptr;
  LONG_PTR user_data = 0;
  HINSTANCE instance = nullptr;
  std::vector<LONG_PTR> extra;  // one pointer-sized value for each 4 bytes of cbWndExtra
  Region update;                // client coordinates
  bool erase_pending = false;
  bool frame_pending = false;
  bool paint_counted = false;
  bool destroying = false;
  bool destroyed = false;
  bool created = false;  // WM_NCCREATE succeeded
  // The scroll bars, by SB_HORZ, SB_VERT and SB_CTL (a SCROLLBAR control's own bar); `scroll_set`
  // has bit N once bar N was given values, so that its values stay readable while it is hidden.
  ScrollModel scroll[3];
  unsigned scroll_set = 0;
};

// The scroll bar the stylus holds: the window, which bar, the part it went down on, where it is
// now (screen), how far into the thumb it took it, and the auto-repeat timer (a thread timer).
struct ScrollTrack {
  HWND hwnd = nullptr;
  int bar = SB_VERT;
  ScrollPart part = ScrollPart::None;
  POINT at{};
  int grab = 0;
  UINT_PTR timer = 0;
};

struct SentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  LRESULT result = 0;
  bool done = false;
  std::shared_ptr<ThreadQueue> sender;
  // Set instead of a message: work the window manager itself runs on the thread (run_on_thread).
  std::function<void()> task;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT period = 0;
  uint64_t due = 0;
  TIMERPROC proc = nullptr;
  uint64_t order = 0;  // creation order, to break ties between timers due together
};

struct ThreadQueue {
  DWORD thread_id = 0;
  std::condition_variable cv;
  std::deque<std::shared_ptr<SentMessage>> sent;
  std::deque<MSG> posted;
  std::deque<MSG> input;
  std::vector<Timer> timers;
  bool quit = false;
  int quit_code = 0;
  int windows = 0;        // live windows of the thread
  int paint_windows = 0;  // of which need painting
  uint64_t changes = 0;   // bumped whenever something arrives, for waiters
  bool joined = false;    // takes part in the clock's idle accounting
  // In GetMessageW, waiting with nothing to retrieve, since `changes` was wait_seen: idle until
  // something arrives.
  bool waiting = false;
  uint64_t wait_seen = 0;
  bool alive = true;
  DWORD last_time = 0;  // of the message last retrieved
  POINT last_pos{};
};

// The caret: a block inverted on the screen in its owner's client area (CreateCaret).
struct Caret {
  HWND owner = nullptr;
  int width = 0, height = 0;
  POINT pos{};            // client coordinates of the owner
  int hidden = 1;         // HideCaret calls not yet matched by ShowCaret; a new caret is hidden
  bool drawn = false;     // inverted on the screen now
  bool painting = false;  // taken off while a window under it paints
  bool blink_on = true;   // the blink's phase: shown or not
};

struct State {
  std::mutex mutex;
  uint32_t tag = 0;  // this process's handle tag from the window station
  DWORD process_id = 0;

  // Classes: the process's own (per module) and the global ones.
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM next_atom = 0xC000;

  // Windows by slot; a handle names a slot and its generation (8 bits, 0 included). Slot 0 is
  // never used.
  static constexpr size_t kMaxSlots = size_t{1} << 14;
  SlotTable<std::shared_ptr<Window>> windows{kMaxSlots, 256, 0, 1};
  std::vector<Window*> top_levels;  // z-order, topmost first

  std::map<DWORD, std::shared_ptr<ThreadQueue>> queues;
  uint64_t timer_order = 0;
  UINT_PTR next_thread_timer = 0x7F00;

  Window* active = nullptr;
  bool background = false;  // another process's window took the foreground from this process
  Window* focus = nullptr;
  Window* capture = nullptr;
  Window* stylus_target = nullptr;  // the window that got the stylus down, while it is down
  POINT stylus_pos{};
  ScrollTrack scroll_track;  // a scroll bar held by the stylus (hwnd null when none)
  bool shift_down = false;
  std::bitset<256> keys_down;  // hardware keys held down, for GetKeyState

  std::map<std::u16string, StateDescriber> describers;  // class name (upper case) -> describer
  std::map<HWND, HWND> soft_key_targets;                // window -> the menu bar taking its soft keys
  std::map<HWND, HMENU> window_menus;                   // window -> its menu bar's menu

  Caret caret;
  UINT caret_blink_ms = 500;
};

State& state();
using Lock = std::unique_lock<std::mutex>;

// Classes: the class a window of `instance` gets for `name` (a string or an atom): the
// instance's own class first, then a global one.
std::shared_ptr<WindowClass> find_class_locked(LPCWSTR name, HINSTANCE instance);

// Handles.
HWND make_handle_locked(const std::shared_ptr<Window>& w);
void free_handle_locked(HWND h);
// The live window behind a handle, or null (with ERROR_INVALID_WINDOW_HANDLE set).
Window* find_locked(HWND h);
std::shared_ptr<Window> share_locked(HWND h);
// Whether the handle carries this process's tag (a window of another process otherwise).
bool is_local_handle(HWND h);

// The menu bar that takes the soft keys pressed in `w` (set_soft_key_target), or null.
HWND soft_key_target_locked(Window* w);
// The menu of `hwnd`'s menu bar, or of the nearest window around it that has one; null for none.
HMENU window_menu(HWND hwnd);

// Threads.
ThreadQueue& current_queue_locked();
std::shared_ptr<ThreadQueue> current_queue_shared_locked();
DWORD current_thread_id();
// Something arrived in q: wake its thread.
void wake_locked(ThreadQueue& q);
// Recounts whether w needs painting.
void update_paint_state_locked(Window& w);

// Tree helpers.
Window* root_locked(Window* w);  // the top-level ancestor
bool is_descendant_locked(const Window* ancestor, const Window* w);
bool visible_locked(const Window* w);  // the window and all its ancestors
std::vector<Window*>& siblings_locked(Window* w);
// Screen position of the origin of w's client area, and of its window rectangle.
POINT client_origin_locked(const Window* w);
RECT window_rect_screen_locked(const Window* w);
RECT client_rect_screen_locked(const Window* w);
// The window a stylus at p (screen) reaches, or null (geometry.cpp).
Window* window_at_locked(POINT p);
// The station's record of a top-level window: added (on top) or updated (see Locking above).
void publish_locked(const Window* w, bool added = false);

// Class text compare (ASCII case-insensitive).
bool same_name(std::u16string_view a, std::u16string_view b);
std::u16string text_of(LPCWSTR s);

// Window procedure calls, with the bookkeeping that tells a procedure how it was reached.
// Marks the running code as the default window procedure, for current_call().
struct DefaultProcedureScope {
  DefaultProcedureScope();
  ~DefaultProcedureScope();
  DefaultProcedureScope(const DefaultProcedureScope&) = delete;
  DefaultProcedureScope& operator=(const DefaultProcedureScope&) = delete;
};
LRESULT call_procedure(WNDPROC proc, HWND h, UINT m, WPARAM wp, LPARAM lp, CallOrigin origin);

// Sends to a window of this thread or, through its queue, of another one.
LRESULT send(HWND h, UINT m, WPARAM wp, LPARAM lp);

}  // namespace ce::gwes
