/*
 * Drives a Today host on a virtual device for the tests. The constructor boots the device and
 * imports the registry text, start() creates the host on it, and the input helpers pump messages
 * before they return, so a test can check the result at once. Results are read back from the
 * device log and the screen surface. Whatever the host reads while loading must be set up before
 * start().
 */
#include "host_fixture.h"

#include <ostream>
#include <stdexcept>

#include "coredll/gdi/surface.h"
#include "coredll/gwes/input.h"
#include "coredll/gwes/tests/support.h"
#include "device/core/device.h"
#include "device/kernel/log.h"
#include "device/registry/registry.h"

namespace shell_test {

HostTest::HostTest(const Device& device) {
  ce::test::boot_virtual_device(device.width, device.height, device.dpi);
  if (!device.registry.empty()) {
    std::string error;
    if (ce::device::current().registry().import_reg("REGEDIT4\n\n" + device.registry, error) != ERROR_SUCCESS) {
      throw std::runtime_error("registry text refused: " + error);
    }
  }
}

HostTest::~HostTest() { stop(); }

ce::shell::TodayHost& HostTest::start() {
  ce::shell::HostOptions options;
  options.date_text = u"Tuesday, December 22, 2026";
  host_ = ce::shell::TodayHost::start(GetModuleHandleW(nullptr), options);
  if (!host_) throw std::runtime_error("the host did not start");
  pump();
  return *host_;
}

void HostTest::stop() {
  if (!host_) return;
  // The host shuts down while its object still exists; the pump afterwards handles messages still
  // queued.
  host_->shutdown();
  host_.reset();
  pump();
}

void HostTest::pump() { ce::test::pump_messages(); }
void HostTest::advance(uint64_t ms) { ce::test::advance_and_pump(ms); }

void HostTest::key(UINT vk) {
  ce::gwes::input::key(vk);
  pump();
}

void HostTest::tap(int x, int y) {
  ce::gwes::input::tap(x, y);
  pump();
}

std::vector<std::string> HostTest::take(const std::string& prefix) {
  std::vector<std::string> lines;
  for (const ce::device::LogEntry& e : ce::device::current().log().since(mark_)) {
    if (e.text.starts_with(prefix)) lines.push_back(e.text);
    // The mark moves past every entry, matching or not: take("probe A: query") also uses up B's
    // lines, and a later take() does not return them.
    mark_ = e.n;
  }
  return lines;
}

std::vector<std::string> HostTest::log(const std::string& prefix) const {
  std::vector<std::string> lines;
  // Reads from the beginning and leaves mark_ alone, so it does not disturb take().
  for (const ce::device::LogEntry& e : ce::device::current().log().since(0)) {
    if (e.text.starts_with(prefix)) lines.push_back(e.text);
  }
  return lines;
}

uint32_t HostTest::pixel(int x, int y) const {
  const ce::gdi::Surface& s = ce::gdi::screen_surface();
  return s.pixels[size_t(y) * size_t(s.stride) + size_t(x)] & 0xFFFFFF;
}

RECT HostTest::screen_rect(HWND hwnd) const {
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  return rc;
}

std::string reg_escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    // A backslash starts an escape in .reg text, so \windows\x.dll is written as \\windows\\x.dll.
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string today_item(const std::string& name, const std::string& dll, const std::string& values) {
  return "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\" + name + "]\n\"DLL\"=\"" + reg_escape(dll) +
         "\"\n" + values + "\n";
}

}  // namespace shell_test

// Defined in the global namespace, where RECT lives, so that argument-dependent lookup finds it
// from GoogleTest's templates.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void PrintTo(const RECT& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
