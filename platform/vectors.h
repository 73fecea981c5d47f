// The vector widths the game's hand-vectorised loops may use. The processor's own widths are
// read once, when first asked for; a loop takes the widest that is usable and falls back on the
// narrower forms, which give the same bytes.
#pragma once

#include <cstdint>

namespace platform {

// 16-byte vectors (every processor the game runs on), 32-byte and 64-byte vectors.
enum class VectorWidth : std::uint8_t { Narrow = 0, Wide = 1, Widest = 2 };

// The widest vectors the processor has.
[[nodiscard]] VectorWidth MachineVectorWidth();
// The widest vectors the loops may use: the processor's, unless a test has set a narrower limit.
[[nodiscard]] VectorWidth UsableVectorWidth();

}  // namespace platform
