// The device's files seen by several processes: one folder, and one table of open files whose
// entries go with the process that made them.
#include <sys/stat.h>

#include "device/files/files.h"
#include "served_fixture.h"
#include "winbase.h"

namespace ce::device::transport {
namespace {

using ServedFiles = Served;

TEST_F(ServedFiles, OpensOfOneProcessHoldOffAnotherUntilItGoes) {
  auto writer = controller();
  auto reader = controller();
  std::string folder = writer->files().root_folder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(reader->files().root_folder(), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder + "/My Documents"));

  struct stat st {};
  ASSERT_EQ(::stat((folder + "/My Documents").c_str(), &st), 0);
  uint64_t held = writer->files().open_share(st.st_dev, st.st_ino, GENERIC_WRITE, 0);
  ASSERT_NE(held, 0u);
  EXPECT_EQ(reader->files().open_share(st.st_dev, st.st_ino, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE), 0u);
  EXPECT_FALSE(reader->files().close_share(held));  // not the reader's to close
  EXPECT_EQ(reader->files().open_share(st.st_dev, st.st_ino, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE), 0u);

  writer.reset();  // the process goes without closing
  EXPECT_TRUE(eventually([&] {
    uint64_t id = reader->files().open_share(st.st_dev, st.st_ino, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
    return id && reader->files().close_share(id);
  }));
}

}  // namespace
}  // namespace ce::device::transport
