/*
 * Sets the 512 play-option bytes to their defaults, moves them through an archive between two
 * tags, and hands out the one settings object. Loading replaces the whole block at once.
 */
#include "data/environment.h"

#include "app/archive.h"

namespace {

constexpr const char* kPlayConfigTag = "Play Config";
constexpr const char* kEndTag = "End";

}  // namespace

CEnvironment::CEnvironment() { ResetPlayConfig(); }

CEnvironment::~CEnvironment() = default;

void CEnvironment::ResetPlayConfig() {
    playConfig.fill(0);
    for (std::uint32_t i = 2; i <= 5; ++i) playConfig[i] = 9;
    // Bytes 26-225 are 100 two-byte track numbers; with both bytes 255 each reads as -1 in either
    // byte order.
    for (std::uint32_t i = 26; i <= 225; ++i) playConfig[i] = 255;
    playConfig[227] = 1;
    playConfig[228] = 100;
    playConfig[230] = 1;
    playConfig[249] = 1;
}

bool CEnvironment::SerializePlayConfig(CArchive& archive) {
    if (!TransferSectionTag(archive, kPlayConfigTag)) return false;
    // The block is staged so that a stream cut short leaves the options as they were.
    std::array<std::uint8_t, kPlayConfigSize> block = playConfig;
    const bool reversed = archive.IsSwapped();
    for (std::uint32_t k = 0; k < kPlayConfigSize; ++k) {
        // In a swapped mode k = 0 moves byte 511 and k = 511 moves byte 0.
        archive.Transfer8(block[reversed ? kPlayConfigSize - 1 - k : k]);
    }
    if (archive.Failed()) return false;
    if (archive.IsReading()) playConfig = block;
    return TransferSectionTag(archive, kEndTag);
}

CEnvironment& GetEnvironment() {
    static CEnvironment environment;
    return environment;
}
