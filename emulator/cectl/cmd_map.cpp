// map add, map list: the device's program map, which host program a device path starts.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "cectl.h"
#include "device/processes/launcher.h"

namespace cectl {

using namespace ce::device;

namespace {

int map_add(Session& s, Args& a) {
  expect_count(a, 2, 2, "map add DEVICE-PATH HOST-PATH");
  require_utf8(a[0], "DEVICE-PATH");
  // The device starts the program from its own folder: the path must not depend on cectl's.
  std::string host = std::filesystem::absolute(a[1]).lexically_normal().string();
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(host.c_str(), X_OK) != 0)
    throw refusal(host + " is not a program this user can run").about("path", host);
  if (auto problem = s.device().launcher().add_program(a[0], host)) throw refusal(*problem).about("path", a[0]);
  s.done(a[0] + " = " + host);
  return 0;
}

int map_list(Session& s, Args& a) {
  expect_count(a, 0, 0, "map list");
  Json doc = Json::array();
  std::string text;
  for (const ProgramEntry& e : s.device().launcher().programs()) {
    doc.push(Json::object().set("device_path", e.device_path).set("host_path", e.host_path));
    text += e.device_path + " = " + e.host_path + "\n";
  }
  s.print(doc, text);
  return 0;
}

}  // namespace

int cmd_map(Session& s, Args& a) {
  std::string sub = a.empty() ? "" : a.front();
  if (!a.empty()) a.erase(a.begin());
  if (sub == "add") return map_add(s, a);
  if (sub == "list") return map_list(s, a);
  throw usage_error("usage: cectl map add DEVICE-PATH HOST-PATH | map list");
}

}  // namespace cectl
