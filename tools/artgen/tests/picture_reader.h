// An independent reader of the .bmp and .ico files, strict about their layout, for checking
// what the generator wrote.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct Picture {
    int width = 0, height = 0, bits = 0;
    // Rows top-down; alpha is 0 where the AND mask (or, for 32 bits, the alpha) is transparent.
    std::vector<std::array<std::uint8_t, 4>> rgba;

    const std::array<std::uint8_t, 4>& at(int x, int y) const { return rgba.at(static_cast<std::size_t>(y) * width + x); }
};

// Throw std::runtime_error describing the first fault found.
Picture read_bmp(const std::vector<std::uint8_t>& file);
std::vector<Picture> read_ico(const std::vector<std::uint8_t>& file);

std::vector<std::uint8_t> read_file(const char* path);
