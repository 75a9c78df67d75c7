// The control's messages and notifications: text in both widths and as plain text, anchors,
// taps on links, and scrolling by the bar, the keys and the stylus.
#include "html_fixture.h"

namespace ce::htmlview {
namespace {

// A link at the top, a long gap and an anchor well below.
constexpr char kLong[] =
    "<body style='margin:0'><p style='margin:0;height:20px'><a href='#end'>to the end</a> "
    "<a href='other.htm#x'>other</a></p><div style='height:600px'></div>"
    "<p style='margin:0'><a name='end'>The end</a></p><div id='after' style='height:400px'></div></body>";

TEST_F(HtmlTest, TextInBothWidthsAndPlain) {
  struct Case {
    const char* name;
    std::function<void(HtmlTest&)> add;
    bool titled;  // the source's <title> became the document's
  };
  const std::vector<Case> cases = {
      {"utf8", [](HtmlTest& t) { t.send(DTM_ADDTEXT, FALSE, LPARAM("<title>Caf\xc3\xa9</title>")); }, true},
      {"wide", [](HtmlTest& t) { t.send(DTM_ADDTEXTW, FALSE, LPARAM(L"<title>Caf\u00e9</title>")); }, true},
      {"pieces",
       [](HtmlTest& t) {
         t.send(DTM_ADDTEXT, FALSE, LPARAM("<tit"));
         t.send(DTM_ADDTEXTW, FALSE, LPARAM(L"le>Caf\u00e9</ti"));
         t.send(DTM_ADDTEXT, FALSE, LPARAM("tle>"));
       },
       true},
      {"plain", [](HtmlTest& t) { t.send(DTM_ADDTEXTW, TRUE, LPARAM(L"<title>Caf\u00e9</title>")); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    send(DTM_CLEAR);
    notices_.clear();
    c.add(*this);
    send(DTM_ENDOFSOURCE);
    UpdateWindow(host_);
    std::vector<std::string> titles;
    for (const auto& n : notices_)
      if (n.code == UINT(NM_TITLE)) titles.push_back(n.target);
    EXPECT_EQ(titles, c.titled ? std::vector<std::string>{"Caf\xc3\xa9"} : std::vector<std::string>{});
    // Plain text is drawn as the characters it has.
    EXPECT_EQ(count(is_dark) > 0, !c.titled);
  }
}

TEST_F(HtmlTest, AnchorsScrollTheDocument) {
  send(DTM_ADDTEXT, FALSE, LPARAM(kLong));
  EXPECT_TRUE(send(DTM_ANCHOR, 0, LPARAM("end")));  // kept until the source is complete
  EXPECT_EQ(scroll_pos(), 0);
  send(DTM_ENDOFSOURCE);
  EXPECT_EQ(scroll_pos(), 620);
  EXPECT_TRUE(send(DTM_ANCHORW, 0, LPARAM(L"after")));  // by id
  EXPECT_GT(scroll_pos(), 620);
  EXPECT_FALSE(send(DTM_ANCHOR, 0, LPARAM("nowhere")));
  EXPECT_FALSE(send(DTM_ANCHORW, 0, 0));
  EXPECT_TRUE(send(DTM_ANCHOR, 0, LPARAM("end")));
  EXPECT_EQ(scroll_pos(), 620);

  // In a table's cell, in markup left open, and empty (the anchor is where what follows is).
  for (const char* html : {"<body style='margin:0'><div style='height:600px'></div><a name='end'></a>"
                           "<p style='margin:0'>after</p><div style='height:400px'></div>",
                           "<body style='margin:0'><table style='border-spacing:0'><tr><td style='padding:0'>"
                           "<div style='height:600px'></div><a name='end'>The end</a><div style='height:400px'>"
                           "</div></td></tr></table>",
                           "<body style='margin:0'><table style='border-spacing:0'><tr><td style='padding:0'><b>"
                           "<div style='height:600px'></div><a name='end'>The end</a><div style='height:400px'>"}) {
    SCOPED_TRACE(html);
    send(DTM_CLEAR);
    send(DTM_ADDTEXT, FALSE, LPARAM(html));
    send(DTM_ENDOFSOURCE);
    EXPECT_TRUE(send(DTM_ANCHOR, 0, LPARAM("end")));
    EXPECT_EQ(scroll_pos(), 600);
  }
}

TEST_F(HtmlTest, TappedLinks) {
  show(kLong);
  struct Case {
    int x;
    LRESULT answer;
    const char* href;  // told to the parent; nullptr: nothing
    int scrolled_to;
  };
  const std::vector<Case> cases = {
      {5, 0, "#end", 620},           // the parent leaves it: the control follows the anchor
      {5, 1, "#end", 0},             // the parent handles it
      {120, 0, "other.htm#x", 0},    // another file: only the parent can go there
      {190, 0, nullptr, 0},          // beside the links
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    SendMessageW(html_, WM_KEYDOWN, VK_HOME, 0);
    notices_.clear();
    answer_ = [&](const NM_HTMLVIEW&) { return c.answer; };
    // The second link's place, found from its blue ink.
    int x = c.x;
    if (c.x == 120) {
      for (x = kWidth - 1; x > 0 && !is_blue(at(x, 8)); --x) {
      }
      x -= 3;
    }
    tap(x, 8);
    if (c.href) {
      ASSERT_EQ(notices_.size(), 1u);
      EXPECT_EQ(notices_[0].code, UINT(NM_HOTSPOT));
      EXPECT_EQ(notices_[0].target, c.href);
    } else {
      EXPECT_TRUE(notices_.empty());
    }
    EXPECT_EQ(scroll_pos(), c.scrolled_to);
  }
}

TEST_F(HtmlTest, TapsFindTheLinkDrawnThere) {
  // Links below headings, paragraphs and in list items, in a document long enough for the bar
  // (laid out again when the bar narrows it): a tap on a link's ink follows that link.
  show("<h3>Heading</h3><p>Some words before the list, long enough to wrap over two lines.</p>"
       "<ul><li><a href='#one'>One</a></li><li><a href='#two'>Two</a></li><li><a href='#three'>Three</a></li></ul><div style='height:400px'></div>");
  // Each link's underline: a row of blue without gaps, as long as the word.
  std::vector<std::pair<int, int>> lines;  // (row, first column)
  for (int y = 0; y < kHeight; ++y) {
    int left = -1, right = -1;
    for (int x = 0; x < kWidth; ++x)
      if (is_blue(at(x, y))) right = x, left = left < 0 ? x : left;
    if (left >= 0 && right - left >= 8 && count_row(is_blue, y) == right - left + 1) lines.push_back({y, left});
  }
  ASSERT_EQ(lines.size(), 3u);
  const char* hrefs[] = {"#one", "#two", "#three"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(hrefs[i]);
    notices_.clear();
    answer_ = [](const NM_HTMLVIEW&) { return LRESULT(1); };
    tap(lines[i].second + 3, lines[i].first - 4);  // on the word, just above its underline
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0].target, hrefs[i]);
  }
}

TEST_F(HtmlTest, KeysBarAndStylusScroll) {
  show(kLong);
  // The bar shows, since there is more to see, and takes its width from the client area.
  EXPECT_TRUE(GetWindowLongW(html_, GWL_STYLE) & WS_VSCROLL);
  RECT client;
  GetClientRect(html_, &client);
  EXPECT_EQ(client.right, kWidth - GetSystemMetrics(SM_CXVSCROLL));
  // Emptied, there is nothing to scroll and the bar goes; the next long document brings it back.
  send(DTM_CLEAR);
  EXPECT_FALSE(GetWindowLongW(html_, GWL_STYLE) & WS_VSCROLL);
  show(kLong);
  EXPECT_TRUE(GetWindowLongW(html_, GWL_STYLE) & WS_VSCROLL);
  const int max_top = 20 + 600 + 16 + 400 - client.bottom;  // roughly: checked against End below
  auto key = [&](UINT vk) { send(WM_KEYDOWN, vk, 0); };
  key(VK_DOWN);
  EXPECT_EQ(scroll_pos(), 14);
  key(VK_UP);
  key(VK_UP);
  EXPECT_EQ(scroll_pos(), 0);  // not above the top
  key(VK_NEXT);
  EXPECT_EQ(scroll_pos(), client.bottom - 14);
  key(VK_END);
  const int end = scroll_pos();
  EXPECT_NEAR(end, max_top, 8);
  key(VK_DOWN);
  EXPECT_EQ(scroll_pos(), end);  // not below the end
  send(WM_VSCROLL, SB_TOP);
  EXPECT_EQ(scroll_pos(), 0);
  send(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(scroll_pos(), client.bottom - 14);
  // Dragging the document up by 50 pixels shows what was 50 pixels lower; no link is followed.
  send(WM_VSCROLL, SB_TOP);
  notices_.clear();
  send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 100));
  send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 75));
  send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 50));
  send(WM_LBUTTONUP, 0, MAKELPARAM(5, 50));
  EXPECT_EQ(scroll_pos(), 50);
  EXPECT_TRUE(notices_.empty());
  EXPECT_EQ(GetDlgCtrlID(html_), 7);
}

}  // namespace
}  // namespace ce::htmlview
