// The running handset under input that once broke it: keys too deep to keep, text that is not
// UTF-8, files that others could read, signals that used to end it unsaved, and a final save
// that cannot be written.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string deep_key(size_t levels) {
  std::string key = "HKEY_CURRENT_USER";
  for (size_t i = 0; i < levels; ++i) key += "\\k";
  return key;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

unsigned mode_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return unsigned(st.st_mode & 07777);
}

class Hostile : public Emulator {
 protected:
  void SetUp() override {
    Emulator::SetUp();
    start();
  }
  bool alive() { return cectl({"status"}).status == 0; }
};

TEST_F(Hostile, AKeyDeeperThan512LevelsIsRefusedAndTheDeviceGoesOn) {
  Ran deepest = cectl({"reg", "set", deep_key(512), "v", "dword:1"});
  EXPECT_EQ(deepest.status, 0) << deepest.err;
  for (size_t levels : {513, 60000}) {
    SCOPED_TRACE(levels);
    Ran r = cectl({"reg", "set", deep_key(levels), "v", "dword:1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("(" + std::to_string(levels) + " levels)"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("at most 512 levels"), std::string::npos) << r.err;
    EXPECT_LT(r.err.size(), 400u) << "the key is named in full";

    std::string file = folder_ + "/deep.reg";
    std::ofstream(file) << "REGEDIT4\n\n[" << deep_key(levels) << "]\n\"v\"=dword:1\n";
    Ran imported = cectl({"reg", "import", file});
    EXPECT_EQ(imported.status, 1);
    EXPECT_NE(imported.err.find("line 3: the key is " + std::to_string(levels) + " levels deep"), std::string::npos)
        << imported.err;
    ASSERT_TRUE(alive());
  }
}

TEST_F(Hostile, TextThatIsNotUtf8IsRefusedNotReplaced) {
  std::string oem = cectl({"oem", "get"}).out;
  const std::vector<std::string> bad = {"\xff", "caf\xc3", "\xed\xa0\x80", "\xc0\xaf", "ok\x80"};
  for (const std::string& text : bad) {
    struct Where {
      std::vector<std::string> args;
      const char* says;
    } wheres[] = {
        {{"reg", "set", "HKLM\\Software\\E2E", "v", "sz:" + text}, "the data of sz: is not UTF-8"},
        {{"reg", "set", "HKLM\\Software\\E2E", text, "dword:1"}, "VALUE is not UTF-8"},
        {{"reg", "set", "HKLM\\Software\\E2E" + text, "v", "dword:1"}, "KEY is not UTF-8"},
        {{"run", bin("probe_tool"), "exit", text}, "ARG 2 is not UTF-8"},
        {{"run", "\\windows\\" + text + ".exe"}, "PATH is not UTF-8"},
        {{"oem", "set", text}, "TEXT is not UTF-8"},
    };
    for (const Where& w : wheres) {
      Ran r = cectl(w.args);
      EXPECT_EQ(r.status, 2) << w.says;
      EXPECT_NE(r.err.find(w.says), std::string::npos) << r.err;
    }
  }
  EXPECT_NE(cectl({"reg", "get", "HKLM\\Software\\E2E"}).status, 0) << "something was set";
  EXPECT_EQ(cectl({"oem", "get"}).out, oem);
  EXPECT_EQ(cectl({"launches"}).out.find("probe_tool"), std::string::npos) << "something was started";
}

TEST_F(Hostile, TheDeviceFolderAndItsFilesArePrivate) {
  auto check = [&] {
    EXPECT_EQ(mode_of(device_dir_), 0700u);
    for (const char* name : {"registry.reg", "device.log", "programs.map"}) EXPECT_EQ(mode_of(device_dir_ + "/" + name), 0600u) << name;
  };
  ASSERT_EQ(cectl({"reg", "set", "HKLM\\Software\\E2E", "v", "dword:1"}).status, 0);
  check();
  // A folder left open by an earlier version is made private at the next boot.
  ASSERT_TRUE(quit());
  ::chmod(device_dir_.c_str(), 0755);
  for (const char* name : {"registry.reg", "device.log", "programs.map"}) ::chmod((device_dir_ + "/" + name).c_str(), 0644);
  start();
  check();
}

// SIGUSR1 and the like end the device as SIGTERM does: it saves and exits 0.
TEST_F(Hostile, TheUsualEndingSignalsSaveAndStop) {
  size_t ended = 0;
  for (int signal : {SIGTERM, SIGUSR1, SIGUSR2, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    ++ended;
    if (!ceemu_) start();
    ASSERT_EQ(::kill(ceemu_, signal), 0);
    int raw = 0;
    ASSERT_TRUE(eventually([&] { return waitpid(ceemu_, &raw, WNOHANG) == ceemu_; }));
    ceemu_ = 0;
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << "status " << raw;
    // Each boot's end is logged: this one too.
    std::string log = file_text(device_dir_ + "/device.log");
    size_t quits = 0;
    for (size_t at = log.find("ceemu: quitting"); at != std::string::npos; at = log.find("ceemu: quitting", at + 1)) ++quits;
    EXPECT_EQ(quits, ended);
  }
}

// A disk that fills up: the hive may not grow past a file size limit set on ceemu.
TEST_F(Hostile, AFinalSaveThatFailsIsReportedByQuitAndTheExitStatus) {
  ASSERT_TRUE(quit());
  std::string hive = device_dir_ + "/registry.reg";
  std::string before = file_text(hive);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = before.size() + 4096;
  ::setrlimit(RLIMIT_FSIZE, &small);
  start();
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::string big = "hex:ab";
  for (int i = 1; i < 8192; ++i) big += ",ab";

  Ran set = cectl({"reg", "set", "HKLM\\Software\\E2E", "Big", big});
  EXPECT_EQ(set.status, 1);
  EXPECT_NE(set.err.find("could not be written"), std::string::npos) << set.err;

  Ran q = cectl({"quit"});
  EXPECT_EQ(q.status, 1);
  EXPECT_NE(q.err.find("the registry could not be saved"), std::string::npos) << q.err;
  int raw = 0;
  ASSERT_TRUE(eventually([&] { return waitpid(ceemu_, &raw, WNOHANG) == ceemu_; }));
  ceemu_ = 0;
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 3) << "status " << raw;
  EXPECT_EQ(file_text(hive), before);
  EXPECT_NE(file_text(folder_ + "/ceemu.out").find("the registry could not be saved"), std::string::npos);
}

// A hive cut short outside the device: said on ceemu's standard error and in the log, and
// kept beside the one the next save writes.
TEST_F(Hostile, AHiveCutShortIsReportedAtBootAndKept) {
  ASSERT_EQ(cectl({"reg", "set", "HKLM\\Software\\E2E", "v", "dword:1"}).status, 0);
  ASSERT_TRUE(quit());
  std::string hive = device_dir_ + "/registry.reg";
  std::string whole = file_text(hive);
  std::string cut = whole.substr(0, whole.find("\n[HKEY_LOCAL_MACHINE") + 1);
  std::ofstream(hive, std::ios::binary | std::ios::trunc) << cut;
  start();
  EXPECT_NE(file_text(folder_ + "/ceemu.out").find("looks cut short"), std::string::npos);
  EXPECT_FALSE(log_lines("looks cut short").empty());
  ASSERT_EQ(cectl({"reg", "set", "HKLM\\Software\\E2E", "w", "dword:2"}).status, 0);
  EXPECT_EQ(file_text(hive + ".bad-1"), cut);
  EXPECT_EQ(mode_of(hive + ".bad-1"), 0600u);
}

}  // namespace
}  // namespace e2e
