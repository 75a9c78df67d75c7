/*
 * Boots a virtual device, puts a recording host window on it, attaches the item's library and then
 * drives the item as a host and a stylus would. Registry and battery state are in place before the
 * library attaches; init() then creates the item, and the destructor undoes the steps in reverse.
 * send() and the stylus calls pump, so posted messages and paints are done when they return.
 * Pending update regions therefore have to be read after a plain SendMessageW. Logs, launches and
 * pixels are read from the current device, not from the item.
 */
#include "plugin_fixture.h"

#include "coredll/gdi/surface.h"
#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/support.h"
#include "base/utf.h"
#include "device/kernel/clock.h"
#include "device/kernel/log.h"
#include "device/registry/registry.h"

namespace todayplug_test {
namespace {

constexpr WCHAR kHostClass[] = L"TodayHostStandIn";

std::optional<LRESULT> draw_watermark(HWND, UINT, WPARAM, LPARAM lp) {
  auto* info = reinterpret_cast<TODAYDRAWWATERMARKINFO*>(lp);
  // kWatermark has red in the high byte and COLORREF has it in the low one, so 0xF4F0E0 is taken
  // apart and becomes 0xE0F0F4.
  HBRUSH brush = CreateSolidBrush(RGB(kWatermark >> 16, (kWatermark >> 8) & 0xFF, kWatermark & 0xFF));
  FillRect(info->hdc, &info->rc, brush);
  DeleteObject(brush);
  return TRUE;
}

}  // namespace

Plugin::Plugin(const Config& setup) {
  // Has to come first: the registry, the drivers and the windows below all belong to the current
  // device.
  ce::test::boot_virtual_device(setup.width, setup.height, setup.dpi);
  registry(setup.registry);
  drivers().set_power_status(setup.power);

  recorder.register_class(kHostClass, true);
  recorder.on(TODAYM_GETCOLOR, [](HWND, UINT, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    return wp == TODAYCOLOR_HIGHLIGHT ? kHighlight : RGB(0, 0, 0);
  });
  recorder.on(TODAYM_DRAWWATERMARK, draw_watermark);
  host = CreateWindowExW(0, kHostClass, L"Today", WS_POPUP | WS_VISIBLE, 0, 0, setup.width, setup.height, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
  pump();
  DllMain(GetModuleHandleW(nullptr), DLL_PROCESS_ATTACH, nullptr);
  attached_ = true;
  // Drops what the host received while it was created, so a test starts with an empty record.
  recorder.clear();
}

Plugin::~Plugin() {
  // The window goes before the library detaches, since its messages are handled by the library's
  // code.
  if (item) DestroyWindow(item);
  detach();
  DestroyWindow(host);
}

HWND Plugin::init() {
  item = InitializeCustomItem(&tli, host);
  if (item) {
    RECT rc;
    GetClientRect(host, &rc);
    MoveWindow(item, 0, 0, rc.right, ScaleY(26), TRUE);
  }
  pump();
  return item;
}

void Plugin::detach() {
  if (!attached_) return;
  attached_ = false;
  DllMain(GetModuleHandleW(nullptr), DLL_PROCESS_DETACH, nullptr);
}

LRESULT Plugin::send(UINT message, WPARAM wp, LPARAM lp) {
  LRESULT r = SendMessageW(item, message, wp, lp);
  pump();
  return r;
}

LRESULT Plugin::query() { return send(WM_TODAYCUSTOM_QUERYREFRESHCACHE, reinterpret_cast<WPARAM>(&tli)); }

void Plugin::press(int x, int y) {
  POINT p{x, y};
  ClientToScreen(item, &p);
  ce::gwes::input::stylus_down(p.x, p.y);
  pump();
}

void Plugin::release(int x, int y) {
  ce::gwes::input::stylus_up(x, y);
  pump();
}

void Plugin::tap(int x, int y) {
  POINT p{x, y};
  ClientToScreen(item, &p);
  // press() converts item coordinates itself, while release() wants the screen point worked out
  // above.
  press(x, y);
  release(p.x, p.y);
}

void Plugin::pump() { ce::test::pump_messages(); }

void Plugin::advance(uint64_t ms) { ce::test::advance_and_pump(ms); }

RECT Plugin::take_update_rect() {
  RECT rc{};
  if (!GetUpdateRect(item, &rc, FALSE)) rc = RECT{};
  // Validating makes the next call report only what was invalidated since this one.
  ValidateRect(item, nullptr);
  return rc;
}

uint32_t Plugin::pixel(int x, int y) const {
  POINT p{x, y};
  ClientToScreen(item, &p);
  const ce::gdi::Surface& s = ce::gdi::screen_surface();
  // The stride counts pixels, not bytes, and the mask drops the top byte so that colours compare
  // as 0xRRGGBB.
  return s.pixels[size_t(p.y) * size_t(s.stride) + size_t(p.x)] & 0xFFFFFF;
}

std::vector<std::string> Plugin::log(const std::string& prefix) const {
  std::vector<std::string> lines;
  for (const ce::device::LogEntry& e : ce::device::current().log().since(0)) {
    if (e.text.starts_with(prefix)) lines.push_back(e.text);
  }
  return lines;
}

std::vector<ce::device::LaunchRecord> Plugin::launches() const { return ce::device::current().launcher().launches(); }

ce::device::Drivers& Plugin::drivers() const { return ce::device::current().drivers(); }

void Plugin::registry(const std::string& reg_text) const {
  if (reg_text.empty()) return;
  std::string error;
  int32_t rc = ce::device::current().registry().import_reg("REGEDIT4\n\n" + reg_text, error);
  if (rc != ERROR_SUCCESS) throw std::runtime_error("registry text refused: " + error);
}

std::optional<uint32_t> Plugin::dword(const std::string& key, const std::string& name) const {
  auto& reg = ce::device::current().registry();
  ce::device::KeyId id = 0;
  if (reg.open_key(ce::device::kLocalMachine, ce::to_utf16(key), id) != ERROR_SUCCESS) return std::nullopt;
  uint32_t type = 0;
  std::vector<uint8_t> data;
  // A value of another type or size counts as missing, so the four bytes read below exist. They
  // are little-endian: 5A 00 00 00 is 90.
  if (reg.query_value(id, ce::to_utf16(name), type, data) != ERROR_SUCCESS || type != REG_DWORD || data.size() != 4) {
    return std::nullopt;
  }
  return uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
}

std::string fixture_library() { return TODAYPLUG_FIXTURE_LIBRARY; }

std::string launcher_slot(const std::string& name, const std::string& extra) {
  std::string path = fixture_library();
  std::string escaped;
  for (char c : path) {
    // Registry text needs each backslash of the path doubled.
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return "[" + std::string(kConfigKey) + "\\" + name + "]\n\"ResPath\"=\"" + escaped + "\"\n" + extra + "\n";
}

std::string utf8(const WCHAR* text) { return text ? ce::to_utf8(ce::view16(text)) : std::string(); }

}  // namespace todayplug_test

// Global like RECT itself, so that argument-dependent lookup finds it from inside the test
// library's templates.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void PrintTo(const RECT& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
