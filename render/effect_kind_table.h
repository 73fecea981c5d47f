// The effect kinds of the render manager and the kind table that sets them (archive entry 1071):
// little-endian, a 16-bit record count N, 16 reserved bits, then N 8-byte records in the layout
// below; record i sets kind i. A table of more than 423 records gives its first 423; kinds it does
// not reach keep their defaults.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kEffectKindCount = 423;

// Flag bits of an effect kind.
inline constexpr std::uint8_t kEffectKindNeedsMeshes = 1u << 0;
inline constexpr std::uint8_t kEffectKindOneShot = 1u << 1;
// Runs until its owner stops it (the battle keeps such effects).
inline constexpr std::uint8_t kEffectKindContinuous = 1u << 2;
inline constexpr std::uint8_t kEffectKindPreRoll = 1u << 3;
inline constexpr std::uint8_t kEffectKindHighLayer = 1u << 4;
inline constexpr std::uint16_t kEffectKindNoFile = 0xFFFF;

struct SEffectKind {
    std::uint8_t flags = 0;
    std::uint8_t reserved1 = 1;
    // The rank in the one-shot ring.
    std::int8_t priority = 0;
    std::uint8_t reserved3[3] = {};
    // The kind's item in the effect-file pack; kEffectKindNoFile for none.
    std::uint16_t fileIndex = 0;
};
static_assert(sizeof(SEffectKind) == 8);

using EffectKindTable = std::array<SEffectKind, kEffectKindCount>;

// Every kind at its defaults: flags 0, priority 0, the file index equal to the kind number.
void ResetEffectKinds(EffectKindTable& kinds);
// Reads a kind table over the kinds. False, with nothing changed, when the bytes cannot hold the
// count or the records it names (N x 8 + 4 bytes).
[[nodiscard]] bool ReadEffectKindTable(const void* bytes, std::size_t size, EffectKindTable& kinds);
