// What the cloth kinds share (inside engine/cloth only): reading record words, the block and
// scratch of a step, node matrices through a snapshot or the model, the bone palette and the
// skinning of pinned particles, the speed limit and the step schedule, and the grid constraints of
// the Verlet and skinned kinds.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/cloth/cloth_base.h"
#include "engine/system/math_types.h"

namespace platform {
class CriticalSection;
}

namespace vhgl::cloth {

template <typename T>
[[nodiscard]] T HeadAt(const void* head, std::uint32_t offset) {
    T v{};
    std::memcpy(&v, static_cast<const std::uint8_t*>(head) + offset, sizeof v);
    return v;
}

// Holds a cloth's lock (when it has one) for a scope.
class KindLock {
public:
    explicit KindLock(platform::CriticalSection* lock);
    ~KindLock();
    KindLock(const KindLock&) = delete;
    KindLock& operator=(const KindLock&) = delete;

private:
    platform::CriticalSection* lock_;
};

[[nodiscard]] constexpr std::uint32_t RoundUp16(std::uint32_t n) { return (n + 15u) & ~15u; }
// The most steps one settling or warm-up run takes. Its time and step come from the model file: a
// huge time over a tiny step would stall the reset, and a step too small to move the sum would never
// end it. 1024 steps are over 17 seconds at 60 a second.
inline constexpr std::uint32_t kMostWarmUpSteps = 1024;
// A zeroed block from the set's allocator (cloth tag), or null.
[[nodiscard]] void* AllocClothBlock(S_CLOTH_SET& set, std::uint32_t size);
// A scratch push of the set's stack; null when it does not fit.
[[nodiscard]] void* PushClothScratch(S_CLOTH_SET& set, std::uint32_t size);
void PopClothScratch(S_CLOTH_SET& set);

// The node's current world matrix: through the snapshot's map and node matrices (the second set
// for a node with the high bit), or from the model without a snapshot.
[[nodiscard]] S_MATRIX NodeWorld(CClothBaseObject& cloth, const S_CLOTH_NODE_SNAPSHOT* snapshot, std::int32_t node);
// The inverse of the root's current matrix.
[[nodiscard]] S_MATRIX RootInverseOf(CClothBaseObject& cloth, const S_CLOTH_NODE_SNAPSHOT* snapshot);

// An entry of a bone list (a u32 count, then these).
struct S_CLOTH_BONE_ENTRY {
    std::int32_t matrix;  // bind-inverse matrix; high bit: of the second model data
    std::int32_t second;
    std::int32_t node;
};
static_assert(sizeof(S_CLOTH_BONE_ENTRY) == 12);
// The bone list at index of the model data, or null.
[[nodiscard]] const S_CLOTH_BONE_ENTRY* BoneList(const CModelData* data, std::int32_t index, std::uint32_t* count);
// palette[e] = bind inverse x node x root inverse for every entry.
void BuildBonePalette(CClothBaseObject& cloth, const S_CLOTH_BONE_ENTRY* list, std::uint32_t count,
                      const S_CLOTH_NODE_SNAPSHOT* snapshot, S_MATRIX* palette);

// A pinned particle's binding (48 bytes): rest normal, its fourth component, four weights, the
// bone count and four palette indexes.
struct S_CLOTH_SKIN_BINDING {
    float normal[3];
    float normalW;
    float weights[4];
    std::uint32_t count;
    std::uint8_t bones[4];
    std::uint32_t unused[2];
};
static_assert(sizeof(S_CLOTH_SKIN_BINDING) == 48);
// Positions (rest x blended palette) and normals of the first n particles. With unitCorner the
// (3, 3) entry of the blend is taken as 1.
void SkinBindings(const S_CLOTH_SKIN_BINDING* bindings, std::uint32_t n, const S_VECTOR4* rest,
                  const S_MATRIX* palette, std::uint32_t paletteCount, S_VECTOR4* positions, S_VECTOR4* normals,
                  bool unitCorner);

// The largest speed a step keeps: the global limit when its switch is on, the own one with flag
// 0x080, the largest float otherwise.
[[nodiscard]] float ClothSpeedLimit(const CClothBaseObject& cloth);
// Scales v (all four components) to the limit when it is faster; limits of 1 or less never apply.
void ApplySpeedLimit(S_VECTOR4& v, float limit);

// Sub-steps of a frame at rate: k = floor(rate (remainder + dt) + 0.5), the remainder keeps the
// rest. At most cap steps; when the cap cuts, the remainder is cleared, or with keepCut it keeps
// the time not simulated (the one-step kinds).
[[nodiscard]] std::uint32_t ScheduleSteps(float& remainder, float rate, float dt, std::uint32_t cap,
                                          bool keepCut = false);

// One Verlet step of a grid particle x with previous position xp and normal n.
struct S_GRID_STEP {
    const S_CLOTH_ROOT_FRAME* frame;
    S_MATRIX root;          // the root's world matrix (noise is sampled in world space)
    S_VECTOR4 noiseOffset;  // -(simulated time) x wind x root
    float noiseScale;       // 0.01 x the noise frequency
    float windStrength;
    float speedLimit;
    float keep;  // 1 - damping
    float h2;
    float normalDrag;
    float tangentialDrag;
};
void IntegrateGridParticle(const S_GRID_STEP& step, S_VECTOR4& x, S_VECTOR4& xp, const S_VECTOR4& n, float falloff);

// The wind scaled by the noise at a point: w x (1 + f (n . w / |w|)) with f the noise times the
// strength (times min(strength, 1) when negative). Unchanged without wind or strength.
[[nodiscard]] S_VECTOR4 GustWind(const S_VECTOR4& wind, const S_VECTOR4& normal, float strength,
                                 const S_VECTOR4& samplePoint);

// The rest frame of a grid: row 1 the mean lower direction, row 2 the mean left direction x it,
// row 0 row 1 x row 2; and its general inverse. Links lie stride bytes apart (24-byte topology
// layout at their start).
void GridRestFrame(const S_VECTOR4* rest, std::uint32_t n, const void* links, std::uint32_t stride, S_MATRIX& frame,
                   S_MATRIX& inverse);

// Grid constraints on positions x.
void PullTowards(S_VECTOR4* x, std::int32_t q, std::int32_t p, float length, float weight);
void SatisfyDistancePair(S_VECTOR4* x, std::int32_t a, std::int32_t b, float length, float stiffness);
void BlendTowardRestDirection(S_VECTOR4* x, std::int32_t q, std::int32_t p, const S_VECTOR4& rest, float weight);
[[nodiscard]] S_VECTOR4 LimitSwingAndTilt(const S_VECTOR4& current, const S_VECTOR4& rest, float swingMin, float swingMax,
                                          float tiltMin, float tiltMax, float swingCorrection, float tiltCorrection);
[[nodiscard]] float Clamp01(float v);

// The shape records of the cloth's colliders and count contact records of size bytes each, pushed
// on the set's scratch and prepared under the cloth's lock for subSteps over totalTime. pushes
// counts the pushes made (the caller pops as many). False when the scratch could not hold them.
[[nodiscard]] bool PushCollisionScratch(CClothBaseObject& cloth, std::uint32_t count, std::uint32_t size, float totalTime,
                                        std::uint32_t subSteps, const S_CLOTH_NODE_SNAPSHOT* snapshot,
                                        S_CLOTH_COLLISION_SHAPE*& shapes, void*& contacts, std::uint32_t& pushes);

// The inverse of a rigid frame: the rotation transposed, the translation -(t . x, t . y, t . z).
[[nodiscard]] S_MATRIX RigidInverse(const S_MATRIX& frame);
// Rows 1 and 2 turned by the shortest arc from row 0 onto the unit direction, which becomes row 0.
void TurnFrameOnto(S_MATRIX& frame, const S_VECTOR4& direction);

}  // namespace vhgl::cloth
