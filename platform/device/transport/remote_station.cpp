// The window station of a served device.
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

// Forwards window bookkeeping to the station that all processes of the served device share. Each
// method is a call of its own and nothing is locked between two of them, so what one call reported
// may have changed by the next. A caller that takes foreground() and then asks window() for it
// must expect an empty optional, because the window can go in between.
class RemoteStation final : public Station {
 public:
  explicit RemoteStation(Client& c) : c_(c) {}

  uint32_t attach_process(uint32_t process_id) override { return call<M::StAttach>(c_, process_id); }
  void detach_process(uint32_t process_id) override { call<M::StDetach>(c_, process_id); }

  void add_window(const TopLevelWindow& window) override { call<M::StAdd>(c_, window); }
  // The whole record is sent, not a difference, so the caller must fill in the fields it did not
  // mean to change as well.
  void update_window(const TopLevelWindow& window) override { call<M::StUpdate>(c_, window); }
  void remove_window(uint64_t hwnd) override { call<M::StRemove>(c_, hwnd); }
  void bring_to_top(uint64_t hwnd) override { call<M::StTop>(c_, hwnd); }

  std::vector<TopLevelWindow> windows() const override { return call<M::StWindows>(c_); }
  std::optional<TopLevelWindow> window(uint64_t hwnd) const override { return call<M::StWindow>(c_, hwnd); }
  // Class and title are each optional, and an absent one is a different request from an empty
  // string, so both are passed on as optionals and not flattened to text.
  std::optional<TopLevelWindow> find(const std::optional<std::u16string>& class_name,
                                     const std::optional<std::u16string>& title) const override {
    return call<M::StFind>(c_, class_name, title);
  }

  uint64_t active_window(uint32_t process_id) const override { return call<M::StActive>(c_, process_id); }
  void set_active_window(uint32_t process_id, uint64_t hwnd) override { call<M::StSetActive>(c_, process_id, hwnd); }
  uint64_t last_active_popup(uint64_t owner) const override { return call<M::StLastPopup>(c_, owner); }

  uint64_t foreground() const override { return call<M::StForeground>(c_); }
  void set_foreground(uint64_t hwnd) override { call<M::StSetForeground>(c_, hwnd); }
  void request_foreground(uint64_t hwnd, uint32_t requested_by) override {
    call<M::StRequestForeground>(c_, hwnd, requested_by);
  }
  // Not const, unlike the readers around it. The answer is not kept here, so the caller must act
  // on the list it gets.
  std::vector<ForegroundRequest> take_foreground_requests(uint32_t process_id) override {
    return call<M::StTakeRequests>(c_, process_id);
  }

  StationRect work_area() const override { return call<M::StWorkArea>(c_); }
  int nav_bar_height() const override { return call<M::StNavHeight>(c_); }
  void set_menu_bar(uint64_t hwnd, int pixels) override { call<M::StSetMenuBar>(c_, hwnd, pixels); }

  void set_wait_cursor(uint32_t process_id, bool shown) override { call<M::StSetWaitCursor>(c_, process_id, shown); }
  bool wait_cursor(uint32_t process_id) const override { return call<M::StWaitCursor>(c_, process_id); }

  void set_nav_title(uint64_t hwnd, const std::u16string& text) override { call<M::StSetNavTitle>(c_, hwnd, text); }
  std::u16string nav_title(uint64_t hwnd) const override { return call<M::StNavTitle>(c_, hwnd); }

 private:
  // Borrowed from the device object that made this proxy; it must outlive the proxy.
  Client& c_;
};

}  // namespace

std::unique_ptr<Station> make_remote_station(Client& client) { return std::make_unique<RemoteStation>(client); }

}  // namespace ce::device::transport
