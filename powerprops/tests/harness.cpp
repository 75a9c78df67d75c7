/*
 * Runs the program's WinMain on a second thread, while the test thread moves the virtual clock,
 * sends input and reads windows, pixels and registry. The constructor prepares the device, start()
 * launches the thread and waits for its report, and the destructor ends it. The two threads share
 * the Gui record, which carries the thread id, a start error and the exit code under one mutex.
 * Calls that drive the program end in settle(), which advances the clock by 0 ms and, once the GUI
 * thread has no window left, waits for WinMain's result.
 */
#include "harness.h"

#include <commctrl.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "coredll/gdi/surface.h"
#include "coredll/gwes/input.h"
#include "coredll/gwes/window_tree.h"
#include "base/utf.h"
#include "device/kernel/clock.h"
#include "device/kernel/log.h"
#include "device/registry/registry.h"
#include "powerprops.h"

namespace powerprops_test {
namespace {

// The thread message that lets the GUI thread end once WinMain has returned.
constexpr UINT kReleaseGui = WM_APP + 0x3F0;

// The result points into s, so the string has to outlive its use.
const WCHAR* wide(const std::u16string& s) { return reinterpret_cast<const WCHAR*>(s.c_str()); }

// A failed query gives an empty string, which matches none of the class names looked for here.
std::u16string class_name(HWND hwnd) {
  WCHAR name[64] = {};
  int n = GetClassNameW(hwnd, name, 64);
  return std::u16string(reinterpret_cast<const char16_t*>(name), size_t(n > 0 ? n : 0));
}

// The main window's class name as the program builds it: "CPL_" and string 4101.
std::u16string main_class_name() {
  WCHAR suffix[100] = {};
  LoadStringW(GetModuleHandleW(nullptr), 4101, suffix, 100);
  return u"CPL_" + std::u16string(ce::view16(suffix));
}

LRESULT CALLBACK refusing_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) return FALSE;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Takes the main window's class first, with windows that refuse to be created.
void take_main_window_class() {
  std::u16string name = main_class_name();
  WNDCLASSW wc{};
  wc.lpfnWndProc = refusing_proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = wide(name);
  // Thrown on the GUI thread, where start()'s thread function catches it and hands the text to the
  // test thread.
  if (!RegisterClassW(&wc))
    throw std::runtime_error("harness: cannot take the class " + ce::to_utf8(name) + " (error " +
                             std::to_string(GetLastError()) + ")");
}

// Searching backwards from position 0 can match only at the very start, so this is a prefix test;
// a header further down does not count.
std::string with_header(const std::string& text) {
  return text.rfind("REGEDIT4", 0) == 0 ? text : "REGEDIT4\n\n" + text;
}

}  // namespace

std::string utf8(const WCHAR* text) {
  return text ? ce::to_utf8(ce::view16(reinterpret_cast<const char16_t*>(text))) : std::string();
}

// Held by a shared pointer that the GUI thread copies, so it stays valid for a detached thread
// after the Program is gone. The code stays empty until WinMain has returned, which is how
// running() tells the two states apart.
struct Program::Gui {
  std::mutex mutex;
  std::condition_variable cv;
  bool started = false;
  DWORD thread_id = 0;
  std::optional<int> code;
  std::string error;  // what went wrong before WinMain ran
};

// The device has to be booted first, because drivers() and the registry import go through device_.
Program::Program(Options setup) : setup_(std::move(setup)), gui_(std::make_shared<Gui>()) {
  ce::device::BootOptions options;
  options.virtual_clock = true;
  options.screen = setup_.screen;
  options.oem_info = setup_.oem_info;
  device_ = &ce::device::boot_private(options);
  if (!setup_.registry.empty()) {
    std::string error;
    if (device_->registry().import_reg(with_header(setup_.registry), error) != ERROR_SUCCESS)
      throw std::runtime_error("harness: the registry of the setup is refused: " + error);
  }
  drivers().set_power_status(setup_.power);
  if (setup_.backpack) drivers().attach_backpack(*setup_.backpack);
  else drivers().detach_backpack();
}

Program::~Program() {
  if (!thread_.joinable()) return;
  // close() throws when there is no main window, hence the check before it.
  if (running() && main_window()) close();
  DWORD id;
  {
    std::lock_guard lock(gui_->mutex);
    id = gui_->thread_id;
  }
  // Joining is right only if WinMain has returned and the release message was posted; otherwise
  // the join could wait forever.
  if (!running() && PostThreadMessageW(id, kReleaseGui, 0, 0)) {
    thread_.join();
  } else {
    // WinMain did not return: the test has failed already; the process ends with the thread.
    thread_.detach();
  }
}

void Program::start() {
  if (thread_.joinable()) throw std::runtime_error("harness: the program was started already");
  thread_ = std::thread([gui = gui_, this] {
    ce::device::Clock& clock = ce::device::current().clock();
    clock.join();
    MSG msg;
    // The queue must exist before the start is reported, since the destructor posts kReleaseGui to
    // this thread and posting to a thread without a queue fails.
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the thread's queue
    std::string error;
    try {
      if (setup_.fail_main_window) take_main_window_class();
      if (setup_.before_start) setup_.before_start();
    } catch (const std::exception& e) {
      // An exception leaving a thread function would end the process, so its text is kept and
      // start() throws it again on the test thread.
      error = e.what();
    }
    {
      // Id, flag and error are set under one lock, so whoever sees started also sees the other
      // two.
      std::lock_guard lock(gui->mutex);
      gui->thread_id = GetCurrentThreadId();
      gui->started = true;
      gui->error = error;
    }
    gui->cv.notify_all();
    // After a setup error WinMain is skipped and the code stays empty.
    if (error.empty()) {
      WCHAR command_line[1] = {0};
      int code = WinMain(GetModuleHandleW(nullptr), nullptr, command_line, SW_SHOW);
      {
        std::lock_guard lock(gui->mutex);
        gui->code = code;
      }
      gui->cv.notify_all();
    }
    // Windows left on this thread stay served until the harness lets the thread go.
    for (;;) {
      BOOL got = GetMessageW(&msg, nullptr, 0, 0);
      // GetMessageW gives 0 for WM_QUIT, and the loop goes on, so a leftover quit message does not
      // end the thread. Only an error or the release message does, and the latter counts only
      // without a window.
      if (got < 0 || (got > 0 && !msg.hwnd && msg.message == kReleaseGui)) break;
      if (got > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
    clock.leave();
  });
  std::unique_lock lock(gui_->mutex);
  gui_->cv.wait(lock, [&] { return gui_->started; });
  if (!gui_->error.empty()) throw std::runtime_error(gui_->error);
  // settle() takes the same mutex through running(), so holding it here would deadlock.
  lock.unlock();
  settle();
}

std::optional<int> Program::run() {
  start();
  return exit_code();
}

bool Program::running() const {
  std::lock_guard lock(gui_->mutex);
  // False both before start() and after WinMain has returned; exit_code() tells these apart.
  return gui_->started && !gui_->code;
}

std::optional<int> Program::exit_code() const {
  std::lock_guard lock(gui_->mutex);
  return gui_->code;
}

void Program::advance(uint64_t ms) {
  device_->clock().advance(ms);
  wait_for_exit_or_idle();
}

// The window manager lets a thread go from the clock's idle accounting with its last window, so
// once the GUI thread has none, the clock no longer waits for it: the rest of WinMain (deleting
// the fonts, counting the end) is waited for here.
void Program::wait_for_exit_or_idle() {
  if (!running()) return;
  const DWORD gui_thread = gui_->thread_id;
  for (const auto& w : ce::gwes::window_tree()) {
    // One window on the thread is enough to leave, even one made by before_start, because the
    // clock's own waiting still covers the thread.
    if (GetWindowThreadProcessId(w.hwnd, nullptr) == gui_thread) return;
  }
  std::unique_lock lock(gui_->mutex);
  // These are ten seconds of real time, not of the virtual clock. The wait ends early when the GUI
  // thread stores the code and notifies.
  if (!gui_->cv.wait_for(lock, std::chrono::seconds(10), [&] { return gui_->code.has_value(); }))
    throw std::runtime_error("harness: the program has no window left, but WinMain did not return within 10 s");
}

HWND Program::main_window() const {
  // The program's window, not a stand-in for a running instance: its procedure is MainWndProc.
  std::u16string name = main_class_name();
  for (const auto& w : ce::gwes::window_tree()) {
    if (w.depth == 0 && ce::to_utf16(w.class_name) == name &&
        reinterpret_cast<WNDPROC>(GetWindowLongW(w.hwnd, GWL_WNDPROC)) == MainWndProc)
      return w.hwnd;
  }
  return nullptr;
}

HWND Program::sheet() const {
  HWND owner = main_window();
  if (!owner) return nullptr;
  for (const auto& w : ce::gwes::window_tree()) {
    // The main window may own other top-level windows, so the class is compared as well as the
    // owner.
    if (w.depth == 0 && w.owner == owner && class_name(w.hwnd) == u"PropertySheet") return w.hwnd;
  }
  return nullptr;
}

HWND Program::tabs() const {
  HWND s = sheet();
  return s ? reinterpret_cast<HWND>(SendMessageW(s, PSM_GETTABCONTROL, 0, 0)) : nullptr;
}

HWND Program::page() const {
  HWND s = sheet();
  return s ? reinterpret_cast<HWND>(SendMessageW(s, PSM_GETCURRENTPAGEHWND, 0, 0)) : nullptr;
}

HWND Program::page_at(int index) const {
  HWND s = sheet();
  return s ? reinterpret_cast<HWND>(SendMessageW(s, PSM_INDEXTOHWND, WPARAM(index), 0)) : nullptr;
}

HWND Program::menu_bar() const {
  HWND s = sheet();
  if (!s) return nullptr;
  for (const auto& w : ce::gwes::window_tree()) {
    // The bar is found through the sheet, its owner, not through the main window.
    if (w.depth == 0 && w.owner == s && class_name(w.hwnd) == u"SoftKeyBar") return w.hwnd;
  }
  return nullptr;
}

HWND Program::item(HWND dialog, int id) const { return dialog ? GetDlgItem(dialog, id) : nullptr; }

std::vector<std::string> Program::tab_titles() const {
  std::vector<std::string> titles;
  HWND t = tabs();
  if (!t) return titles;
  LRESULT n = SendMessageW(t, TCM_GETITEMCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    WCHAR text[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    // The limit includes the terminating zero, so longer titles come back cut to 63 characters.
    item.cchTextMax = 64;
    SendMessageW(t, TCM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    titles.push_back(utf8(text));
  }
  return titles;
}

void Program::open_tab(int index) {
  HWND t = tabs();
  if (!t) throw std::runtime_error("harness: open_tab(" + std::to_string(index) + "): the sheet has no tab strip");
  RECT r{};
  if (!SendMessageW(t, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)))
    throw std::runtime_error("harness: open_tab(" + std::to_string(index) + "): no such tab");
  // The rectangle is in the tab strip's client coordinates, while tap() expects screen pixels,
  // hence the conversion. A tab from 40 to 100 is tapped 60 pixels from the strip's left edge.
  POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(t, &centre);
  tap(centre.x, centre.y);
}

std::string Program::text(HWND hwnd) const {
  WCHAR buffer[512] = {};
  // Texts longer than 511 characters are cut.
  GetWindowTextW(hwnd, buffer, 512);
  return utf8(buffer);
}

bool Program::visible(HWND hwnd) const { return IsWindowVisible(hwnd) != FALSE; }

RECT Program::screen_rect(HWND hwnd) const {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

std::string Program::tree() const { return ce::gwes::window_tree_text(); }

LRESULT Program::send(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT r = SendMessageW(hwnd, msg, wp, lp);
  // SendMessageW returns once the message is handled; settling also lets the program work off what
  // the handler posted.
  settle();
  return r;
}

void Program::post(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  PostMessageW(hwnd, msg, wp, lp);
  settle();
}

void Program::tap(int x, int y) {
  ce::gwes::input::tap(x, y);
  settle();
}

void Program::tap(HWND hwnd) {
  RECT r = screen_rect(hwnd);
  tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void Program::key(UINT vk) {
  ce::gwes::input::key(vk);
  settle();
}

uint32_t Program::pixel(int x, int y) const {
  const ce::gdi::Surface& s = ce::gdi::screen_surface();
  if (x < 0 || y < 0 || x >= s.width || y >= s.height)
    throw std::runtime_error("harness: pixel " + std::to_string(x) + "," + std::to_string(y) +
                             " lies outside the " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                             " screen");
  // The stride counts pixels, not bytes: with a stride of 240, the pixel 5,2 is at index 485. The
  // mask drops the top byte, leaving 0x00RRGGBB.
  return s.pixels[size_t(y) * size_t(s.stride) + size_t(x)] & 0xFFFFFF;
}

std::optional<POINT> Program::find_pixel(uint32_t rgb, const RECT& area) const {
  const ce::gdi::Surface& s = ce::gdi::screen_surface();
  // The area is clipped to the screen, and its right and bottom edges are excluded: left -5 and
  // right 10 search columns 0 to 9. An area wholly outside finds nothing.
  for (int y = std::max(0, int(area.top)); y < std::min(s.height, int(area.bottom)); ++y) {
    for (int x = std::max(0, int(area.left)); x < std::min(s.width, int(area.right)); ++x) {
      if ((s.pixels[size_t(y) * size_t(s.stride) + size_t(x)] & 0xFFFFFF) == rgb) return POINT{x, y};
    }
  }
  return std::nullopt;
}

void Program::screenshot(const std::string& png_path) const {
  std::string error;
  if (!ce::gdi::write_png(ce::gdi::screen_surface(), png_path, &error))
    throw std::runtime_error("harness: cannot write the screenshot " + png_path + ": " + error);
}

std::optional<int> Program::close() {
  HWND main = main_window();
  if (!main) throw std::runtime_error("harness: close(): the program has no main window");
  post(main, WM_CLOSE);
  // Still empty if the program did not end on WM_CLOSE.
  return exit_code();
}

std::optional<int> Program::command(WORD id) {
  HWND main = main_window();
  if (!main) throw std::runtime_error("harness: command(" + std::to_string(id) + "): the program has no main window");
  // The high word and lp are 0, as for a command from a menu rather than a control.
  post(main, WM_COMMAND, MAKEWPARAM(id, 0));
  return exit_code();
}

ce::device::Drivers& Program::drivers() const { return device_->drivers(); }

std::string Program::registry_text() const {
  std::string all;
  for (ce::device::KeyId root : {ce::device::kClassesRoot, ce::device::kCurrentUser, ce::device::kLocalMachine,
                                 ce::device::kUsers}) {
    std::string text;
    device_->registry().export_reg(root, text);
    all += text;
  }
  return all;
}

std::optional<std::pair<uint32_t, std::vector<uint8_t>>> Program::value(const std::string& key,
                                                                        const std::string& name) const {
  // The key is a path below HKEY_LOCAL_MACHINE, without the root's name.
  ce::device::KeyId id = 0;
  if (device_->registry().open_key(ce::device::kLocalMachine, ce::to_utf16(key), id) != ERROR_SUCCESS)
    return std::nullopt;
  uint32_t type = 0;
  std::vector<uint8_t> data;
  if (device_->registry().query_value(id, ce::to_utf16(name), type, data) != ERROR_SUCCESS) return std::nullopt;
  return std::make_pair(type, data);
}

std::optional<uint32_t> Program::dword(const std::string& key, const std::string& name) const {
  auto v = value(key, name);
  // A value of another type or length counts as absent.
  if (!v || v->first != REG_DWORD || v->second.size() != 4) return std::nullopt;
  const auto& d = v->second;
  // Registry DWORDs are stored low byte first: 2C 01 00 00 gives 0x012C, which is 300.
  return uint32_t(d[0]) | uint32_t(d[1]) << 8 | uint32_t(d[2]) << 16 | uint32_t(d[3]) << 24;
}

std::vector<std::string> Program::log() const {
  std::vector<std::string> lines;
  for (const auto& e : device_->log().since(0)) lines.push_back(e.text);
  return lines;
}

std::vector<ce::device::LaunchRecord> Program::launches() const { return device_->launcher().launches(); }

}  // namespace powerprops_test
