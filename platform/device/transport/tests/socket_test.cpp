// The socket's protection: the private folder, and the server's check of the peer's user.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "device/kernel/log.h"
#include "served_fixture.h"

namespace ce::device::transport {
namespace {

mode_t mode_of(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(PrivateFolder, IsMadeForTheUserOnlyAndLooseOnesAreRefused) {
  std::string base = make_temporary_folder("folder-test");
  EXPECT_EQ(mode_of(base), 0700u);

  std::string fresh = base + "/fresh";
  EXPECT_EQ(make_private_folder(fresh), std::nullopt);
  EXPECT_EQ(mode_of(fresh), 0700u);
  EXPECT_EQ(make_private_folder(fresh), std::nullopt);  // again: it is fine as it is

  std::string loose = base + "/loose";
  ::mkdir(loose.c_str(), 0700);
  ::chmod(loose.c_str(), 0755);
  auto why = make_private_folder(loose);
  ASSERT_TRUE(why);
  EXPECT_NE(why->find("has mode 0755"), std::string::npos) << *why;
  EXPECT_THROW(listen_at(loose + "/device.sock"), std::runtime_error);

  std::string file = base + "/file";
  std::ofstream(file) << "x";
  ASSERT_TRUE(make_private_folder(file));
  EXPECT_NE(make_private_folder(file)->find("is not a folder"), std::string::npos);
  std::filesystem::remove_all(base);
}

TEST(PeerCheck, OnlyTheSameUserIsServed) {
  EXPECT_TRUE(peer_allowed({1, 1000, 1000}, 1000));
  EXPECT_FALSE(peer_allowed({1, 0, 0}, 1000));
  EXPECT_FALSE(peer_allowed({1, 1001, 1000}, 1000));
}

// Runs `body` as another user in a child process; its exit status is the result.
int as_other_user(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(90);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

class PeerServer : public Served {};

TEST_F(PeerServer, AnotherUserCannotEnterTheFolderNorBeServed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const std::string path = server_->socket_path();
  // The folder keeps other users out altogether.
  EXPECT_EQ(as_other_user([&] {
              std::string error;
              Fd fd = connect_to(path, error);
              return !fd && error.find("Permission denied") != std::string::npos ? 0 : 1;
            }),
            0);
  // Were they let in, the server would still refuse them: it closes without a word.
  ::chmod(folder_.c_str(), 0711);
  ::chmod(path.c_str(), 0666);
  EXPECT_EQ(as_other_user([&] {
              std::string error;
              Fd fd = connect_to(path, error);
              if (!fd) return 2;
              char byte;
              return ::recv(fd.get(), &byte, 1, 0) == 0 ? 0 : 3;
            }),
            0);
  EXPECT_TRUE(eventually([&] {
    for (const auto& e : device_->log().since(0))
      if (e.text.find("refused a connection of user 65534") != std::string::npos) return true;
    return false;
  }));
  // The device goes on serving its own user.
  EXPECT_EQ(controller()->drivers().display_orientation(), 0);
}

}  // namespace
}  // namespace ce::device::transport
