/*
 * Holds the table of generated pictures and writes them below a root folder. Each entry joins an
 * id and a relative path with a function that draws and encodes the picture, so building the table
 * draws nothing yet. write_artwork goes through the entries in order, encodes one and puts the
 * file in place under a temporary name first. An error is thrown and ends the run, and the files
 * written before it stay.
 */
#include "artwork.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "formats.h"
#include "image.h"
#include "pictures.h"
#include "tones.h"

namespace artgen {

namespace {

using Draw = std::function<Canvas(int size)>;

// Icon images of 16 and 32 pixels (and 24, 48 for the big set) in the order of their size;
// `true_colour` lists the sizes stored with 32 bits and alpha, the others use 256 colours.
std::function<std::vector<std::uint8_t>()> icon(std::vector<int> sizes, std::vector<int> true_colour, Draw draw) {
    // Everything is captured by copy, because the returned function is called long after these
    // parameters are gone. The picture is drawn anew for each size, not scaled from another one.
    return [=] {
        std::vector<IconImage> images;
        for (int size : sizes) {
            const Canvas canvas = draw(size);
            // For a status icon, 24 and 48 are found in the list and keep RGBA, while 16 and 32
            // are reduced to a palette. That gives the order 16/8, 24/32, 32/8, 48/32 which the
            // icon group test expects.
            const bool deep = std::find(true_colour.begin(), true_colour.end(), size) != true_colour.end();
            images.push_back(deep ? IconImage{to_rgba(canvas)} : IconImage{to_indexed(canvas)});
        }
        return encode_ico(images);
    };
}

// 16 and 32 pixels in 256 colours, 24 and 48 in true colour.
std::function<std::vector<std::uint8_t>()> status_icon(Draw draw) { return icon({16, 24, 32, 48}, {24, 48}, std::move(draw)); }

// Fixes the content and leaves the size open, the form that icon() takes. The plug, the low strip
// and the segments all arrive as one BatteryContent.
Draw battery(BatteryContent content) {
    return [content](int size) { return draw_lying_battery(size, content); };
}

Draw handheld(Turn turn) {
    return [turn](int size) { return draw_handheld(size, turn); };
}

Draw alert(Alert kind) {
    return [kind](int size) { return draw_alert(size, kind); };
}

// Palette version of the bar; bar24 draws the same way but keeps true colour. The zones are copied
// into the function, since the lists in the table are temporaries.
std::function<std::vector<std::uint8_t>()> bar8(int w, int h, std::vector<Zone> zones) {
    return [=] { return encode_bmp(to_indexed(draw_bar(w, h, zones))); };
}

std::function<std::vector<std::uint8_t>()> bar24(int w, int h, std::vector<Zone> zones) {
    return [=] { return encode_bmp(to_rgba(draw_bar(w, h, zones))); };
}

// The wait indicator's animation: eight frames side by side, laid over the screen with alpha.
std::function<std::vector<std::uint8_t>()> wait_strip(int size) {
    return [=] { return encode_bmp_with_alpha(to_rgba(draw_wait_indicator(size, 8))); };
}

std::vector<ArtworkFile> make_list() {
    using namespace tones;
    // The ids do not follow the charge: one green segment is 112, two to four are 109 to 111, and
    // 108 is one amber segment. Several entries have the id 0, so an id does not identify an
    // entry. The paths must differ, or a later entry would replace an earlier one's file. Changing
    // the sizes or depths of 106 to 116 also means changing the table in the icon group test.
    return {
        {341, "powerprops/res/battery.ico", icon({16, 32, 64}, {}, draw_upright_battery)},
        {555, "powerprops/res/bar_main.bmp", bar8(161, 10, {{0, red}, {16, amber}, {32, green}})},
        {556, "powerprops/res/bar_second.bmp", bar8(161, 10, {{0, red}, {40, green}})},
        {557, "powerprops/res/bar_main_large.bmp", bar24(326, 22, {{0, red}, {32, amber}, {65, green}})},
        {558, "powerprops/res/bar_second_large.bmp", bar24(326, 22, {{0, red}, {81, green}})},
        {520, "powerprops/res/bar_backpack.bmp", bar24(161, 10, {{0, green}})},
        {106, "todayplug/res/power_ac.ico", icon({16, 24, 32, 48}, {}, battery(MainsPlug{}))},
        {107, "todayplug/res/power_empty.ico", status_icon(battery(LowStrip{}))},
        {108, "todayplug/res/power_low.ico", status_icon(battery(Segments{1, amber}))},
        {112, "todayplug/res/power_1.ico", status_icon(battery(Segments{1, green}))},
        {109, "todayplug/res/power_2.ico", status_icon(battery(Segments{2, green}))},
        {110, "todayplug/res/power_3.ico", status_icon(battery(Segments{3, green}))},
        {111, "todayplug/res/power_4.ico", status_icon(battery(Segments{4, green}))},
        {115, "todayplug/res/power_alert.ico", icon({16, 32}, {}, battery(Segments{4, red}))},
        {113, "todayplug/res/rotate_270.ico", status_icon(handheld(Turn::left))},
        {114, "todayplug/res/rotate_90.ico", status_icon(handheld(Turn::right))},
        {116, "todayplug/res/rotate_portrait.ico", status_icon(handheld(Turn::none))},
        {32513, "platform/coredll/gdi/res/hand.ico", icon({16, 32, 64}, {}, alert(Alert::stop))},
        {32514, "platform/coredll/gdi/res/question.ico", icon({16, 32, 64}, {}, alert(Alert::question))},
        {32515, "platform/coredll/gdi/res/exclamation.ico", icon({16, 32, 64}, {}, alert(Alert::warning))},
        {32516, "platform/coredll/gdi/res/asterisk.ico", icon({16, 32, 64}, {}, alert(Alert::information))},
        {120, "platform/commctrl/res/std_small.bmp",
         [] { return encode_bmp(to_rgba(draw_toolbar_strip(ToolbarImages::standard))); }},
        {124, "platform/commctrl/res/view_small.bmp",
         [] { return encode_bmp(to_rgba(draw_toolbar_strip(ToolbarImages::view))); }},
        {0, "emulator/screen/art/wait_indicator_32.bmp", wait_strip(32)},
        {0, "emulator/screen/art/wait_indicator_64.bmp", wait_strip(64)},
        // The emulator's desktop window (no resources: compiled into the front end).
        {0, "emulator/frontend/art/frame_body.bmp", [] { return encode_bmp(to_rgba(draw_frame_body())); }},
        {0, "emulator/frontend/art/keypad.bmp", [] { return encode_bmp(to_rgba(draw_keypad())); }},
        {0, "emulator/frontend/art/keypad_map.bmp", [] { return encode_bmp(draw_keypad_map()); }},
    };
}

// The bytes go to a temporary file that is then renamed, so a write that fails halfway leaves the
// previous file at `path` as it was.
void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // A folder that already exists is not an error here.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) throw std::runtime_error("cannot create folder " + path.parent_path().string() + ": " + ec.message());
    std::filesystem::path temp = path;
    // Appends to the file name, so battery.ico becomes battery.ico.tmp in the same folder. The
    // rename therefore stays within one directory.
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + temp.string() + ": " + std::strerror(errno));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, and a full disk may show only then, so the stream is tested
        // after it. The file must also be complete before the rename.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            throw std::runtime_error("cannot write " + temp.string() + ": " + std::strerror(errno));
        }
    }
    // Takes the place of an existing file of that name, so it need not be deleted first.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        throw std::runtime_error("cannot replace " + path.string() + ": " + ec.message());
    }
}

}  // namespace

const std::vector<ArtworkFile>& artwork_files() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<ArtworkFile> files = make_list();
    return files;
}

void write_artwork(const std::filesystem::path& root) {
    // The paths in the table must be relative, because joining an absolute one would discard
    // `root`. The picture is encoded before write_file starts, so a failure in drawing leaves the
    // old file alone.
    for (const ArtworkFile& file : artwork_files()) write_file(root / file.path, file.encode());
}

}  // namespace artgen
