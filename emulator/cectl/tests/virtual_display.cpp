/*
 * Runs a private Xvfb server and drives the windows on it from outside the program under test.
 * start() spawns the server, learns its display number through a pipe and puts it in DISPLAY, so
 * programs started afterwards draw there; the other calls need it to have succeeded. Window ids
 * pass between the methods as the decimal text xdotool prints. Pictures bypass X requests:
 * picture() asks xdotool where the window lies and cuts that rectangle out of the server's frame
 * buffer file.
 */
#include "virtual_display.h"

#include <X11/Xlib.h>
#include <png.h>
#include <signal.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

extern char** environ;

namespace e2e {
namespace {

// Takes the first executable match in PATH order, as a shell would; "" when no folder has one.
std::string find_program(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    std::string p = dir + "/" + name;
    if (access(p.c_str(), X_OK) == 0) return p;
  }
  return "";
}

// The screen of the display: Xvfb keeps it as an XWD file, 32 bits a pixel (B, G, R, pad).
bool read_screen(const std::string& xwd, int& width, int& height, std::vector<uint32_t>& pixels) {
  std::ifstream in(xwd, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), {});
  // Header fields are big-endian 32-bit words counted from 0, so field(19) reads bytes 76 to 79.
  // The size check below must come before any use of it.
  auto field = [&](int i) {
    const unsigned char* p = d.data() + 4 * i;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  };
  if (d.size() < 100 || field(11) != 32) return false;
  uint32_t header = field(0), line = field(12), colours = field(19);
  width = int(field(4)), height = int(field(5));
  // The pixels follow the header and a colour table of 12 bytes an entry. Rows are `line` bytes
  // apart, which may be more than 4 * width.
  size_t at = header + size_t(colours) * 12;
  if (d.size() < at + size_t(line) * height) return false;
  pixels.resize(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = d.data() + at + size_t(y) * line + 4 * x;
      // Bytes 6A 24 0A become 0x0A246A; the pad byte is dropped, so the top byte stays 0.
      pixels[size_t(y) * width + x] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  return true;
}

}  // namespace

std::string VirtualDisplay::missing() {
  std::string what;
  for (const char* p : {"Xvfb", "xdotool"})
    if (find_program(p).empty()) what += std::string(what.empty() ? "" : " and ") + p;
  return what.empty() ? "" : "needs " + what + " (tools/install-deps.sh installs them)";
}

bool VirtualDisplay::start(const std::string& folder, std::string* error) {
  xdotool_ = find_program("xdotool");
  std::string xvfb = find_program("Xvfb");
  fb_dir_ = folder + "/fb";
  mkdir(fb_dir_.c_str(), 0700);
  auto fail = [&](const std::string& why) {
    if (error) *error = why + " (see " + folder + "/xvfb.out)";
    return false;
  };
  // Xvfb picks a free display itself and writes its number on descriptor 3. A server that
  // starts while another one ends can take the number that one is giving back, and lose its
  // lock file and socket to the other's clean-up: the display is held under a lock from before
  // it starts until it has ended, so the tests' displays never overlap.
  held_ = open("/tmp/ce-test-xvfb.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600);
  // Blocks until another holder has let go. If the lock file could not be opened, the display
  // starts without the lock.
  if (held_ >= 0) flock(held_, LOCK_EX);
  int number[2];
  if (pipe(number) != 0) return fail("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (folder + "/xvfb.out").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  if (number[0] != 3) posix_spawn_file_actions_addclose(&actions, number[0]);  // before 3 is taken
  posix_spawn_file_actions_adddup2(&actions, number[1], 3);
  std::vector<std::string> args = {xvfb, "-displayfd", "3", "-screen", "0", "2048x1536x24", "-fbdir", fb_dir_,
                                   "-nolisten", "tcp"};
  // argv points into the strings of args, so args must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(number[1]);
  if (rc != 0) {
    ::close(number[0]);
    return fail("cannot start Xvfb");
  }
  // Kept before the number is read, so the destructor also ends a server that never reports one.
  xvfb_ = pid;
  // The parent's write end is closed by now, so a server that dies gives end of file instead of a
  // full wait. The 30 seconds apply to each byte; "57" and a newline give display ":57".
  std::string digits;
  pollfd p{number[0], POLLIN, 0};
  char c = 0;
  while (poll(&p, 1, 30000) > 0 && read(number[0], &c, 1) == 1 && c != '\n') digits += c;
  ::close(number[0]);
  if (digits.empty()) return fail("Xvfb did not start");
  display_ = ":" + digits;
  setenv("DISPLAY", display_.c_str(), 1);
  return true;
}

VirtualDisplay::~VirtualDisplay() {
  if (xvfb_) {
    ::kill(xvfb_, SIGTERM);
    // The server must be gone before the lock is released below, or the next display could start
    // while this one is still cleaning up.
    int raw;
    waitpid(xvfb_, &raw, 0);
    unsetenv("DISPLAY");
  }
  if (held_ >= 0) ::close(held_);  // releases the lock
}

Ran VirtualDisplay::xdotool(const std::vector<std::string>& args) const { return run_program(xdotool_, args); }

std::string VirtualDisplay::find_window(const std::string& title, double seconds) const {
  std::string found;
  eventually(
      [&] {
        // The title goes into a regular expression, so special characters in it act as a pattern.
        // Of several matches, one id a line, the first is kept.
        Ran r = xdotool({"search", "--name", "^" + title + "$"});
        found = r.status == 0 ? r.out.substr(0, r.out.find('\n')) : "";
        return !found.empty();
      },
      seconds);
  return found;
}

WindowGeometry VirtualDisplay::geometry(const std::string& window) const {
  Ran g = xdotool({"getwindowgeometry", "--shell", window});
  WindowGeometry r;
  // Fields that cannot be read stay 0, and picture() refuses a width of 0.
  std::sscanf(g.out.c_str(), "WINDOW=%*d\nX=%d\nY=%d\nWIDTH=%d\nHEIGHT=%d", &r.x, &r.y, &r.width, &r.height);
  return r;
}

bool VirtualDisplay::click(const std::string& window, int x, int y) const {
  // The pointer stays where it clicked, so keys sent afterwards can still go to that window.
  return xdotool({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"}).status == 0;
}

bool VirtualDisplay::close(const std::string& window) const {
  Display* d = XOpenDisplay(display_.c_str());
  if (!d) return false;
  // Static because Xlib takes a plain function pointer, so the handler cannot capture a local.
  static bool failed = false;  // a window gone meanwhile is an error, not the end of the test
  failed = false;
  XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) {
    failed = true;
    return 0;
  });
  // Expects an id from find_window(); std::stoul throws on text without a number.
  Window w = Window(std::stoul(window));
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  bool sent = XSendEvent(d, w, False, NoEventMask, &e) != 0;
  // Errors arrive asynchronously: this waits until the server has handled the event, so `failed`
  // is settled before it is read and the old handler returns.
  XSync(d, False);
  XCloseDisplay(d);
  XSetErrorHandler(before);
  return sent && !failed;
}

bool VirtualDisplay::picture(const std::string& window, const std::string& path, int& width, int& height,
                             std::vector<uint32_t>& pixels) const {
  WindowGeometry g = geometry(window);
  int w = 0, h = 0;
  std::vector<uint32_t> screen;
  // A window partly off the screen is refused, since the copy below would read outside its rows.
  // The caller's width, height and pixels are untouched then.
  if (!read_screen(fb_dir_ + "/Xvfb_screen0", w, h, screen) || g.width <= 0 || g.x < 0 || g.y < 0 ||
      g.x + g.width > w || g.y + g.height > h)
    return false;
  width = g.width, height = g.height;
  pixels.clear();
  for (int y = g.y; y < g.y + g.height; ++y)
    for (int x = g.x; x < g.x + g.width; ++x) pixels.push_back(screen[size_t(y) * w + x]);
  // Only the copy for the PNG gets an opaque alpha; the caller's pixels keep a zero top byte and
  // compare directly with colours such as 0x0A246A.
  std::vector<uint32_t> bgra(pixels);
  for (uint32_t& p : bgra) p |= 0xFF000000u;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(width), image.height = uint32_t(height);
  image.format = PNG_FORMAT_BGRA;
  return png_image_write_to_file(&image, path.c_str(), 0, bgra.data(), 0, nullptr) != 0;
}

}  // namespace e2e
