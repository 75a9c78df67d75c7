/*
 * Parses the options before the command, finds the command's function in a table and runs it on a
 * Session made from the chosen socket and timeout. The function's return value is the exit code.
 * Failures travel as exceptions to main, which turns other exception types into an Error and hands
 * them to fail. Because parsing can fail before it reaches --json, main scans for that option
 * first.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string_view>

#include "cectl.h"
#include "device/transport/client.h"

namespace cectl {
namespace {

// --help prints this text as it stands. It is not built from the table in commands(), so a new
// command has to be added in both places.
const char* const kUsage =
    "usage: cectl [--device DIR | --socket PATH] [--json] [--timeout S] COMMAND [ARGS...]\n"
    "The device is the one DIR holds (DIR/run/ceemu.sock), the socket PATH, or CE_DEVICE.\n"
    "A device that does not answer a command within S seconds (default 15) is given up.\n"
    "Exit codes: 0 done, 1 refused, 2 bad usage, 3 device unreachable or gone;\n"
    "run --wait and wait: the program's exit code, 124 when it is still running.\n"
    "commands:\n"
    "  status | time | time advance MS | time date | time set YYYY-MM-DD HH:MM[:SS]\n"
    "  quit | reset [--timeout S]\n"
    "  time zone [+HH:MM [NAME] [--daylight NAME Mm.w.d/h Mm.w.d/h]]\n"
    "  run PATH [ARGS...] [--wait] [--timeout S] | ps | wait PID [--timeout S] | kill PID\n"
    "  reg get KEY [VALUE] | reg set KEY VALUE dword:N|sz:TEXT|hex:BYTES | reg delete KEY [VALUE]\n"
    "  reg import FILE.reg | reg export [KEY]\n"
    "  power get | power set [--ac N] [--flag N] [--percent N] [--chemistry N] [--backup-flag N]\n"
    "            [--reserved2 N] [--byte15 N] [--fail on|off] | power model on|off [--rate PCT]\n"
    "  power awake on|off\n"
    "  battery set [--percent N] [--ac on|off] [--charging on|off]\n"
    "  backpack get | set [--attached on|off] [--percent N] [--charging on|off]\n"
    "           | attach [--percent N] [--flags N] [--type N] | detach | raw HEX44 | short N|off\n"
    "           | fail on|off\n"
    "  display get | display rotate 0|90|180|270 | display refuse on|off | oem get | oem set TEXT\n"
    "  windows | send HWND MSG [WPARAM [LPARAM]] | post HWND MSG [WPARAM [LPARAM]]\n"
    "  log [--follow] [--since N] | events | launches\n"
    "  tap X Y | down X Y | move X Y | up X Y | hold X Y [--ms N] | ok\n"
    "  key left|right|up|down|action|escape|tab|soft-left|soft-right|softkey1|softkey2\n"
    "  type TEXT   (as the input panel types; \\n a line break, \\b a backspace)\n"
    "  menu ITEM-TEXT\n"
    "  screenshot FILE.png | map add DEVICE-PATH HOST-PATH | map list\n"
    "  wait-window [--pid P] [--class C] [--text T] [--gone] [--timeout S]\n"
    "  wait-log TEXT [--since N] [--timeout S] | idle [--timeout S]\n"
    "  (a wait that times out exits with 124)\n"
    "  files ls [PATH] | files push HOST-FILE PATH | files pull PATH HOST-FILE | files rm PATH\n"
    "  files mkdir PATH\n";

using Command = int (*)(Session&, Args&);

// Names match exactly, with no abbreviations. The table is built on the first call and kept for
// the life of the process.
const std::map<std::string, Command>& commands() {
  static const std::map<std::string, Command> table = {
      {"status", cmd_status}, {"time", cmd_time},       {"quit", cmd_quit}, {"reset", cmd_reset},       {"log", cmd_log},
      {"events", cmd_events}, {"launches", cmd_launches}, {"run", cmd_run},       {"ps", cmd_ps},
      {"wait", cmd_wait},     {"kill", cmd_kill},       {"reg", cmd_reg},         {"power", cmd_power},
      {"backpack", cmd_backpack}, {"battery", cmd_battery}, {"display", cmd_display}, {"oem", cmd_oem},    {"windows", cmd_windows},
      {"send", cmd_send},     {"post", cmd_post},       {"tap", cmd_tap},         {"down", cmd_down},
      {"move", cmd_move},     {"up", cmd_up},           {"key", cmd_key}, {"type", cmd_type},         {"ok", cmd_ok},
      {"screenshot", cmd_screenshot}, {"map", cmd_map},
      {"hold", cmd_hold},     {"menu", cmd_menu},
      {"wait-window", cmd_wait_window}, {"wait-log", cmd_wait_log}, {"idle", cmd_idle},
      {"files", cmd_files},
  };
  return table;
}

// The options before the command.
struct Globals {
  bool json = false;
  // Empty means no device has been named yet; run relies on that to reject a second --device or
  // --socket and to decide whether to read CE_DEVICE.
  std::string socket;
  std::chrono::milliseconds timeout = kDefaultTimeout;
};

// --json counts for errors in the options too, wherever it stands among them.
bool wants_json(int argc, char** argv) {
  // The scan ends at the first word without a leading "--", which is the command, so a --json
  // after it is not seen here.
  for (int i = 1; i < argc && std::string_view(argv[i]).starts_with("--"); ++i) {
    const std::string_view opt = argv[i];
    if (opt == "--json") return true;
    // Without this skip, the value would end the scan: in "--timeout x --json status" the word x
    // has no dashes, and --json would be missed. It also keeps a value that happens to be "--json"
    // from counting as the option.
    if (opt == "--device" || opt == "--socket" || opt == "--timeout") ++i;  // its value
  }
  return false;
}

// Consumes args from the front: options first, then the command name, so the command's function
// receives only its own arguments.
int run(Args args, Globals& g) {
  while (!args.empty() && args.front().starts_with("--")) {
    // A copy, since the erase on the next line would leave a reference to the front element
    // invalid.
    std::string opt = args.front();
    args.erase(args.begin());
    if (opt == "--json") {
      g.json = true;
    } else if (opt == "--help") {
      // Returns before the checks for a command and a device, so help works without either.
      std::fputs(kUsage, stdout);
      return 0;
    } else if (opt == "--device" || opt == "--socket" || opt == "--timeout") {
      if (args.empty()) throw usage_error(opt + " needs a value");
      std::string value = args.front();
      args.erase(args.begin());
      if (opt == "--timeout") {
        // The value is in whole seconds and is held as milliseconds: 15 becomes 15000.
        g.timeout = std::chrono::seconds(parse_ranged(value, "--timeout", kMaxTimeoutSeconds));
        if (g.timeout.count() == 0) throw usage_error("--timeout 0: give at least 1 second");
        // Skips the socket handling below, which would otherwise take the seconds as a path.
        continue;
      }
      if (!g.socket.empty()) throw usage_error("give one of --device and --socket, once");
      // --device names a folder and gets the socket's place inside it appended; --socket is used
      // unchanged.
      g.socket = opt == "--device" ? value + "/run/ceemu.sock" : value;
    } else {
      throw usage_error("unknown option " + opt);
    }
  }
  if (args.empty()) throw usage_error("no command");
  if (g.socket.empty()) {
    const char* env = std::getenv("CE_DEVICE");
    if (!env || !*env) throw usage_error("no device: give --device DIR or --socket PATH, or set CE_DEVICE");
    // CE_DEVICE is taken as the socket path itself, not as a device folder, and only when no
    // option gave one.
    g.socket = env;
  }
  std::string name = args.front();
  args.erase(args.begin());
  auto it = commands().find(name);
  if (it == commands().end()) throw usage_error("unknown command " + name);
  // Session::device() connects on its first call, so an unknown command is reported without a
  // device, and so is a mistake that a command finds before calling device().
  Session session(g.socket, g.json, g.timeout);
  return it->second(session, args);
}

// The one place an error becomes output and an exit code: the message on standard error, and
// with --json the error object on standard output.
int fail(const Error& e, bool json) {
  std::fprintf(stderr, "cectl: %s\n", e.what());
  if (e.kind == Error::Kind::Usage) std::fputs("(cectl --help lists the commands)\n", stderr);
  // Standard output carries nothing but this one line here, so a script can parse it while the
  // message and the hint go to standard error.
  if (json) std::printf("%s\n", e.json().dump().c_str());
  std::fflush(stdout);
  return e.exit_code();
}

}  // namespace
}  // namespace cectl

int main(int argc, char** argv) {
  using cectl::Error;
  cectl::Globals g;
  g.json = cectl::wants_json(argc, argv);
  try {
    // Handlers are tried in order, so the general std::exception one stays last; placed earlier,
    // it would also take any of the others that derive from it. Transport failures become
    // unreachable errors, while whatever is left is reported as a refusal.
    return cectl::run(cectl::Args(argv + 1, argv + argc), g);
  } catch (const Error& e) {
    return cectl::fail(e, g.json);
  } catch (const ce::device::transport::RequestRefused& e) {
    return cectl::fail(cectl::refusal(e.what()), g.json);
  } catch (const ce::device::transport::TransportError& e) {
    return cectl::fail(cectl::unreachable(e.what()), g.json);
  } catch (const std::exception& e) {
    return cectl::fail(cectl::refusal(e.what()), g.json);
  }
}
