// The base of every cloth kind: the root node the cloth hangs from and its motion from step to
// step, gravity and wind, the colliders, the double-buffered node snapshot that lets a worker step
// the cloth while the main thread prepares the next frame, the flags and their lock, and the
// limits that tell a teleport of the root.
//
// A cloth object lives in one block from its cloth set's allocator: the object first, the kind's
// own fields and arrays after it, and at the header offset the collider area (the collider array,
// the lock, the snapshot arrays).
#pragma once

#include <cstdint>

#include "engine/system/math_types.h"
#include "engine/system/resource.h"

namespace platform {
class CriticalSection;
}

namespace vhgl {

class CModelData;
class IModelAttachment;
struct S_CLOTH_SET;
struct S_CLOTH_COLLISION_SHAPE;
struct S_MODEL_ATTACH_STATE;

// Flags of a cloth object.
inline constexpr std::uint32_t kClothResetPending = 0x001;
inline constexpr std::uint32_t kClothSimulationOff = 0x002;
inline constexpr std::uint32_t kClothTeleportTest = 0x004;
inline constexpr std::uint32_t kClothSoftLimits = 0x008;
inline constexpr std::uint32_t kClothVelocityReset = 0x010;
inline constexpr std::uint32_t kClothInertiaOff = 0x020;
inline constexpr std::uint32_t kClothAdoptRoot = 0x040;
inline constexpr std::uint32_t kClothSpeedLimit = 0x080;
inline constexpr std::uint32_t kClothResetting = 0x100;

// The library defaults of the four limits and the speed limit.
inline constexpr float kClothTeleportLimit = 129599995904.0f;
inline constexpr float kClothAngularTeleportLimit = 31977518.0f;
inline constexpr float kClothSoftening = 51840000.0f;
inline constexpr float kClothAngularSoftening = 15791.368f;
inline constexpr float kClothSpeedLimitDefault = 3.5530581f;

// Library-wide settings: the global wind, copies of the limits (zero until the program's start-up
// copies the defaults in) and three switches (all off).
struct S_CLOTH_GLOBAL_SETTINGS {
    S_VECTOR4 wind{0.0f, 0.0f, 0.0f, 0.0f};
    float teleportLimit = 0.0f;
    float angularTeleportLimit = 0.0f;
    float softening = 0.0f;
    float angularSoftening = 0.0f;
    float speedLimit = 0.0f;
    std::uint32_t useGlobalTeleportLimits = 0;
    std::uint32_t useGlobalSoftening = 0;
    std::uint32_t useGlobalSpeedLimit = 0;
};
extern S_CLOTH_GLOBAL_SETTINGS g_ClothGlobalSettings;
// Copies the four limits and the speed limit into the global settings (the game's start-up).
void SetClothGlobalLimits(const float* limits);

// One collider of a cloth: its definition (96 bytes in the model data), the model carrying its
// node, whether it is enabled, and its matrix in root space at the last step.
struct S_CLOTH_COLLIDER {
    const std::uint8_t* definition = nullptr;
    IModelAttachment* model = nullptr;
    std::uint32_t enabled = 0;
    S_MATRIX rootSpace{};
};

// One node set of a snapshot: node matrices, the map's length word, the node-to-slot map.
struct S_CLOTH_SNAPSHOT_NODE_SET {
    S_MATRIX* nodeMatrices = nullptr;
    std::uint32_t mapHeader = 0;
    const std::int16_t* map = nullptr;
    std::uint32_t mapLength = 0;
};
// A node snapshot: both node sets, the root node's matrix, then one node-matrix pointer per
// collider entry (ColliderNodes).
struct S_CLOTH_NODE_SNAPSHOT {
    S_CLOTH_SNAPSHOT_NODE_SET sets[2];
    S_MATRIX* root = nullptr;
    [[nodiscard]] S_MATRIX** ColliderNodes() { return reinterpret_cast<S_MATRIX**>(this + 1); }
};

// What ComputeRootFrame hands the solvers, every vector in root space.
struct S_CLOTH_ROOT_FRAME {
    S_VECTOR4 linearVelocity;
    S_VECTOR4 linearAcceleration;
    S_VECTOR4 angularVelocity;
    S_VECTOR4 angularAcceleration;
    S_VECTOR4 gravity;  // gravity minus the linear acceleration
    S_VECTOR4 wind;     // own wind plus the global wind
};

// What a kind's constructor hands the base.
struct S_CLOTH_BASE_DESC {
    std::uint32_t blockSize = 0;
    std::uint32_t headerOffset = 0;  // where the collider area starts, from the object
    S_CLOTH_SET* set = nullptr;
    CModelData* modelData = nullptr;
    IModelAttachment* model = nullptr;
    std::int32_t rootNode = 0;
    CModelData* secondModelData = nullptr;
    bool doubleBuffered = true;
};

class CClothBaseObject : public CResource {
public:
    explicit CClothBaseObject(const S_CLOTH_BASE_DESC& desc);
    // Clears the colliders, releases both model data and deletes the lock.
    ~CClothBaseObject() override;

    // Slot 1: false.
    [[nodiscard]] bool IsThreadSafe() const override { return false; }
    // Slot 2 (ReleaseClothObject): one fewer live object in the set, destructor, block back to
    // the set's allocator.
    void OnLastRelease() override;
    // Slot 3: the skeleton sets missing the root node or a node of an own collider.
    virtual void ComputeDisabledMask();

    // The bytes a kind adds to its block for the collider area of n colliders (those of the listed
    // groups plus the extra ones).
    [[nodiscard]] static std::uint32_t ClothBlockExtraSize(std::uint32_t groupCount, const std::int32_t* groups,
                                                           const CModelData* data, const CModelData* second,
                                                           std::uint32_t extraColliders, bool doubleBuffered);

    void SetColliderGroups(std::uint32_t count, const std::int32_t* groups);
    // True and the entry's index; an entry with the same definition and model is not added again.
    [[nodiscard]] bool AddCollider(const std::uint8_t* definition, IModelAttachment* model, std::uint32_t* index);
    [[nodiscard]] bool ReserveColliders(std::uint32_t n);
    void RemoveColliderRange(std::uint32_t first, std::uint32_t end);
    void RemoveCollidersOfModel(const IModelAttachment* model);
    void ClearColliders();
    void AttachModelColliders(IModelAttachment* model, std::int32_t kind);
    void UpdateColliderMatrices();
    void RefreshSnapshotPointers();
    void CaptureSnapshot(const S_MODEL_ATTACH_STATE& state);
    [[nodiscard]] S_CLOTH_NODE_SNAPSHOT* TakeSnapshot();
    void SetSecondModelData(CModelData* data);
    void ResetRoot(const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void ResetRootAndColliders(const S_CLOTH_NODE_SNAPSHOT* snapshot);
    [[nodiscard]] bool HasActiveColliders() const;
    // False when the teleport test fails (the caller resets the cloth).
    [[nodiscard]] bool ComputeRootFrame(S_CLOTH_ROOT_FRAME& frame, float dt, float inverseDt,
                                        const S_CLOTH_NODE_SNAPSHOT* snapshot, bool* adopted);
    void FollowRoot(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    // Prepares the first count colliders as collision shapes for the coming sub-steps.
    void UpdateColliderStates(std::uint32_t count, S_CLOTH_COLLISION_SHAPE* states, float totalTime,
                              std::uint32_t subSteps, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void MarkMissingNode(std::int32_t node);

    // Flag changes, under the lock of a double-buffered object.
    void SetFlags(std::uint32_t bits);
    void ClearFlags(std::uint32_t bits);
    void SetFlagsAndTimeScale(std::uint32_t bits, float timeScale);
    void SetWind(const S_VECTOR4& wind);
    [[nodiscard]] bool IsDoubleBuffered() const { return snapshots[0] != snapshots[1]; }
    [[nodiscard]] bool OwnsColliderBuffer() const;

    std::uint32_t blockSize;
    std::uint32_t disabledMask = 0;
    S_MATRIX rootMatrix{};
    S_MATRIX rootInverse{};
    S_VECTOR4 rootLinearVelocity{0, 0, 0, 0};
    S_VECTOR4 rootAngularVelocity{0, 0, 0, 0};
    std::uint32_t flags = kClothResetPending | kClothTeleportTest | kClothSoftLimits;
    std::int32_t rootNode;
    std::uint32_t stepMode = 2;
    std::uint32_t collisionsEnabled = 1;
    platform::CriticalSection* lock = nullptr;
    std::uint32_t bufferBits = 0;
    S_CLOTH_NODE_SNAPSHOT* snapshots[2] = {nullptr, nullptr};
    S_VECTOR4 gravity{0, -980.0f, 0, 0};
    S_VECTOR4 wind{0, 0, 0, 0};
    IModelAttachment* model;
    CModelData* modelData;
    CModelData* secondModelData;
    S_CLOTH_COLLIDER* colliders = nullptr;
    float teleportLimit;
    float angularTeleportLimit;
    float softening;
    float angularSoftening;
    float inertiaScale = 1.0f;
    std::uint32_t colliderCount = 0;
    float timeScale = -1.0f;
    float speedLimit;
    float rootFalloff = 0.0f;
    std::uint32_t colliderCapacity = 0;
    std::uint32_t colliderGroupCount = 0;
    S_CLOTH_SET* set;
    const std::int32_t* colliderGroups = nullptr;

private:
    // Places the collider array and the snapshot arrays in an area of the given bytes for
    // capacity entries.
    void PlaceArrays(std::uint8_t* area, std::uint32_t capacity);
    void ReadRoot(S_MATRIX& out, const S_CLOTH_NODE_SNAPSHOT* snapshot);
    void ColliderRestMatrix(S_CLOTH_COLLIDER& entry);
    void FreeColliderBuffer();

    std::uint8_t* ownArea_ = nullptr;  // the collider area inside the own block
    std::uint32_t ownCapacity_ = 0;
};

}  // namespace vhgl
