// The host's protocol with its items, seen from a probe item that logs every message it gets:
// loading, creation, readiness, layout, the refresh every 2 seconds, the selection moved by the
// keys and handed back by the items, the action key, options, setting changes and unloading.
#include <gtest/gtest.h>

#include "device/core/device.h"
#include "device/processes/launcher.h"
#include "host_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using shell_test::Device;
using shell_test::HostTest;
using shell_test::today_item;

const std::string kProbe = PROBE_ITEM_LIBRARY;

// The probe reads these values once, while its window is being created, so they have to be in the
// registry before start().
std::string probe_settings(const std::string& name, const std::string& values) {
  return "[HKEY_LOCAL_MACHINE\\Software\\ProbeItem\\" + name + "]\n" + values + "\n";
}

// Two probes, B above A (their order, not their names, decides).
Device two_probes(const std::string& extra = "") {
  Device d;
  d.registry = today_item("A", kProbe, "\"Order\"=dword:1\n\"Options\"=dword:1") +
               today_item("B", kProbe, "\"Order\"=dword:0") + extra;
  return d;
}

RECT work_area() {
  RECT rc{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
  return rc;
}

TEST(HostProtocol, LoadCreateReadyAndLayOut) {
  HostTest t(two_probes());
  ce::shell::TodayHost& host = t.start();
  // Both items share one library, so it attaches once. The heights are still 0 at creation,
  // because a probe reports its height only in answer to the first query.
  EXPECT_EQ(t.take(), (Lines{"probe: attach", "probe B: create order 0 cyp 0 highlight d97b3d",
                             "probe A: create order 1 cyp 0 highlight d97b3d", "probe B: query", "probe B: ready 1",
                             "probe A: query", "probe A: ready 1"}))
      << "both created before the shell is ready; their first query finds it ready";
  ASSERT_EQ(host.items().size(), 2u);
  const RECT area = work_area();
  EXPECT_EQ(t.screen_rect(host.window()), area) << "the host fills the work area";
  // The date line takes the first 20 rows; each probe then has its default height of 20, so B
  // spans 20 to 40 and A 40 to 60 below the top of the work area.
  EXPECT_EQ(t.screen_rect(host.items()[0]->window), (RECT{0, area.top + 20, area.right, area.top + 40}));
  EXPECT_EQ(t.screen_rect(host.items()[1]->window), (RECT{0, area.top + 40, area.right, area.top + 60}));
  EXPECT_TRUE(IsWindowVisible(host.items()[1]->window));
  EXPECT_EQ(host.items()[0]->record.tlit, tlitCustom);
  EXPECT_EQ(host.items()[1]->record.fOptions, TRUE);
  EXPECT_EQ(host.items()[1]->record.hwndCustom, host.items()[1]->window);

  // This handle stays open across stop(), so the test can see the event go from signalled to
  // reset. A wait of 0 ms only polls it.
  HANDLE ready = OpenEventW(EVENT_ALL_ACCESS, FALSE, SHELL_API_READY_EVENT);
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(WaitForSingleObject(ready, 0), WAIT_OBJECT_0);
  t.stop();
  EXPECT_EQ(WaitForSingleObject(ready, 0), DWORD(WAIT_TIMEOUT)) << "reset at shutdown";
  CloseHandle(ready);
  EXPECT_EQ(t.take(), (Lines{"probe B: destroy", "probe A: destroy", "probe: detach"}));
}

TEST(HostProtocol, RefreshEveryTwoSeconds) {
  HostTest t(two_probes(probe_settings("B", "\"Changes\"=dword:1")));
  ce::shell::TodayHost& host = t.start();
  // Drops the startup lines, so that the next take() shows only what the timer causes.
  t.take();
  t.advance(1999);
  EXPECT_TRUE(t.take().empty());
  t.advance(1);
  EXPECT_EQ(t.take(), (Lines{"probe B: query", "probe B: ready 1", "probe A: query", "probe A: ready 1"}));
  // B grew from 20 to 21 on this query, so A now starts at 20 + 21 = 41.
  EXPECT_EQ(host.items()[0]->record.cyp, 21u);
  RECT a = t.screen_rect(host.items()[1]->window);
  EXPECT_EQ(a.top - work_area().top, 41) << "A moved down under the grown B";
  t.advance(2000);
  t.advance(2000);
  EXPECT_EQ(t.take("probe A: query").size(), 2u);
}

TEST(HostProtocol, KeysMoveTheSelectionAfterTheItemHandsThemBack) {
  HostTest t(two_probes());
  ce::shell::TodayHost& host = t.start();
  t.take();
  struct Step {
    UINT key;
    Lines lines;
    int selected;
  };
  // The steps build on each other: each starts from the selection the one before it left. The
  // logged numbers are key codes: 37 is left, 38 up and 40 down. At either end no "lost" line
  // appears, because the host looks for a further item before it takes the selection from the
  // current one.
  const Step steps[] = {
      {VK_DOWN, {"probe B: received 40"}, 0},
      {VK_DOWN, {"probe B: navigation 40", "probe B: lost", "probe A: received 40"}, 1},
      {VK_DOWN, {"probe A: navigation 40"}, 1},  // the last item: the selection stays
      {VK_LEFT, {"probe A: navigation 37"}, 1},  // kept by the item
      {VK_RETURN, {"probe A: action"}, 1},
      {VK_UP, {"probe A: navigation 38", "probe A: lost", "probe B: received 38"}, 0},
      {VK_UP, {"probe B: navigation 38"}, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("key " + std::to_string(s.key));
    t.key(s.key);
    EXPECT_EQ(t.take(), s.lines);
    EXPECT_EQ(host.selected(), s.selected);
  }
}

TEST(HostProtocol, ItemsThatRefuseOrKeepTheKey) {
  HostTest t(two_probes(probe_settings("B", "\"Refuse\"=dword:1")));
  ce::shell::TodayHost& host = t.start();
  t.take();
  t.key(VK_DOWN);
  // Nothing was selected before, so no item hears "lost"; the search simply goes on from B to A.
  EXPECT_EQ(t.take(), (Lines{"probe B: received 40", "probe A: received 40"})) << "B refuses, A takes it";
  EXPECT_EQ(host.selected(), 1);
  EXPECT_FALSE(host.select(0));
  // The old item loses the selection before the new one is asked, so a refusal leaves nothing
  // selected. The 0 in the log is the key, since select() was called without one.
  EXPECT_EQ(host.selected(), -1) << "A lost it, B refused it";
  EXPECT_EQ(t.take(), (Lines{"probe A: lost", "probe B: received 0"}));
}

TEST(HostProtocol, ItemKeepingDownKeepsTheSelection) {
  HostTest t(two_probes(probe_settings("B", "\"KeepDown\"=dword:1")));
  ce::shell::TodayHost& host = t.start();
  ASSERT_TRUE(host.select(0, VK_DOWN));
  t.take();
  t.key(VK_DOWN);
  // B answers TRUE to the navigation message, so the host stops there and A is never asked.
  EXPECT_EQ(t.take(), (Lines{"probe B: navigation 40"}));
  EXPECT_EQ(host.selected(), 0);
}

TEST(HostProtocol, TookSelectionMovesItFromTheOldItem) {
  HostTest t(two_probes());
  ce::shell::TodayHost& host = t.start();
  ASSERT_TRUE(host.select(0));
  t.take();
  RECT a = t.screen_rect(host.items()[1]->window);
  // The probe answers the press by posting TODAYM_TOOKSELECTION with its own window. It already
  // counts as selected then, so A gets no "received" line.
  t.tap(a.left + 5, a.top + 5);
  EXPECT_EQ(host.selected(), 1);
  EXPECT_EQ(t.take(), (Lines{"probe B: lost"}));
  EXPECT_EQ(GetFocus(), host.window()) << "keys keep coming to the host";
  t.key(VK_UP);
  EXPECT_EQ(t.take(), (Lines{"probe A: navigation 38", "probe A: lost", "probe B: received 38"}));
}

TEST(HostProtocol, OptionsDialogOfItemsThatHaveOne) {
  HostTest t(two_probes());
  ce::shell::TodayHost& host = t.start();
  // Item 1 is A, the lower one. The probe's dialog procedure ends at once with 77, and that result
  // comes back through the message.
  EXPECT_EQ(SendMessageW(host.window(), ce::shell::WM_TODAYHOST_OPTIONS, 1, 0), 77)
      << "dialog 500 of A's library, through its ordinal 241";
  EXPECT_EQ(host.open_options(0), -1) << "B has no Options value";
  EXPECT_EQ(host.open_options(5), -1);
}

TEST(HostProtocol, RotationIsForwardedAndReLaysOut) {
  HostTest t(two_probes());
  ce::shell::TodayHost& host = t.start();
  t.take();
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  mode.dmFields = DM_DISPLAYORIENTATION;
  mode.dmDisplayOrientation = DMDO_90;
  ASSERT_EQ(ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_RESET, nullptr), DISP_CHANGE_SUCCESSFUL);
  t.pump();
  // Items hear of the change before the host resizes itself, in display order.
  EXPECT_EQ(t.take(), (Lines{"probe B: settingchange 12290", "probe A: settingchange 12290"}));
  const RECT area = work_area();
  EXPECT_EQ(area.right, 320);
  EXPECT_EQ(t.screen_rect(host.window()), area);
  // The items keep their height of 20 and take the new width of 320.
  EXPECT_EQ(t.screen_rect(host.items()[1]->window), (RECT{0, area.top + 40, 320, area.top + 60}));
}

TEST(HostProtocol, OtherSettingChangesAreForwarded) {
  HostTest t(two_probes());
  ce::shell::TodayHost& host = t.start();
  t.take();
  // The host already fills the work area and this is no reset, so the change is passed on without
  // a new layout. SendMessageW returns after the items have answered, so no pump is needed.
  SendMessageW(host.window(), WM_SETTINGCHANGE, SPI_GETWORKAREA, 0);
  EXPECT_EQ(t.take(), (Lines{"probe B: settingchange 48", "probe A: settingchange 48"}));
}

TEST(HostProtocol, WatermarkContinuesThroughTheItems) {
  HostTest t(two_probes());
  ce::shell::TodayHost& host = t.start();
  RECT b = t.screen_rect(host.items()[0]->window);
  RECT client{};
  GetClientRect(host.window(), &client);
  // A second theme of the same size and dpi paints the whole watermark into a bitmap as the
  // reference. The probe paints nothing of its own over its background, so the screen under B must
  // match the same rows of it; a wrong origin in TODAYM_DRAWWATERMARK would shift them.
  ce::shell::Theme theme;
  theme.resize(client.right, client.bottom, 96);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(mem, bitmap);
  theme.draw_watermark(mem, client, POINT{0, 0});
  const int top = work_area().top;
  for (int y = b.top; y < b.bottom; y += 3) {
    // The bitmap starts at the host's top edge, the screen above it, hence y - top. COLORREF keeps
    // red in the low byte while pixel() returns it in the high one, so the channels are swapped
    // before comparing.
    COLORREF c = GetPixel(mem, 100, y - top);
    uint32_t expected = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
    ASSERT_EQ(t.pixel(100, y), expected) << "row " << y;
  }
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
}

TEST(HostLoading, BadEntriesAreLoggedAndLeftOut) {
  Device d;
  d.registry = today_item("Missing", "/nonexistent/item.dll") + today_item("Off", kProbe, "\"Enabled\"=dword:0") +
               "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\NoDll]\n\"Order\"=dword:1\n" +
               today_item("NoExport", NO_ITEM_LIBRARY) + today_item("NoWindow", kProbe) +
               probe_settings("NoWindow", "\"NoWindow\"=dword:1");
  HostTest t(d);
  ce::shell::TodayHost& host = t.start();
  EXPECT_TRUE(host.items().empty());
  // NoDll comes first although its order is 1, because it is reported while the registry is read,
  // before any library is loaded. The others all have order 0 and follow by name. Off is left out
  // without a line.
  EXPECT_EQ(t.log("shell:"), (Lines{"shell: Today item NoDll has no DLL value; left out",
                                   "shell: Today item Missing: cannot load /nonexistent/item.dll (error 126)",
                                   "shell: Today item NoExport: " NO_ITEM_LIBRARY " has no ordinal 240",
                                   "shell: Today item NoWindow made no window"}));
  EXPECT_EQ(t.take(), (Lines{"probe: attach", "probe: detach"})) << "only NoWindow's load, freed again";
  // With no items the search starts at 0, which is already past the end, so the key changes
  // nothing.
  t.key(VK_DOWN);
  EXPECT_EQ(host.selected(), -1);
}

// The record holds 31 characters of name; an item cut to them would read another item's settings.
TEST(HostLoading, ANameLongerThanTheRecordHoldsIsLeftOut) {
  // The two names sit on either side of the limit: 31 characters load, 32 do not.
  const std::string fits(31, 'F'), too_long(32, 'L');
  HostTest t(Device{240, 320, 96, today_item(fits, kProbe) + today_item(too_long, kProbe)});
  ce::shell::TodayHost& host = t.start();
  ASSERT_EQ(host.items().size(), 1u);
  EXPECT_EQ(t.log("shell:"), (Lines{"shell: Today item " + too_long + ": the name is longer than 31 characters"}));
  EXPECT_EQ(t.take("probe " + fits + ": create").size(), 1u);
}

TEST(HostLoading, DevicePathsResolveThroughTheProgramMap) {
  HostTest t(Device{240, 320, 96, today_item("Mapped", "\\windows\\probe_item.dll")});
  // The mapping needs the booted device and must precede start(), which resolves the path when it
  // loads the item.
  ASSERT_TRUE(ce::device::current().launcher().set_program("\\windows\\probe_item.dll", kProbe));
  ce::shell::TodayHost& host = t.start();
  ASSERT_EQ(host.items().size(), 1u);
  EXPECT_EQ(t.take("probe Mapped: create"), (Lines{"probe Mapped: create order 0 cyp 0 highlight d97b3d"}));
}

}  // namespace
