/*
 * Fills the effect kinds with defaults and lays a packed little-endian table over them. The reset
 * has to come before the read, because the read writes only the kinds the table reaches.
 */
#include "render/effect_kind_table.h"

#include <cstring>

namespace {

// Put together byte by byte, so neither host byte order nor alignment matters: bytes 0xA7 0x01
// give 0x01A7, or 423.
std::uint32_t KindTableWord(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | (p[1] << 8)); }

}  // namespace

void ResetEffectKinds(EffectKindTable& kinds) {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        kinds[i] = SEffectKind{};
        kinds[i].fileIndex = static_cast<std::uint16_t>(i);
    }
}

bool ReadEffectKindTable(const void* bytes, std::size_t size, EffectKindTable& kinds) {
    if (bytes == nullptr || size < 4) return false;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    const std::uint32_t count = KindTableWord(p);
    // The records the count names must lie inside the entry.
    if (std::size_t{count} * sizeof(SEffectKind) + 4 > size) return false;
    // Only the copying is capped: a count of 500 still needs 4004 bytes to get this far.
    const std::uint32_t used = count < kEffectKindCount ? count : kEffectKindCount;
    for (std::uint32_t i = 0; i < used; ++i) {
        const std::uint8_t* r = p + 4 + std::size_t{i} * sizeof(SEffectKind);
        SEffectKind& k = kinds[i];
        k.flags = r[0];
        k.reserved1 = r[1];
        k.priority = static_cast<std::int8_t>(r[2]);
        std::memcpy(k.reserved3, r + 3, 3);
        k.fileIndex = static_cast<std::uint16_t>(KindTableWord(r + 6));
    }
    return true;
}
