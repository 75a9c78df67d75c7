// The Today item's battery: lying down, knob at the left, four charge segments that fill from
// the right end. Every edge sits on the pixel grid so the small sizes stay crisp.
#include <algorithm>

#include "paints.h"
#include "pictures.h"
#include "tones.h"

namespace artgen {

namespace {

struct Box {
    int x0, y0, x1, y1;
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

struct Layout {
    int line;     // outline thickness
    Box knob;     // the terminal, left of the body
    Box body;     // outer edge of the outline
    Box inside;   // inside the outline
    Box charge;   // where the segments go
    int segment;  // segment width
    int gap;      // between segments
};

Layout layout(int s) {
    Layout l{};
    l.line = std::max(1, round_to_int(s / 20.0));
    // From 32 pixels on the gaps are two pixels or more, so that they survive the cell's
    // nearest-pixel shrink to 24 (the alert battery has no 24-pixel image of its own).
    l.gap = s >= 32 ? round_to_int(s / 16.0) : std::max(1, round_to_int(s / 24.0));
    const int pad = std::max(1, round_to_int(s / 24.0));
    const int knob_w = std::max(1, round_to_int(s / 12.0));
    const int room = s - knob_w - 2 * l.line - 2 * pad - 3 * l.gap;
    l.segment = room / 4;
    const int body_w = 2 * l.line + 2 * pad + 4 * l.segment + 3 * l.gap;
    const int x = (s - body_w - knob_w) / 2;

    const int body_h = round_to_int(s * 0.5) + 2;
    const int y = (s - body_h) / 2;
    int knob_h = round_to_int(body_h * 0.45);
    if ((body_h - knob_h) % 2) ++knob_h;

    l.knob = {x, y + (body_h - knob_h) / 2, x + knob_w + l.line, y + (body_h + knob_h) / 2};
    l.body = {x + knob_w, y, x + knob_w + body_w, y + body_h};
    l.inside = {l.body.x0 + l.line, l.body.y0 + l.line, l.body.x1 - l.line, l.body.y1 - l.line};
    l.charge = {l.inside.x0 + pad, l.inside.y0 + pad, l.inside.x1 - pad, l.inside.y1 - pad};
    return l;
}

Shape box_shape(const Box& b, double radius = 0) { return round_rect(b.x0, b.y0, b.x1, b.y1, radius); }

void draw_case(Canvas& c, const Layout& l, int s) {
    const double radius = s <= 16 ? 1.5 : s * 0.09;
    // Knob: dark rim with a metal face once there is room for one.
    c.fill(box_shape(l.knob, s <= 16 ? 0 : l.line), tones::outline);
    const Box face{l.knob.x0 + l.line, l.knob.y0 + l.line, l.knob.x1, l.knob.y1 - l.line};
    if (face.width() > 0 && face.height() > 0)
        c.fill(box_shape(face), gradient({0, double(face.y0)}, {0, double(face.y1)},
                                         {{0, lighten(tones::metal, 0.6)}, {0.45, tones::metal}, {1, darken(tones::metal, 0.35)}}));
    // Body: outline, then a pale glass face that keeps the empty battery visible on white.
    c.fill(box_shape(l.body, radius), tones::outline);
    c.fill(box_shape(l.inside, std::max(0.0, radius - l.line)),
           gradient({0, double(l.inside.y0)}, {0, double(l.inside.y1)},
                    {{0, lighten(tones::glass, 0.7)}, {0.5, tones::glass}, {1, darken(tones::glass, 0.1)}}));
}

// Segment k counted from the right end.
Box segment_box(const Layout& l, int k) {
    const int x1 = l.charge.x1 - k * (l.segment + l.gap);
    return {x1 - l.segment, l.charge.y0, x1, l.charge.y1};
}

void draw_segment(Canvas& c, const Box& b, Colour colour, int s) {
    c.fill(box_shape(b, s >= 32 ? 1.0 : 0.0), glossy(colour, b.y0, b.y1));
}

// A mains plug facing the knob: two metal pins, a blue body that tapers into the cable, and the
// cable running to the right end.
void draw_plug(Canvas& c, const Layout& l, int s) {
    const Box& in = l.charge;
    const int w = in.width(), h = in.height();
    const int mid2 = in.y0 + in.y1;  // twice the centre line, to keep the pins symmetric
    const int pin_h = std::max(1, round_to_int(h * 0.16));
    const int pin_gap = std::max(2, round_to_int(h * 0.34)) + (mid2 % 2 == 0 ? 0 : 1);
    const int pin_x0 = in.x0;
    const int body_x0 = in.x0 + round_to_int(w * 0.25);
    const int body_x1 = body_x0 + std::max(3, round_to_int(w * 0.24));
    const int body_y0 = l.inside.y0 + (s >= 32 ? l.line : 0);
    const int body_y1 = l.inside.y1 - (s >= 32 ? l.line : 0);
    int cable_h = std::max(2, round_to_int(h * 0.28));
    if ((body_y1 - body_y0 - cable_h) % 2) ++cable_h;
    const int cable_y0 = (body_y0 + body_y1 - cable_h) / 2;
    const int taper_x1 = body_x1 + std::max(1, round_to_int(w * 0.12));

    for (int y : {(mid2 - pin_gap) / 2 - pin_h, (mid2 + pin_gap) / 2})
        c.fill(rect(pin_x0, y, body_x0 + 1, y + pin_h),
               gradient({0, double(y)}, {0, double(y + pin_h)},
                        {{0, lighten(tones::metal, 0.2)}, {1, darken(tones::metal, 0.4)}}));
    const Colour cable = darken(tones::plug_blue, 0.2);
    c.fill(rect(taper_x1 - 1, cable_y0, in.x1, cable_y0 + cable_h), glossy(cable, cable_y0, cable_y0 + cable_h));
    const Shape body = unite(round_rect(body_x0, body_y0, body_x1, body_y1, s >= 32 ? 1.5 : 0.5),
                             polygon({{double(body_x1 - 1), double(body_y0)}, {double(taper_x1), double(cable_y0)},
                                      {double(taper_x1), double(cable_y0 + cable_h)}, {double(body_x1 - 1), double(body_y1)}}));
    c.fill(body, glossy(tones::plug_blue, body_y0, body_y1));
}

}  // namespace

Canvas draw_lying_battery(int s, const BatteryContent& content) {
    Canvas c(s, s);
    const Layout l = layout(s);
    draw_case(c, l, s);
    if (std::holds_alternative<MainsPlug>(content)) {
        draw_plug(c, l, s);
    } else if (std::holds_alternative<LowStrip>(content)) {
        Box strip = segment_box(l, 0);
        strip.x0 = strip.x1 - std::max(1, round_to_int(l.segment * 0.4));
        draw_segment(c, strip, tones::red, s);
    } else {
        const Segments& seg = std::get<Segments>(content);
        for (int k = 0; k < std::clamp(seg.count, 0, 4); ++k) draw_segment(c, segment_box(l, k), seg.colour, s);
    }
    return c;
}

}  // namespace artgen
