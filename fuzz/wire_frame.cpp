// The device socket's frame decoder, fed a byte stream as a socket end reads it: frame after
// frame until the bytes run out or a frame is refused. A decoded frame lies inside the bytes and
// is written again byte for byte from its fields; its fields read back with their own types and
// are refused, with a protocol error, under any other; a frame that needs more bytes asks for
// more than there are.
#include <cstdint>
#include <span>
#include <string>

#include "check.h"
#include "device/transport/wire.h"

using namespace ce::device::wire;

namespace {

void check_fields(const Frame& frame) {
  Reader r(frame, "fuzz frame");
  for (const Field& f : frame.fields) {
    // First the wrong type (refused, the field stays), then the right one.
    bool refused = false;
    try {
      if (f.tag == Tag::U64) (void)r.text("field"); else (void)r.u64("field");
    } catch (const ProtocolError&) {
      refused = true;
    }
    FUZZ_CHECK(refused, "a %s field read as another type", tag_name(f.tag));
    switch (f.tag) {
      case Tag::U64: FUZZ_CHECK(r.u64("n") == f.number, "u64 changed"); break;
      case Tag::Bytes: FUZZ_CHECK(r.bytes("b").size() == f.data.size(), "bytes changed"); break;
      case Tag::Text: FUZZ_CHECK(r.text("t") == f.data, "text changed"); break;
      case Tag::Text16: FUZZ_CHECK(r.text16("w").size() * 2 == f.data.size(), "text16 changed"); break;
    }
  }
  FUZZ_CHECK(!r.more(), "fields left");
  r.end();
  bool missing = false;
  try {
    (void)r.u64("past the end");
  } catch (const ProtocolError&) {
    missing = true;
  }
  FUZZ_CHECK(missing, "a field read past the last one");
}

std::vector<uint8_t> rewrite(const Frame& frame) {
  Writer w(frame.method, frame.kind);
  for (const Field& f : frame.fields) {
    switch (f.tag) {
      case Tag::U64: w.u64(f.number); break;
      case Tag::Bytes: w.bytes({reinterpret_cast<const uint8_t*>(f.data.data()), f.data.size()}); break;
      case Tag::Text: w.text(f.data); break;
      case Tag::Text16: {
        std::u16string units(f.data.size() / 2, u'\0');
        for (size_t i = 0; i < units.size(); ++i)
          units[i] = char16_t(uint8_t(f.data[2 * i]) | uint8_t(f.data[2 * i + 1]) << 8);
        w.text16(units);
        break;
      }
    }
  }
  return w.finish(frame.id);
}

}  // namespace

// The first byte picks the frame size limit; the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint32_t limit = data[0] & 1 ? kMaxFrame : uint32_t{data[0]} * 4;
  std::span<const uint8_t> rest(data + 1, size - 1);
  for (;;) {
    Decoded d = decode_frame(rest, limit);
    if (d.status == Decoded::Status::Malformed) {
      FUZZ_CHECK(!d.error.empty(), "refused without a reason");
      return 0;
    }
    if (d.status == Decoded::Status::NeedMore) {
      FUZZ_CHECK(d.needed > rest.size(), "asks for %zu with %zu there", d.needed, rest.size());
      return 0;
    }
    FUZZ_CHECK(d.consumed >= kHeaderSize && d.consumed <= rest.size() && d.consumed - kLengthSize <= limit,
               "consumed %zu of %zu", d.consumed, rest.size());
    std::vector<uint8_t> again = rewrite(d.frame);
    FUZZ_CHECK(again.size() == d.consumed && std::equal(again.begin(), again.end(), rest.begin()),
               "frame written back differs");
    check_fields(d.frame);
    rest = rest.subspan(d.consumed);
  }
}
