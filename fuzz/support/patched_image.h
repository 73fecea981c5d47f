// An input that stands for a file too large to fuzz whole: the file is a base image (the one the
// game writes with its defaults) with pieces of the input laid over it, so that a small input
// reaches every part of the file and the parts it leaves alone stay well formed.
//
//   word 0        the file's length: the base's own length, or with the top bit set the low
//                 bits modulo the base's length (a file cut short)
//   then pieces   word offset (modulo the base's length), 16-bit count, count bytes laid over
//                 the base from the offset; a piece past the end is cut at it, a count past the
//                 input's end takes what is left
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/fuzz_env.h"

namespace zorel::fuzz {

inline constexpr std::uint32_t kPatchedImageCut = 0x80000000u;

[[nodiscard]] inline std::vector<std::uint8_t> PatchedImage(const std::vector<std::uint8_t>& base,
                                                            const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> image = base;
    if (base.empty()) return image;
    const std::uint32_t length = InputWord(data, size, 0);
    std::size_t at = 4;
    while (at < size) {
        const std::size_t offset = InputWord(data, size, at) % base.size();
        const std::size_t count = InputWord(data, size, at + 4) & 0xFFFFu;
        at += 6;
        const std::size_t taken = std::min({count, size > at ? size - at : 0, base.size() - offset});
        std::copy(data + at, data + at + taken, image.begin() + static_cast<std::ptrdiff_t>(offset));
        at += count;
    }
    if ((length & kPatchedImageCut) != 0) image.resize((length & ~kPatchedImageCut) % base.size());
    return image;
}

// The input that gives `image` from `base` (the same length, or shorter for a file cut short):
// a piece for each run of changed bytes, runs a few bytes apart joined.
[[nodiscard]] inline std::vector<std::uint8_t> PatchesFor(const std::vector<std::uint8_t>& base,
                                                          const std::vector<std::uint8_t>& image) {
    constexpr std::size_t kJoinGap = 8;
    constexpr std::size_t kLongestPiece = 0xFFFF;
    std::vector<std::uint8_t> input;
    auto word = [&input](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) input.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    const std::size_t length = std::min(image.size(), base.size());
    word(image.size() < base.size() ? kPatchedImageCut | static_cast<std::uint32_t>(image.size()) : 0, 4);
    std::size_t at = 0;
    while (at < length) {
        if (image[at] == base[at]) {
            ++at;
            continue;
        }
        std::size_t end = at + 1;
        std::size_t lastChanged = at;
        while (end < length && end - at < kLongestPiece && end - lastChanged <= kJoinGap) {
            if (image[end] != base[end]) lastChanged = end;
            ++end;
        }
        end = lastChanged + 1;
        word(static_cast<std::uint32_t>(at), 4);
        word(static_cast<std::uint32_t>(end - at), 2);
        input.insert(input.end(), image.begin() + static_cast<std::ptrdiff_t>(at),
                     image.begin() + static_cast<std::ptrdiff_t>(end));
        at = end;
    }
    return input;
}

}  // namespace zorel::fuzz
