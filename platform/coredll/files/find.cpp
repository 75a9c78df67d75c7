// Searching a folder: FindFirstFileW takes the entries that match its last part ('*' and '?'
// without regard to case) at once, in the order of their names, and FindNextFileW hands them
// out one by one.
#include <algorithm>
#include <vector>

#include "base/utf.h"
#include "coredll/files/file_system.h"
#include "coredll/kernel/handles.h"

using ce::files::fail;

namespace {

// Each search is a snapshot. FindFirstFileW resolves the path, turns every matching entry into a
// WIN32_FIND_DATAW, sorts the records and gives them to a Search kept behind a handle. The
// position in that list only moves forward: FindFirstFileW takes the first record itself, and each
// successful FindNextFileW takes the one after. Entries made or removed later do not change what a
// running search hands out.
class Search final : public ce::kernel::KernelObject {
 public:
  explicit Search(std::vector<WIN32_FIND_DATAW> found) : KernelObject(ce::kernel::Kind::Find), found_(std::move(found)) {}
  bool next(WIN32_FIND_DATAW& out) {
    if (at_ >= found_.size()) return false;
    out = found_[at_++];
    return true;
  }

 private:
  std::vector<WIN32_FIND_DATAW> found_;
  size_t at_ = 0;
};

WIN32_FIND_DATAW describe(int folder, const std::string& host_name, const std::u16string& name, const struct stat& st) {
  // Zeroed first, so a folder keeps size 0 and the name copied below ends in a NUL.
  WIN32_FIND_DATAW d{};
  d.dwFileAttributes = ce::files::attributes_of(folder, host_name, st);
  d.ftCreationTime = ce::files::creation_time_of(folder, host_name, st);
  d.ftLastAccessTime = ce::files::filetime_of(st.st_atim);
  d.ftLastWriteTime = ce::files::filetime_of(st.st_mtim);
  if (S_ISREG(st.st_mode)) {
    // The 64-bit size is split in two: 5368709120 bytes (0x140000000) give high 1 and low
    // 0x40000000.
    d.nFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
    d.nFileSizeLow = DWORD(uint64_t(st.st_size));
  }
  d.dwOID = DWORD(st.st_ino);
  // A longer name is cut to leave room for the closing NUL.
  size_t n = std::min(name.size(), size_t(MAX_PATH - 1));
  std::copy_n(name.data(), n, reinterpret_cast<char16_t*>(d.cFileName));
  return d;
}

}  // namespace

extern "C" HANDLE WINAPI FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
  if (!lpFindFileData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  ce::files::Located at = ce::files::locate(lpFileName, ce::device::Wildcards::InLastPart);
  // The root has no last part to search for, and back() below needs one.
  if (!at.error && at.path.parts.empty()) at.error = ERROR_FILE_NOT_FOUND;
  if (at.error) {
    SetLastError(at.error);
    return INVALID_HANDLE_VALUE;
  }
  const std::u16string& pattern = at.path.parts.back();
  int folder = at.place.folder.get();
  std::vector<std::pair<std::u16string, WIN32_FIND_DATAW>> found;
  // Without a wildcard, locate has already looked the entry up, so the folder is not listed. The
  // name reported is the one in place.name, not the caller's text.
  if (pattern.find_first_of(u"*?") == std::u16string::npos) {
    if (at.place.exists) {
      std::u16string name = ce::to_utf16(at.place.name);
      found.emplace_back(name, describe(folder, at.place.name, name, at.place.st));
    }
  } else {
    for (const auto& e : ce::device::FileRoot::list(folder))
      if (ce::device::file_name_matches(pattern, e.name)) found.emplace_back(e.name, describe(folder, e.host_name, e.name, e.st));
  }
  if (found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    // The exact names decide only between names that fold alike, so the order never depends on how
    // the folder was listed.
    std::u16string fa = ce::device::folded_file_name(a.first), fb = ce::device::folded_file_name(b.first);
    return fa != fb ? fa < fb : a.first < b.first;
  });
  std::vector<WIN32_FIND_DATAW> data;
  for (auto& f : found) data.push_back(f.second);
  auto search = std::make_shared<Search>(std::move(data));
  // This cannot fail, as an empty result has returned above; it leaves the second record for
  // FindNextFileW.
  search->next(*lpFindFileData);
  HANDLE h = ce::kernel::insert_handle(search);
  return h ? h : INVALID_HANDLE_VALUE;
}

extern "C" BOOL WINAPI FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
  auto search = ce::kernel::lookup_handle_as<Search>(hFindFile, ce::kernel::Kind::Find);
  if (!search) return FALSE;
  if (!lpFindFileData) return fail(ERROR_INVALID_PARAMETER);
  if (!search->next(*lpFindFileData)) return fail(ERROR_NO_MORE_FILES);
  return TRUE;
}

extern "C" BOOL WINAPI FindClose(HANDLE hFindFile) {
  // The kind is checked first so that a handle of another kind, such as an open file's, is not
  // closed here.
  if (!ce::kernel::lookup_handle(hFindFile, ce::kernel::Kind::Find)) return FALSE;
  return ce::kernel::close_handle(hFindFile);
}
