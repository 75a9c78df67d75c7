// The frame format: round trips of every field type and of the device's records, frames that
// are malformed, truncated or too large, and the typed reader's refusals.
#include "device/transport/wire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "device/transport/codec.h"
#include "device/transport/methods.h"

namespace ce::device::wire {
namespace {

// The default limit is the one Writer::finish enforces, so a frame built by a Writer passes it
// unless a test asks for a lower one.
Decoded decode(const std::vector<uint8_t>& bytes, uint32_t limit = kMaxFrame) { return decode_frame(bytes, limit); }

// One field of every tag, plus a negative number and a boolean, which both travel as u64. The
// frame is 74 bytes: 12 of header, 27 for the three numbers (a tag and 8 bytes each), then 8, 12
// and 15 for the byte string and the two texts, each with a tag and a 4-byte length in front.
// Other tests cut and repeat this frame.
std::vector<uint8_t> sample() {
  Writer w(uint16_t(Method::RegSet), Kind::Request);
  w.u64(0x0123456789ABCDEFull).i64(-5).boolean(true);
  w.bytes(std::vector<uint8_t>{0, 1, 255}).text("Grüße").text16(u"\U0001F50B ok");
  return w.finish(77);
}

// The fields must be read in the order sample() wrote them, since the Reader has a single position
// and checks the tag it finds there. end() then shows that nothing was left over.
TEST(Wire, FieldsRoundTrip) {
  std::vector<uint8_t> bytes = sample();
  Decoded d = decode(bytes);
  ASSERT_EQ(d.status, Decoded::Status::Complete) << d.error;
  EXPECT_EQ(d.consumed, bytes.size());
  EXPECT_EQ(d.frame.id, 77u);
  EXPECT_EQ(d.frame.method, uint16_t(Method::RegSet));
  EXPECT_EQ(d.frame.kind, Kind::Request);
  Reader r(d.frame, "test");
  EXPECT_EQ(r.u64("a"), 0x0123456789ABCDEFull);
  EXPECT_EQ(r.i32("b"), -5);
  EXPECT_TRUE(r.boolean("c"));
  EXPECT_EQ(r.bytes("d"), (std::vector<uint8_t>{0, 1, 255}));
  EXPECT_EQ(r.text("e"), "Grüße");
  EXPECT_EQ(r.text16("f"), u"\U0001F50B ok");
  EXPECT_NO_THROW(r.end());
}

// The records share one frame, so the gets must follow the order of the puts. A record whose
// reader took a field too few or too many would upset the reads after it or the final end().
TEST(Wire, RecordsRoundTrip) {
  TopLevelWindow win;
  win.hwnd = 0x01020304;
  win.process_id = 4242;
  win.thread_id = 4243;
  win.owner = 0x01000008;
  win.class_name = u"CPL_Power";
  win.title = u"Power \u00e9";
  win.style = 0x90000000;
  win.ex_style = 0x10;
  win.visible = true;
  // The left edge is negative to show that coordinates keep their sign on the way.
  win.rect = {-3, 26, 240, 320};
  PowerStatus power;
  power.battery_life_percent = 37;
  power.battery_voltage = 4100;
  power.battery_chemistry = 5;
  BackpackState pack;
  pack.attached = true;
  pack.record = make_backpack_record(55, 2, 9);
  pack.short_answer = 10;
  BatteryModel model{true, 2.5};

  Writer w(uint16_t(Method::Status), Kind::Reply);
  put(w, win);
  put(w, power);
  put(w, pack);
  put(w, model);
  put_list(w, std::vector<LogEntry>{{1, "one"}, {2, "two"}});
  std::vector<uint8_t> bytes = w.finish(1);
  Decoded d = decode(bytes);
  ASSERT_EQ(d.status, Decoded::Status::Complete) << d.error;
  Reader r(d.frame, "test");
  TopLevelWindow win2 = get<TopLevelWindow>(r);
  EXPECT_EQ(win2.hwnd, win.hwnd);
  EXPECT_EQ(win2.title, win.title);
  EXPECT_EQ(win2.rect, win.rect);
  EXPECT_EQ(win2.owner, win.owner);
  EXPECT_EQ(get<PowerStatus>(r), power);
  BackpackState pack2 = get<BackpackState>(r);
  EXPECT_EQ(pack2.record, pack.record);
  EXPECT_EQ(pack2.short_answer, pack.short_answer);
  EXPECT_EQ(get<BatteryModel>(r), model);
  auto log = get_list<LogEntry>(r);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].text, "two");
  r.end();
}

// Builds a frame by hand, so that bodies and header bytes no Writer would produce can reach the
// decoder. The id is 9 and the method 1; the body starts at offset 12, which is the offset the
// expected messages give for field 1.
std::vector<uint8_t> frame_of(std::vector<uint8_t> body, uint8_t kind = 0, uint8_t reserved = 0) {
  std::vector<uint8_t> f = {0, 0, 0, 0, 9, 0, 0, 0, 1, 0, kind, reserved};
  f.insert(f.end(), body.begin(), body.end());
  // The length does not count its own four bytes: an empty body gives 12 - 4 = 8.
  uint32_t n = uint32_t(f.size() - 4);
  for (int i = 0; i < 4; ++i) f[size_t(i)] = uint8_t(n >> (8 * i));
  return f;
}

// A battery rate the wire cannot carry (not a number, infinite, huge) travels as the nearest end
// of its range and arrives as a rate the device refuses; writing what arrived gives the same.
TEST(Wire, BatteryRatesBeyondTheWireArriveOutOfRange) {
  // 9.3e12 lies just above INT64_MAX / 1e6, which is about 9.22e12, so the list covers both sides
  // of that edge as well as values far beyond it.
  for (double rate : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 9.3e12, double(INT64_MAX) / 1e6}) {
    Writer w(uint16_t(Method::ModelSet), Kind::Request);
    put(w, BatteryModel{true, rate});
    Decoded d = decode(w.finish(1));
    ASSERT_EQ(d.status, Decoded::Status::Complete) << rate;
    Reader r(d.frame, "test");
    BatteryModel got = get<BatteryModel>(r);
    // A NaN that came through unchanged would fail here, because both comparisons are false for
    // it.
    EXPECT_TRUE(got.percent_per_minute > 6000 || got.percent_per_minute < 0) << rate << " arrived as " << got.percent_per_minute;
    Writer again(uint16_t(Method::ModelSet), Kind::Request);
    put(again, got);
    Decoded d2 = decode(again.finish(1));
    Reader r2(d2.frame, "test");
    EXPECT_EQ(get<BatteryModel>(r2), got) << rate;
  }
}

TEST(Wire, MalformedFramesAreRefusedWithWhatAndWhere) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* says;
  };
  // Each text is part of the expected error, with offsets counted from the start of the frame. In
  // "second field bad" the u64 takes 9 bytes, so field 2 starts at 12 + 9 = 21, and after its tag
  // only 2 of the 4 length bytes remain. In the last case ED A0 80 has the shape of a three-byte
  // sequence but decodes to U+D800, a surrogate.
  const std::vector<Case> cases = {
      {"too large", {0xFF, 0xFF, 0xFF, 0x7F}, "exceeds the limit"},
      {"shorter than a header", {3, 0, 0, 0, 1, 2, 3}, "shorter than its 8-byte header"},
      {"unknown kind", frame_of({}, 9), "kind 9 is unknown"},
      {"reserved byte set", frame_of({}, 0, 1), "reserved header byte"},
      {"unknown tag", frame_of({7}), "field 1 at offset 12: unknown tag 7"},
      {"short number", frame_of({1, 1, 2, 3}), "field 1 at offset 12 (u64): 8 bytes needed, 3 left"},
      {"length past the end", frame_of({2, 10, 0, 0, 0, 'a'}), "(bytes): length 10 runs past the end"},
      {"second field bad", frame_of({1, 0, 0, 0, 0, 0, 0, 0, 0, 3, 1, 0}), "field 2 at offset 21 (text): length needs 4 bytes"},
      {"odd UTF-16", frame_of({4, 3, 0, 0, 0, 'a', 0, 'b'}), "(text16): odd length 3"},
      {"bad UTF-8", frame_of({3, 2, 0, 0, 0, 0xC3, 0x28}), "(text): invalid UTF-8 at byte 0"},
      {"surrogate in UTF-8", frame_of({3, 3, 0, 0, 0, 0xED, 0xA0, 0x80}), "invalid UTF-8"},
  };
  for (const Case& c : cases) {
    Decoded d = decode(c.bytes);
    EXPECT_EQ(d.status, Decoded::Status::Malformed) << c.what;
    EXPECT_NE(d.error.find(c.says), std::string::npos) << c.what << ": " << d.error;
  }
}

// The limit is compared with the length field, which leaves out its own 4 bytes. For the sample
// that is 70: a limit of 70 accepts the frame and 69 refuses it.
TEST(Wire, LimitIsTheCallersAndOversizedIsRefusedBeforeItArrives) {
  std::vector<uint8_t> bytes = sample();
  uint32_t size = uint32_t(bytes.size() - 4);
  EXPECT_EQ(decode(bytes, size).status, Decoded::Status::Complete);
  // Only the four length bytes are passed, so the refusal cannot depend on the body having
  // arrived.
  Decoded d = decode({bytes.begin(), bytes.begin() + 4}, size - 1);
  EXPECT_EQ(d.status, Decoded::Status::Malformed);
  EXPECT_NE(d.error.find("frame of " + std::to_string(size) + " bytes exceeds the limit of " + std::to_string(size - 1)),
            std::string::npos)
      << d.error;
}

TEST(Wire, EveryTruncationWaitsForMoreAndFramesFollowEachOther) {
  std::vector<uint8_t> one = sample();
  // Prefixes of 0 to 3 bytes do not hold the length yet and ask for the 12-byte header; from 4
  // bytes on the whole 74 are asked for. Since needed is greater than n each time, a caller that
  // reads up to it makes progress.
  for (size_t n = 0; n < one.size(); ++n) {
    Decoded d = decode({one.begin(), one.begin() + static_cast<std::ptrdiff_t>(n)});
    ASSERT_EQ(d.status, Decoded::Status::NeedMore) << "prefix of " << n;
    EXPECT_GT(d.needed, n);
  }
  // With two frames in the buffer only the first is decoded, and consumed tells the caller where
  // the next one begins.
  std::vector<uint8_t> two = one;
  two.insert(two.end(), one.begin(), one.end());
  Decoded d = decode(two);
  ASSERT_EQ(d.status, Decoded::Status::Complete);
  EXPECT_EQ(d.consumed, one.size());
}

TEST(Wire, ReaderNamesTheFieldThatIsWrong) {
  Writer w(uint16_t(Method::RegQuery), Kind::Request);
  // 2^40 is a valid u64 but needs 41 bits, so the same field serves both the successful u64 reads
  // and the refused u32 read.
  w.u64(uint64_t(1) << 40).text("x");
  std::vector<uint8_t> bytes = w.finish(3);
  Decoded d = decode(bytes);
  ASSERT_EQ(d.status, Decoded::Status::Complete);
  // Returns the text of the error a sequence of reads ends in. Each call makes a new Reader on the
  // same frame, so field numbers start again at 1.
  auto message = [&](auto&& read) {
    Reader r(d.frame, "request registry.query_value");
    try {
      read(r);
    } catch (const ProtocolError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // The four cases are a value out of range, a wrong tag, a read past the last field and a field
  // left unread. The first three name the field being asked for; end() has no name to give and
  // reports a count and a position.
  EXPECT_EQ(message([](Reader& r) { r.u32("key"); }),
            "request registry.query_value: field 1 'key': 1099511627776 does not fit 32 bits");
  EXPECT_EQ(message([](Reader& r) { r.u64("key"); r.text16("name"); }),
            "request registry.query_value: field 2 'name': text16 expected, text found");
  EXPECT_EQ(message([](Reader& r) { r.u64("key"); r.text("name"); r.bytes("data"); }),
            "request registry.query_value: field 3 'data': missing (bytes expected)");
  EXPECT_EQ(message([](Reader& r) { r.u64("key"); r.end(); }),
            "request registry.query_value: 1 unexpected field(s) from field 2");
}

// The frame is well formed, since its one field is a complete u64, so decode_frame accepts it. The
// count promises a billion entries that are not there, and it is get_list that has to refuse it.
TEST(Wire, ListLongerThanItsFrameIsRefused) {
  Writer w(uint16_t(Method::LogSince), Kind::Reply);
  w.u64(1000000000);
  std::vector<uint8_t> bytes = w.finish(1);
  Decoded d = decode(bytes);
  ASSERT_EQ(d.status, Decoded::Status::Complete);
  Reader r(d.frame, "reply");
  EXPECT_THROW(get_list<LogEntry>(r), ProtocolError);
}

// A window's state fields travel nested as they were built; what no describer can have built
// is refused, naming the field.
TEST(Wire, StateFieldsRoundTripAndMalformedOnesAreRefused) {
  WindowNode node;
  node.hwnd = 0x2000008;
  node.focused = true;
  // The state mixes a negative number, a boolean, a null and an object inside a list, with quotes
  // and a non-ASCII letter in the text, so that nesting and escaping are both covered.
  node.state = StateValue::object()
                   .set("selection", -1)
                   .set("dropped", true)
                   .set("items", StateValue::list().push(StateValue::object().set("text", "\u00e9 \"1\"").set("rect", StateValue::ints({1, 2, 3, 4}))))
                   .set("none", StateValue());
  Writer w(uint16_t(Method::WindowTrees), Kind::Reply);
  put(w, std::vector<WindowNode>{node});
  std::vector<uint8_t> bytes = w.finish(1);
  Decoded d = decode(bytes);
  ASSERT_EQ(d.status, Decoded::Status::Complete) << d.error;
  Reader r(d.frame, "test");
  std::vector<WindowNode> back = get<std::vector<WindowNode>>(r);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(back[0].focused);
  EXPECT_FALSE(back[0].foreground);
  EXPECT_EQ(back[0].state, node.state);
  // In the one-line form a true member shows as its bare name, quotes inside a text are escaped,
  // and null is written out.
  EXPECT_EQ(back[0].state.line(), "selection=-1 dropped items=[{text=\"\u00e9 \\\"1\\\"\" rect=[1,2,3,4]}] none=null");

  // The numbers that stand for a list and an object on the wire. The cases below write them raw,
  // because StateValue itself would not build such values.
  constexpr uint64_t kList = 4, kObject = 5;
  struct Bad {
    const char* what;
    std::function<void(Writer&)> write;
    const char* error;
  };
  // A value is written as its kind followed by its content: a list or object gives a count first,
  // and an object gives a name before each member. "member twice" is thus an object of 2 members,
  // both named "a" and both of kind 0.
  const Bad cases[] = {
      {"unknown kind", [](Writer& w) { w.u64(6); }, "state kind 6 is not one of 0..5"},
      {"nested too deep",
       [](Writer& w) {
         // The loop runs kMaxDepth + 1 = 9 times, one list more than the 8 allowed, each holding a
         // single element; the innermost is given a plain value so that depth is the only thing
         // wrong.
         for (int i = 0; i <= StateValue::kMaxDepth; ++i) w.u64(kList).u64(1);
         w.u64(0);
       },
       "nested deeper than 8"},
      {"member twice", [](Writer& w) { w.u64(kObject).u64(2).text("a").u64(0).text("a").u64(0); }, "member \"a\" given twice"},
      {"count beyond the frame", [](Writer& w) { w.u64(kList).u64(1000); }, "longer than its frame"},
      {"boolean not 0 or 1", [](Writer& w) { w.u64(1).u64(2); }, "state"},
  };
  for (const Bad& c : cases) {
    Writer bad(uint16_t(Method::WindowTrees), Kind::Reply);
    c.write(bad);
    std::vector<uint8_t> frame = bad.finish(1);
    Decoded bd = decode(frame);
    // As frames these are all valid; the refusal has to come from reading the state, not from
    // decode_frame.
    ASSERT_EQ(bd.status, Decoded::Status::Complete) << c.what;
    Reader br(bd.frame, "reply");
    try {
      get<StateValue>(br, "state");
      // Reached only if get returned normally, which would otherwise let the case pass unnoticed.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ProtocolError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

// The single bad byte FF becomes U+FFFD, three bytes in UTF-8, and the text around it is kept.
// Without the replacement the receiver would call the whole frame malformed.
TEST(Wire, IllFormedTextIsSentWithReplacementCharacters) {
  Writer w(uint16_t(Method::LogWrite), Kind::Request);
  w.text(std::string("ok \xFF end"));
  std::vector<uint8_t> bytes = w.finish(1);
  Decoded d = decode(bytes);
  ASSERT_EQ(d.status, Decoded::Status::Complete) << d.error;
  Reader r(d.frame, "test");
  EXPECT_EQ(r.text("text"), "ok \xEF\xBF\xBD end");
}

}  // namespace
}  // namespace ce::device::wire
