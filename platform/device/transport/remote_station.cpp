// The window station of a served device.
#include "device/transport/remote.h"

namespace ce::device::transport {
namespace {

using M = wire::Method;

class RemoteStation final : public Station {
 public:
  explicit RemoteStation(Client& c) : c_(c) {}

  uint32_t attach_process(uint32_t process_id) override {
    auto w = request(M::StAttach);
    w.u64(process_id);
    return Answer(c_, w)->u32("tag");
  }
  void detach_process(uint32_t process_id) override { none(M::StDetach, process_id); }

  void add_window(const TopLevelWindow& window) override { with_window(M::StAdd, window); }
  void update_window(const TopLevelWindow& window) override { with_window(M::StUpdate, window); }
  void remove_window(uint64_t hwnd) override { none(M::StRemove, hwnd); }
  void bring_to_top(uint64_t hwnd) override { none(M::StTop, hwnd); }

  std::vector<TopLevelWindow> windows() const override {
    auto w = request(M::StWindows);
    Answer a(c_, w);
    return wire::get_list<TopLevelWindow>(*a);
  }

  std::optional<TopLevelWindow> window(uint64_t hwnd) const override {
    auto w = request(M::StWindow);
    w.u64(hwnd);
    return maybe_window(w);
  }

  std::optional<TopLevelWindow> find(const std::optional<std::u16string>& class_name,
                                     const std::optional<std::u16string>& title) const override {
    auto w = request(M::StFind);
    w.boolean(class_name.has_value()).text16(class_name.value_or(u""));
    w.boolean(title.has_value()).text16(title.value_or(u""));
    return maybe_window(w);
  }

  uint64_t active_window(uint32_t process_id) const override { return number(M::StActive, process_id); }
  void set_active_window(uint32_t process_id, uint64_t hwnd) override {
    auto w = request(M::StSetActive);
    w.u64(process_id).u64(hwnd);
    Answer a(c_, w);
  }
  uint64_t last_active_popup(uint64_t owner) const override { return number(M::StLastPopup, owner); }

  uint64_t foreground() const override {
    auto w = request(M::StForeground);
    return Answer(c_, w)->u64("hwnd");
  }
  void set_foreground(uint64_t hwnd) override { none(M::StSetForeground, hwnd); }
  void request_foreground(uint64_t hwnd, uint32_t requested_by) override {
    auto w = request(M::StRequestForeground);
    w.u64(hwnd).u64(requested_by);
    Answer a(c_, w);
  }
  std::vector<ForegroundRequest> take_foreground_requests(uint32_t process_id) override {
    auto w = request(M::StTakeRequests);
    w.u64(process_id);
    Answer a(c_, w);
    return wire::get_list<ForegroundRequest>(*a);
  }

  StationRect work_area() const override {
    auto w = request(M::StWorkArea);
    Answer a(c_, w);
    return wire::get<StationRect>(*a);
  }
  int nav_bar_height() const override {
    auto w = request(M::StNavHeight);
    return Answer(c_, w)->i32("pixels");
  }
  void set_menu_bar(uint64_t hwnd, int pixels) override {
    auto w = request(M::StSetMenuBar);
    w.u64(hwnd).i64(pixels);
    Answer a(c_, w);
  }

  void set_wait_cursor(uint32_t process_id, bool shown) override {
    auto w = request(M::StSetWaitCursor);
    w.u64(process_id).boolean(shown);
    Answer a(c_, w);
  }
  bool wait_cursor(uint32_t process_id) const override {
    auto w = request(M::StWaitCursor);
    w.u64(process_id);
    return Answer(c_, w)->boolean("shown");
  }

  bool serves_nav_titles() const override { return true; }
  void set_nav_title(uint64_t hwnd, const std::u16string& text) override {
    auto w = request(M::StSetNavTitle);
    w.u64(hwnd).text16(text);
    Answer a(c_, w);
  }
  std::u16string nav_title(uint64_t hwnd) const override {
    auto w = request(M::StNavTitle);
    w.u64(hwnd);
    return Answer(c_, w)->text16("text");
  }

 private:
  void none(M m, uint64_t v) {
    auto w = request(m);
    w.u64(v);
    Answer a(c_, w);
  }
  uint64_t number(M m, uint64_t v) const {
    auto w = request(m);
    w.u64(v);
    return Answer(c_, w)->u64("value");
  }
  void with_window(M m, const TopLevelWindow& window) {
    auto w = request(m);
    wire::put(w, window);
    Answer a(c_, w);
  }
  std::optional<TopLevelWindow> maybe_window(wire::Writer& w) const {
    Answer a(c_, w);
    bool found = a->boolean("found");
    if (!found) return std::nullopt;
    return wire::get<TopLevelWindow>(*a);
  }

  Client& c_;
};

}  // namespace

std::unique_ptr<Station> make_remote_station(Client& client) { return std::make_unique<RemoteStation>(client); }

}  // namespace ce::device::transport
