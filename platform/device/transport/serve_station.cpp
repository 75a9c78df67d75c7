// Window station requests. The station of this process is the device's. A process that
// attaches (or sets the wait cursor) is detached again when it goes, which forgets its windows
// and its wait cursor. The server tells the processes of the foreground's changes (server.cpp). A
// change of the work area is announced to every other process; the one that made it follows it
// itself.
#include <windows.h>

#include "device/station/station.h"
#include "device/transport/server_state.h"

namespace ce::device::transport {

// The process that lost the foreground to another process's window hears of it (one whose window
// went with nothing left in front is not behind anyone); a window the device chose (its
// foreground went, or another process asked for it) is activated by its own process.
void Server::State::foreground_moved(const ForegroundChange& change) {
  if (change.from_process && change.to && change.from_process != change.to_process) {
    if (auto loser = owner_of_pid(pid_t(change.from_process))) {
      auto push = wire::message<wire::Method::PushBackground>(wire::Kind::Push, change.to);
      this->push(*loser, push);
    }
  }
  if (change.activate && change.to) {
    if (auto winner = owner_of_pid(pid_t(change.to_process))) {
      auto push = wire::message<wire::Method::PushForeground>(wire::Kind::Push, change.to);
      this->push(*winner, push);
    }
  }
}

bool serve_station(Context& c, wire::Method m, wire::Reader& in, wire::Writer& out) {
  Station& st = c.device.station();
  using M = wire::Method;
  using wire::serve;
  // A change that moves the work area is announced to every process, or to every other one.
  auto announcing = [&](const Owner* except, auto change) {
    StationRect before = st.work_area();
    change();
    if (st.work_area() != before) c.server.announce_setting(SPI_SETWORKAREA, except);
  };
  switch (m) {
    case M::StAttach:
      return serve<M::StAttach>(in, out, [&](uint32_t pid) {
        uint32_t tag = st.attach_process(pid);
        std::lock_guard lock(c.owner.mutex);
        c.owner.attached.insert(pid);
        if (pid_t(pid) == c.owner.pid) c.owner.tag = tag & 0x7F;
        return tag;
      });
    case M::StDetach:
      return serve<M::StDetach>(in, out, [&](uint32_t pid) {
        announcing(nullptr, [&] { st.detach_process(pid); });
        std::lock_guard lock(c.owner.mutex);
        c.owner.attached.erase(pid);
      });
    case M::StAdd:
      return serve<M::StAdd>(in, out, [&](const TopLevelWindow& w) { st.add_window(w); });
    case M::StUpdate:
      return serve<M::StUpdate>(in, out, [&](const TopLevelWindow& w) { st.update_window(w); });
    case M::StRemove:
      return serve<M::StRemove>(in, out, [&](uint64_t hwnd) { announcing(nullptr, [&] { st.remove_window(hwnd); }); });
    case M::StTop:
      return serve<M::StTop>(in, out, [&](uint64_t hwnd) { st.bring_to_top(hwnd); });
    case M::StWindows:
      return serve<M::StWindows>(in, out, [&] { return st.windows(); });
    case M::StWindow:
      return serve<M::StWindow>(in, out, [&](uint64_t hwnd) { return st.window(hwnd); });
    case M::StFind:
      return serve<M::StFind>(in, out, [&](const std::optional<std::u16string>& cls, const std::optional<std::u16string>& title) {
        return st.find(cls, title);
      });
    case M::StActive:
      return serve<M::StActive>(in, out, [&](uint32_t pid) { return st.active_window(pid); });
    case M::StSetActive:
      return serve<M::StSetActive>(in, out, [&](uint32_t pid, uint64_t hwnd) { st.set_active_window(pid, hwnd); });
    case M::StLastPopup:
      return serve<M::StLastPopup>(in, out, [&](uint64_t owner) { return st.last_active_popup(owner); });
    case M::StForeground:
      return serve<M::StForeground>(in, out, [&] { return st.foreground(); });
    case M::StSetForeground:
      return serve<M::StSetForeground>(in, out, [&](uint64_t hwnd) { st.set_foreground(hwnd); });
    case M::StRequestForeground:
      return serve<M::StRequestForeground>(in, out, [&](uint64_t hwnd, uint32_t by) { st.request_foreground(hwnd, by); });
    case M::StTakeRequests:
      return serve<M::StTakeRequests>(in, out, [&](uint32_t pid) { return st.take_foreground_requests(pid); });
    case M::StWorkArea:
      return serve<M::StWorkArea>(in, out, [&] { return st.work_area(); });
    case M::StNavHeight:
      return serve<M::StNavHeight>(in, out, [&] { return int32_t(st.nav_bar_height()); });
    case M::StSetMenuBar:
      return serve<M::StSetMenuBar>(in, out, [&](uint64_t hwnd, int32_t pixels) {
        announcing(&c.owner, [&] { st.set_menu_bar(hwnd, pixels); });
      });
    case M::StSetWaitCursor:
      return serve<M::StSetWaitCursor>(in, out, [&](uint32_t pid, bool shown) {
        st.set_wait_cursor(pid, shown);
        // Detached when its client goes, windows or not, so that no wait cursor outlives it.
        if (shown) {
          std::lock_guard lock(c.owner.mutex);
          c.owner.attached.insert(pid);
        }
      });
    case M::StWaitCursor:
      return serve<M::StWaitCursor>(in, out, [&](uint32_t pid) { return st.wait_cursor(pid); });
    case M::StSetNavTitle:
      return serve<M::StSetNavTitle>(in, out, [&](uint64_t hwnd, const std::u16string& text) { st.set_nav_title(hwnd, text); });
    case M::StNavTitle:
      return serve<M::StNavTitle>(in, out, [&](uint64_t hwnd) { return st.nav_title(hwnd); });
    default:
      return false;
  }
}

}  // namespace ce::device::transport
