// Little-endian byte output for the file formats.
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

class Bytes {
public:
    // Keeps only the low 8 bits, which lets the wider writers pass shifted values unmasked.
    void u8(std::uint32_t v) { data_.push_back(static_cast<std::uint8_t>(v)); }
    // The comma operator fixes the order, low byte first: 0x1234 goes out as 34 12.
    void u16(std::uint32_t v) { u8(v), u8(v >> 8); }
    void u32(std::uint32_t v) { u16(v), u16(v >> 16); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void zeros(std::size_t n) { data_.insert(data_.end(), n, 0); }
    void append(const std::vector<std::uint8_t>& more) { data_.insert(data_.end(), more.begin(), more.end()); }

    std::size_t size() const { return data_.size(); }
    const std::vector<std::uint8_t>& data() const { return data_; }
    // Moves the buffer out instead of copying it, so call it last.
    std::vector<std::uint8_t> take() { return std::move(data_); }

private:
    std::vector<std::uint8_t> data_;
};

}  // namespace artgen
