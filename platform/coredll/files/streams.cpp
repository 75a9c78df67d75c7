#include "coredll/files/streams.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/utf.h"
#include "coredll/nls/code_pages.h"

namespace ce::files {

int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    case ERROR_DISK_FULL:
      return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    default:
      return EIO;
  }
}

namespace {

struct Mode {
  DWORD access = 0;
  DWORD disposition = 0;
  bool append = false;
  bool binary = false;
};

// "r", "w", "a", each with '+', 'b' or 't' after it in any order; nothing when malformed.
bool parse_mode(std::u16string_view text, Mode& m) {
  if (text.empty()) return false;
  switch (text[0]) {
    case u'r': m.access = GENERIC_READ, m.disposition = OPEN_EXISTING; break;
    case u'w': m.access = GENERIC_WRITE, m.disposition = CREATE_ALWAYS; break;
    case u'a': m.access = GENERIC_WRITE, m.disposition = OPEN_ALWAYS, m.append = true; break;
    default: return false;
  }
  for (char16_t c : text.substr(1)) {
    if (c == u'+') m.access = GENERIC_READ | GENERIC_WRITE;
    else if (c == u'b') m.binary = true;
    else if (c == u't') m.binary = false;
    else return false;
  }
  return true;
}

// A text stream is unbuffered in the C library, which then asks for each character it takes
// and writes each call's text at once, so that its positions are those of the file's bytes;
// the stream reads ahead itself, and gives back what it read ahead before any move or write.
struct Stream {
  HANDLE file = INVALID_HANDLE_VALUE;
  Mode mode;
  FILE* self = nullptr;
  std::vector<char> ahead;  // text streams: bytes read from the file, not taken yet
  size_t at = 0;
};

struct Streams {
  std::mutex mutex;
  std::map<FILE*, bool> binary;
};

Streams& streams() {
  static Streams s;
  return s;
}

bool raw_read(HANDLE h, char* out, size_t size, size_t& got) {
  DWORD n = 0;
  if (!ReadFile(h, out, DWORD(size), &n, nullptr)) {
    errno = errno_of(GetLastError());
    return false;
  }
  got = n;
  return true;
}

bool raw_write(HANDLE h, const char* in, size_t size) {
  DWORD n = 0;
  if (!WriteFile(h, in, DWORD(size), &n, nullptr) || n != size) {
    errno = errno_of(GetLastError());
    return false;
  }
  return true;
}

// Puts the file's pointer back where the stream is.
bool give_back(Stream& s) {
  size_t left = s.ahead.size() - s.at;
  s.ahead.clear();
  s.at = 0;
  if (left == 0) return true;
  if (SetFilePointer(s.file, -LONG(left), nullptr, FILE_CURRENT) == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
    errno = EIO;
    return false;
  }
  return true;
}

// The next byte of a text stream: 1, 0 at the end, -1 on an error.
int next_byte(Stream& s, char& c, bool take) {
  if (s.at == s.ahead.size()) {
    s.ahead.resize(4096);
    s.at = 0;
    size_t got = 0;
    bool ok = raw_read(s.file, s.ahead.data(), s.ahead.size(), got);
    s.ahead.resize(ok ? got : 0);
    if (!ok) return -1;
    if (got == 0) return 0;
  }
  c = s.ahead[s.at];
  if (take) ++s.at;
  return 1;
}

ssize_t read_stream(void* cookie, char* out, size_t size) {
  auto* s = static_cast<Stream*>(cookie);
  if (size > 0x7FFFFFFF) size = 0x7FFFFFFF;
  if (s->mode.binary) {
    size_t got = 0;
    return raw_read(s->file, out, size, got) ? ssize_t(got) : -1;
  }
  // "\r\n" becomes "\n".
  size_t w = 0;
  while (w < size) {
    char c = 0;
    int r = next_byte(*s, c, true);
    if (r < 0) return w ? ssize_t(w) : -1;
    if (r == 0) break;
    if (c == '\r') {
      char n = 0;
      r = next_byte(*s, n, false);
      if (r < 0) return w ? ssize_t(w) : -1;
      if (r == 1 && n == '\n') {
        ++s->at;
        c = '\n';
      }
    }
    out[w++] = c;
  }
  return ssize_t(w);
}

ssize_t write_stream(void* cookie, const char* in, size_t size) {
  auto* s = static_cast<Stream*>(cookie);
  if (!give_back(*s)) return -1;
  if (s->mode.append) SetFilePointer(s->file, 0, nullptr, FILE_END);
  if (s->mode.binary) return raw_write(s->file, in, size) ? ssize_t(size) : -1;
  std::string out;
  out.reserve(size + size / 8);
  for (size_t i = 0; i < size; ++i) {
    if (in[i] == '\n') out += '\r';
    out += in[i];
  }
  return raw_write(s->file, out.data(), out.size()) ? ssize_t(size) : -1;
}

int seek_stream(void* cookie, off64_t* offset, int whence) {
  auto* s = static_cast<Stream*>(cookie);
  if (!give_back(*s)) return -1;
  DWORD method = whence == SEEK_SET ? FILE_BEGIN : whence == SEEK_CUR ? FILE_CURRENT : FILE_END;
  LONG high = LONG(uint64_t(*offset) >> 32);
  DWORD low = SetFilePointer(s->file, LONG(uint32_t(*offset)), &high, method);
  if (low == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
    errno = EINVAL;
    return -1;
  }
  *offset = off64_t(uint64_t(uint32_t(high)) << 32 | low);
  return 0;
}

int close_stream(void* cookie) {
  std::unique_ptr<Stream> s(static_cast<Stream*>(cookie));
  {
    std::lock_guard lock(streams().mutex);
    streams().binary.erase(s->self);
  }
  return CloseHandle(s->file) ? 0 : -1;
}

// The C library's modes for the same opening: fopencookie only checks them.
const char* host_mode(const Mode& m) {
  bool r = m.access & GENERIC_READ, w = m.access & GENERIC_WRITE;
  if (m.append) return r ? "a+" : "a";
  if (r && w) return "r+";
  return w ? "w" : "r";
}

}  // namespace

namespace {

FILE* open_stream(const std::u16string& path, std::u16string_view mode_text) {
  Mode mode;
  if (!parse_mode(mode_text, mode)) {
    errno = EINVAL;
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(path.c_str()), mode.access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, mode.disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    errno = errno_of(GetLastError());
    return nullptr;
  }
  auto stream = std::make_unique<Stream>();
  stream->file = h;
  stream->mode = mode;
  cookie_io_functions_t io{read_stream, write_stream, seek_stream, close_stream};
  FILE* f = ::fopencookie(stream.get(), host_mode(mode), io);
  if (!f) {
    CloseHandle(h);
    return nullptr;
  }
  if (!mode.binary) setvbuf(f, nullptr, _IONBF, 0);
  stream.release()->self = f;  // the stream's close frees it
  std::lock_guard lock(streams().mutex);
  streams().binary[f] = mode.binary;
  return f;
}

}  // namespace

bool is_binary_stream(FILE* stream) {
  std::lock_guard lock(streams().mutex);
  auto it = streams().binary.find(stream);
  return it != streams().binary.end() && it->second;
}

}  // namespace ce::files

namespace ce::files {

// Narrow text of the handset is in the Western code page.
std::u16string widen_ansi(const char* text) {
  std::u16string out;
  for (const char* p = text; *p; ++p) out += ce::nls::to_char(ce::nls::CodePage::Western, static_cast<unsigned char>(*p));
  return out;
}

}  // namespace ce::files

extern "C" FILE* ce_fopen(const char* path, const char* mode) {
  if (!path || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  return ce::files::open_stream(ce::files::widen_ansi(path), ce::files::widen_ansi(mode));
}

extern "C" FILE* _wfopen(const wchar_t* path, const wchar_t* mode) {
  if (!path || !mode) {
    errno = EINVAL;
    return nullptr;
  }
  return ce::files::open_stream(std::u16string(ce::view16(path)), ce::view16(mode));
}
