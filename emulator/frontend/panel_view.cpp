/*
 * Lays the device panel out as a list of boxes and draws it, then answers mouse questions from
 * that same list. Each draw() rebuilds controls_ through lay_out before painting, so hit(), box()
 * and slider_value() speak of the panel last drawn and find nothing before the first draw. All
 * measures are multiplied by the scale, and points are given in the panel's own pixels, with its
 * top left corner at 0,0.
 */
#include "panel_view.h"

#include <algorithm>

#include "base/utf.h"

namespace ce::frontend {

namespace {

using ce::screen::Frame;
using ce::screen::Rect;
using Kind = PanelControl::Kind;

// lay_out fills 15 rows plus 7 units of spacing, 337 of the 358 units of height these give; a
// longer layout needs a larger kRows, since y is not checked against the height.
constexpr int kWidth = 224, kRow = 22, kPad = 6, kRows = 16;  // at scale 1
constexpr uint32_t kBack = 0x2A2D31, kFace = 0x4A4F55, kEdge = 0x7A8088, kOn = 0x2F7A4C, kText = 0xFFFFFF,
                   kDim = 0xB8BEC6, kTrack = 0x1A1C1F, kKnob = 0xD8DCE0, kFill = 0x3C9A5E;

std::string on_off(bool on) { return on ? "on" : "off"; }

}  // namespace

PanelView::PanelView(int scale)
    : scale_(std::clamp(scale, 1, 2)), width_(kWidth * scale_), height_(kRows * kRow * scale_ + kPad * scale_),
      font_(std::make_unique<ce::screen::BarFont>(11 * scale_, false)),
      bold_(std::make_unique<ce::screen::BarFont>(11 * scale_, true)) {}

void PanelView::lay_out(const PanelState& st, const std::string& battery, const std::string& pack,
                        const std::string& message) {
  const int u = scale_, pad = kPad * u, row = kRow * u, gap = 4 * u;
  controls_.clear();
  int y = pad / 2;
  auto next = [&] {
    Rect r{pad, y, width_ - pad, y + row};
    y += row;
    return r;
  };
  // Boxes side by side in a row, of equal width.
  auto split = [&](Rect r, int n, int i) {
    // At scale 1 a row is 212 wide: two boxes get (212 - 4) / 2 = 104 each, four get (212 - 12) /
    // 4 = 50. The third of four starts at 114, as does the second of two, so halves and quarters
    // can share a row.
    int w = (r.width() - (n - 1) * gap) / n;
    return Rect{r.left + i * (w + gap), r.top + 2 * u, r.left + i * (w + gap) + w, r.bottom - 2 * u};
  };
  auto add = [&](Kind k, PanelAction a, Rect box, std::string label) { controls_.push_back({k, a, box, std::move(label), {}}); };

  // Headings and texts carry Help only to fill the field; hit() and box() skip them by kind.
  add(Kind::Heading, PanelAction::Help, next(), "Main battery");
  Rect r = next();
  add(Kind::Slider, PanelAction::BatteryLevel, Rect{r.left, r.top + 2 * u, r.right - 48 * u, r.bottom - 2 * u}, "");
  add(Kind::Text, PanelAction::Help, Rect{r.right - 44 * u, r.top, r.right, r.bottom},
      st.battery_known ? std::to_string(st.percent) + " %" : "?");
  r = next();
  add(Kind::Toggle, PanelAction::ExternalPower, split(r, 2, 0), "AC " + on_off(st.ac));
  add(Kind::Toggle, PanelAction::Charging, split(r, 2, 1), "Charging " + on_off(st.charging));
  r = next();
  add(Kind::Toggle, PanelAction::PowerFails, split(r, 2, 0), "Driver fails");
  add(Kind::Button, PanelAction::BatteryDown, split(r, 4, 2), "-10");
  add(Kind::Button, PanelAction::BatteryUp, split(r, 4, 3), "+10");

  add(Kind::Heading, PanelAction::Help, next(), "Backpack battery");
  r = next();
  add(Kind::Toggle, PanelAction::Backpack, split(r, 2, 0), st.pack ? "Attached" : "Detached");
  add(Kind::Toggle, PanelAction::BackpackCharging, split(r, 2, 1), "Charging " + on_off(st.pack_charging));
  r = next();
  add(Kind::Slider, PanelAction::BackpackLevel, Rect{r.left, r.top + 2 * u, r.right - 48 * u, r.bottom - 2 * u}, "");
  add(Kind::Text, PanelAction::Help, Rect{r.right - 44 * u, r.top, r.right, r.bottom},
      st.pack ? std::to_string(st.pack_percent) + " %" : "-");
  r = next();
  add(Kind::Toggle, PanelAction::BackpackFails, split(r, 2, 0), "Driver fails");

  add(Kind::Heading, PanelAction::Help, next(), "Screen");
  r = next();
  add(Kind::Button, PanelAction::Rotate, split(r, 2, 0), "Rotate " + std::to_string(st.angle) + "\xC2\xB0");
  add(Kind::Button, PanelAction::Screenshot, split(r, 2, 1), "Screenshot");
  r = next();
  add(Kind::Toggle, PanelAction::ZoomOne, split(r, 4, 0), "1x");
  add(Kind::Toggle, PanelAction::ZoomTwo, split(r, 4, 1), "2x");
  add(Kind::Toggle, PanelAction::ZoomFit, split(r, 4, 2), "Fit");
  add(Kind::Button, PanelAction::Help, split(r, 4, 3), "Keys");
  y += u * 4;
  for (const std::string& line : {battery, pack}) add(Kind::Text, PanelAction::Help, next(), line);
  // What the last action said, on two lines where it needs them.
  std::vector<std::string> said = wrap(message, width_ - 2 * pad);
  // Both rows are added even when empty, so the panel keeps its shape; lines after the second are
  // dropped.
  for (size_t i = 0; i < 2; ++i) add(Kind::Text, PanelAction::Help, next(), i < said.size() ? said[i] : "");
  state_ = st;
}

std::vector<std::string> PanelView::wrap(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    std::string longer = line.empty() ? word : line + " " + word;
    // A line is broken only when it already holds a word, so a single word wider than the limit
    // stays whole and is clipped when drawn.
    if (!line.empty() && font_->width(ce::to_utf16(longer)) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void PanelView::draw(Frame& out, const PanelState& st, const std::string& battery, const std::string& pack,
                     const std::string& message, Zoom zoom) {
  lay_out(st, battery, pack, message);
  out = Frame(width_, height_, kBack);
  const int u = scale_;
  // Tells which boxes are filled as on; zoom comes from the window's argument, the rest from the
  // device's state.
  auto active = [&](PanelAction a) {
    switch (a) {
      case PanelAction::ExternalPower: return st.ac;
      case PanelAction::Charging: return st.charging;
      case PanelAction::PowerFails: return st.power_fails;
      case PanelAction::Backpack: return st.pack;
      case PanelAction::BackpackCharging: return st.pack_charging;
      case PanelAction::BackpackFails: return st.pack_fails;
      case PanelAction::ZoomOne: return zoom == Zoom::One;
      case PanelAction::ZoomTwo: return zoom == Zoom::Two;
      case PanelAction::ZoomFit: return zoom == Zoom::Fit;
      default: return false;
    }
  };
  for (PanelControl& c : controls_) {
    ce::screen::BarFont& f = c.kind == Kind::Heading ? *bold_ : *font_;
    Rect inner = c.box;
    if (c.kind == Kind::Toggle || c.kind == Kind::Button) {
      // Filling the whole box and then a smaller one over it leaves an edge one unit wide.
      out.fill(c.box, kEdge);
      inner = Rect{c.box.left + u, c.box.top + u, c.box.right - u, c.box.bottom - u};
      out.fill(inner, active(c.action) ? kOn : kFace);
    } else if (c.kind == Kind::Slider) {
      bool pack = c.action == PanelAction::BackpackLevel;
      bool known = pack ? st.pack : st.battery_known;
      int value = pack ? st.pack_percent : st.percent;
      int mid = (c.box.top + c.box.bottom) / 2;
      Rect track{c.box.left, mid - 2 * u, c.box.right, mid + 2 * u};
      out.fill(track, kTrack);
      if (known) {
        // Width - 1 puts 100 on the last pixel inside the box: for one 164 wide, 100 lies 163
        // right of the left edge and 50 lies 81. slider_value works back along the same scale.
        int x = c.box.left + (c.box.width() - 1) * value / 100;
        out.fill(Rect{track.left, track.top, x, track.bottom}, kFill);
        out.fill(Rect{x - 3 * u, c.box.top, x + 3 * u, c.box.bottom}, kKnob);
      }
      continue;
    }
    if (c.label.empty()) continue;
    std::u16string text = ce::to_utf16(c.label);
    int margin = (c.kind == Kind::Text || c.kind == Kind::Heading) ? 0 : 4 * u;
    Rect clip{inner.left + margin, inner.top, inner.right - margin, inner.bottom};
    int w = std::min(f.width(text), clip.width());
    // Measured against the full text, as w is already capped at the clip.
    c.cut = f.width(text) > clip.width();
    int x = (c.kind == Kind::Text || c.kind == Kind::Heading) ? clip.left : clip.left + (clip.width() - w) / 2;
    // Centres the text's ascent and descent: in a height of 22 with ascent 10 and descent 3 the
    // baseline is 14 down and the text spans 4 to 17.
    int baseline = inner.top + (inner.height() + f.ascent() - f.descent()) / 2;
    c.text = Rect{x, baseline - f.ascent(), x + w, baseline + f.descent()};
    f.draw(out, x, baseline, text, c.kind == Kind::Text ? kDim : kText, clip);
  }
}

std::optional<PanelView::Hit> PanelView::hit(int x, int y) const {
  for (const PanelControl& c : controls_) {
    if (!c.box.contains(x, y)) continue;
    if (c.kind == Kind::Toggle || c.kind == Kind::Button) return Hit{c.action, 0};
    if (c.kind == Kind::Slider) return Hit{c.action, slider_value(c.action, x)};
  }
  return std::nullopt;
}

// During a drag x may lie outside the box, so the result is clamped to 0..100. A box of width 1 or
// less, including the empty one box() returns before any draw, gives 0 and avoids dividing by
// zero.
int PanelView::slider_value(PanelAction slider, int x) const {
  Rect b = box(slider);
  if (b.width() <= 1) return 0;
  return std::clamp((x - b.left) * 100 / (b.width() - 1), 0, 100);
}

// Text and Heading are skipped so that Help finds the Keys button rather than the first heading.
Rect PanelView::box(PanelAction action) const {
  for (const PanelControl& c : controls_)
    if (c.action == action && c.kind != Kind::Heading && c.kind != Kind::Text) return c.box;
  return Rect{};
}

}  // namespace ce::frontend
