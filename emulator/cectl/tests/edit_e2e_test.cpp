// Text on the handset: the clipboard shared by the processes of a served device, and `cectl
// type` into a program's edit control, seen in the window tree and on the screen.
#include <png.h>
#include <signal.h>

#include <cstdio>

#include "harness.h"

namespace e2e {
namespace {

struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF; }
};

bool read_png(const std::string& path, Shot& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;
  out.width = int(image.width), out.height = int(image.height);
  out.pixels.assign(size_t(image.width) * image.height, 0);
  bool ok = png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

class Text : public Emulator {
 protected:
  void SetUp() override {
    Emulator::SetUp();
    start({"--shell", "none"});  // the form alone, in front
  }
  int run_to_end(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"run", bin("probe_edit")};
    all.insert(all.end(), args.begin(), args.end());
    all.push_back("--wait");
    return cectl(all).status;
  }
  // The JSON object of the window tree that holds `needle`.
  std::string window_with(const std::string& needle) {
    std::string json = cectl({"--json", "windows"}).out;
    size_t at = json.find(needle);
    if (at == std::string::npos) return {};
    size_t from = json.rfind("{\"pid\"", at);
    size_t to = json.find("{\"pid\"", at);
    return json.substr(from, to == std::string::npos ? std::string::npos : to - from);
  }
};

TEST_F(Text, TheClipboardIsTheDevicesAndAProcessThatDiesLetsItGo) {
  EXPECT_EQ(run_to_end({"paste"}), 1);  // nothing there yet
  EXPECT_EQ(run_to_end({"copy", "hello"}), 0);
  EXPECT_EQ(run_to_end({"paste"}), 0);  // another process reads it, in both text formats
  EXPECT_EQ(log_lines("ProbeEdit pasted hello / hello").size(), 1u);

  uint32_t holder = run("probe_edit", {"hold", "NeverSet"});
  ASSERT_TRUE(eventually([&] { return !log_lines("ProbeEdit holds the clipboard").empty(); }));
  EXPECT_EQ(run_to_end({"copy", "other"}), 2);  // open elsewhere
  ::kill(pid_t(holder), SIGKILL);
  ASSERT_TRUE(eventually([&] { return run_to_end({"copy", "other"}) == 0; }));
  EXPECT_EQ(run_to_end({"paste"}), 0);
  EXPECT_EQ(log_lines("ProbeEdit pasted other / other").size(), 1u);
}

TEST_F(Text, TypedTextReachesTheFocusedEditAndShows) {
  uint32_t form = run("probe_edit", {"form"});
  // Typing goes to the program in front: wait until the form is.
  ASSERT_TRUE(eventually([&] {
    cectl({"time", "advance", "0"});
    return cectl({"--json", "status"}).out.find("\"foreground_pid\":" + std::to_string(form)) != std::string::npos;
  }));

  Ran typed = cectl({"type", "Hellx\\bo\\nworld"});
  EXPECT_EQ(typed.status, 0) << typed.err;
  cectl({"time", "advance", "0"});
  std::string note = window_with("\"text\":\"Hello\\r\\nworld\"");
  ASSERT_FALSE(note.empty()) << cectl({"windows"}).out;
  EXPECT_NE(note.find("\"selection\":[12,12]"), std::string::npos) << note;
  EXPECT_NE(note.find("\"modified\":true"), std::string::npos) << note;
  // The password edit shows its text masked, never as it is.
  EXPECT_FALSE(window_with("\"text\":\"******\"").empty());
  EXPECT_TRUE(window_with("\"text\":\"hidden\"").empty());

  // Bad escapes are refused before anything is typed.
  Ran bad = cectl({"type", "oops\\q"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("\\q"), std::string::npos) << bad.err;

  // On the screen: dark text on the first line, and the caret (a dark column) after "world" on
  // the second, where the edit says that character position is.
  int left = 0, top = 0, right = 0, bottom = 0;
  size_t r = note.find("\"rect\":[");
  ASSERT_NE(r, std::string::npos);
  std::sscanf(note.c_str() + r, "\"rect\":[%d,%d,%d,%d]", &left, &top, &right, &bottom);
  size_t h = note.find("\"hwnd\":\"") + 8;
  std::string hwnd = note.substr(h, note.find('"', h) - h);
  Ran pos = cectl({"send", hwnd, "0xD6", "12"});  // EM_POSFROMCHAR
  ASSERT_EQ(pos.status, 0) << pos.err;
  long packed = std::stol(pos.out);
  int caret_x = left + 1 + int(short(packed & 0xFFFF)), caret_y = top + 1 + int(short((packed >> 16) & 0xFFFF));
  ASSERT_EQ(cectl({"screenshot", folder_ + "/typed.png"}).status, 0);
  Shot shot;
  ASSERT_TRUE(read_png(folder_ + "/typed.png", shot));
  int dark = 0, light = 0;
  for (int y = top + 2; y < top + 14; ++y) {
    for (int x = left + 2; x < left + 40; ++x) {
      uint32_t p = shot.at(x, y);
      dark += (p >> 16) < 0x50 && ((p >> 8) & 0xFF) < 0x50 && (p & 0xFF) < 0x50;
      light += p == 0xFFFFFF;
    }
  }
  EXPECT_GT(dark, 10);
  EXPECT_GT(light, dark);  // dark text on the white background, nothing highlighted
  EXPECT_EQ(shot.at(caret_x, caret_y + 4), 0x000000u);
  EXPECT_EQ(shot.at(caret_x + 3, caret_y + 4), 0xFFFFFFu);  // past the caret: the background
}

}  // namespace
}  // namespace e2e
