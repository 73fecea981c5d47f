// A scene's effect set (see scene_effect_set.h).
#include "render/scene_effect_set.h"

#include <array>
#include <utility>

#include "app/archive_pack.h"
#include "render/effect_kind_table.h"

namespace {

// Kind n of the list sits at byte 4 + 2n of item 0, so kind 3 is read from byte 10.
constexpr std::size_t kSceneEffectListHeader = 4;

// Put together byte by byte, so the offset needs no alignment and the host's byte order plays no
// part: the bytes 10 02 00 00 (hex) read as 0x210.
std::uint32_t SceneEffectWord(const std::uint8_t* p, std::size_t at) {
    return static_cast<std::uint32_t>(p[at]) | static_cast<std::uint32_t>(p[at + 1]) << 8 |
           static_cast<std::uint32_t>(p[at + 2]) << 16 | static_cast<std::uint32_t>(p[at + 3]) << 24;
}

std::uint16_t SceneEffectHalf(const std::uint8_t* p, std::size_t at) {
    return static_cast<std::uint16_t>(p[at] | p[at + 1] << 8);
}

}  // namespace

bool ReadSceneEffectSet(const void* bytes, std::size_t size, std::vector<SSceneEffect>* out) {
    if (out == nullptr) return false;
    out->clear();
    // The check comes before the first word is read, because the offsets and sizes below are used
    // as the image gives them.
    if (bytes == nullptr || !CheckPackImage(bytes, size)) return false;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    const std::uint32_t items = SceneEffectWord(p, 0);
    // Each item's place in the pack: its offset and size follow the count.
    auto item = [&](std::uint32_t i, std::uint32_t* itemSize) {
        *itemSize = SceneEffectWord(p, 8 + 8 * static_cast<std::size_t>(i));
        return p + SceneEffectWord(p, 4 + 8 * static_cast<std::size_t>(i));
    };
    std::uint32_t listSize = 0;
    const std::uint8_t* list = item(0, &listSize);
    if (listSize < kSceneEffectListHeader) return false;
    const std::uint16_t count = SceneEffectHalf(list, 0);
    // With a count of 3 the list needs at least 4 + 6 = 10 bytes and the pack at least 4 items,
    // the list itself and three files. Surplus items are ignored.
    if (listSize < kSceneEffectListHeader + 2 * static_cast<std::size_t>(count) || items < 1u + count) return false;
    std::array<bool, kEffectKindCount> listed{};
    // Built apart and moved out only at the end, so a bad kind halfway through still leaves *out
    // empty.
    std::vector<SSceneEffect> effects;
    effects.reserve(count);
    for (std::uint32_t n = 0; n < count; ++n) {
        const int kind = SceneEffectHalf(list, kSceneEffectListHeader + 2 * static_cast<std::size_t>(n));
        if (kind >= kEffectKindCount || listed[static_cast<std::size_t>(kind)]) return false;
        listed[static_cast<std::size_t>(kind)] = true;
        SSceneEffect effect;
        effect.kind = kind;
        effect.file = item(n + 1, &effect.size);
        if (effect.size == 0) return false;
        effects.push_back(effect);
    }
    *out = std::move(effects);
    return true;
}
