// Packs the fields of a scenario table row, little-endian and without gaps, as the game's
// table readers take them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace databuild {

// Collects a row field by field. The setters return the object itself so that calls can be
// chained, and the order of the calls is the order of the bytes.
class RowBytes {
public:
    RowBytes& U8(std::uint8_t v) {
        bytes_.push_back(static_cast<char>(v));
        return *this;
    }
    RowBytes& U16(std::uint16_t v) { return Le(v, 2); }
    // The cast to unsigned keeps the bit pattern, so -1 is stored as FF FF.
    RowBytes& I16(std::int16_t v) { return Le(static_cast<std::uint16_t>(v), 2); }
    RowBytes& U32(std::uint32_t v) { return Le(v, 4); }
    RowBytes& I32(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
    template <std::size_t N>
    RowBytes& U8s(const std::array<std::uint8_t, N>& values) {
        for (std::uint8_t v : values) U8(v);
        return *this;
    }
    template <std::size_t N>
    RowBytes& U16s(const std::array<std::uint16_t, N>& values) {
        for (std::uint16_t v : values) U16(v);
        return *this;
    }
    template <std::size_t N>
    RowBytes& I16s(const std::array<std::int16_t, N>& values) {
        for (std::int16_t v : values) I16(v);
        return *this;
    }
    // Refers to the live buffer: later setter calls change it, and it ends with this object.
    [[nodiscard]] const std::string& Str() const { return bytes_; }

private:
    // Shifts out the lowest byte first, whatever the host's byte order: 0x1234 with width 2 gives
    // 34 12.
    RowBytes& Le(std::uint32_t v, int width) {
        for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    std::string bytes_;
};

}  // namespace databuild
