/*
 * Turns typed fields into length-prefixed binary frames and back. A Writer appends tagged fields
 * behind space kept for the header, and finish fills in the length and id and hands the buffer
 * over. On the other side decode_frame checks the structure of the received bytes and reports a
 * complete frame, a need for more bytes or a malformed frame with its reason. A Reader then walks
 * the decoded fields in order with one position, next_, and throws a ProtocolError when a field is
 * not what the caller expects.
 */
#include "device/transport/wire.h"

#include <cstring>

#include "base/utf.h"

namespace ce::device::wire {
namespace {

// Little-endian whatever the host's byte order, and p needs no alignment. The casts come before
// the shifts because a byte of 0x80 or more shifted by 24 would not fit an int. The caller makes
// sure that four bytes are there.
uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

uint64_t get64(const uint8_t* p) { return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32; }

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. Returns the offset of
// the first bad byte, or npos.
size_t bad_utf8_at(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<uint8_t>(s[i]);
    // n is the number of continuation bytes and min the smallest code point that needs this
    // length. C0 80 decodes to 0, below its min of 0x80, and is refused as overlong.
    size_t n;
    uint32_t cp, min;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; min = 0x10000; }
    else return i;
    // The last continuation byte would be at i + n, so E2 82 alone (i = 0, n = 2, size 2) stops
    // here before anything past the end is read.
    if (i + n >= s.size()) return i;  // truncated sequence
    for (size_t k = 1; k <= n; ++k) {
      auto d = static_cast<uint8_t>(s[i + k]);
      if ((d & 0xC0) != 0x80) return i;
      cp = cp << 6 | (d & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
    i += n + 1;
  }
  return std::string_view::npos;
}

Decoded malformed(std::string error) {
  Decoded d;
  d.status = Decoded::Status::Malformed;
  d.error = std::move(error);
  return d;
}

}  // namespace

const char* tag_name(Tag tag) {
  switch (tag) {
    case Tag::U64: return "u64";
    case Tag::Bytes: return "bytes";
    case Tag::Text: return "text";
    case Tag::Text16: return "text16";
  }
  return "unknown";
}

// The order of the checks matters: the limit is tested as soon as the length is known, so an
// oversized frame is refused instead of waited for. Malformed input is reported in the result, not
// thrown.
Decoded decode_frame(std::span<const uint8_t> in, uint32_t limit) {
  // A Decoded starts as NeedMore, so the two early returns below only have to set needed.
  Decoded d;
  if (in.size() < kLengthSize) {
    d.needed = kHeaderSize;
    return d;
  }
  const uint32_t length = get32(in.data());
  if (length > limit) {
    return malformed("frame of " + std::to_string(length) + " bytes exceeds the limit of " + std::to_string(limit));
  }
  if (length < kHeaderSize - kLengthSize) {
    return malformed("frame of " + std::to_string(length) + " bytes is shorter than its " +
                     std::to_string(kHeaderSize - kLengthSize) + "-byte header");
  }
  // Widened before the addition, so that where size_t has 64 bits a length near the 32-bit maximum
  // cannot wrap.
  const size_t total = kLengthSize + size_t{length};
  if (in.size() < total) {
    d.needed = total;
    return d;
  }
  const uint8_t* p = in.data();
  Frame f;
  f.id = get32(p + 4);
  f.method = uint16_t(p[8] | p[9] << 8);
  if (p[10] > uint8_t(Kind::Notice)) return malformed("frame kind " + std::to_string(p[10]) + " is unknown");
  f.kind = Kind(p[10]);
  if (p[11] != 0) return malformed("reserved header byte is " + std::to_string(p[11]) + ", not 0");

  // at never passes total, which keeps each total - at below from wrapping around. Bytes of a
  // following frame lie beyond total and are not looked at.
  size_t at = kHeaderSize;
  while (at < total) {
    const size_t index = f.fields.size() + 1;
    const std::string where = "field " + std::to_string(index) + " at offset " + std::to_string(at);
    const uint8_t tag = p[at++];
    Field field;
    if (tag == uint8_t(Tag::U64)) {
      if (total - at < 8) return malformed(where + " (u64): 8 bytes needed, " + std::to_string(total - at) + " left");
      field.tag = Tag::U64;
      field.number = get64(p + at);
      at += 8;
    } else if (tag >= uint8_t(Tag::Bytes) && tag <= uint8_t(Tag::Text16)) {
      field.tag = Tag(tag);
      if (total - at < 4) {
        return malformed(where + " (" + tag_name(field.tag) + "): length needs 4 bytes, " + std::to_string(total - at) +
                         " left");
      }
      const uint32_t size = get32(p + at);
      at += 4;
      // Compared with what is left, not as at + size > total, so a huge size cannot overflow the
      // sum.
      if (size > total - at) {
        return malformed(where + " (" + tag_name(field.tag) + "): length " + std::to_string(size) +
                         " runs past the end of the frame (" + std::to_string(total - at) + " bytes left)");
      }
      // The data is copied, so the frame does not depend on the caller's buffer afterwards.
      field.data.assign(reinterpret_cast<const char*>(p + at), size);
      at += size;
      // Reader::text16 relies on this check when it takes the bytes in pairs.
      if (field.tag == Tag::Text16 && size % 2) {
        return malformed(where + " (text16): odd length " + std::to_string(size));
      }
      if (field.tag == Tag::Text) {
        if (size_t bad = bad_utf8_at(field.data); bad != std::string_view::npos) {
          return malformed(where + " (text): invalid UTF-8 at byte " + std::to_string(bad));
        }
      }
    } else {
      return malformed(where + ": unknown tag " + std::to_string(tag));
    }
    f.fields.push_back(std::move(field));
  }
  d.status = Decoded::Status::Complete;
  d.frame = std::move(f);
  d.consumed = total;
  return d;
}

// The length and id stay 0 until finish, and the reserved byte at offset 11 stays 0 for good, as
// decode_frame demands.
Writer::Writer(uint16_t method, Kind kind) : method_(method) {
  out_.resize(kHeaderSize, 0);
  out_[8] = uint8_t(method);
  out_[9] = uint8_t(method >> 8);
  out_[10] = uint8_t(kind);
}

void Writer::put32(uint32_t v) {
  for (int i = 0; i < 4; ++i) out_.push_back(uint8_t(v >> (8 * i)));
}

Writer& Writer::u64(uint64_t v) {
  out_.push_back(uint8_t(Tag::U64));
  for (int i = 0; i < 8; ++i) out_.push_back(uint8_t(v >> (8 * i)));
  return *this;
}

// The size is checked before it is narrowed to 32 bits and before anything is appended, so a
// refused field leaves the buffer as it was.
void Writer::blob(Tag tag, const void* data, size_t size) {
  if (size > kMaxFrame) throw ProtocolError("a field of " + std::to_string(size) + " bytes cannot be sent");
  out_.push_back(uint8_t(tag));
  put32(uint32_t(size));
  const auto* b = static_cast<const uint8_t*>(data);
  out_.insert(out_.end(), b, b + size);
}

Writer& Writer::bytes(std::span<const uint8_t> v) {
  blob(Tag::Bytes, v.data(), v.size());
  return *this;
}

Writer& Writer::text(std::string_view utf8) {
  // Ill-formed input travels with U+FFFD in place of the bad bytes, as every UTF-8 of the device
  // does, so that a frame never fails the receiver's check.
  if (bad_utf8_at(utf8) != std::string_view::npos) {
    std::string clean = ce::to_utf8(ce::to_utf16(utf8));
    blob(Tag::Text, clean.data(), clean.size());
    return *this;
  }
  blob(Tag::Text, utf8.data(), utf8.size());
  return *this;
}

// Low byte first on any host: U+1F50B is the pair D83D DD0B and goes out as 3D D8 0B DD.
Writer& Writer::text16(std::u16string_view v) {
  std::string le;
  le.reserve(v.size() * 2);
  for (char16_t c : v) {
    le.push_back(char(c & 0xFF));
    le.push_back(char(c >> 8));
  }
  blob(Tag::Text16, le.data(), le.size());
  return *this;
}

// Fields that each fit may still add up to too much, hence a second check on the whole. The buffer
// is moved out, so a Writer makes one frame and must not be used afterwards.
std::vector<uint8_t> Writer::finish(uint32_t id) {
  const size_t length = out_.size() - kLengthSize;
  if (length > kMaxFrame) throw ProtocolError("a frame of " + std::to_string(length) + " bytes exceeds the limit");
  for (int i = 0; i < 4; ++i) {
    out_[size_t(i)] = uint8_t(length >> (8 * i));
    out_[size_t(4 + i)] = uint8_t(id >> (8 * i));
  }
  return std::move(out_);
}

Reader::Reader(const Frame& frame, std::string context) : frame_(frame), context_(std::move(context)) {}

// next_ counts from 0 and messages count from 1, as decode_frame does. It names the field at the
// current position, so a caller that has already taken the field must step back first.
void Reader::fail(const char* name, const std::string& what) const {
  throw ProtocolError(context_ + ": field " + std::to_string(next_ + 1) + " '" + name + "': " + what);
}

const Field& Reader::take(const char* name, Tag tag) {
  if (next_ >= frame_.fields.size()) fail(name, std::string("missing (") + tag_name(tag) + " expected)");
  const Field& f = frame_.fields[next_];
  if (f.tag != tag) fail(name, std::string(tag_name(tag)) + " expected, " + tag_name(f.tag) + " found");
  // Moves on only after both checks, so a failure above still names the right field.
  ++next_;
  return f;
}

uint64_t Reader::u64(const char* name) { return take(name, Tag::U64).number; }

uint32_t Reader::u32(const char* name) { return uint32_t(unsigned_within(name, 32)); }

uint64_t Reader::unsigned_within(const char* name, unsigned bits) {
  uint64_t v = take(name, Tag::U64).number;
  // The test of bits comes first because shifting a 64-bit value by 64 is undefined. For 2^40 and
  // 32 bits the shift leaves 256, so the value is refused.
  if (bits < 64 && v >> bits) refuse_last(name, std::to_string(v) + " does not fit " + std::to_string(bits) + " bits");
  return v;
}

void Reader::refuse_last(const char* name, const std::string& what) {
  --next_;
  fail(name, what);
}

// The number is read back as two's complement: -5 travels as FFFFFFFFFFFFFFFB and is -5 again
// after the cast, before the range is checked.
int32_t Reader::i32(const char* name) {
  auto v = static_cast<int64_t>(take(name, Tag::U64).number);
  if (v < INT32_MIN || v > INT32_MAX) {
    --next_;
    fail(name, std::to_string(v) + " does not fit 32 bits");
  }
  return int32_t(v);
}

bool Reader::boolean(const char* name) {
  uint64_t v = take(name, Tag::U64).number;
  if (v > 1) {
    --next_;
    fail(name, std::to_string(v) + " is not 0 or 1");
  }
  return v == 1;
}

std::vector<uint8_t> Reader::bytes(const char* name) {
  const std::string& d = take(name, Tag::Bytes).data;
  return {d.begin(), d.end()};
}

std::string Reader::text(const char* name) { return take(name, Tag::Text).data; }

std::u16string Reader::text16(const char* name) {
  const std::string& d = take(name, Tag::Text16).data;
  std::u16string out(d.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    // The casts to uint8_t keep a byte such as E9 from being sign-extended where char is signed,
    // which would spoil the other half of the unit.
    out[i] = char16_t(uint8_t(d[2 * i]) | uint8_t(d[2 * i + 1]) << 8);
  }
  return out;
}

// The reads themselves do not notice surplus fields, so a caller that wants an exact match calls
// this after its last read.
void Reader::end() {
  if (next_ < frame_.fields.size()) {
    throw ProtocolError(context_ + ": " + std::to_string(frame_.fields.size() - next_) + " unexpected field(s) from field " +
                        std::to_string(next_ + 1));
  }
}

}  // namespace ce::device::wire
