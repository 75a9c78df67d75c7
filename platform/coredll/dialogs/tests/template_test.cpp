// The template reader: every field form, item alignment, and refusal of damaged templates.
#include "coredll/internal/dialog_template.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "coredll/dialogs/tests/template_builder.h"

namespace ce::dialogs {
namespace {

using testing::TemplateBuilder;

std::string u8(const std::u16string& s) { return std::string(s.begin(), s.end()); }  // ASCII texts only

// A refusal is recorded as a failure that does not stop the test, and an empty template is
// returned so the caller's checks can go on. Callers that index items must assert the count first.
DialogTemplate ok(const TemplateResult& r) {
  if (auto* e = std::get_if<TemplateError>(&r)) ADD_FAILURE() << "refused at " << e->offset << ": " << e->what;
  auto* t = std::get_if<DialogTemplate>(&r);
  return t ? *t : DialogTemplate{};
}

// A page-like template: font, three items of each class form, one with creation data.
std::vector<uint8_t> sample() {
  // The style must carry DS_SETFONT because header() writes font fields whenever the point size is
  // not 0. The builder does not check that the two agree.
  TemplateBuilder b(WS_CHILD | DS_SETFONT, 0, 0, 250, 82);
  b.header(u"", 8, u"Tahoma");
  b.item(0x82, 2231, WS_CHILD | WS_VISIBLE | WS_GROUP, 8, 20, 122, 8, u"_On battery power:");
  // The three data bytes make this item 43 bytes long: 18 of fixed fields, 18 of class name, 2 of
  // title, 2 of size word and 3 of data. The next item therefore needs a padding byte, which
  // exercises the alignment.
  b.item(u"ComboBox", 2233, 0x50210003, 102, 29, 50, 57, u"", {1, 2, 3});
  // The id 65535 and the x of -1 are both stored as 0xFFFF, so the reader must take ids as
  // unsigned and coordinates as signed.
  b.item(0x80, 65535, 0x50012003, -1, 30, 93, 16, u"x");
  return b.build();
}

TEST(DialogTemplate, ReadsHeaderFontAndItemsInOrder) {
  auto bytes = sample();
  DialogTemplate t = ok(parse_dialog_template(bytes));
  EXPECT_EQ(t.style, DWORD(WS_CHILD | DS_SETFONT));
  EXPECT_EQ(t.cx, 250);
  EXPECT_EQ(t.cy, 82);
  EXPECT_TRUE(t.menu.none());
  EXPECT_TRUE(t.class_name.none());
  EXPECT_EQ(u8(t.title), "");
  EXPECT_TRUE(t.has_font);
  EXPECT_EQ(t.point_size, 8);
  EXPECT_EQ(u8(t.face), "Tahoma");
  ASSERT_EQ(t.items.size(), 3u);
  // The size read must cover the whole buffer, which shows that nothing was left over after the
  // last item.
  EXPECT_EQ(t.size, bytes.size());

  const ItemTemplate& label = t.items[0];
  EXPECT_EQ(label.id, 2231);
  EXPECT_TRUE(label.class_name.is_ordinal());
  EXPECT_EQ(label.class_name.ordinal, 0x82);
  EXPECT_EQ(u8(label.title.text), "_On battery power:");
  EXPECT_TRUE(label.creation_data.empty());

  const ItemTemplate& list = t.items[1];
  EXPECT_EQ(list.style, 0x50210003u);
  EXPECT_EQ(u8(list.class_name.text), "ComboBox");
  EXPECT_TRUE(list.title.none());  // an empty title is stored as a single 0 word
  ASSERT_EQ(list.creation_data.size(), 5u);  // the size word and three bytes
  EXPECT_EQ(list.creation_data[0], 5);
  EXPECT_EQ(list.creation_data[4], 3);

  const ItemTemplate& check = t.items[2];
  EXPECT_EQ(check.id, 65535);
  EXPECT_EQ(check.x, -1);
  EXPECT_EQ(check.cy, 16);
  for (const ItemTemplate& item : t.items) EXPECT_EQ(item.offset % 4, 0u) << "item at " << item.offset;
}

TEST(DialogTemplate, MenuClassAndTitleForms) {
  TemplateBuilder b(WS_POPUP, 1, 2, 140, 125);
  // A first word of 0xFFFF says that an ordinal follows in place of text. The fields are written
  // one by one here because header() can only write an empty menu and class.
  b.word(0xFFFF).word(77);  // menu by ordinal
  b.class_text(u"MyDialog");
  b.title(u"Dialog");
  b.item(0x82, 5, SS_ICON, 0, 0, 10, 10, u"");
  DialogTemplate t = ok(parse_dialog_template(b.bytes()));
  EXPECT_TRUE(t.menu.is_ordinal());
  EXPECT_EQ(t.menu.ordinal, 77);
  EXPECT_EQ(u8(t.class_name.text), "MyDialog");
  EXPECT_EQ(u8(t.title), "Dialog");
  EXPECT_FALSE(t.has_font);

  // An item title given as a resource ordinal (an icon static).
  TemplateBuilder c(WS_POPUP, 0, 0, 10, 10);
  c.header(u"");
  c.item(0x82, 5, SS_ICON, 0, 0, 10, 10, u"");
  auto bytes = c.build();
  bytes.resize(bytes.size() - 4);  // drop the empty title and the data size
  // The six bytes are the ordinal mark 0xFFFF, the ordinal 106 with its low byte first, and a data
  // size of 0.
  bytes.insert(bytes.end(), {0xFF, 0xFF, 106, 0, 0, 0});
  DialogTemplate u = ok(parse_dialog_template(bytes));
  ASSERT_EQ(u.items.size(), 1u);
  EXPECT_TRUE(u.items[0].title.is_ordinal());
  EXPECT_EQ(u.items[0].title.ordinal, 106);
}

TEST(DialogTemplate, EveryTruncationIsRefusedWithinTheBytes) {
  auto bytes = sample();
  // The loop stops before the full length, so each cut is damaged. Even the longest one loses half
  // of the last item's size word.
  for (size_t n = 0; n < bytes.size(); ++n) {
    // A copy of exactly n bytes, so that a read past the end is caught by the sanitizer.
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
    auto r = parse_dialog_template(cut);
    auto* e = std::get_if<TemplateError>(&r);
    ASSERT_NE(e, nullptr) << "a template cut to " << n << " bytes was accepted";
    // The offset may equal n, since a field can be found missing exactly at the end of the bytes.
    EXPECT_LE(e->offset, n);
    EXPECT_FALSE(e->what.empty());
  }
}

TEST(DialogTemplate, MalformedTemplatesAreRefusedWithTheReason) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // A fragment of the expected message, looked up with find(), so the message may say more
    // around it.
    const char* expect;
  };
  // The item count sits at bytes 8 and 9, after the two style words of four bytes each. Here it
  // promises items that are not there, and even 65535 must be refused at item 0.
  auto with_items = [](uint16_t count) {
    TemplateBuilder b(WS_POPUP, 0, 0, 10, 10);
    b.header(u"t");
    auto v = b.build();
    v[8] = uint8_t(count);
    v[9] = uint8_t(count >> 8);
    return v;
  };
  auto unterminated_title = [] {
    TemplateBuilder b(WS_POPUP, 0, 0, 10, 10);
    // The two letters are written as bare words, since title() would add the terminating zero that
    // this case leaves out.
    b.menu_none().class_none().word('a').word('b');
    return b.build();
  };
  auto no_class = [] {
    TemplateBuilder b(WS_POPUP, 0, 0, 10, 10);
    b.header(u"");
    b.item(u"X", 1, 0, 0, 0, 1, 1, u"");
    auto v = b.build();
    // Replace the class text "X\0" by an empty field and a padding word.
    size_t at = v.size() - 8;
    // The item ends in four words: "X", its zero, the empty title and the data size. Eight bytes
    // from the end is therefore the letter, and clearing it leaves an empty class field.
    v[at] = 0;
    v[at + 1] = 0;
    return v;
  };
  auto odd_data = [] {
    TemplateBuilder b(WS_POPUP, 0, 0, 10, 10);
    b.header(u"");
    b.item(0x82, 1, 0, 0, 0, 1, 1, u"");
    auto v = b.build();
    // The last word is the data size, which counts its own two bytes, so 1 is too small to be
    // valid.
    v[v.size() - 2] = 1;
    return v;
  };
  auto data_past_end = [] {
    TemplateBuilder b(WS_POPUP, 0, 0, 10, 10);
    b.header(u"");
    b.item(0x82, 1, 0, 0, 0, 1, 1, u"");
    auto v = b.build();
    // A size of 40 claims 38 bytes after the size word, but the template ends there.
    v[v.size() - 2] = 40;
    return v;
  };
  // The second case has 1 and 0xFFFF as its first two words, the signature of an extended
  // template, where a plain one has its style.
  const Case cases[] = {
      {"empty", {}, "truncated in dialog style"},
      {"extended template", {1, 0, 0xFF, 0xFF, 0, 0, 0, 0}, "extended dialog templates"},
      {"more items than bytes", with_items(3), "truncated before item 0"},
      {"huge item count", with_items(65535), "truncated before item 0"},
      {"unterminated title", unterminated_title(), "unterminated dialog title"},
      {"item without a class", no_class(), "item 0 names no class"},
      {"creation data size 1", odd_data(), "shorter than its size word"},
      {"creation data past the end", data_past_end(), "item 0 creation data"},
  };
  for (const Case& c : cases) {
    auto r = parse_dialog_template(c.bytes);
    auto* e = std::get_if<TemplateError>(&r);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_NE(e->what.find(c.expect), std::string::npos) << c.name << ": " << e->what;
    EXPECT_LE(e->offset, c.bytes.size()) << c.name;
  }
}

TEST(DialogTemplate, PredefinedClassOrdinals) {
  EXPECT_EQ(u8(predefined_class_name(0x80)), "BUTTON");
  EXPECT_EQ(u8(predefined_class_name(0x82)), "STATIC");
  EXPECT_EQ(u8(predefined_class_name(0x85)), "COMBOBOX");
  // The values on either side of 0x80 to 0x85 give a null pointer, not an empty name.
  EXPECT_EQ(predefined_class_name(0x86), nullptr);
  EXPECT_EQ(predefined_class_name(0x7F), nullptr);
}

}  // namespace
}  // namespace ce::dialogs
