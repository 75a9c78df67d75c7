#include "coredll/gwes/window_tree.h"

#include <cstdio>
#include <map>

#include "base/ascii.h"
#include "base/utf.h"
#include "coredll/gwes/queue.h"
#include "coredll/gwes/state.h"
#include "coredll/internal/window_manager.h"
#include "device/station/station.h"

namespace ce::gwes {
namespace {

// The window's scroll bars as fields: "vscroll" and "hscroll" for the bars its style shows,
// "scroll" for a SCROLLBAR control's own; each {pos, min, max, page}, with "disabled" when the
// bar cannot scroll and the dragged position as pos while the thumb is held.
StateValue scroll_fields_locked(const Window* w) {
  StateValue fields;
  for (int bar : {SB_VERT, SB_HORZ, SB_CTL}) {
    bool shown = bar == SB_CTL ? same_name(w->cls->name, u"SCROLLBAR")
                               : (w->style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
    if (!shown) continue;
    const ScrollModel& m = w->scroll[bar];
    StateValue v = StateValue::object();
    v.set("pos", m.tracking ? m.track_pos : m.pos).set("min", m.min).set("max", m.max).set("page", m.page);
    if (!m.usable()) v.set("disabled", true);
    if (fields.kind() != StateValue::Kind::Object) fields = StateValue::object();
    fields.set(bar == SB_VERT ? "vscroll" : bar == SB_HORZ ? "hscroll" : "scroll", std::move(v));
  }
  return fields;
}

void collect_locked(Window* w, int depth, std::vector<WindowInfo>& out, std::vector<Window*>& windows) {
  WindowInfo i;
  i.hwnd = w->handle;
  i.parent = w->parent ? w->parent->handle : nullptr;
  i.owner = w->owner ? w->owner->handle : nullptr;
  i.depth = depth;
  i.class_name = to_utf8(w->cls->name);
  i.id = w->parent ? w->id : 0;
  i.text = to_utf8(w->text);
  i.style = w->style;
  i.ex_style = w->ex_style;
  i.visible = visible_locked(w);
  i.enabled = !(w->style & WS_DISABLED);
  i.rect = window_rect_screen_locked(w);
  i.state = scroll_fields_locked(w);
  out.push_back(std::move(i));
  windows.push_back(w);
  for (Window* c : w->children) collect_locked(c, depth + 1, out, windows);
}

std::string hex(uintptr_t v) {
  char b[24];
  std::snprintf(b, sizeof b, "0x%lx", static_cast<unsigned long>(v));
  return b;
}

// What is asked of the windows of one thread, on that thread.
struct ThreadShare {
  std::shared_ptr<ThreadQueue> queue;
  std::vector<size_t> windows;  // indexes into the dump
};

}  // namespace

std::vector<WindowInfo> window_tree(bool with_states) {
  const HWND front = reinterpret_cast<HWND>(device::station().foreground());
  std::vector<WindowInfo> out;
  std::vector<StateDescriber> describers;
  std::vector<ThreadShare> threads;
  {
    State& s = state();
    Lock lock(s.mutex);
    std::vector<Window*> windows;
    for (Window* t : s.top_levels) collect_locked(t, 0, out, windows);
    // The focus is the keyboard's only while the process holds the foreground.
    const bool in_front = front && find_locked(front);
    std::map<ThreadQueue*, size_t> share_of;
    for (size_t n = 0; n < out.size(); ++n) {
      WindowInfo& i = out[n];
      i.foreground = i.hwnd == front;
      i.focused = in_front && windows[n] == s.focus;
      auto it = s.describers.find(ascii_uppered<char16_t>(to_utf16(i.class_name)));
      describers.push_back(it == s.describers.end() ? StateDescriber() : it->second);
      auto [at, added] = share_of.try_emplace(windows[n]->queue.get(), threads.size());
      if (added) threads.push_back({windows[n]->queue, {}});
      threads[at->second].windows.push_back(n);
    }
  }
  if (!with_states) return out;
  // One trip to each thread rather than one per window: a dump of a large dialog stays quick.
  for (const ThreadShare& t : threads) {
    run_on_thread(t.queue, [&] {
      for (size_t n : t.windows) {
        if (!IsWindow(out[n].hwnd)) continue;
        out[n].font = reinterpret_cast<HFONT>(send(out[n].hwnd, WM_GETFONT, 0, 0));
        if (!describers[n]) continue;
        // The control's own fields come first, then its scroll bars'.
        StateValue scroll = std::move(out[n].state);
        out[n].state = describers[n](out[n].hwnd);
        if (scroll.empty()) continue;
        if (out[n].state.kind() != StateValue::Kind::Object) out[n].state = StateValue::object();
        for (size_t k = 0; k < scroll.names().size(); ++k) out[n].state.set(scroll.names()[k], scroll.items()[k]);
      }
    });
  }
  return out;
}

std::string window_tree_text() {
  std::string text;
  for (const WindowInfo& i : window_tree()) {
    text.append(size_t(i.depth) * 2, ' ');
    text += hex(reinterpret_cast<uintptr_t>(i.hwnd)) + " " + i.class_name;
    text += " id=" + std::to_string(static_cast<long long>(static_cast<int>(i.id)));
    text += " \"" + i.text + "\"";
    text += " style=" + hex(i.style) + " ex=" + hex(i.ex_style);
    text += i.visible ? " visible" : " hidden";
    text += i.enabled ? " enabled" : " disabled";
    text += " rect=" + std::to_string(i.rect.left) + "," + std::to_string(i.rect.top) + "," +
            std::to_string(i.rect.right) + "," + std::to_string(i.rect.bottom);
    text += " font=" + hex(reinterpret_cast<uintptr_t>(i.font));
    if (i.owner) text += " owner=" + hex(reinterpret_cast<uintptr_t>(i.owner));
    if (i.focused) text += " focused";
    if (i.foreground) text += " foreground";
    if (!i.state.empty()) text += " {" + i.state.line() + "}";
    text += "\n";
  }
  return text;
}

}  // namespace ce::gwes
