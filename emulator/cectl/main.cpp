#include <cstdio>
#include <cstdlib>
#include <map>

#include "cectl.h"
#include "device/transport/client.h"

namespace cectl {
namespace {

const char* const kUsage =
    "usage: cectl [--device DIR | --socket PATH] [--json] COMMAND [ARGS...]\n"
    "The device is the one DIR holds (DIR/run/ceemu.sock), the socket PATH, or CE_DEVICE.\n"
    "commands:\n"
    "  status | time | time advance MS | time date | time set YYYY-MM-DD HH:MM[:SS] | quit\n"
    "  time zone [+HH:MM [NAME] [--daylight NAME Mm.w.d/h Mm.w.d/h]]\n"
    "  run PATH [ARGS...] [--wait] [--timeout S] | ps | wait PID [--timeout S] | kill PID\n"
    "  reg get KEY [VALUE] | reg set KEY VALUE dword:N|sz:TEXT|hex:BYTES | reg delete KEY [VALUE]\n"
    "  reg import FILE.reg | reg export [KEY]\n"
    "  power get | power set [--ac N] [--flag N] [--percent N] [--chemistry N] [--backup-flag N]\n"
    "            [--reserved2 N] [--byte15 N] [--fail on|off] | power model on|off [--rate PCT]\n"
    "  battery set [--percent N] [--ac on|off] [--charging on|off]\n"
    "  backpack get | set [--attached on|off] [--percent N] [--charging on|off]\n"
    "           | attach [--percent N] [--flags N] [--type N] | detach | raw HEX44 | short N|off\n"
    "           | fail on|off\n"
    "  display get | display rotate 0|90|180|270 | display refuse on|off | oem get | oem set TEXT\n"
    "  windows | send HWND MSG [WPARAM [LPARAM]] | post HWND MSG [WPARAM [LPARAM]]\n"
    "  log [--follow] [--since N] | events | launches\n"
    "  tap X Y | down X Y | move X Y | up X Y | ok\n"
    "  key left|right|up|down|action|escape|tab|soft-left|soft-right\n"
    "  type TEXT   (as the input panel types; \\n a line break, \\b a backspace)\n"
    "  screenshot FILE.png\n"
    "  wait-window [--pid P] [--class C] [--text T] [--gone] [--timeout S]\n"
    "  wait-log TEXT [--since N] [--timeout S] | idle [--timeout S]\n"
    "  (a wait that times out exits with 124)\n"
    "  files ls [PATH] | files push HOST-FILE PATH | files pull PATH HOST-FILE | files rm PATH\n"
    "  files mkdir PATH\n";

using Command = int (*)(Session&, Args&);

const std::map<std::string, Command>& commands() {
  static const std::map<std::string, Command> table = {
      {"status", cmd_status}, {"time", cmd_time},       {"quit", cmd_quit},       {"log", cmd_log},
      {"events", cmd_events}, {"launches", cmd_launches}, {"run", cmd_run},       {"ps", cmd_ps},
      {"wait", cmd_wait},     {"kill", cmd_kill},       {"reg", cmd_reg},         {"power", cmd_power},
      {"backpack", cmd_backpack}, {"battery", cmd_battery}, {"display", cmd_display}, {"oem", cmd_oem},    {"windows", cmd_windows},
      {"send", cmd_send},     {"post", cmd_post},       {"tap", cmd_tap},         {"down", cmd_down},
      {"move", cmd_move},     {"up", cmd_up},           {"key", cmd_key}, {"type", cmd_type},         {"ok", cmd_ok},
      {"screenshot", cmd_screenshot},
      {"wait-window", cmd_wait_window}, {"wait-log", cmd_wait_log}, {"idle", cmd_idle},
      {"files", cmd_files},
  };
  return table;
}

int run(int argc, char** argv) {
  Args args(argv + 1, argv + argc);
  bool json = false;
  std::string socket;
  while (!args.empty() && args.front().starts_with("--")) {
    std::string opt = args.front();
    args.erase(args.begin());
    if (opt == "--json") {
      json = true;
    } else if (opt == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (opt == "--device" || opt == "--socket") {
      if (args.empty()) throw Usage(opt + " needs a value");
      if (!socket.empty()) throw Usage("give one of --device and --socket, once");
      socket = opt == "--device" ? args.front() + "/run/ceemu.sock" : args.front();
      args.erase(args.begin());
    } else {
      throw Usage("unknown option " + opt);
    }
  }
  if (args.empty()) throw Usage("no command");
  if (socket.empty()) {
    const char* env = std::getenv("CE_DEVICE");
    if (!env || !*env) throw Usage("no device: give --device DIR or --socket PATH, or set CE_DEVICE");
    socket = env;
  }
  std::string name = args.front();
  args.erase(args.begin());
  auto it = commands().find(name);
  if (it == commands().end()) throw Usage("unknown command " + name);
  Session session(socket, json);
  return it->second(session, args);
}

}  // namespace
}  // namespace cectl

int main(int argc, char** argv) {
  try {
    return cectl::run(argc, argv);
  } catch (const cectl::Usage& e) {
    std::fprintf(stderr, "cectl: %s\n(cectl --help lists the commands)\n", e.what());
    return 2;
  } catch (const cectl::Refused& e) {
    std::fprintf(stderr, "cectl: %s\n", e.what());
    return 1;
  } catch (const ce::device::transport::TransportError& e) {
    std::fprintf(stderr, "cectl: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cectl: %s\n", e.what());
    return 1;
  }
}
