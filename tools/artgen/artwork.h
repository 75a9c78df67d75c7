// The list of every picture file the deliverables use, and writing them out.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct ArtworkFile {
    int id;            // resource id in the module's resource script; 0: the emulator's own
    std::string path;  // relative to the output folder, for example "powerprops/res/battery.ico"
    std::function<std::vector<std::uint8_t>()> encode;
};

const std::vector<ArtworkFile>& artwork_files();

// Writes every file under `root`, creating folders as needed. Each file is written to a
// temporary name first and renamed, so a failure leaves the previous file intact. Throws
// std::runtime_error naming the file on failure.
void write_artwork(const std::filesystem::path& root);

}  // namespace artgen
