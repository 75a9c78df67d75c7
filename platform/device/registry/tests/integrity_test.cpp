// What the hive file tells about itself and what is left beside it: a save ends with a line
// counting its keys and values, so that a file cut short is noticed and kept; temporaries of
// saves that never finished are removed; every file is private to its user; a save that cannot
// be written says so and leaves the old file.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "fixture.h"

namespace ce::device::testing {
namespace {

// A hive saved by the registry: three keys and four values.
std::string saved_hive(const ScratchDir& dir) {
  std::string hive = dir.file("saved.reg");
  MemoryLog log;
  auto r = make_local_registry(hive, log);
  KeyId a = create(*r, u"Software\\A");
  r->set_value(a, u"one", REG_DWORD, dword(1));
  r->set_value(a, u"two", REG_SZ, sz(u"two"));
  KeyId b = create(*r, u"B", kCurrentUser);
  r->set_value(b, u"three", REG_BINARY, bytes({1, 2, 3}));
  r->set_value(b, u"four", REG_DWORD, dword(4));
  EXPECT_EQ(r->flush_all(), ERROR_SUCCESS);
  return read_file(hive);
}

unsigned mode_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return unsigned(st.st_mode & 07777);
}

bool said(const MemoryLog& log, const std::string& text) {
  for (const auto& line : log.lines)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(Integrity, AHiveCutShortIsReportedAndKeptBesideTheNewOne) {
  ScratchDir dir;
  std::string whole = saved_hive(dir);
  ASSERT_TRUE(whole.ends_with("; End of the hive: 3 keys, 4 values.\n")) << whole;
  auto cut_after = [&](const std::string& line_start) { return whole.substr(0, whole.find(line_start)); };
  std::string crlf;
  for (char c : whole) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string edited = whole;
  edited.erase(edited.find("\"two\""), edited.find('\n', edited.find("\"two\"")) - edited.find("\"two\"") + 1);
  struct Case {
    const char* what;
    std::string text;
    bool cut;
  };
  const Case cases[] = {
      {"whole", whole, false},
      {"whole, with CRLF line ends", crlf, false},
      {"only the header", cut_after("\n[") + "\n", true},
      {"cut after a key's values", cut_after("[HKEY_LOCAL_MACHINE\\Software]"), true},
      {"cut before the trailer", cut_after("; End"), true},
      {"a value line gone", edited, true},
      {"written by hand, without marker or trailer", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\A]\n\"v\"=dword:1\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir here;
    std::string hive = here.file("registry.reg");
    write_file(hive, c.text);
    MemoryLog log;
    {
      auto r = make_local_registry(hive, log);
      EXPECT_EQ(said(log, "looks cut short"), c.cut);
      EXPECT_EQ(std::filesystem::exists(hive + ".bad-1"), c.cut);
      ASSERT_EQ(r->flush_all(), ERROR_SUCCESS);
    }
    if (!c.cut) continue;
    EXPECT_EQ(read_file(hive + ".bad-1"), c.text);
    EXPECT_EQ(mode_of(hive + ".bad-1"), 0600u);
    EXPECT_TRUE(said(log, hive + ".bad-1")) << log.lines.front();
    // The save over it (made with nothing changed) is whole; a second cut file is kept under
    // the next number.
    MemoryLog again;
    make_local_registry(hive, again);
    EXPECT_FALSE(said(again, "looks cut short"));
    write_file(hive, c.text);
    make_local_registry(hive, again);
    EXPECT_EQ(read_file(hive + ".bad-2"), c.text);
  }
}

TEST(Integrity, TemporariesOfProcessesThatEndedAreRemovedAtBoot) {
  ScratchDir dir;
  std::string hive = dir.file("registry.reg");
  write_file(hive, "REGEDIT4\n");
  pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  std::string stale = hive + ".tmp" + std::to_string(ended);
  const std::string kept[] = {
      hive + ".tmp" + std::to_string(::getppid()),  // a process that runs
      hive + ".tmpx12",                             // not ours
      dir.file("other.reg.tmp") + std::to_string(ended),
  };
  write_file(stale, "REGEDIT4\n[HKEY_LOC");
  for (const auto& k : kept) write_file(k, "x");
  MemoryLog log;
  make_local_registry(hive, log);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(said(log, "removed " + stale));
  for (const auto& k : kept) EXPECT_TRUE(std::filesystem::exists(k)) << k;
}

TEST(Integrity, TheHiveAndTheLogArePrivateToTheirUser) {
  ScratchDir dir;
  mode_t old_mask = ::umask(022);
  std::string hive = dir.file("registry.reg");
  std::string log_file = dir.file("device.log");
  {
    auto log = make_local_log(log_file);
    log->write("x");
    auto r = make_local_registry(hive, *log);
    create(*r, u"A");
    ASSERT_EQ(r->flush_all(), ERROR_SUCCESS);
  }
  ::umask(old_mask);
  EXPECT_EQ(mode_of(hive), 0600u);
  EXPECT_EQ(mode_of(log_file), 0600u);
}

// Disk full, as far as the writer can tell: a file size limit below the new hive's size.
TEST(Integrity, ASaveThatCannotBeWrittenFailsAndKeepsTheOldHive) {
  ScratchDir dir;
  std::string hive = dir.file("registry.reg");
  MemoryLog log;
  {
    auto r = make_local_registry(hive, log);
    create(*r, u"A");
    ASSERT_EQ(r->flush_all(), ERROR_SUCCESS);
  }
  std::string before = read_file(hive);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{before.size() + 100, before.size() + 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    MemoryLog child_log;
    auto r = make_local_registry(hive, child_log);
    KeyId key = create(*r, u"A");
    r->set_value(key, u"big", REG_BINARY, std::vector<uint8_t>(4096, 0xab));
    ::_exit(r->flush_all() == ERROR_CANTWRITE && said(child_log, "cannot write") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(read_file(hive), before);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);
}

}  // namespace
}  // namespace ce::device::testing
