// files ls / push / pull / rm / mkdir: the device's files, moved in and out from the host. Paths
// on the device follow the handset's rules (from the root "\", names without regard to case),
// are walked without following links, and every open is recorded in the device's table of open
// files, so a file a program holds without sharing is refused, not changed under it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "base/fd.h"
#include "base/utf.h"
#include "cectl.h"
#include "device/files/attributes.h"
#include "device/files/file_path.h"
#include "device/files/file_root.h"
#include "device/files/files.h"
#include "winbase.h"

namespace cectl {

using namespace ce::device;

namespace {

// Each files command turns a device path into a Target: the parsed path, its spelling for
// messages, and the place found for it on the host. The handlers then work relative to the folder
// descriptor in that place instead of building a full host path. Pushing, pulling and removing a
// file also ask the device's share table before any content is changed or copied. Errors on the
// device side are expressed as Windows error codes and put into words by reason; those on the host
// side carry the strerror text.
constexpr const char* kUsageText =
    "files ls [PATH] | files push HOST-FILE PATH | files pull PATH HOST-FILE | files rm PATH | files mkdir PATH";

// Codes without wording of their own are shown by number, so an unexpected error still reaches the
// user: 87 becomes "error 87".
std::string reason(uint32_t error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return "not found";
    case ERROR_PATH_NOT_FOUND: return "a folder on the way is missing";
    case ERROR_ACCESS_DENIED: return "access denied";
    case ERROR_SHARING_VIOLATION: return "a program has it open without sharing it";
    case ERROR_INVALID_NAME: return "not a name the handset allows";
    case ERROR_FILENAME_EXCED_RANGE: return "too long";
    case ERROR_ALREADY_EXISTS: return "already exists";
    case ERROR_DIR_NOT_EMPTY: return "the folder is not empty";
    default: return "error " + std::to_string(error);
  }
}

// An empty path.parts stands for the root. A place without an error may still have exists false:
// the name is free, and push and mkdir can create it in place.folder.
struct Target {
  FilePath path;
  std::u16string shown;  // the device path as the handset spells it
  FileRoot::Place place;
};

class DeviceFiles {
 public:
  explicit DeviceFiles(Session& s) : s_(s) {
    std::string folder = s.device().files().root_folder();
    if (folder.empty()) throw refusal("the device has no folder for its files (its log says why)");
    root_ = std::make_unique<FileRoot>(folder);
  }

  // A device path from the command line; a name the handset refuses is a usage error.
  static FilePath parse(const std::string& text, const std::string& what) {
    require_utf8(text, what);
    FilePath p = parse_file_path(ce::to_utf16(text));
    if (!p.ok()) throw usage_error(what + " " + quoted(text) + ": " + reason(p.error));
    return p;
  }

  // The path is moved into the Target first, so the later steps must read t.path and not the
  // parameter. The shown spelling is filled in before the lookup because fail puts it in the
  // message. A missing last name is not an error here; callers check place.exists themselves.
  Target locate(FilePath path) const {
    Target t{std::move(path), {}, {}};
    t.shown = join_file_path(t.path.parts);
    t.place = root_->locate(t.path.parts);
    if (t.place.error) fail(t, t.place.error);
    return t;
  }

  // Being noreturn, it lets callers use a descriptor or place straight after the check, with no
  // return statement.
  [[noreturn]] static void fail(const Target& t, uint32_t error) {
    throw refusal(ce::to_utf8(t.shown) + ": " + reason(error));
  }

  // Records an open of the file in the device's table for as long as the result lives.
  struct Share {
    Files& files;
    uint64_t id;
    ~Share() { files.close_share(id); }
  };
  std::unique_ptr<Share> share(const Target& t, int fd, uint32_t access, uint32_t share_mode) const {
    struct stat st {};
    // The file is identified by the device and inode numbers of the open descriptor, not by its
    // name, so the table is asked about the very file that was opened even if the name has changed
    // since.
    if (::fstat(fd, &st) != 0) fail(t, ERROR_ACCESS_DENIED);
    uint64_t id = s_.device().files().open_share(st.st_dev, st.st_ino, access, share_mode);
    // An id of 0 is the table's refusal. It is returned as null and not thrown, because push has
    // to remove a file it has just created before it reports the error.
    if (!id) return nullptr;
    return std::make_unique<Share>(Share{s_.device().files(), id});
  }

 private:
  Session& s_;
  std::unique_ptr<FileRoot> root_;
};

// Gives UTC in whole seconds; the nanoseconds are dropped. A tv_sec of 0 becomes
// "1970-01-01T00:00:00Z", 20 characters, which fits the buffer with its terminator.
std::string iso_time(const struct timespec& t) {
  char text[32];
  struct tm tm {};
  gmtime_r(&t.tv_sec, &tm);
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

int files_ls(Session& s, Args& a) {
  expect_count(a, 0, 1, "usage: cectl files ls [PATH]");
  DeviceFiles files(s);
  Target t = files.locate(DeviceFiles::parse(a.empty() ? "\\" : a[0], "PATH"));
  if (!t.place.exists) DeviceFiles::fail(t, ERROR_FILE_NOT_FOUND);
  struct Entry {
    std::u16string name;
    std::string host;
    struct stat st;
  };
  std::vector<Entry> entries;
  int folder = t.place.folder.get();
  // Declared outside the branch so that the descriptor stays open for the loop below, where
  // attributes_of looks up each entry relative to it.
  ce::Fd listed;
  if (S_ISDIR(t.place.st.st_mode)) {
    listed.reset(open_beneath(folder, t.place.name, O_RDONLY | O_DIRECTORY));
    if (!listed) DeviceFiles::fail(t, ERROR_ACCESS_DENIED);
    for (auto& e : FileRoot::list(listed.get())) entries.push_back({e.name, e.host_name, e.st});
    folder = listed.get();
    // Folded names are compared, so the order does not depend on upper or lower case.
    std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
      return folded_file_name(x.name) < folded_file_name(y.name);
    });
  } else {
    // A path that names a file lists that one entry, and folder stays the descriptor of the folder
    // that contains it.
    entries.push_back({ce::to_utf16(t.place.name), t.place.name, t.place.st});
  }
  Json list = Json::array();
  std::string text;
  for (const Entry& e : entries) {
    bool dir = S_ISDIR(e.st.st_mode);
    uint32_t attributes = attributes_of(folder, e.host, e.st);
    std::string name = ce::to_utf8(e.name);
    std::string modified = iso_time(e.st.st_mtim);
    list.push(Json::object()
                  .set("name", name)
                  .set("folder", dir)
                  .set("size", dir ? uint64_t(0) : uint64_t(e.st.st_size))
                  .set("attributes", attributes)
                  .set("read_only", (attributes & FILE_ATTRIBUTE_READONLY) != 0)
                  .set("modified", modified));
    char line[64];
    if (dir) std::snprintf(line, sizeof line, "%-12s", "<folder>");
    else std::snprintf(line, sizeof line, "%12llu", static_cast<unsigned long long>(e.st.st_size));
    text += std::string(line) + "  " + modified + "  " + name + "\n";
  }
  // Drops the last line's newline. An empty folder leaves the text empty, and pop_back on an empty
  // string is undefined.
  if (!text.empty()) text.pop_back();
  s.print(Json::object().set("path", ce::to_utf8(t.shown)).set("entries", list), text);
  return 0;
}

// The host file is opened and checked before the device is touched. The target is located once,
// and a second time under the host file's name if it turns out to be a folder.
int files_push(Session& s, Args& a) {
  expect_count(a, 2, 2, "usage: cectl files push HOST-FILE PATH");
  const std::string& host = a[0];
  ce::Fd in(::open(host.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat source {};
  if (!in || ::fstat(in.get(), &source) != 0) throw refusal("cannot read " + host + ": " + std::strerror(errno));
  if (!S_ISREG(source.st_mode)) throw refusal(host + " is not a file");
  DeviceFiles files(s);
  FilePath path = DeviceFiles::parse(a[1], "PATH");
  Target t = files.locate(path);
  bool into_folder = t.path.parts.empty() || (t.place.exists && S_ISDIR(t.place.st.st_mode)) || a[1].back() == '\\' ||
                     a[1].back() == '/';
  if (into_folder) {
    // Into the folder, under the host file's name.
    std::string name = std::filesystem::path(host).filename().string();
    // The host name goes through the same parser as a typed path, since a host may allow names
    // that the handset refuses.
    path = DeviceFiles::parse(ce::to_utf8(join_file_path(t.path.parts)) + "\\" + name, "HOST-FILE's name");
    t = files.locate(path);
  }
  // Checked after the folder case, so it also catches a folder that already bears the host file's
  // name inside the target folder.
  if (t.place.exists && !S_ISREG(t.place.st.st_mode)) DeviceFiles::fail(t, ERROR_ACCESS_DENIED);
  if (t.place.exists && is_read_only(t.place.folder.get(), t.place.name, t.place.st)) DeviceFiles::fail(t, ERROR_ACCESS_DENIED);
  bool created = !t.place.exists;
  // O_EXCL makes the open fail if the name has appeared since it was located, so created really
  // means made by this call. O_TRUNC is left out because the share table has not been asked yet.
  ce::Fd out(open_beneath(t.place.folder.get(), t.place.name, O_WRONLY | (created ? O_CREAT | O_EXCL : 0), 0600));
  if (!out) DeviceFiles::fail(t, errno == ENOENT ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
  auto held = files.share(t, out.get(), GENERIC_WRITE, 0);
  if (!held) {
    // Only a file made by this call is removed; an existing one has not been changed at this
    // point.
    if (created) ::unlinkat(t.place.folder.get(), t.place.name.c_str(), 0);
    DeviceFiles::fail(t, ERROR_SHARING_VIOLATION);
  }
  // The old content goes only after the share request was granted. Emptying the file first also
  // keeps no tail of a longer old version behind the new bytes.
  if (::ftruncate(out.get(), 0) != 0) DeviceFiles::fail(t, ERROR_ACCESS_DENIED);
  std::vector<char> buffer(64 * 1024);
  uint64_t total = 0;
  for (;;) {
    ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw refusal("cannot read " + host + ": " + std::strerror(errno));
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      // A write may take less than it was given. If 65536 bytes were read and 40000 are written,
      // the next turn starts at offset 40000 with the remaining 25536.
      ssize_t w = ::write(out.get(), buffer.data() + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) throw refusal(ce::to_utf8(t.shown) + ": cannot write: " + std::strerror(errno));
      done += w;
    }
    total += uint64_t(n);
  }
  // A host program stays one, so that the device can run it from there.
  ::fchmod(out.get(), (source.st_mode & S_IXUSR) ? 0700 : 0600);
  // Closed explicitly because some file systems report a failed write only at this point; success
  // must not be printed before it.
  if (!out.close()) throw refusal(ce::to_utf8(t.shown) + ": cannot write: " + std::strerror(errno));
  s.print(Json::object().set("ok", true).set("path", ce::to_utf8(t.shown)).set("bytes", total),
          "pushed " + std::to_string(total) + " bytes to " + ce::to_utf8(t.shown));
  return 0;
}

// The device file is located, opened and granted by the share table before the host file is
// opened, because that open truncates: a refusal on the device side leaves an existing host file
// as it was.
int files_pull(Session& s, Args& a) {
  expect_count(a, 2, 2, "usage: cectl files pull PATH HOST-FILE");
  DeviceFiles files(s);
  Target t = files.locate(DeviceFiles::parse(a[0], "PATH"));
  if (!t.place.exists) DeviceFiles::fail(t, ERROR_FILE_NOT_FOUND);
  if (!S_ISREG(t.place.st.st_mode)) DeviceFiles::fail(t, ERROR_ACCESS_DENIED);
  ce::Fd in(open_beneath(t.place.folder.get(), t.place.name, O_RDONLY));
  if (!in) DeviceFiles::fail(t, ERROR_ACCESS_DENIED);
  auto held = files.share(t, in.get(), GENERIC_READ, FILE_SHARE_READ);
  if (!held) DeviceFiles::fail(t, ERROR_SHARING_VIOLATION);
  std::string host = a[1];
  std::error_code ec;
  // For a host folder the device file's own name is added. The error_code form does not throw, so
  // a host path that cannot be examined counts as no folder and the open below reports the
  // problem.
  if (std::filesystem::is_directory(host, ec)) host = (std::filesystem::path(host) / t.place.name).string();
  ce::Fd out(::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!out) throw refusal("cannot write " + host + ": " + std::strerror(errno));
  std::vector<char> buffer(64 * 1024);
  uint64_t total = 0;
  for (;;) {
    ssize_t n = ::read(in.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw refusal(ce::to_utf8(t.shown) + ": cannot read: " + std::strerror(errno));
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out.get(), buffer.data() + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) throw refusal("cannot write " + host + ": " + std::strerror(errno));
      done += w;
    }
    total += uint64_t(n);
  }
  if (!out.close()) throw refusal("cannot write " + host + ": " + std::strerror(errno));
  s.print(Json::object().set("ok", true).set("path", host).set("bytes", total),
          "pulled " + std::to_string(total) + " bytes to " + host);
  return 0;
}

int files_rm(Session& s, Args& a) {
  expect_count(a, 1, 1, "usage: cectl files rm PATH");
  DeviceFiles files(s);
  Target t = files.locate(DeviceFiles::parse(a[0], "PATH"));
  // The root has no parts and cannot be removed.
  if (t.path.parts.empty()) DeviceFiles::fail(t, ERROR_ACCESS_DENIED);
  if (!t.place.exists) DeviceFiles::fail(t, ERROR_FILE_NOT_FOUND);
  int folder = t.place.folder.get();
  if (is_read_only(folder, t.place.name, t.place.st)) DeviceFiles::fail(t, ERROR_ACCESS_DENIED);
  if (S_ISDIR(t.place.st.st_mode)) {
    // AT_REMOVEDIR removes an empty folder only, so nothing is deleted recursively. POSIX lets a
    // system report a folder with content as either ENOTEMPTY or EEXIST, hence both are tested.
    if (::unlinkat(folder, t.place.name.c_str(), AT_REMOVEDIR) != 0)
      DeviceFiles::fail(t, errno == ENOTEMPTY || errno == EEXIST ? ERROR_DIR_NOT_EMPTY : ERROR_ACCESS_DENIED);
  } else {
    // Nothing is read from the file; the descriptor is needed because share identifies the file
    // through it.
    ce::Fd fd(open_beneath(folder, t.place.name, O_RDONLY));
    if (!fd) DeviceFiles::fail(t, ERROR_ACCESS_DENIED);
    auto held = files.share(t, fd.get(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    if (!held) DeviceFiles::fail(t, ERROR_SHARING_VIOLATION);
    if (::unlinkat(folder, t.place.name.c_str(), 0) != 0) DeviceFiles::fail(t, ERROR_ACCESS_DENIED);
  }
  s.done("removed " + ce::to_utf8(t.shown));
  return 0;
}

int files_mkdir(Session& s, Args& a) {
  expect_count(a, 1, 1, "usage: cectl files mkdir PATH");
  DeviceFiles files(s);
  Target t = files.locate(DeviceFiles::parse(a[0], "PATH"));
  // The root counts as existing, just like a name already taken by a file or a folder.
  if (t.path.parts.empty() || t.place.exists) DeviceFiles::fail(t, ERROR_ALREADY_EXISTS);
  // Makes a single level. If the name is created by someone else after the lookup, mkdirat fails
  // and the result is access denied.
  if (::mkdirat(t.place.folder.get(), t.place.name.c_str(), 0700) != 0) DeviceFiles::fail(t, ERROR_ACCESS_DENIED);
  s.done("made " + ce::to_utf8(t.shown));
  return 0;
}

}  // namespace

// Removes the command word, so that each handler finds its first own argument at a[0] and checks
// the count itself.
int cmd_files(Session& s, Args& a) {
  if (a.empty()) throw usage_error(std::string("usage: cectl ") + kUsageText);
  std::string sub = a[0];
  a.erase(a.begin());
  if (sub == "ls") return files_ls(s, a);
  if (sub == "push") return files_push(s, a);
  if (sub == "pull") return files_pull(s, a);
  if (sub == "rm") return files_rm(s, a);
  if (sub == "mkdir") return files_mkdir(s, a);
  throw usage_error("unknown files command " + sub + " (" + kUsageText + ")");
}

}  // namespace cectl
