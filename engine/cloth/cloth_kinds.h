// The operations of the five cloth kinds that a cloth set starts with.
#pragma once

#include "engine/cloth/cloth_set.h"

namespace vhgl {

[[nodiscard]] S_CLOTH_KIND_OPS DefaultClothKindOps(EClothKind kind);

}  // namespace vhgl
