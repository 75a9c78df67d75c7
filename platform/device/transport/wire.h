// The device socket's wire format: length-prefixed binary frames.
//
//   u32  length of what follows (8 .. limit)
//   u32  request id (a reply carries the id of its request)
//   u16  method
//   u8   kind: request, reply, failure, push, notice
//   u8   reserved, 0
//   fields, each a u8 tag and its value:
//     1 u64     8 bytes
//     2 bytes   u32 length + bytes
//     3 text    u32 length + UTF-8
//     4 text16  u32 length + UTF-16 code units (an even length)
//
// All numbers are little-endian. decode_frame() is a pure function over bytes: it never reads
// past the buffer and refuses a frame that is malformed or larger than the limit with a message
// that says what and where. Reader then gives the fields in order with their types checked, and
// names the field that is missing or of the wrong type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ce::device::wire {

inline constexpr uint32_t kMaxFrame = 16u << 20;  // bytes after the length word
inline constexpr size_t kLengthSize = 4;
inline constexpr size_t kHeaderSize = 12;  // length, id, method, kind, reserved

enum class Kind : uint8_t {
  Request = 0,  // expects a Reply (or a Failure) with the same id
  Reply = 1,
  Failure = 2,  // the request was refused; one text field says why
  Push = 3,     // from the device to a process, on its channel
  Notice = 4,   // one-way, no answer
};

enum class Tag : uint8_t { U64 = 1, Bytes = 2, Text = 3, Text16 = 4 };
const char* tag_name(Tag tag);

struct Field {
  Tag tag = Tag::U64;
  uint64_t number = 0;  // U64
  std::string data;     // Bytes, Text (UTF-8) and Text16 (UTF-16LE bytes)
};

struct Frame {
  uint32_t id = 0;
  uint16_t method = 0;
  Kind kind = Kind::Request;
  std::vector<Field> fields;
};

struct Decoded {
  enum class Status { Complete, NeedMore, Malformed };
  Status status = Status::NeedMore;
  Frame frame;          // Complete
  size_t consumed = 0;  // Complete: bytes of the frame, length word included
  size_t needed = 0;    // NeedMore: bytes the whole frame (or its header) takes
  std::string error;    // Malformed
};

// Decodes the frame at the start of `bytes`.
Decoded decode_frame(std::span<const uint8_t> bytes, uint32_t limit = kMaxFrame);

// A violation of the protocol: a malformed frame, a field missing or of the wrong type.
struct ProtocolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Builds one frame.
class Writer {
 public:
  Writer(uint16_t method, Kind kind);
  Writer& u64(uint64_t v);
  Writer& i64(int64_t v) { return u64(static_cast<uint64_t>(v)); }
  Writer& boolean(bool v) { return u64(v ? 1 : 0); }
  Writer& bytes(std::span<const uint8_t> v);
  Writer& text(std::string_view utf8);
  Writer& text16(std::u16string_view v);
  // The finished frame with its id and length filled in.
  std::vector<uint8_t> finish(uint32_t id);
  uint16_t method() const { return method_; }

 private:
  void put32(uint32_t v);
  void blob(Tag tag, const void* data, size_t size);
  std::vector<uint8_t> out_;
  uint16_t method_;
};

// Reads the fields of a frame in order. `context` names the frame in errors ("request
// registry.query_value").
class Reader {
 public:
  Reader(const Frame& frame, std::string context);
  uint64_t u64(const char* name);
  int64_t i64(const char* name) { return static_cast<int64_t>(u64(name)); }
  uint32_t u32(const char* name);  // refuses a value above 32 bits
  uint64_t unsigned_within(const char* name, unsigned bits);  // refuses a value above `bits` bits
  int32_t i32(const char* name);   // a sign-extended 32-bit value
  bool boolean(const char* name);  // 0 or 1
  std::vector<uint8_t> bytes(const char* name);
  std::string text(const char* name);
  std::u16string text16(const char* name);
  bool more() const { return next_ < frame_.fields.size(); }
  // Refuses fields left over.
  void end();
  // Refuses the field just read, naming it and saying why.
  [[noreturn]] void refuse_last(const char* name, const std::string& what);
  const Frame& frame() const { return frame_; }

 private:
  const Field& take(const char* name, Tag tag);
  [[noreturn]] void fail(const char* name, const std::string& what) const;
  const Frame& frame_;
  std::string context_;
  size_t next_ = 0;
};

}  // namespace ce::device::wire
