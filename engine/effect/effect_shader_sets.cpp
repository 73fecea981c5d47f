/*
 * Expands inclusive ranges of command types into two bit masks. The getters return references to
 * these masks, which stay empty until FillEffectShaderTypeSets has run.
 */
#include "engine/effect/effect_shader_sets.h"

namespace vhgl {

namespace {

struct TypeRange {
    std::uint8_t first;
    std::uint8_t last;
};

constexpr TypeRange kDepthRanges[] = {{17, 28}, {35, 42}, {44, 45}, {48, 51}, {54, 57},
                                      {80, 83}, {86, 87}, {91, 95}, {97, 97}};
constexpr TypeRange kSceneRanges[] = {{29, 32}, {34, 45}, {76, 79}, {88, 97}};

template <std::size_t N>
constexpr CommandTypeSet Mask(const TypeRange (&ranges)[N]) {
    CommandTypeSet set{};
    for (const TypeRange& r : ranges) {
        // `last` is included, so {97, 97} adds one type: bit 1 of word 3.
        for (std::uint32_t t = r.first; t <= r.last; ++t) set[t / 32] |= 1u << (t % 32);
    }
    return set;
}

CommandTypeSet gDepthTypes{};
CommandTypeSet gSceneTypes{};

}  // namespace

void FillEffectShaderTypeSets() {
    gDepthTypes = Mask(kDepthRanges);
    gSceneTypes = Mask(kSceneRanges);
}

const CommandTypeSet& DepthTextureTypes() { return gDepthTypes; }
const CommandTypeSet& SceneTextureTypes() { return gSceneTypes; }

bool InTypeSet(const CommandTypeSet& set, std::uint32_t type) {
    // The bound is tested first, since a type of 128 or more would index past the four words.
    return type < 128 && (set[type / 32] >> (type % 32) & 1u) != 0;
}

}  // namespace vhgl
