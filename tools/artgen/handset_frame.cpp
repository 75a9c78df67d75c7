// The desktop window's handset: the body around the screen as a nine-slice picture, and the
// keypad below the screen with its key map. The keypad's keys, in map order (map value = place
// in this list + 1; 0 is no key): up, down, left, right, action (the middle of the direction
// pad), left soft key, right soft key, ok, Today, power.
#include <cmath>
#include <numbers>

#include "paints.h"
#include "pictures.h"
#include "tones.h"

namespace artgen {

namespace {

constexpr Colour body = rgb(0x3C4248);
constexpr Colour body_edge = rgb(0x23272B);
constexpr Colour body_light = rgb(0x5A626A);
constexpr Colour key_face = rgb(0x636B74);
constexpr Colour key_edge = rgb(0x2A2F34);
constexpr Colour symbol = rgb(0xE4E8EC);
constexpr Colour power_red = rgb(0xE05048);

constexpr double pad_x = 120, pad_y = 48, pad_outer = 40, pad_inner = 15, centre_r = 12.5;

// A quarter of the direction pad's ring, facing `angle` (0 right, pi/2 down), with a gap along
// the diagonals.
Shape wedge(double angle) {
    return [angle](double x, double y) {
        const double dx = x - pad_x, dy = y - pad_y;
        const double r = std::hypot(dx, dy);
        if (r > pad_outer || r < pad_inner) return false;
        // Distance from the wedge's axis, measured across: inside the quarter less a gap.
        const double along = dx * std::cos(angle) + dy * std::sin(angle);
        const double across = -dx * std::sin(angle) + dy * std::cos(angle);
        return along - std::abs(across) > 1.5;
    };
}

// A small triangle pointing along `angle`, at radius 28 on the pad.
Shape arrow(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double tx = pad_x + 32 * c, ty = pad_y + 32 * s;  // tip
    const double bx = pad_x + 24 * c, by = pad_y + 24 * s;  // middle of the base
    return polygon({{tx, ty}, {bx - 5 * s, by + 5 * c}, {bx + 5 * s, by - 5 * c}});
}

Shape circle(double cx, double cy, double r) { return ellipse(cx, cy, r, r); }

struct Key {
    Shape shape;
    Shape mark;  // the symbol drawn on it
};

std::vector<Key> keys() {
    const double pi = std::numbers::pi;
    const double today_x = 30, today_y = 74, power_x = 64, power_y = 78, ok_x = 200, ok_y = 74;
    Shape house = unite(polygon({{today_x - 7, today_y - 0.5}, {today_x, today_y - 7}, {today_x + 7, today_y - 0.5}}),
                        subtract(rect(today_x - 4.5, today_y - 1, today_x + 4.5, today_y + 6),
                                 rect(today_x - 1.5, today_y + 2, today_x + 1.5, today_y + 6)));
    Shape power_mark = unite(subtract(subtract(circle(power_x, power_y, 5.5), circle(power_x, power_y, 3.8)),
                                      polygon({{power_x, power_y}, {power_x - 4, power_y - 7}, {power_x + 4, power_y - 7}})),
                             capsule({power_x, power_y - 6}, {power_x, power_y - 1}, 0.9));
    Shape ok_mark = unite(subtract(ellipse(ok_x - 4.5, ok_y, 3.8, 4.3), ellipse(ok_x - 4.5, ok_y, 2.2, 2.7)),
                          unite(rect(ok_x + 1, ok_y - 6, ok_x + 2.6, ok_y + 4.3),
                                unite(capsule({ok_x + 2.2, ok_y + 0.8}, {ok_x + 6, ok_y - 3}, 0.8),
                                      capsule({ok_x + 3.2, ok_y}, {ok_x + 6.2, ok_y + 3.8}, 0.8))));
    auto soft = [](double x0) { return round_rect(x0, 8, x0 + 62, 28, 10); };
    auto dash = [](double x0) { return round_rect(x0 + 23, 17, x0 + 39, 19, 1); };
    return {
        {wedge(-pi / 2), arrow(-pi / 2)},
        {wedge(pi / 2), arrow(pi / 2)},
        {wedge(pi), arrow(pi)},
        {wedge(0), arrow(0)},
        {circle(pad_x, pad_y, centre_r), circle(pad_x, pad_y, 3)},
        {soft(12), dash(12)},
        {soft(166), dash(166)},
        {round_rect(ok_x - 16, ok_y - 11, ok_x + 16, ok_y + 11, 11), ok_mark},
        {circle(today_x, today_y, 13), house},
        {circle(power_x, power_y, 10), power_mark},
    };
}

Paint key_paint(double y0, double y1) {
    return gradient({0, y0}, {0, y1}, {{0, lighten(key_face, 0.25)}, {1, darken(key_face, 0.2)}});
}

}  // namespace

Canvas draw_frame_body() {
    constexpr int size = 41;
    Canvas c(size, size);
    c.fill(round_rect(0, 0, size, size, 18), body_edge);
    c.fill(round_rect(1, 1, size - 1, size - 1, 17), body_light);
    c.fill(round_rect(1, 2, size - 1, size - 1, 17), body);
    return c;
}

Canvas draw_keypad() {
    Canvas c(240, 96);
    c.fill(rect(0, 0, 240, 96), body);
    // The direction pad sits in a dark ring.
    c.fill(circle(pad_x, pad_y, pad_outer + 3), body_edge);
    c.fill(circle(pad_x, pad_y, pad_outer + 1), darken(body, 0.35));
    for (const Key& k : keys()) {
        c.fill(k.shape, key_edge);
        c.fill(intersect(k.shape, [s = k.shape](double x, double y) { return s(x - 1, y - 1) && s(x + 1, y + 1); }),
               key_paint(0, 96));
    }
    std::vector<Key> all = keys();
    for (std::size_t i = 0; i < all.size(); ++i) c.fill(all[i].mark, i == 9 ? power_red : symbol);
    return c;
}

IndexedImage draw_keypad_map() {
    IndexedImage map;
    map.width = 240, map.height = 96;
    const std::vector<Key> all = keys();
    for (int i = 0; i < 256; ++i) map.palette.push_back(Rgb8{std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)});
    map.transparent.assign(std::size_t(map.width * map.height), false);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            std::uint8_t index = 0;
            for (std::size_t k = 0; k < all.size() && !index; ++k)
                if (all[k].shape(x + 0.5, y + 0.5)) index = std::uint8_t(k + 1);
            map.indices.push_back(index);
        }
    }
    return map;
}

}  // namespace artgen
