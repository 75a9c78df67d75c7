// ceemu: the emulated handset. Hosts one device (the same pieces a private device has, with the
// power manager) and serves it on a Unix socket to the handset processes it starts and to cectl;
// composes the screen and shows it in a desktop window (or headless, reached through cectl);
// starts the shell, the Today screen that is home when a program ends, and starts it again when
// it dies. `cectl quit`, SIGTERM (or another of the signals that end a program) or closing the
// window asks every program to close (ending those that do not in time), then saves the registry
// and shuts down. A final save that fails makes the exit status 3 and is reported to the
// `cectl quit` that asked. `cectl reset` shuts down the same way and boots the device again on
// its folder, with the shell, under the same socket.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "device/core/device.h"
#include "device/files/files.h"
#include "device/core/screens.h"
#include "device/processes/launcher.h"
#include "device/drivers/rotation_angle.h"
#include "device/kernel/log.h"
#include "device/power/power_manager.h"
#include "device/registry/reg_text.h"
#include "device/registry/registry.h"
#include "device/transport/server.h"
#include "device/transport/socket.h"
#include "device_folder.h"
#include "../image/device_folder.h"
#include "options.h"
#include "screen_link.h"
#include "shell_keeper.h"
#include "winerror.h"

namespace {

namespace fs = std::filesystem;
using namespace ceemu;

// Quitting: asked from the control socket or a signal; stops the front end when one runs.
struct Quit {
  std::mutex mutex;
  std::condition_variable cv;
  bool asked = false;
  bool reboot = false;  // the quit is a reset: the device boots again afterwards
  std::optional<int32_t> saved;  // the final save's result, once known
  std::function<void()> stop;
  void ask() {
    std::function<void()> then;
    {
      std::lock_guard lock(mutex);
      asked = true;
      then = stop;
      cv.notify_all();
    }
    if (then) then();
  }
  // Calls `s` on a quit (at once when one was asked already).
  void on_quit(std::function<void()> s) {
    bool now;
    {
      std::lock_guard lock(mutex);
      stop = s;
      now = asked;
    }
    if (now && s) s();
  }
  void wait() {
    std::unique_lock lock(mutex);
    cv.wait(lock, [&] { return asked; });
  }
  // Asks, then waits for the final save (bounded, should the shutdown never get there). A
  // reset asks the same, and the device boots again once it has saved.
  int32_t ask_and_wait_saved(bool reset = false) {
    {
      std::lock_guard lock(mutex);
      if (!asked) {
        saved.reset();  // the save of an earlier boot's reset is not this one's
        reboot = reset;
      }
    }
    ask();
    std::unique_lock lock(mutex);
    cv.wait_for(lock, std::chrono::seconds(60), [&] { return saved.has_value(); });
    return saved.value_or(ERROR_TIMEOUT);
  }
  void report_saved(int32_t result) {
    std::lock_guard lock(mutex);
    saved = result;
    cv.notify_all();
  }
  // After a shutdown: whether it was a reset, which then is over (a quit asked meanwhile stays).
  bool take_reboot() {
    std::lock_guard lock(mutex);
    if (!reboot) return false;
    reboot = false;
    asked = false;
    return true;
  }
};

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

// Reads every .reg file to import and checks it; false (with the reason printed) when one cannot
// be read or is malformed, before anything is applied or a device folder is made.
bool read_imports(const std::vector<std::string>& paths, std::vector<std::string>& texts) {
  for (const std::string& path : paths) {
    std::string text, error;
    std::vector<ce::device::reg::Section> sections;
    if (fs::is_directory(path) || !read_file(path, text)) {
      std::fprintf(stderr, "ceemu: cannot read %s\n", path.c_str());
      return false;
    }
    if (!ce::device::reg::parse_reg(text, sections, error)) {
      std::fprintf(stderr, "ceemu: %s: %s\n", path.c_str(), error.c_str());
      return false;
    }
    texts.push_back(std::move(text));
  }
  return true;
}

// A fresh nonzero id for this boot of the device.
uint64_t new_boot_id() {
  std::random_device random;
  uint64_t id = 0;
  while (!id) id = uint64_t(random()) << 32 | random();
  return id;
}

// A host path (one with a '/') is started under a device path of its own in the program map.
std::string device_path_of(ce::device::Launcher& launcher, const std::string& program) {
  if (program.find('/') == std::string::npos) return program;
  std::string host = fs::absolute(program).lexically_normal().string();
  std::string device_path = "\\host\\" + fs::path(host).filename().string();
  launcher.set_program(device_path, host);
  return device_path;
}

// Signals that would end the program end the device as a quit does (saving); one thread takes
// them and every other thread blocks them. A write past a file size limit fails (and is
// reported) instead of ending the device unsaved. Returns the signals that end the device.
sigset_t block_ending_signals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int s : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGPWR})
    sigaddset(&ending, s);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  return ending;
}

// What the device is booted from: the device folder's files (none without a folder) and the
// options.
ce::device::BootOptions boot_options(const Options& o, const DeviceFolder& folder) {
  ce::device::BootOptions boot;
  boot.hive_path = folder.hive;
  boot.log_path = folder.log;
  boot.time_path = folder.time;
  boot.programs_path = folder.programs;
  boot.files_path = folder.files;
  if (!o.program_map.empty()) boot.programs_path = fs::absolute(o.program_map).string();
  boot.virtual_clock = o.virtual_clock;
  boot.power_manager = true;
  if (o.screen) boot.screen = *o.screen;
  boot.boot_id = new_boot_id();
  return boot;
}

// The socket to serve on: the option's, the device folder's, or one in a fresh temporary folder
// (named in `temporary`, removed at the end). Nothing (with the reason printed) when its folder
// is not private or a server answers there already.
std::optional<std::string> choose_socket(const Options& o, const DeviceFolder& folder, std::string& temporary) {
  std::string socket = o.socket_path;
  if (socket.empty() && !folder.dir.empty()) socket = folder.socket;
  if (socket.empty()) {
    temporary = ce::device::transport::make_temporary_folder("ceemu");
    socket = temporary + "/ceemu.sock";
  }
  socket = fs::absolute(socket).lexically_normal().string();
  if (auto bad = ce::device::transport::make_private_folder(fs::path(socket).parent_path().string())) {
    std::fprintf(stderr, "ceemu: %s\n", bad->c_str());
    return std::nullopt;
  }
  if (ce::device::transport::socket_answers(socket)) {
    std::fprintf(stderr, "ceemu: another device is served at %s already\n", socket.c_str());
    return std::nullopt;
  }
  return socket;
}

// Boots the device and imports the .reg files read before; null (with the reason printed and
// the exit status in `status`) when either fails.
ce::device::Device* boot_device(const ce::device::BootOptions& boot, const Options& o,
                                const std::vector<std::string>& imports, bool first_boot, int& status) {
  ce::device::Device* device = nullptr;
  try {
    device = &ce::device::boot_private(boot);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ceemu: cannot boot the device: %s\n", e.what());
    status = 1;
    return nullptr;
  }
  // The device's files and their folders are there from the first boot on.
  if (device->files().root_folder().empty()) {
    std::fprintf(stderr, "ceemu: cannot make the device's files (the device log says why)\n");
    status = 1;
    return nullptr;
  }
  // A reset boots the device as its folder keeps it: the imports and the starting angle were
  // applied by the first boot.
  if (!first_boot) return device;
  for (size_t i = 0; i < imports.size(); ++i) {
    std::string error;
    if (device->registry().import_reg(imports[i], error) != 0) {  // checked before: only a failing store lands here
      std::fprintf(stderr, "ceemu: %s: %s\n", o.imports[i].c_str(), error.c_str());
      status = 2;
      return nullptr;
    }
  }
  ce::device::start_orientation(*device, o.orientation);
  return device;
}

void announce(ce::device::Device& device, const std::string& socket, const Options& o) {
  ce::device::Screen screen = device.screen();
  device.log().write("ceemu: serving the device on " + socket + ", clock " + (o.virtual_clock ? "virtual" : "real") +
                     ", screen " + std::to_string(screen.width) + "x" + std::to_string(screen.height) + "@" +
                     std::to_string(screen.dpi));
  std::printf("socket: %s\n", socket.c_str());
  std::printf("screen: %s, orientation %d\n", ce::device::describe_screen(screen).c_str(), screen.orientation_degrees);
  std::fflush(stdout);
}

// The shell, kept running; none when the option says "none" or the default one is not built.
std::unique_ptr<ShellKeeper> start_shell(ce::device::Device& device, ce::device::transport::Server& server,
                                         const Options& o) {
  std::string shell = o.shell.value_or(ce::image::executable_folder() + "/ceshell");
  if (shell == "none" || (!o.shell && !fs::exists(shell))) return nullptr;
  auto keeper = std::make_unique<ShellKeeper>(device, server, device_path_of(device.launcher(), shell));
  uint32_t error = 0;
  if (!keeper->start(error)) std::fprintf(stderr, "ceemu: the shell %s did not start (error %u)\n", shell.c_str(), error);
  return keeper;
}

// The screen, composed from the device and shown by the front end on this thread until a quit
// (or the window closes); without a screen, waits for the quit.
void show_screen(ce::device::Device& device, ce::device::transport::Server& server, Quit& quit, const Options& o) {
  ChannelInput input(server);
  std::unique_ptr<ce::frontend::HandsetScreen> handset;
  std::unique_ptr<ScreenRequests> requests;
  try {
    ce::frontend::Options fo;
    fo.mode = o.headless ? ce::frontend::Mode::Headless : ce::frontend::Mode::Auto;
    fo.scale = o.scale;
    handset = std::make_unique<ce::frontend::HandsetScreen>(device, input, fo);
    requests = std::make_unique<ScreenRequests>(*handset);
    server.set_screen(requests.get());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ceemu: no screen: %s\n", e.what());
  }
  if (!handset) {
    quit.wait();
    return;
  }
  std::string note;
  ce::frontend::Mode mode = handset->start(&note);
  if (mode == ce::frontend::Mode::Headless && !note.empty()) std::printf("headless: %s\n", note.c_str());
  if (mode == ce::frontend::Mode::Auto) std::fprintf(stderr, "ceemu: no desktop window: %s\n", note.c_str());
  std::fflush(stdout);
  quit.on_quit([&handset] { handset->stop(); });
  handset->run();
  quit.on_quit(nullptr);
  server.set_screen(nullptr);
}

// The programs are asked to close (the shell closes its Today screen, so its items are destroyed
// and their libraries detached), those still running after a while are ended, and only then is
// the registry saved. Returns the exit status: 3 when the save failed.
int shut_down(ce::device::Device& device, ce::device::transport::Server& server, std::unique_ptr<ShellKeeper> keeper,
              const ce::device::BootOptions& boot, Quit& quit) {
  device.log().write("ceemu: quitting");
  if (keeper) keeper->stop();
  server.close_programs(std::chrono::seconds(5));
  server.end_processes(std::chrono::seconds(3));
  keeper.reset();
  int32_t saved = device.shutdown();  // saves the registry
  if (saved) std::fprintf(stderr, "ceemu: the registry could not be saved (error %d; %s says why)\n", saved, boot.log_path.empty() ? "the log" : boot.log_path.c_str());
  quit.report_saved(saved);
  return saved ? 3 : 0;
}

int run(const Options& o) {
  sigset_t ending = block_ending_signals();
  std::vector<std::string> imports;
  if (!read_imports(o.imports, imports)) return 2;

  DeviceFolder folder;
  ce::device::transport::Fd folder_lock;
  if (!o.device_dir.empty()) {
    folder = open_device_folder(o.device_dir);
    try {
      folder_lock = lock_device_folder(folder);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ceemu: %s\n", e.what());
      return 1;
    }
  }
  std::string temporary;
  std::optional<std::string> socket = choose_socket(o, folder, temporary);
  if (!socket) return 1;

  Quit quit;
  std::thread([&quit, ending] {
    int signal_number = 0;
    sigwait(&ending, &signal_number);
    quit.ask();
  }).detach();

  // Held awake by the option, or by `cectl power awake` before a reset.
  bool awake = o.awake;
  int status = 0;
  for (bool first_boot = true;; first_boot = false) {
    ce::device::BootOptions boot = boot_options(o, folder);
    boot.device_socket = *socket;
    ce::device::Device* device = boot_device(boot, o, imports, first_boot, status);
    if (!device) return status;
    if (awake && device->power_manager()) device->power_manager()->set_awake(true);

    std::atomic<ShellKeeper*> shell{nullptr};  // the keeper below, while it runs
    std::atomic<bool> no_shell{false};          // ... or there is none to wait for
    std::unique_ptr<ce::device::transport::Server> server;
    try {
      ce::device::transport::ServerOptions so{*socket, [&quit] { return quit.ask_and_wait_saved(); }, boot.boot_id};
      so.reset = [&quit] { return quit.ask_and_wait_saved(true); };
      so.ready = [&shell, &no_shell] {
        ShellKeeper* keeper = shell;
        return no_shell || (keeper && keeper->up());
      };
      server = std::make_unique<ce::device::transport::Server>(*device, std::move(so));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "ceemu: cannot serve the device: %s\n", e.what());
      return 1;
    }

    if (first_boot) announce(*device, *socket, o);
    else device->log().write("ceemu: booted again on " + (folder.dir.empty() ? std::string("no folder") : folder.dir));
    std::unique_ptr<ShellKeeper> keeper = start_shell(*device, *server, o);
    shell = keeper.get();
    no_shell = !keeper;
    show_screen(*device, *server, quit, o);
    shell = nullptr;
    awake = device->power_manager() && device->power_manager()->awake();
    status = shut_down(*device, *server, std::move(keeper), boot, quit);
    if (quit.take_reboot() && status == 0) {
      // The caller of the reset is told once its connection closes; it waits for the next boot.
      server.reset();
      continue;
    }
    // Every connection closes now; should a session be stuck in a call that cannot end, the
    // device's state is saved already and the process goes anyway.
    std::thread([status] {
      std::this_thread::sleep_for(std::chrono::seconds(5));
      std::_Exit(status);
    }).detach();
    server.reset();
    break;
  }
  if (!temporary.empty()) fs::remove_all(temporary);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  try {
    o = parse_options(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "ceemu: %s\n%s", e.what(), usage().c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  try {
    return run(o);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ceemu: %s\n", e.what());
    return 1;
  }
}
