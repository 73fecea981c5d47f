// Builds small binary fixtures field by field, little-endian, as the game's files store them.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace zorel::test {

class ByteWriter {
public:
    ByteWriter& U8(std::uint8_t v) { bytes_.push_back(static_cast<char>(v)); return *this; }
    ByteWriter& U16(std::uint16_t v) { return Le(v, 2); }
    ByteWriter& U32(std::uint32_t v) { return Le(v, 4); }
    ByteWriter& U64(std::uint64_t v) { return Le(v, 8); }
    ByteWriter& I32(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
    ByteWriter& F32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return Le(bits, 4);
    }
    ByteWriter& Bytes(std::string_view raw) { bytes_.append(raw); return *this; }
    // A text in a field of fixed width, NUL-padded (cut when longer).
    ByteWriter& Fixed(std::string_view text, std::size_t width) {
        std::string field(width, '\0');
        std::memcpy(field.data(), text.data(), text.size() < width ? text.size() : width);
        bytes_.append(field);
        return *this;
    }
    ByteWriter& Fill(std::size_t count, std::uint8_t v = 0) { bytes_.append(count, static_cast<char>(v)); return *this; }
    // Pads with zeros up to a multiple of the alignment.
    ByteWriter& Align(std::size_t alignment) {
        while (bytes_.size() % alignment != 0) bytes_.push_back('\0');
        return *this;
    }
    // Overwrites a 32-bit value already written (for sizes and offsets known only later).
    ByteWriter& PatchU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    [[nodiscard]] std::size_t Size() const { return bytes_.size(); }
    [[nodiscard]] const std::string& Str() const { return bytes_; }

private:
    ByteWriter& Le(std::uint64_t v, int width) {
        for (int i = 0; i < width; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    std::string bytes_;
};

}  // namespace zorel::test
