// The committed bitmaps and icons: they are exactly what the generator draws, and they have the
// sizes, depths, colour zones and images the programs rely on.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "artwork.h"
#include "picture_reader.h"

namespace fs = std::filesystem;

namespace {

// The bands in hue_of leave gaps between these families, so an in-between shade counts as none and
// cannot pass for a neighbour.
enum class Hue { none, red, amber, green, blue };

// The hue family of a clearly coloured pixel; greys, whites and near-blacks are none.
Hue hue_of(const std::array<std::uint8_t, 4>& p) {
    const int r = p[0], g = p[1], b = p[2];
    const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (p[3] == 0 || hi < 80 || (hi - lo) * 4 < hi) return Hue::none;  // dark, or saturation below 0.25
    // Positive here, because the saturation test above has already returned for greys, where hi
    // equals lo.
    const double d = hi - lo;
    // Hue angle in degrees, measured from the strongest channel: (255,160,0) gives 60 * 160 / 255,
    // about 38, which is amber.
    double h = hi == r ? 60 * (g - b) / d : hi == g ? 60 * (2 + (b - r) / d) : 60 * (4 + (r - g) / d);
    // Reds with more blue than green come out negative: (200,0,20) gives -6, which becomes 354 and
    // still counts as red.
    if (h < 0) h += 360;
    if (h < 15 || h >= 345) return Hue::red;
    if (h >= 25 && h < 50) return Hue::amber;
    if (h >= 90 && h < 150) return Hue::green;
    if (h >= 190 && h < 230) return Hue::blue;
    return Hue::none;
}

const char* name(Hue h) {
    switch (h) {
    case Hue::red: return "red";
    case Hue::amber: return "amber";
    case Hue::green: return "green";
    case Hue::blue: return "blue";
    case Hue::none: break;
    }
    return "none";
}

// Takes the same relative paths that the generator writes below its output folder, so one path
// names both copies of a file.
std::vector<std::uint8_t> committed(const std::string& path) { return read_file((fs::path(ARTWORK_ROOT) / path).c_str()); }

// What one icon file must hold. The images are listed in the order they are stored, and
// IconGroupsHoldTheirImages compares that order too.
struct Group {
    int id;
    const char* path;
    std::vector<std::pair<int, int>> images;  // size, bits
};

// The order matters: BatteryIconsShowTheirCharge uses positions in this list to index the decoded
// groups, and counts on 16 and 32 pixels being at 0 and 2.
const std::vector<std::pair<int, int>> kStatus = {{16, 8}, {24, 32}, {32, 8}, {48, 32}};

// Written out by hand instead of taken from artwork_files, so that the tests compare two separate
// lists. An icon added to the generator must be added here as well, or the first two tests fail.
const std::vector<Group> kGroups = {
    {341, "powerprops/res/battery.ico", {{16, 8}, {32, 8}, {64, 8}}},
    {106, "todayplug/res/power_ac.ico", {{16, 8}, {24, 8}, {32, 8}, {48, 8}}},
    {107, "todayplug/res/power_empty.ico", kStatus},
    {108, "todayplug/res/power_low.ico", kStatus},
    {112, "todayplug/res/power_1.ico", kStatus},
    {109, "todayplug/res/power_2.ico", kStatus},
    {110, "todayplug/res/power_3.ico", kStatus},
    {111, "todayplug/res/power_4.ico", kStatus},
    {115, "todayplug/res/power_alert.ico", {{16, 8}, {32, 8}}},
    {113, "todayplug/res/rotate_270.ico", kStatus},
    {114, "todayplug/res/rotate_90.ico", kStatus},
    {116, "todayplug/res/rotate_portrait.ico", kStatus},
    {32513, "platform/coredll/gdi/res/hand.ico", {{16, 8}, {32, 8}, {64, 8}}},
    {32514, "platform/coredll/gdi/res/question.ico", {{16, 8}, {32, 8}, {64, 8}}},
    {32515, "platform/coredll/gdi/res/exclamation.ico", {{16, 8}, {32, 8}, {64, 8}}},
    {32516, "platform/coredll/gdi/res/asterisk.ico", {{16, 8}, {32, 8}, {64, 8}}},
};

// Columns first to last, both included.
struct Zone {
    int first, last;
    Hue hue;
};

// The zones of a bar must meet without a gap, since only the columns they name are checked: 0..15,
// 16..31 and 32..160 cover all 161.
struct Bar {
    int id;
    const char* path;
    int width, height, bits;
    std::vector<Zone> zones;
};

const std::vector<Bar> kBars = {
    {555, "powerprops/res/bar_main.bmp", 161, 10, 8, {{0, 15, Hue::red}, {16, 31, Hue::amber}, {32, 160, Hue::green}}},
    {556, "powerprops/res/bar_second.bmp", 161, 10, 8, {{0, 39, Hue::red}, {40, 160, Hue::green}}},
    {557, "powerprops/res/bar_main_large.bmp", 326, 22, 24, {{0, 31, Hue::red}, {32, 64, Hue::amber}, {65, 325, Hue::green}}},
    {558, "powerprops/res/bar_second_large.bmp", 326, 22, 24, {{0, 80, Hue::red}, {81, 325, Hue::green}}},
    {520, "powerprops/res/bar_backpack.bmp", 161, 10, 24, {{0, 160, Hue::green}}},
};

// The emulator's wait indicator: eight square frames side by side, 32 bits with alpha.
struct Strip {
    // There is no id here because these files are not resources; ResourceIdsNameTheirFiles passes
    // only if the generator lists them with id 0.
    const char* path;
    int size;
};

const std::vector<Strip> kStrips = {
    {"emulator/screen/art/wait_indicator_32.bmp", 32},
    {"emulator/screen/art/wait_indicator_64.bmp", 64},
};

// The common controls' standard tool-bar images: 16 x 16 cells in a row on light grey, 24 bits.
struct ToolbarStrip {
    int id;
    const char* path;
    // Also fixes the expected width: 15 cells make 240 pixels.
    int cells;
};

const std::vector<ToolbarStrip> kToolbarStrips = {
    {120, "platform/commctrl/res/std_small.bmp", 15},
    {124, "platform/commctrl/res/view_small.bmp", 12},
};

// The emulator's desktop window: pictures compiled into the front end, not resources.
const std::vector<const char*> kFrameFiles = {
    "emulator/frontend/art/frame_body.bmp",
    "emulator/frontend/art/keypad.bmp",
    "emulator/frontend/art/keypad_map.bmp",
};

// Reads and decodes the committed file anew on each call and returns the pictures by value. An id
// missing from the table throws, so a mistyped id fails the test instead of checking nothing.
std::vector<Picture> group(int id) {
    for (const Group& g : kGroups)
        if (g.id == id) return read_ico(committed(g.path));
    throw std::runtime_error("no icon group " + std::to_string(id));
}

// Fully transparent pixels have hue none, so they never add to the count of a colour.
int pixels_of(const Picture& p, Hue hue) {
    return static_cast<int>(std::count_if(p.rgba.begin(), p.rgba.end(), [hue](const auto& px) { return hue_of(px) == hue; }));
}

struct Extent {
    int x0, y0, x1, y1;  // inclusive bounds of the opaque pixels
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

Extent opaque_extent(const Picture& p) {
    // Starts inside out, so the first pixel with non-zero alpha sets all four bounds. A picture
    // without one keeps these values and reports a negative width and height.
    Extent e{p.width, p.height, -1, -1};
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y)[3]) e = {std::min(e.x0, x), std::min(e.y0, y), std::max(e.x1, x), std::max(e.y1, y)};
    return e;
}

// Mean x (or y) of the pixels of a hue, relative to the picture's size.
double centre_of(const Picture& p, Hue hue, bool vertical) {
    // Adding 0.5 measures from pixel centres: a lone pixel in column 12 of 16 gives 12.5 / 16 =
    // 0.78. When the hue is absent the result is -1, which fails the callers' lower bounds.
    double sum = 0;
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (hue_of(p.at(x, y)) == hue) sum += (vertical ? y : x) + 0.5, ++n;
    return n ? sum / n / (vertical ? p.height : p.width) : -1;
}

}  // namespace

TEST(Artwork, CommittedFilesAreWhatTheGeneratorDraws) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path out = fs::temp_directory_path() / ("artgen-test-" + std::to_string(::getpid()));
    // A failed ASSERT below returns before the clean-up at the end, so a folder may be left from
    // an earlier process with the same id; stale files in it could hide one that is no longer
    // written.
    fs::remove_all(out);
    artgen::write_artwork(out);

    std::set<std::string> listed;
    for (const Group& g : kGroups) listed.insert(g.path);
    for (const Bar& b : kBars) listed.insert(b.path);
    for (const Strip& s : kStrips) listed.insert(s.path);
    for (const ToolbarStrip& t : kToolbarStrips) listed.insert(t.path);
    for (const char* f : kFrameFiles) listed.insert(f);
    std::set<std::string> generated;
    for (const auto& f : artgen::artwork_files()) generated.insert(f.path);
    // Comparing whole sets catches both a generated file that no table here lists and a listed one
    // that the generator has dropped.
    EXPECT_EQ(generated, listed);

    for (const std::string& path : listed) {
        ASSERT_TRUE(fs::exists(out / path)) << path;
        // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print the bytes of both
        // files on a mismatch.
        EXPECT_TRUE(read_file((out / path).c_str()) == committed(path))
            << path << " differs from the generator's output; rebuild the `artwork` target and commit";
    }
    fs::remove_all(out);
}

// Maps ids to paths on both sides, so a swapped pair of ids shows up even though the set of files
// is unchanged. Entries with id 0 are not resources and are left out.
TEST(Artwork, ResourceIdsNameTheirFiles) {
    std::map<int, std::string> expected;
    for (const Group& g : kGroups) expected[g.id] = g.path;
    for (const Bar& b : kBars) expected[b.id] = b.path;
    for (const ToolbarStrip& t : kToolbarStrips) expected[t.id] = t.path;
    std::map<int, std::string> actual;
    for (const auto& f : artgen::artwork_files())
        if (f.id) actual[f.id] = f.path;
    EXPECT_EQ(actual, expected);
}

TEST(Artwork, WaitIndicatorFramesAreARingWhoseLeadMovesClockwise) {
    for (const Strip& s : kStrips) {
        const Picture p = read_bmp(committed(s.path));
        // The size checks are fatal because the sampling below computes positions from them and
        // would otherwise read outside the picture.
        ASSERT_EQ(p.width, 8 * s.size) << s.path;
        ASSERT_EQ(p.height, s.size) << s.path;
        EXPECT_EQ(p.bits, 32) << s.path;
        // The alpha at the middle of the ring's top dot and of the one clockwise after it.
        const int c = s.size / 2, r = static_cast<int>(s.size * 0.36);
        // Offset of a dot an eighth of a turn from the top, r * cos 45°. For 32-pixel frames c =
        // 16, r = 11 and d = 7, so the samples lie at (16,5) and (23,9) within the frame.
        const int d = static_cast<int>(r * 0.7071);
        for (int f = 0; f < 8; ++f) {
            EXPECT_EQ(p.at(f * s.size + c, c)[3], 0) << s.path << " frame " << f << ": the ring's middle is clear";
            // Rows count downwards, so subtracting moves up: the second sample is right of and
            // below the top one, which is clockwise.
            const int top = p.at(f * s.size + c, c - r)[3], next = p.at(f * s.size + c + d, c - d)[3];
            // Only the first two frames compare the dots, which is enough to fix the starting
            // point and the direction; the clear middle is checked in all eight.
            if (f == 0) {
                EXPECT_GT(top, next) << s.path << ": the top dot leads the first frame";
            } else if (f == 1) {
                EXPECT_GT(next, top) << s.path << ": the lead moves clockwise";
            }
        }
    }
}

// Each cell holds a picture of its own on the grey a tool bar leaves out, and the grey shows
// round it: no two cells alike, none empty, none filling its square.
TEST(Artwork, ToolbarStripsHoldOnePictureACellOnGrey) {
    for (const ToolbarStrip& t : kToolbarStrips) {
        SCOPED_TRACE(t.path);
        const Picture p = read_bmp(committed(t.path));
        ASSERT_EQ(p.width, 16 * t.cells);
        ASSERT_EQ(p.height, 16);
        EXPECT_EQ(p.bits, 24);
        // Holds the full pixel list of the cells seen so far. The lists are gathered row by row
        // from the cell's own left edge, so equal lists mean equal pictures wherever the cells
        // stand.
        std::set<std::vector<std::array<std::uint8_t, 4>>> seen;
        for (int cell = 0; cell < t.cells; ++cell) {
            std::vector<std::array<std::uint8_t, 4>> pixels;
            int drawn = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 16 * cell; x < 16 * cell + 16; ++x) {
                    const auto& px = p.at(x, y);
                    pixels.push_back(px);
                    // Adds one for a pixel that differs from the grey in at least one channel.
                    drawn += !(px[0] == 0xC0 && px[1] == 0xC0 && px[2] == 0xC0);
                }
            EXPECT_GT(drawn, 20) << "cell " << cell;
            // A cell has 16 * 16 = 256 pixels, so staying below that means some grey is left.
            EXPECT_LT(drawn, 256) << "cell " << cell;
            EXPECT_TRUE(seen.insert(pixels).second) << "cell " << cell << " repeats another";
        }
    }
}

TEST(Artwork, BarsHaveTheirSizeDepthAndColourZones) {
    for (const Bar& bar : kBars) {
        SCOPED_TRACE(bar.path);
        const Picture p = read_bmp(committed(bar.path));
        // Fatal, as the loops below address columns up to the last zone's end.
        ASSERT_EQ(p.width, bar.width);
        ASSERT_EQ(p.height, bar.height);
        EXPECT_EQ(p.bits, bar.bits);
        // Tests the pixels of all rows, so the gloss may neither wash a colour out below the
        // saturation limit of hue_of nor darken it below 80.
        for (const Zone& zone : bar.zones)
            for (int x = zone.first; x <= zone.last; ++x)
                for (int y = 0; y < p.height; ++y)
                    ASSERT_EQ(hue_of(p.at(x, y)), zone.hue) << "column " << x << " row " << y << " is not " << name(zone.hue);
        // Gloss: the top is lighter than the bottom, in every zone.
        for (const Zone& zone : bar.zones) {
            // One column per zone is enough for the gloss, which varies with height; the sum of
            // the three channels serves as lightness.
            const auto& top = p.at(zone.first, 0);
            const auto& low = p.at(zone.first, p.height - 1);
            EXPECT_GT(top[0] + top[1] + top[2], low[0] + low[1] + low[2]) << "zone at column " << zone.first;
        }
    }
}

TEST(Artwork, IconGroupsHoldTheirImages) {
    for (const Group& g : kGroups) {
        SCOPED_TRACE(g.path);
        const std::vector<Picture> images = read_ico(committed(g.path));
        // Filled in stored order, so the final comparison covers the number of images, their
        // sizes, depths and sequence.
        std::vector<std::pair<int, int>> found;
        for (const Picture& p : images) {
            EXPECT_EQ(p.width, p.height);
            found.emplace_back(p.width, p.bits);
            // The corners are background, the centre is picture.
            EXPECT_EQ(p.at(0, 0)[3], 0);
            EXPECT_EQ(p.at(p.width - 1, p.height - 1)[3], 0);
        }
        EXPECT_EQ(found, g.images);
    }
}

TEST(Artwork, BatteryIconsShowTheirCharge) {
    // Per image size, the green area grows with the charge; the low icons show no green.
    const std::vector<int> by_charge = {112, 109, 110, 111};
    // The battery groups used in this loop share the kStatus layout, so index i picks the same
    // size from each.
    for (std::size_t i = 0; i < kStatus.size(); ++i) {
        SCOPED_TRACE("size " + std::to_string(kStatus[i].first));
        // Starting at 0 makes the first icon show some green, and each later one must then show
        // strictly more than the one before.
        int previous = 0;
        for (int id : by_charge) {
            const int green = pixels_of(group(id)[i], Hue::green);
            EXPECT_GT(green, previous) << "icon " << id;
            previous = green;
        }
        // These are copies, because the vectors that group returns are gone at the end of the
        // statement.
        const Picture empty = group(107)[i], low = group(108)[i];
        EXPECT_GT(pixels_of(empty, Hue::red), 0);
        EXPECT_EQ(pixels_of(empty, Hue::amber) + pixels_of(empty, Hue::green), 0);
        EXPECT_GT(pixels_of(low, Hue::amber), 0);
        EXPECT_EQ(pixels_of(low, Hue::red) + pixels_of(low, Hue::green), 0);
        // Charge fills from the right end: the first segment and the red strip sit at the right.
        EXPECT_GT(centre_of(group(112)[i], Hue::green, false), 0.6);
        // Also fails when there is no red at all, since centre_of then gives -1.
        EXPECT_GT(centre_of(empty, Hue::red, false), 0.75);
    }
    // The alert group has only the sizes 16 and 32, which are images 0 and 2 of the empty group;
    // hence the doubled index below.
    const std::vector<Picture> alert = group(115), empty = group(107);
    for (std::size_t i = 0; i < alert.size(); ++i) {
        EXPECT_GT(pixels_of(alert[i], Hue::red), 4 * pixels_of(empty[2 * i], Hue::red));  // 16 and 32 px
        EXPECT_EQ(pixels_of(alert[i], Hue::green), 0);
    }
    for (const Picture& p : group(106)) {
        // Asking for more blue pixels than the icon is wide makes the demand grow with the size
        // and rules out a few stray ones.
        EXPECT_GT(pixels_of(p, Hue::blue), p.width) << "mains plug at size " << p.width;
        EXPECT_EQ(pixels_of(p, Hue::green) + pixels_of(p, Hue::red), 0);
    }
}

TEST(Artwork, BatteriesLieDownWithTheKnobAtTheLeft) {
    for (int id : {106, 107, 108, 109, 110, 111, 112, 115}) {
        for (const Picture& p : group(id)) {
            SCOPED_TRACE("icon " + std::to_string(id) + " size " + std::to_string(p.width));
            const Extent e = opaque_extent(p);
            // A ratio above 7:5 in whole numbers: 15 x 10 passes with 75 > 70, 14 x 10 does not.
            EXPECT_GT(e.width() * 5, e.height() * 7);  // clearly wider than tall
            int knob = 0, body = 0;
            // Counts the visible pixels in the outermost occupied column at each end. The knob is
            // narrower than the body, so its column must be clearly shorter.
            for (int y = 0; y < p.height; ++y) knob += p.at(e.x0, y)[3] != 0, body += p.at(e.x1, y)[3] != 0;
            EXPECT_LT(knob, body * 3 / 4) << "the left end is not a knob";
        }
    }
}

// The screen is the light-blue part: it reaches into one quarter of the icon and stays out of
// the opposite quarter, where the button is.
bool blue_in(const Picture& p, char quarter) {
    // For a 16-pixel icon q is 4, so the left quarter is columns 0..3 and the right one 12..15.
    const int q = p.width / 4;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // A letter other than L, R or T selects the bottom quarter.
            const bool inside = quarter == 'L' ? x < q : quarter == 'R' ? x >= p.width - q : quarter == 'T' ? y < q : y >= p.height - q;
            if (inside && hue_of(p.at(x, y)) == Hue::blue) return true;
        }
    }
    return false;
}

TEST(Artwork, HandheldsFaceTheirWay) {
    struct Case {
        int id;
        bool landscape;
        char screen, button;  // quarters: Left, Right, Top, Bottom
    };
    // The two landscape icons mirror each other, so swapping their files fails the screen checks
    // even though both are wider than tall.
    for (const Case& c : {Case{113, true, 'L', 'R'}, Case{114, true, 'R', 'L'}, Case{116, false, 'T', 'B'}}) {
        for (const Picture& p : group(c.id)) {
            SCOPED_TRACE("icon " + std::to_string(c.id) + " size " + std::to_string(p.width));
            const Extent e = opaque_extent(p);
            // Compares two truth values, so a landscape icon must be wider than tall and the
            // portrait one must not be.
            EXPECT_EQ(e.width() > e.height(), c.landscape);
            EXPECT_TRUE(blue_in(p, c.screen));
            EXPECT_FALSE(blue_in(p, c.button));
        }
    }
}

TEST(Artwork, ProgramIconIsAnUprightBatteryFilledFromTheBottom) {
    for (const Picture& p : group(341)) {
        SCOPED_TRACE("size " + std::to_string(p.width));
        const Extent e = opaque_extent(p);
        EXPECT_GT(e.height(), e.width() * 3 / 2);
        // Rows count from the top, so a mean beyond 0.65 places the red in the lower part.
        EXPECT_GT(centre_of(p, Hue::red, true), 0.65);
        // The mean alone would let a few red pixels sit high up, so the upper half is searched as
        // well.
        for (int y = 0; y < p.height / 2; ++y)
            for (int x = 0; x < p.width; ++x) ASSERT_NE(hue_of(p.at(x, y)), Hue::red) << x << "," << y;
    }
}

TEST(Artwork, MessageIconsAreMostlyTheirColour) {
    const std::pair<int, Hue> cases[] = {{32513, Hue::red}, {32514, Hue::blue}, {32515, Hue::amber}, {32516, Hue::blue}};
    for (const auto& [id, hue] : cases) {
        for (const Picture& p : group(id)) {
            SCOPED_TRACE(std::to_string(id) + " at " + std::to_string(p.width));
            // Largest count among the other hues. White, grey and near-black parts of a picture
            // have hue none and do not enter it.
            int most = 0;
            for (Hue other : {Hue::red, Hue::amber, Hue::green, Hue::blue})
                if (other != hue) most = std::max(most, pixels_of(p, other));
            // At 16 x 16 the limit is 256 / 6 = 42 pixels, so at least 43 must have the icon's
            // colour.
            EXPECT_GT(pixels_of(p, hue), p.width * p.height / 6);  // a triangle fills less than a disc
            EXPECT_EQ(most, 0);
        }
    }
}

TEST(Artwork, UnwritableOutputIsReportedWithItsPath) {
    // A plain file stands where the output folder should be. Creating folders below it fails
    // whatever the user's rights are, which a write-protected folder would not ensure for root.
    const fs::path blocker = fs::temp_directory_path() / ("artgen-blocker-" + std::to_string(::getpid()));
    // The stream is a temporary, so the file is written and closed before the generator runs.
    std::ofstream(blocker) << "not a folder";
    try {
        artgen::write_artwork(blocker);
        // Records the failure without leaving the test, so the blocker is still removed below.
        ADD_FAILURE() << "writing under a plain file succeeded";
    } catch (const std::runtime_error& e) {
        // The name holds the process id, so finding it in the message shows that the message
        // refers to this very path.
        EXPECT_NE(std::string(e.what()).find(blocker.string()), std::string::npos) << e.what();
    }
    fs::remove(blocker);
}
