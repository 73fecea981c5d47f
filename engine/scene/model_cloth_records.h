// The model data's tables of simulated parts as the model reader leaves them in the model block:
// each entry is the file's head words followed by pointers (8 bytes each on this build) to its
// arrays, in the order the file stores them. The cloth code reads these tables; the model reader
// writes them.
#pragma once

#include <cstdint>

namespace vhgl {

// Cloth sheets (first cloth-set kind): 25 head words, then the sheet's five arrays.
struct S_CLOTH_SHEET_RECORD {
    std::uint32_t head[25];
    void* arrays[5];
};
// Ponytails (second cloth-set kind): 20 head words, then two arrays.
struct S_PONYTAIL_RECORD {
    std::uint32_t head[20];
    void* arrays[2];
};
// Verlet cloths (cloth vertex sets): 25 head words, then four arrays.
struct S_VERLET_CLOTH_RECORD {
    std::uint32_t head[25];
    void* arrays[4];
};
// Skinned cloths (soft-body sets): 48 head words, then eight arrays: rest positions, particle
// records, bone numbers, collider group indexes, attachment records, chunk table, chunk data and
// ranges.
struct S_SKINNED_CLOTH_RECORD {
    std::uint32_t head[48];
    void* arrays[8];
};

// Hair (HAIR): 13 head words, then three arrays (the second null without values).
struct S_HAIR_RECORD {
    std::uint32_t head[13];
    void* arrays[3];
};

// A table of one kind: its entry count and its entries (null when the model has none).
template <typename Record>
struct S_MODEL_RECORD_TABLE {
    std::uint32_t count = 0;
    Record* records = nullptr;
};

// A collider group: its kind (1: the cloth's own colliders), its collider count and its 96-byte
// collider definitions.
struct S_COLLIDER_GROUP {
    std::int32_t kind = 0;
    std::uint32_t count = 0;
    const std::uint8_t* colliders = nullptr;
};
inline constexpr std::uint32_t kColliderDefinitionSize = 96;
// Fields of a collider definition the cloth reads: shape type, node, local matrix.
inline constexpr std::uint32_t kColliderShapeTypeOffset = 0;
inline constexpr std::uint32_t kColliderNodeOffset = 4;
inline constexpr std::uint32_t kColliderMatrixOffset = 32;

}  // namespace vhgl
