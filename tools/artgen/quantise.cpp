// Conversion of canvases to 8-bit images, including the reduction to a 256-colour palette.
#include "image.h"

#include <algorithm>
#include <map>

namespace artgen {

namespace {

// With the black entry this makes 256, the number of values a one-byte index can hold.
constexpr std::size_t kOpaqueEntries = 255;  // entry 0 stays black for the transparent pixels

// One distinct colour and the number of opaque pixels that have it.
struct Weighted {
    Rgb8 colour;
    std::size_t count;
};

std::uint8_t channel(const Rgb8& c, int axis) { return axis == 0 ? c.r : axis == 1 ? c.g : c.b; }

// Returns the channel with the largest spread and puts that spread in range. Starting at -1 lets a
// one-colour box report range 0, and ties go to the earlier channel.
int widest_axis(const std::vector<Weighted>& box, int& range) {
    int best = 0;
    range = -1;
    for (int axis = 0; axis < 3; ++axis) {
        int lo = 255, hi = 0;
        for (const Weighted& w : box) {
            lo = std::min<int>(lo, channel(w.colour, axis));
            hi = std::max<int>(hi, channel(w.colour, axis));
        }
        if (hi - lo > range) range = hi - lo, best = axis;
    }
    return best;
}

// Mean weighted by pixel count, rounded to nearest by adding n / 2: one pixel of 10 and one of 11
// give (21 + 1) / 2 = 11. The box must not be empty, as n is the divisor.
Rgb8 average(const std::vector<Weighted>& box) {
    std::size_t r = 0, g = 0, b = 0, n = 0;
    for (const Weighted& w : box) {
        r += w.colour.r * w.count, g += w.colour.g * w.count, b += w.colour.b * w.count;
        n += w.count;
    }
    return {static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
            static_cast<std::uint8_t>((b + n / 2) / n)};
}

// Median cut: split the box with the widest channel range at its weighted median until there
// are enough boxes, then take each box's weighted mean.
std::vector<Rgb8> median_cut(std::vector<Weighted> colours, std::size_t entries) {
    std::vector<std::vector<Weighted>> boxes{std::move(colours)};
    while (boxes.size() < entries) {
        // An index past the end means that no box can be split; the loop then stops with fewer
        // boxes than asked for.
        std::size_t pick = boxes.size();
        int pick_range = 0, pick_axis = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].size() < 2) continue;
            int range = 0;
            const int axis = widest_axis(boxes[i], range);
            if (range > pick_range) pick = i, pick_range = range, pick_axis = axis;
        }
        if (pick == boxes.size()) break;
        std::vector<Weighted>& box = boxes[pick];
        std::sort(box.begin(), box.end(), [pick_axis](const Weighted& a, const Weighted& b) {
            const auto ca = channel(a.colour, pick_axis), cb = channel(b.colour, pick_axis);
            // The colours in a box are distinct, so comparing whole colours on a tie leaves one
            // possible order and the palette does not depend on how the sort treats equals.
            return ca != cb ? ca < cb : a.colour < b.colour;
        });
        std::size_t total = 0, half = 0, cut = 1;
        for (const Weighted& w : box) total += w.count;
        // Cuts after the colour that brings the running count to half the total: counts 5, 1, 2
        // cut after the first. Stopping short of the last colour keeps both parts non-empty, so 1,
        // 1, 6 cut after the second.
        for (std::size_t i = 0; i + 1 < box.size(); ++i) {
            half += box[i].count;
            cut = i + 1;
            if (2 * half >= total) break;
        }
        std::vector<Weighted> upper(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
        box.resize(cut);
        // Must come last: growing boxes can move its elements and leave the reference box
        // dangling.
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgb8> palette;
    for (const auto& box : boxes) palette.push_back(average(box));
    return palette;
}

// Smallest squared distance in RGB; the start value exceeds the largest possible one, 3 * 255 *
// 255 = 195075. Ties go to the lowest index, so opaque black also lands on entry 0, and only the
// transparent flags tell it from a clear pixel.
std::uint8_t nearest(const std::vector<Rgb8>& palette, Rgb8 c) {
    std::size_t best = 0;
    int best_d = 1 << 30;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].r - c.r, dg = palette[i].g - c.g, db = palette[i].b - c.b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best_d) best_d = d, best = i;
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace

RgbaImage to_rgba(const Canvas& canvas) {
    RgbaImage out{canvas.width(), canvas.height(), {}};
    out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const Colour c = canvas.pixel(x, y);
            const std::uint8_t a = to_byte(c.a);
            // Drops the colour of fully transparent pixels, so that they carry black as the icon
            // mask convention needs.
            if (a == 0)
                out.pixels.push_back({0, 0, 0, 0});
            else
                out.pixels.push_back({to_byte(c.r), to_byte(c.g), to_byte(c.b), a});
        }
    }
    return out;
}

// Works in two passes: the first sorts out transparency and counts the opaque colours, the second,
// once the palette is known, assigns the indices.
IndexedImage to_indexed(const Canvas& canvas) {
    IndexedImage out{canvas.width(), canvas.height(), {}, {}, {}};
    const std::size_t n = static_cast<std::size_t>(out.width) * out.height;
    std::vector<Rgb8> colours(n);
    out.transparent.resize(n);
    std::map<Rgb8, std::size_t> counts;
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * out.width + x;
            const Colour c = canvas.pixel(x, y);
            // An indexed pixel is either shown or not, so coverage below one half becomes
            // transparent. Such pixels stay out of the counts and take no palette entry.
            if (c.a < 0.5) {
                out.transparent[i] = true;
                continue;
            }
            // Partial coverage that is kept turns into a paler opaque colour: alpha 0.75 lightens
            // by 0.25.
            const Colour over_white = lighten(c, 1 - c.a);
            colours[i] = {to_byte(over_white.r), to_byte(over_white.g), to_byte(over_white.b)};
            ++counts[colours[i]];
        }
    }
    std::vector<Weighted> weighted;
    // The map iterates in colour order, so the palette depends on the colours and their counts,
    // not on where the pixels lie.
    for (const auto& [colour, count] : counts) weighted.push_back({colour, count});
    out.palette.push_back({0, 0, 0});
    // Up to 255 distinct colours get an entry of their own and are reproduced exactly; only beyond
    // that are colours merged.
    if (weighted.size() <= kOpaqueEntries) {
        for (const Weighted& w : weighted) out.palette.push_back(w.colour);
    } else {
        for (const Rgb8& c : median_cut(std::move(weighted), kOpaqueEntries)) out.palette.push_back(c);
    }
    out.indices.resize(n);
    for (std::size_t i = 0; i < n; ++i) out.indices[i] = out.transparent[i] ? 0 : nearest(out.palette, colours[i]);
    return out;
}

}  // namespace artgen
