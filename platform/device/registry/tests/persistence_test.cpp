// Saving the hive: what was flushed survives the writer being killed, and the file is written
// only when something changed.
#include <signal.h>
#include <sys/wait.h>

#include "fixture.h"

namespace ce::device::testing {
namespace {

// The child saves one value, sets a second and kills itself with SIGKILL, so no destructor or exit
// handler can save the second. The parent then reads the file as a fresh registry.
TEST(Persistence, FlushedValueSurvivesKilledWriter) {
  ScratchDir dir;
  std::string hive = dir.file("hive.reg");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    MemoryLog log;
    auto r = make_local_registry(hive, log);
    KeyId key = create(*r, u"SOFTWARE\\OEM\\_Log_");
    r->set_value(key, u"Power_StartCount", REG_DWORD, dword(41));
    // Exit code 1 means the flush failed; the parent accepts only death by SIGKILL, so this shows
    // up in its status message.
    if (r->flush(key) != ERROR_SUCCESS) ::_exit(1);
    r->set_value(key, u"NotFlushed", REG_DWORD, dword(1));
    ::raise(SIGKILL);
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

  MemoryLog log;
  auto r = make_local_registry(hive, log);
  KeyId key = 0;
  ASSERT_EQ(r->open_key(kLocalMachine, u"SOFTWARE\\OEM\\_Log_", key), ERROR_SUCCESS);
  uint32_t type = 0;
  std::vector<uint8_t> data;
  ASSERT_EQ(r->query_value(key, u"Power_StartCount", type, data), ERROR_SUCCESS);
  EXPECT_EQ(data, dword(41));
  EXPECT_EQ(r->query_value(key, u"NotFlushed", type, data), ERROR_FILE_NOT_FOUND);
  // Nothing but the hive is left in the folder (no temporary file).
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u);
}

// The file is removed before every step, so whether it exists after the flush tells whether that
// flush wrote.
TEST(Persistence, WritesOnlyWhenSomethingChanged) {
  ScratchDir dir;
  std::string hive = dir.file("hive.reg");
  MemoryLog log;
  auto r = make_local_registry(hive, log);
  KeyId key = create(*r, u"A");
  ASSERT_EQ(r->set_value(key, u"v", REG_DWORD, dword(1)), ERROR_SUCCESS);
  ASSERT_EQ(r->flush(key), ERROR_SUCCESS);
  ASSERT_TRUE(std::filesystem::exists(hive));

  // With the file gone, a flush without changes must not bring it back.
  std::filesystem::remove(hive);
  // The steps run in order on one registry and build on each other: the last deletes the key that
  // "new key" made. "V" and "a" differ from the stored names only in case, so they must count as
  // no change.
  struct Step {
    const char* what;
    std::function<void()> act;
    bool writes;
  };
  const Step steps[] = {
      {"nothing", [] {}, false},
      {"same data again", [&] { r->set_value(key, u"V", REG_DWORD, dword(1)); }, false},
      {"opening an existing key", [&] { create(*r, u"a"); }, false},
      {"failed delete", [&] { r->delete_value(key, u"missing"); }, false},
      {"new data", [&] { r->set_value(key, u"v", REG_DWORD, dword(2)); }, true},
      {"new key", [&] { create(*r, u"A\\B"); }, true},
      {"deleted value", [&] { r->delete_value(key, u"v"); }, true},
      {"deleted key", [&] { r->delete_key(kLocalMachine, u"A\\B"); }, true},
  };
  for (const auto& step : steps) {
    step.act();
    // Flushing the root must also save changes made in keys below it.
    ASSERT_EQ(r->flush(kLocalMachine), ERROR_SUCCESS) << step.what;
    EXPECT_EQ(std::filesystem::exists(hive), step.writes) << step.what;
    std::filesystem::remove(hive);
  }
}

// The inner scope destroys the first registry, so the second can know the key only from the file.
// A missing hive is no error, just a registry without that key.
TEST(Persistence, FlushAllSavesAndMissingHiveStartsEmpty) {
  ScratchDir dir;
  std::string hive = dir.file("new.reg");
  MemoryLog log;
  {
    auto r = make_local_registry(hive, log);
    KeyId key = 0;
    EXPECT_EQ(r->open_key(kLocalMachine, u"Software", key), ERROR_FILE_NOT_FOUND);
    create(*r, u"Software\\Kept");
    r->flush_all();
  }
  auto r = make_local_registry(hive, log);
  KeyId key = 0;
  EXPECT_EQ(r->open_key(kLocalMachine, u"Software\\Kept", key), ERROR_SUCCESS);
}

// The hive's folder is never created, so the write fails; flush must return the error and the last
// log line must name the path.
TEST(Persistence, FailedWriteIsReportedAndLogged) {
  ScratchDir dir;
  std::string hive = dir.file("missing-folder/hive.reg");
  MemoryLog log;
  auto r = make_local_registry(hive, log);
  create(*r, u"A");
  EXPECT_EQ(r->flush(kLocalMachine), ERROR_CANTWRITE);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("missing-folder"), std::string::npos) << log.lines.back();
}

}  // namespace
}  // namespace ce::device::testing
