// The SCROLLBAR control: its values through the SBM_* messages and the scroll bar API alike,
// and the requests its parent gets from taps and keys.
#include "coredll/controls/tests/controls_fixture.h"
#include "coredll/gwes/window_tree.h"

namespace ce::controls::testing {
namespace {

class ScrollBarControl : public ControlTest {
 protected:
  struct Request {
    UINT message;
    int code;
    HWND from;
    bool operator==(const Request&) const = default;
  };
  std::vector<Request> requests() const {
    std::vector<Request> out;
    for (const auto& m : rec_.messages())
      if ((m.message == WM_VSCROLL || m.message == WM_HSCROLL) && m.hwnd == parent_)
        out.push_back({m.message, LOWORD(m.wp), reinterpret_cast<HWND>(m.lp)});
    return out;
  }
};

TEST_F(ScrollBarControl, MessagesAndTheApiShareOneBar) {
  HWND bar = child(L"SCROLLBAR", nullptr, SBS_VERT, 200, 10, 13, 100, 7);
  ASSERT_NE(bar, nullptr);
  int lo = -1, hi = -1;
  SendMessageW(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 0);  // a new control's range is empty
  EXPECT_EQ(hi, 0);
  SendMessageW(bar, SBM_SETRANGE, 10, 60);
  EXPECT_EQ(SendMessageW(bar, SBM_SETPOS, 70, TRUE), 10);  // the previous position
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 60);
  SCROLLINFO si{sizeof si, SIF_PAGE, 0, 0, 11, 0, 0};
  SendMessageW(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
  si = SCROLLINFO{sizeof si, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &si));
  EXPECT_EQ(si.nPos, 50);
  EXPECT_EQ(si.nPage, 11u);
  EXPECT_EQ(SendMessageW(bar, SBM_GETPOS, 0, 0), 50);
  std::string line;
  for (const auto& i : ce::gwes::window_tree())
    if (i.hwnd == bar) line = i.state.line();
  EXPECT_EQ(line, "scroll={pos=50 min=10 max=60 page=11}");
  // A control keeps showing whatever its range.
  SetScrollRange(bar, SB_CTL, 0, 0, TRUE);
  EXPECT_TRUE(IsWindowVisible(bar));
}

TEST_F(ScrollBarControl, TapsAndKeysAskTheParentNamingTheControl) {
  HWND v = child(L"SCROLLBAR", nullptr, SBS_VERT, 200, 10, 13, 100, 7);
  HWND h = child(L"SCROLLBAR", nullptr, SBS_HORZ, 10, 150, 100, 13, 8);
  for (HWND bar : {v, h}) SetScrollRange(bar, SB_CTL, 0, 20, FALSE);
  RECT vr{}, hr{};
  GetWindowRect(v, &vr);
  GetWindowRect(h, &hr);
  tap_at(vr.left + 6, vr.bottom - 3);  // the down arrow
  tap_at(hr.left + 3, hr.top + 6);     // the left arrow
  SetFocus(v);
  key(VK_NEXT);
  EXPECT_EQ(requests(), (std::vector<Request>{{WM_VSCROLL, SB_LINEDOWN, v},
                                              {WM_VSCROLL, SB_ENDSCROLL, v},
                                              {WM_HSCROLL, SB_LINELEFT, h},
                                              {WM_HSCROLL, SB_ENDSCROLL, h},
                                              {WM_VSCROLL, SB_PAGEDOWN, v},
                                              {WM_VSCROLL, SB_ENDSCROLL, v}}));
  // Nothing to scroll: the taps ask nothing.
  rec_.clear();
  SetScrollRange(v, SB_CTL, 0, 0, FALSE);
  tap_at(vr.left + 6, vr.bottom - 3);
  EXPECT_TRUE(requests().empty());
}

}  // namespace
}  // namespace ce::controls::testing
