// Window station requests. The station of this process is the device's. A process that
// attaches (or sets the wait cursor) is detached again when it goes, which forgets its windows
// and its wait cursor. The server tells the processes of the foreground's changes (server.cpp). A
// change of the work area is announced to every other process; the one that made it follows it
// itself.
#include <windows.h>

#include "device/station/nav_titles.h"
#include "device/station/station.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {

// The process that lost the foreground to another process's window hears of it (one whose window
// went with nothing left in front is not behind anyone); a window the device chose (its
// foreground went, or another process asked for it) is activated by its own process.
void Server::State::foreground_moved(const ForegroundChange& change) {
  if (change.from_process && change.to && change.from_process != change.to_process) {
    if (auto loser = owner_of_pid(pid_t(change.from_process))) {
      wire::Writer push(uint16_t(wire::Method::PushBackground), wire::Kind::Push);
      push.u64(change.to);
      this->push(*loser, push);
    }
  }
  if (change.activate && change.to) {
    if (auto winner = owner_of_pid(pid_t(change.to_process))) {
      wire::Writer push(uint16_t(wire::Method::PushForeground), wire::Kind::Push);
      push.u64(change.to);
      this->push(*winner, push);
    }
  }
}

bool serve_station(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  Station& st = station();
  using M = wire::Method;
  switch (m) {
    case M::StAttach: {
      uint32_t pid = in.u32("process_id");
      uint32_t tag = st.attach_process(pid);
      {
        std::lock_guard lock(c.owner.mutex);
        c.owner.attached.insert(pid);
        if (pid_t(pid) == c.owner.pid) c.owner.tag = tag & 0x7F;
      }
      out.u64(tag);
      return true;
    }
    case M::StDetach: {
      uint32_t pid = in.u32("process_id");
      StationRect before = st.work_area();
      st.detach_process(pid);
      if (st.work_area() != before) c.server.announce_setting(SPI_SETWORKAREA, nullptr);
      std::lock_guard lock(c.owner.mutex);
      c.owner.attached.erase(pid);
      return true;
    }
    case M::StAdd:
      st.add_window(wire::get<TopLevelWindow>(in));
      return true;
    case M::StUpdate:
      st.update_window(wire::get<TopLevelWindow>(in));
      return true;
    case M::StRemove: {
      StationRect before = st.work_area();
      st.remove_window(in.u64("hwnd"));
      if (st.work_area() != before) c.server.announce_setting(SPI_SETWORKAREA, nullptr);
      return true;
    }
    case M::StTop:
      st.bring_to_top(in.u64("hwnd"));
      return true;
    case M::StWindows:
      wire::put_list(out, st.windows());
      return true;
    case M::StWindow: {
      auto w = st.window(in.u64("hwnd"));
      out.boolean(w.has_value());
      if (w) wire::put(out, *w);
      return true;
    }
    case M::StFind: {
      bool has_class = in.boolean("has_class");
      std::u16string cls = in.text16("class_name");
      bool has_title = in.boolean("has_title");
      std::u16string title = in.text16("title");
      auto w = st.find(has_class ? std::optional(cls) : std::nullopt, has_title ? std::optional(title) : std::nullopt);
      out.boolean(w.has_value());
      if (w) wire::put(out, *w);
      return true;
    }
    case M::StActive:
      out.u64(st.active_window(in.u32("process_id")));
      return true;
    case M::StSetActive: {
      uint32_t pid = in.u32("process_id");
      st.set_active_window(pid, in.u64("hwnd"));
      return true;
    }
    case M::StLastPopup:
      out.u64(st.last_active_popup(in.u64("owner")));
      return true;
    case M::StForeground:
      out.u64(st.foreground());
      return true;
    case M::StSetForeground:
      st.set_foreground(in.u64("hwnd"));
      return true;
    case M::StRequestForeground: {
      uint64_t hwnd = in.u64("hwnd");
      uint32_t by = in.u32("requested_by");
      st.request_foreground(hwnd, by);
      return true;
    }
    case M::StTakeRequests:
      wire::put_list(out, st.take_foreground_requests(in.u32("process_id")));
      return true;
    case M::StWorkArea:
      wire::put(out, st.work_area());
      return true;
    case M::StNavHeight:
      out.i64(st.nav_bar_height());
      return true;
    case M::StSetMenuBar: {
      StationRect before = st.work_area();
      uint64_t hwnd = in.u64("hwnd");
      st.set_menu_bar(hwnd, in.i32("pixels"));
      StationRect after = st.work_area();
      if (before != after) c.server.announce_setting(SPI_SETWORKAREA, &c.owner);
      return true;
    }
    case M::StSetWaitCursor: {
      uint32_t pid = in.u32("process_id");
      bool shown = in.boolean("shown");
      st.set_wait_cursor(pid, shown);
      // Detached when its client goes, windows or not, so that no wait cursor outlives it.
      if (shown) {
        std::lock_guard lock(c.owner.mutex);
        c.owner.attached.insert(pid);
      }
      return true;
    }
    case M::StWaitCursor:
      out.boolean(st.wait_cursor(in.u32("process_id")));
      return true;
    case M::StSetNavTitle: {
      uint64_t hwnd = in.u64("hwnd");
      set_nav_bar_text(hwnd, in.text16("text"));
      return true;
    }
    case M::StNavTitle:
      out.text16(nav_bar_text(in.u64("hwnd")));
      return true;
    default:
      return false;
  }
}

}  // namespace ce::device::transport
