// The 61 draw types of effect quads: for each, the row of five vertex-writer stages (one per kind
// of emitter) that fill what a vertex carries beyond position and texture coordinates, and the
// command type that its draw records hand to the effect shaders.
#pragma once

#include <cstdint>

#include "engine/effect/effect_draw_context.h"

namespace vhgl {

inline constexpr std::uint32_t kDrawTypeCount = 61;

// The stage classes of the draw types.
enum class DrawClass : std::uint8_t {
    A, A3, B, C, D, E, F, G, GN, GP, GS, GU, K, L, M, P, R, RU, RS, T, TU, TM,
};

[[nodiscard]] const S_DRAW_TYPE_ROW* DrawTypeTable();
[[nodiscard]] const std::uint32_t* CommandTypeMap();
[[nodiscard]] DrawClass DrawTypeClass(std::uint32_t drawType);
// The lit draw types, whose quads are split along the diagonal across the light.
[[nodiscard]] bool IsLitDrawType(std::uint32_t drawType);

}  // namespace vhgl
