// artgen OUTDIR: draws the deliverables' bitmaps and icons and writes them under OUTDIR
// (OUTDIR/powerprops/res/..., OUTDIR/todayplug/res/...).
#include <cstdio>
#include <exception>

#include "artwork.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "artgen");
        return 2;
    }
    try {
        artgen::write_artwork(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    for (const auto& file : artgen::artwork_files()) std::printf("%d\t%s\n", file.id, file.path.c_str());
    return 0;
}
