// The device's files end to end: cectl pushes a program and its input into them, the device
// runs the program from there, and cectl pulls what it wrote; a file a program holds without
// sharing is refused to cectl until that program is gone.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness.h"

namespace e2e {
namespace {

// Each test gets its own started device and drives it through cectl, checking exit statuses,
// messages and the bytes that come back. Host-side inputs and pulled files live in folder_, while
// the device's own tree is the files folder under device_dir_, so some checks look there directly
// instead of asking cectl.
class DeviceFiles : public Emulator {
 protected:
  void SetUp() override {
    Emulator::SetUp();
    start();
  }
  // Binary mode keeps the bytes as given, so sizes reported by a push can be compared exactly. The
  // temporary stream closes at the end of its statement, so the file is complete before its path
  // is returned.
  std::string host_file(const std::string& name, const std::string& text) {
    std::string path = folder_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A file that cannot be opened reads as an empty string, so a missing result shows up as a
  // failed comparison.
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(DeviceFiles, PushRunPull) {
  EXPECT_TRUE(std::filesystem::is_directory(device_dir_ + "/files/Program Files"));
  Ran r = cectl({"files", "mkdir", "\\Program Files\\Probe"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The folder was made as \Program Files\Probe; the lower-case spelling here checks that lookup
  // ignores case.
  r = cectl({"files", "push", bin("probe_files"), "\\program files\\probe\\probe.exe"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The trailing backslash names a folder, so the file keeps its host name. The 8 bytes are "one"
  // and "two" with a newline each, 4 + 4.
  r = cectl({"files", "push", host_file("in.txt", "one\ntwo\n"), "\\My Documents\\"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "pushed 8 bytes to \\My Documents\\in.txt\n");

  r = cectl({"run", "\\Program Files\\Probe\\probe.exe", "copy", "--wait"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = cectl({"files", "pull", "\\MY DOCUMENTS\\out.txt", folder_});
  ASSERT_EQ(r.status, 0) << r.err;
  // The pull asked for out.txt in other case, yet the host copy carries the device's own spelling,
  // Out.txt.
  EXPECT_EQ(read(folder_ + "/Out.txt"), "ONE\r\nTWO\r\n2 lines\r\n");
  EXPECT_EQ(cectl({"run", "\\Program Files\\Probe\\probe.exe", "count", "--wait"}).status, 2);

  r = cectl({"--json", "files", "ls", "\\My Documents"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("{\"name\":\"in.txt\",\"folder\":false,\"size\":8,\"attributes\":32,\"read_only\":false,"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"name\":\"Out.txt\""), std::string::npos) << r.out;

  EXPECT_EQ(cectl({"files", "rm", "\\My Documents\\in.txt"}).status, 0);
  // The same command ended with 0 while in.txt existed; 1 shows that the removal reached the
  // program.
  EXPECT_EQ(cectl({"run", "\\Program Files\\Probe\\probe.exe", "copy", "--wait"}).status, 1);
}

TEST_F(DeviceFiles, AFileHeldWithoutSharingIsRefusedUntilItsProcessGoes) {
  Ran r = cectl({"run", bin("probe_files"), "hold"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string pid = r.out.substr(0, r.out.find('\n'));
  // Without --wait, run can return before the program has opened its file, so the refusals are
  // tested only after it logs that it holds it.
  ASSERT_TRUE(eventually([&] { return !log_lines("probe_files: holding").empty(); }));
  std::string input = host_file("new.txt", "new");
  for (const std::vector<std::string>& refused : std::vector<std::vector<std::string>>{
           {"files", "push", input, "\\My Documents\\held.txt"},
           {"files", "pull", "\\My Documents\\held.txt", folder_ + "/pulled.txt"},
           {"files", "rm", "\\My Documents\\held.txt"}}) {
    r = cectl(refused);
    EXPECT_EQ(r.status, 1) << refused[1];
    EXPECT_NE(r.err.find("a program has it open without sharing it"), std::string::npos) << r.err;
  }
  ASSERT_EQ(cectl({"kill", pid}).status, 0);
  // Retried because the file may be released a little after kill returns.
  EXPECT_TRUE(eventually([&] { return cectl({"files", "push", input, "\\My Documents\\held.txt"}).status == 0; }));
}

TEST_F(DeviceFiles, BadPathsAreRefusedAndNothingLeavesTheFiles) {
  std::string input = host_file("x.txt", "x");
  // Status 2 goes with malformed paths and unknown commands, 1 with well-formed requests that
  // cannot be carried out.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"files", "push", input, "\\..\\x.txt"}, 2, "not a name the handset allows"},
      {{"files", "push", input, "C:\\x.txt"}, 2, "not a name the handset allows"},
      {{"files", "push", input, "\\Nowhere\\x.txt"}, 1, "a folder on the way is missing"},
      {{"files", "pull", "\\none.txt", folder_ + "/y"}, 1, "not found"},
      {{"files", "rm", "\\My Documents\\none.txt"}, 1, "not found"},
      {{"files", "rm", "\\"}, 1, "access denied"},
      {{"files", "ls", "\\Nowhere"}, 1, "not found"},
      {{"files", "push", folder_ + "/missing", "\\x.txt"}, 1, "cannot read"},
      {{"files", "frobnicate"}, 2, "unknown files command"},
  };
  for (const Case& c : cases) {
    Ran r = cectl(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[1] << " " << c.args.back();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // This is where \..\x.txt would have landed, one level above the files folder.
  EXPECT_FALSE(std::filesystem::exists(device_dir_ + "/x.txt"));
  // A ".." that stays inside the tree is accepted: Work\.. cancels out, leaving \My
  // Documents\x.txt.
  EXPECT_EQ(cectl({"files", "push", input, "\\My Documents\\Work\\..\\x.txt"}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(device_dir_ + "/files/My Documents/x.txt"));
}

}  // namespace
}  // namespace e2e
