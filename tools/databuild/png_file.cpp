/*
 * Builds a whole PNG file in memory and writes it out in one go. The pixel words are unpacked to
 * RGBA bytes row by row, compressed with zlib, and wrapped in the chunks that the format asks for.
 */
#include "tools/databuild/png_file.h"

#include <zlib.h>

#include <fstream>

namespace databuild {
namespace {

// PNG stores its integers high byte first, whatever the host's order: 258 becomes 00 00 01 02.
void PutWord(std::string* out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length counts the data alone, while the checksum covers the four type letters and the data,
// so the two are taken from different strings.
void PutChunk(std::string* out, const char* type, const std::string& data) {
    PutWord(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out->append(body);
    PutWord(out, static_cast<std::uint32_t>(
                     crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

bool WritePng(const std::string& path, std::uint32_t width, std::uint32_t height,
              const std::vector<std::uint32_t>& pixels) {
    if (pixels.size() != static_cast<std::size_t>(width) * height) return false;
    std::string raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            // The word holds alpha in its top byte, but the file wants red, green, blue, alpha;
            // 0x80112233 goes out as 11 22 33 80.
            raw.push_back(static_cast<char>((p >> 16) & 0xFF));
            raw.push_back(static_cast<char>((p >> 8) & 0xFF));
            raw.push_back(static_cast<char>(p & 0xFF));
            raw.push_back(static_cast<char>((p >> 24) & 0xFF));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                 static_cast<uLong>(raw.size())) != Z_OK) {
        return false;
    }
    // compress has replaced the capacity in packedSize by the length used.
    packed.resize(packedSize);
    std::string header;
    PutWord(&header, width);
    PutWord(&header, height);
    // The explicit length keeps the zero bytes, which would otherwise end the string.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    std::string file("\x89PNG\r\n\x1a\n", 8);
    PutChunk(&file, "IHDR", header);
    PutChunk(&file, "IDAT", packed);
    PutChunk(&file, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace databuild
