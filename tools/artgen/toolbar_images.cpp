// The standard small tool-bar images: 16-pixel pictograms side by side on the light grey that a
// tool bar takes for transparent. Edges are laid on the pixel grid (outlines one pixel wide at
// half-pixel positions) so that they stay crisp at this size.
#include <algorithm>
#include <cmath>

#include "pictures.h"
#include "tones.h"

namespace artgen {

namespace {

constexpr Colour grey_key = rgb(0xC0C0C0);
constexpr Colour ink = rgb(0x1E2328);
constexpr Colour paper = rgb(0xFFFFFF);
constexpr Colour folder_yellow = rgb(0xF2C94C);
constexpr Colour folder_dark = rgb(0xB08A1E);
constexpr Colour disk_blue = rgb(0x2F5FB3);
constexpr Colour help_blue = rgb(0x2C6FD1);
constexpr Colour delete_red = rgb(0xD8261E);
constexpr Colour arrow_green = rgb(0x2E9B3A);
constexpr Colour board_brown = rgb(0xA0642D);
constexpr Colour steel = rgb(0x8A939C);

// One 16 x 16 cell of the strip, drawn in its own coordinates.
class Cell {
public:
    Cell(Canvas& c, int index) : c_(c), x0_(index * 16.0) {}

    void fill(Shape s, Colour colour) { c_.fill(at(std::move(s)), colour); }
    // A rectangle with a one-pixel outline, the outline on whole pixels x0..x1-1, y0..y1-1.
    void box(double x0, double y0, double x1, double y1, Colour face, Colour line = ink) {
        fill(rect(x0, y0, x1, y1), line);
        fill(rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1), face);
    }
    void line(Point a, Point b, Colour colour, double half = 0.5) { fill(capsule(a, b, half), colour); }
    void page(double x0, double y0, double x1, double y1) {
        // A sheet with its top right corner folded.
        const double f = 3;
        fill(polygon({{x0, y0}, {x1 - f, y0}, {x1, y0 + f}, {x1, y1}, {x0, y1}}), ink);
        fill(polygon({{x0 + 1, y0 + 1}, {x1 - f - 0.4, y0 + 1}, {x1 - 1, y0 + f + 0.4}, {x1 - 1, y1 - 1}, {x0 + 1, y1 - 1}}),
             paper);
        fill(polygon({{x1 - f - 0.4, y0 + 1}, {x1 - 1, y0 + f + 0.4}, {x1 - f - 0.4, y0 + f + 0.4}}), rgb(0xC8CDD2));
    }
    void text_lines(double x0, double y0, double x1, int n, double gap = 2) {
        for (int i = 0; i < n; ++i) fill(rect(x0, y0 + i * gap, x1 - (i % 2) * 2, y0 + i * gap + 1), rgb(0x7A8590));
    }
    void folder(double y_shift = 0) {
        const double t = 4 + y_shift;
        fill(polygon({{1, t}, {6, t}, {7, t + 1}, {14, t + 1}, {14, 13 + y_shift}, {1, 13 + y_shift}}), folder_dark);
        fill(rect(2, t + 2, 13, 12 + y_shift), folder_yellow);
    }
    void arrow_head(Point tip, Point dir, Colour colour, double size = 3) {
        const double len = std::hypot(dir.x, dir.y), ux = dir.x / len, uy = dir.y / len;
        fill(polygon({tip, {tip.x - ux * size - uy * size, tip.y - uy * size + ux * size},
                      {tip.x - ux * size + uy * size, tip.y - uy * size - ux * size}}),
             colour);
    }
    // An arc of a circle from degree a to b (0 to the right, clockwise on screen), as strokes.
    void arc(double cx, double cy, double r, int a, int b, Colour colour, double half = 0.75) {
        const int step = a < b ? 15 : -15;
        for (int d = a; step > 0 ? d < b : d > b; d += step) {
            const int e = step > 0 ? std::min(d + step, b) : std::max(d + step, b);
            const double t0 = d * M_PI / 180, t1 = e * M_PI / 180;
            line({cx + r * std::cos(t0), cy + r * std::sin(t0)}, {cx + r * std::cos(t1), cy + r * std::sin(t1)}, colour, half);
        }
    }
    void magnifier(double cx, double cy, double r) {
        fill(ellipse(cx, cy, r, r), ink);
        fill(ellipse(cx, cy, r - 1.2, r - 1.2), rgb(0xCFE8F7));
        line({cx + r * 0.7, cy + r * 0.7}, {cx + r * 0.7 + 4, cy + r * 0.7 + 4}, ink, 1.1);
    }

private:
    Shape at(Shape s) const {
        const double dx = x0_;
        return [s = std::move(s), dx](double x, double y) { return s(x - dx, y); };
    }
    Canvas& c_;
    double x0_;
};

void draw_std(Cell& c, int i) {
    switch (i) {
        case 0:  // cut: two blades crossing above two rings
            c.line({4, 1}, {10, 10}, steel, 0.8);
            c.line({12, 1}, {6, 10}, steel, 0.8);
            c.fill(subtract(ellipse(5, 12, 3, 3), ellipse(5, 12, 1.6, 1.6)), ink);
            c.fill(subtract(ellipse(11, 12, 3, 3), ellipse(11, 12, 1.6, 1.6)), ink);
            break;
        case 1:  // copy: two sheets
            c.page(1, 1, 10, 12);
            c.text_lines(3, 5, 8, 3);
            c.page(6, 4, 15, 15);
            c.text_lines(8, 8, 13, 3);
            break;
        case 2:  // paste: a sheet on a clipboard
            c.box(1, 2, 12, 15, board_brown);
            c.box(4, 1, 9, 4, steel);
            c.page(6, 6, 15, 15);
            c.text_lines(8, 10, 13, 2);
            break;
        case 3:  // undo: an arrow bending back to the left
            c.arc(8.5, 9, 4.5, 0, -180, disk_blue);
            c.line({13, 9}, {13, 12}, disk_blue, 0.75);
            c.arrow_head({2, 12}, {0, 1}, disk_blue);
            break;
        case 4:  // redo
            c.arc(7.5, 9, 4.5, 180, 360, disk_blue);
            c.line({3, 9}, {3, 12}, disk_blue, 0.75);
            c.arrow_head({14, 12}, {0, 1}, disk_blue);
            break;
        case 5:  // delete: a red cross
            c.line({3.5, 3.5}, {12.5, 12.5}, delete_red, 1.3);
            c.line({12.5, 3.5}, {3.5, 12.5}, delete_red, 1.3);
            break;
        case 6:  // new: a blank sheet
            c.page(3, 1, 13, 15);
            break;
        case 7:  // open: a folder
            c.folder();
            c.fill(polygon({{3, 8}, {15, 8}, {13, 13}, {1, 13}}), lighten(folder_yellow, 0.25));
            break;
        case 8:  // save: a disk with its label and shutter
            c.box(1, 1, 15, 15, disk_blue);
            c.box(4, 1, 12, 7, paper);
            c.fill(rect(4, 10, 12, 15), steel);
            c.fill(rect(9, 11, 11, 14), ink);
            break;
        case 9:  // print preview: a sheet under a magnifier
            c.page(1, 1, 11, 15);
            c.text_lines(3, 5, 9, 4);
            c.magnifier(9, 8, 3.5);
            break;
        case 10:  // properties: a sheet with a check box and lines
            c.page(2, 1, 14, 15);
            c.box(4, 5, 8, 9, paper);
            c.line({4.8, 6.8}, {5.8, 8}, ink, 0.5);
            c.line({5.8, 8}, {7.4, 5.2}, ink, 0.5);
            c.text_lines(4, 11, 12, 2);
            break;
        case 11:  // help: a question mark
            c.fill(ellipse(8, 8, 7, 7), help_blue);
            c.arc(8, 6, 2.4, 190, 390, paper, 0.9);
            c.line({10.2, 7}, {8, 9.5}, paper, 0.9);
            c.fill(ellipse(8, 12, 1.1, 1.1), paper);
            break;
        case 12:  // find: a magnifier
            c.magnifier(6.5, 6.5, 5);
            break;
        case 13:  // replace: a magnifier over an arrow from one block to another
            c.box(1, 10, 6, 15, rgb(0xF7D774));
            c.box(10, 10, 15, 15, rgb(0x9ED27A));
            c.line({6, 12.5}, {9, 12.5}, ink, 0.5);
            c.arrow_head({10, 12.5}, {1, 0}, ink, 2);
            c.magnifier(5.5, 4.5, 3.5);
            break;
        case 14:  // print: a printer with paper
            c.box(4, 1, 12, 7, paper);
            c.box(1, 6, 15, 13, steel);
            c.fill(rect(3, 8, 5, 9), arrow_green);
            c.box(4, 11, 12, 15, paper);
            break;
    }
}

void draw_view(Cell& c, int i) {
    auto tile = [&](double x, double y, double s) { c.box(x, y, x + s, y + s, rgb(0x6FA8DC)); };
    switch (i) {
        case 0:  // large icons
            for (int k = 0; k < 4; ++k) tile(1 + (k % 2) * 8, 1 + (k / 2) * 8, 6);
            break;
        case 1:  // small icons: rows of small tiles with their names beside them
            for (int k = 0; k < 6; ++k) {
                const double x = 1 + (k % 2) * 8, y = 2 + (k / 2) * 5;
                tile(x, y, 3);
                c.fill(rect(x + 4, y + 1, x + 7, y + 2), ink);
            }
            break;
        case 2:  // list: one column of small tiles and names
            for (int k = 0; k < 4; ++k) {
                tile(2, 1 + k * 4, 3);
                c.fill(rect(6, 2 + k * 4, 13, 3 + k * 4), ink);
            }
            break;
        case 3:  // details: rows with several columns
            for (int k = 0; k < 4; ++k) {
                tile(1, 1 + k * 4, 3);
                c.fill(rect(5, 2 + k * 4, 9, 3 + k * 4), ink);
                c.fill(rect(10, 2 + k * 4, 15, 3 + k * 4), rgb(0x7A8590));
            }
            break;
        case 4:  // sort by name: lines of text beside a downward arrow
            for (int k = 0; k < 4; ++k) c.fill(rect(1, 2 + k * 3, 9 - k, 3 + k * 3), ink);
            c.line({12.5, 1.5}, {12.5, 11}, arrow_green, 0.6);
            c.arrow_head({12.5, 14.5}, {0, 1}, arrow_green);
            break;
        case 5:  // sort by size: bars growing downwards
            for (int k = 0; k < 4; ++k) c.fill(rect(1, 2 + k * 3, 3 + k * 2, 4 + k * 3), rgb(0x6FA8DC));
            c.line({12.5, 1.5}, {12.5, 11}, arrow_green, 0.6);
            c.arrow_head({12.5, 14.5}, {0, 1}, arrow_green);
            break;
        case 6:  // sort by date: a calendar leaf
            c.box(1, 2, 10, 12, paper);
            c.fill(rect(1, 2, 10, 5), delete_red);
            for (int k = 0; k < 3; ++k) c.fill(rect(3 + k * 2, 7, 4 + k * 2, 8), ink);
            c.line({13, 1.5}, {13, 11}, arrow_green, 0.6);
            c.arrow_head({13, 14.5}, {0, 1}, arrow_green);
            break;
        case 7:  // sort by type: a circle, a square and a triangle
            c.fill(ellipse(4, 4, 2.5, 2.5), delete_red);
            c.box(1.5, 7, 6.5, 11, rgb(0x6FA8DC));
            c.fill(polygon({{4, 11.5}, {7, 15}, {1, 15}}), arrow_green);
            c.line({12.5, 1.5}, {12.5, 11}, ink, 0.6);
            c.arrow_head({12.5, 14.5}, {0, 1}, ink);
            break;
        case 8:  // up one folder: a folder and an arrow leaving it upwards
            c.folder(2);
            c.line({9.5, 12}, {9.5, 5}, arrow_green, 0.8);
            c.line({9.5, 5}, {4.5, 5}, arrow_green, 0.8);
            c.arrow_head({9.5, 1.5}, {0, -1}, arrow_green);
            break;
        case 9:  // connect a network drive: a drive and its cable
            c.box(1, 2, 15, 8, steel);
            c.fill(rect(11, 4, 13, 6), arrow_green);
            c.line({8, 8}, {8, 13}, ink, 0.6);
            c.line({3, 13.5}, {13, 13.5}, ink, 0.6);
            break;
        case 10:  // disconnect a network drive: the cable cut
            c.box(1, 2, 15, 8, steel);
            c.fill(rect(11, 4, 13, 6), delete_red);
            c.line({8, 8}, {8, 10}, ink, 0.6);
            c.line({3, 13.5}, {13, 13.5}, ink, 0.6);
            c.line({5.5, 9.5}, {10.5, 14.5}, delete_red, 0.8);
            c.line({10.5, 9.5}, {5.5, 14.5}, delete_red, 0.8);
            break;
        case 11:  // new folder: a folder with a spark
            c.folder(2);
            c.line({12, 1}, {12, 6}, tones::amber, 0.6);
            c.line({9.5, 3.5}, {14.5, 3.5}, tones::amber, 0.6);
            break;
    }
}

}  // namespace

Canvas draw_toolbar_strip(ToolbarImages set) {
    const int count = set == ToolbarImages::standard ? 15 : 12;
    Canvas c(16 * count, 16);
    c.fill(rect(0, 0, 16.0 * count, 16), grey_key);
    for (int i = 0; i < count; ++i) {
        Cell cell(c, i);
        if (set == ToolbarImages::standard) draw_std(cell, i);
        else draw_view(cell, i);
    }
    return c;
}

}  // namespace artgen
