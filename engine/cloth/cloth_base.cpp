/*
 * Gives cloth objects their collider list, root motion and flags. The arrays live in the object's
 * own block until they outgrow it and then move to an allocated area; colliders and snapshot
 * pointers are matched by index. Snapshots carry node matrix pointers from CaptureSnapshot to
 * TakeSnapshot, each side walking the two buffers through its own bit of bufferBits. For a step,
 * ComputeRootFrame turns the root's movement into velocities and accelerations in root space, and
 * UpdateColliderStates prepares the shapes. A lock exists only in double-buffered objects.
 */
#include "engine/cloth/cloth_base.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/cloth/cloth_helpers.h"
#include "engine/cloth/cloth_set.h"
#include "engine/cloth/cloth_shapes.h"
#include "engine/cloth/cloth_vector.h"
#include "engine/scene/model_object.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "platform/sync.h"

namespace vhgl {

using namespace cloth;

S_CLOTH_GLOBAL_SETTINGS g_ClothGlobalSettings;

// limits must hold five floats. The first four matter in ComputeRootFrame only while
// useGlobalTeleportLimits or useGlobalSoftening is set, and they are measured against squared
// lengths.
void SetClothGlobalLimits(const float* limits) {
    g_ClothGlobalSettings.teleportLimit = limits[0];
    g_ClothGlobalSettings.angularTeleportLimit = limits[1];
    g_ClothGlobalSettings.softening = limits[2];
    g_ClothGlobalSettings.angularSoftening = limits[3];
    g_ClothGlobalSettings.speedLimit = limits[4];
}

namespace {

constexpr std::uint32_t kLockRoom = (sizeof(platform::CriticalSection) + 15u) & ~15u;
constexpr std::uint32_t kSnapshotHead = sizeof(S_CLOTH_NODE_SNAPSHOT);

std::uint32_t SnapshotCount(bool doubleBuffered) { return doubleBuffered ? 2u : 1u; }
// Bytes of the colliders and the snapshot arrays for capacity entries.
std::uint32_t ArrayBytes(std::uint32_t capacity, std::uint32_t snapshots) {
    return capacity * static_cast<std::uint32_t>(sizeof(S_CLOTH_COLLIDER)) +
           snapshots * (kSnapshotHead + capacity * static_cast<std::uint32_t>(sizeof(S_MATRIX*)));
}

// Guards a flag or list change of a double-buffered object.
class ClothLock {
public:
    // A single-buffered object has no lock; null then makes entering and leaving do nothing.
    explicit ClothLock(platform::CriticalSection* lock) : lock_(lock) {
        if (lock_ != nullptr) lock_->Enter();
    }
    ~ClothLock() {
        if (lock_ != nullptr) lock_->Leave();
    }
    ClothLock(const ClothLock&) = delete;
    ClothLock& operator=(const ClothLock&) = delete;

private:
    platform::CriticalSection* lock_;
};

const S_MATRIX& DefinitionMatrix(const std::uint8_t* definition) {
    return *reinterpret_cast<const S_MATRIX*>(definition + kColliderMatrixOffset);
}
std::int32_t DefinitionInt(const std::uint8_t* definition, std::uint32_t offset) {
    // Copied by bytes, since a definition is a plain byte record and the offset need not be
    // aligned for a direct read.
    std::int32_t v = 0;
    std::memcpy(&v, definition + offset, sizeof v);
    return v;
}

// The collider groups a list names in a model data (indexes outside it are skipped).
template <typename F>
void ForEachListedGroup(const CModelData* data, std::uint32_t count, const std::int32_t* list, F&& f) {
    if (data == nullptr || list == nullptr) return;
    for (std::uint32_t i = 0; i < count; ++i) {
        // An index outside the model data is passed over silently, so the passes that count
        // colliders and those that add them see the same groups.
        const std::int32_t g = list[i];
        if (g >= 0 && static_cast<std::uint32_t>(g) < data->colliderGroupCount) f(data->colliderGroups[g]);
    }
}

void CopyMatrix3x4(S_MATRIX& out, const S_MATRIX& in) {
    out = in;
    out.m[0][3] = 0.0f;
    out.m[1][3] = 0.0f;
    out.m[2][3] = 0.0f;
    out.m[3][3] = 1.0f;
}

S_VECTOR4 Translation(const S_MATRIX& m) { return Row(m, 3); }

}  // namespace

CClothBaseObject::CClothBaseObject(const S_CLOTH_BASE_DESC& desc)
    : blockSize(desc.blockSize),
      rootNode(desc.rootNode),
      model(desc.model),
      modelData(desc.modelData),
      secondModelData(desc.secondModelData),
      teleportLimit(kClothTeleportLimit),
      angularTeleportLimit(kClothAngularTeleportLimit),
      softening(kClothSoftening),
      angularSoftening(kClothAngularSoftening),
      speedLimit(kClothSpeedLimitDefault),
      set(desc.set) {
    SetRefCount(1);
    rootMatrix = MatrixIdentity();
    rootInverse = MatrixIdentity();
    const S_VECTOR4& up = *GetUpVector();
    gravity = Scale(up, -980.0f);
    const std::uint32_t snaps = SnapshotCount(desc.doubleBuffered);
    // The rest of the block behind headerOffset is laid out as colliders, then the lock if there
    // is one, then one or two snapshots.
    auto* area = reinterpret_cast<std::uint8_t*>(this) + desc.headerOffset;
    std::uint32_t room = desc.blockSize > desc.headerOffset ? desc.blockSize - desc.headerOffset : 0u;
    // The fixed part is taken off first; its 32 bytes cover the two alignments below, which use up
    // at most 15 and 7.
    const std::uint32_t fixed = (desc.doubleBuffered ? kLockRoom : 0u) + snaps * kSnapshotHead + 32u;
    room = room > fixed ? room - fixed : 0u;
    const std::uint32_t perEntry = static_cast<std::uint32_t>(sizeof(S_CLOTH_COLLIDER)) + snaps * 8u;
    ownCapacity_ = room / perEntry;
    ownArea_ = area;
    std::uint8_t* after = area + static_cast<std::size_t>(ownCapacity_) * sizeof(S_CLOTH_COLLIDER);
    if (desc.doubleBuffered) {
        auto* lockPlace = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(after) + 15u) & ~std::uintptr_t{15});
        lock = new (lockPlace) platform::CriticalSection();
        after = lockPlace + kLockRoom;
    }
    colliders = reinterpret_cast<S_CLOTH_COLLIDER*>(area);
    colliderCapacity = ownCapacity_;
    auto* snapshotPlace = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(after) + 7u) & ~std::uintptr_t{7});
    for (std::uint32_t i = 0; i < snaps; ++i) {
        snapshots[i] = new (snapshotPlace) S_CLOTH_NODE_SNAPSHOT();
        snapshotPlace += kSnapshotHead + static_cast<std::size_t>(ownCapacity_) * sizeof(S_MATRIX*);
    }
    // With one buffer both slots name the same snapshot, so the code that flips bufferBits needs
    // no special case.
    if (snaps == 1) snapshots[1] = snapshots[0];
    if (modelData != nullptr) modelData->AddRef();
    if (secondModelData != nullptr) secondModelData->AddRef();
}

CClothBaseObject::~CClothBaseObject() {
    // Must come before the lock is destroyed, because it takes the lock.
    ClearColliders();
    if (modelData != nullptr) modelData->Release();
    if (secondModelData != nullptr) secondModelData->Release();
    modelData = nullptr;
    secondModelData = nullptr;
    if (lock != nullptr) lock->~CriticalSection();
    lock = nullptr;
}

void CClothBaseObject::OnLastRelease() {
    // set is a member and gone once the destructor has run, so the owner is kept in a local for
    // the Free call. Freeing this requires the object to stand at the start of its block.
    S_CLOTH_SET* owner = set;
    --owner->liveCount;
    this->~CClothBaseObject();
    owner->allocator->Free(this);
}

std::uint32_t CClothBaseObject::ClothBlockExtraSize(std::uint32_t groupCount, const std::int32_t* groups,
                                                    const CModelData* data, const CModelData* second,
                                                    std::uint32_t extraColliders, bool doubleBuffered) {
    (void)second;
    std::uint32_t n = extraColliders;
    ForEachListedGroup(data, groupCount, groups, [&](const S_COLLIDER_GROUP& g) { n += g.count; });
    const std::uint32_t snaps = SnapshotCount(doubleBuffered);
    return ArrayBytes(n, snaps) + (doubleBuffered ? kLockRoom : 0u) + 48u;
}

bool CClothBaseObject::OwnsColliderBuffer() const { return reinterpret_cast<std::uint8_t*>(colliders) == ownArea_; }

void CClothBaseObject::SetColliderGroups(std::uint32_t count, const std::int32_t* groups) {
    // Only the pointer to the list is kept. AttachModelColliders and ComputeDisabledMask read it
    // later, so it must live as long as the object.
    colliderGroupCount = count;
    colliderGroups = groups;
    std::uint32_t total = 0;
    ForEachListedGroup(modelData, count, groups, [&](const S_COLLIDER_GROUP& g) { total += g.count; });
    // Reserves for groups of all kinds, though only kind 1 is added here for the object's own
    // model; the others then have room when AttachModelColliders brings them.
    if (!ReserveColliders(total)) return;
    if (model == nullptr) return;
    ForEachListedGroup(modelData, count, groups, [&](const S_COLLIDER_GROUP& g) {
        if (g.kind != 1) return;
        for (std::uint32_t c = 0; c < g.count; ++c) {
            std::uint32_t index = 0;
            (void)AddCollider(g.colliders + c * kColliderDefinitionSize, model, &index);
        }
    });
}

bool CClothBaseObject::AddCollider(const std::uint8_t* definition, IModelAttachment* owner, std::uint32_t* index) {
    // Definition and model together identify a collider: a repeated pair reports the existing
    // index and success without adding an entry.
    for (std::uint32_t i = 0; i < colliderCount; ++i) {
        if (colliders[i].definition == definition && colliders[i].model == owner) {
            *index = i;
            return true;
        }
    }
    if (colliderCount >= colliderCapacity && !ReserveColliders(std::max(colliderCapacity * 2u, 16u))) return false;
    S_CLOTH_COLLIDER& entry = colliders[colliderCount];
    entry.definition = definition;
    entry.model = owner;
    entry.enabled = 1;
    entry.rootSpace = MatrixIdentity();
    *index = colliderCount++;
    return true;
}

void CClothBaseObject::PlaceArrays(std::uint8_t* area, std::uint32_t capacity) {
    const bool doubleBuffered = IsDoubleBuffered();
    const std::uint32_t snaps = SnapshotCount(doubleBuffered);
    auto* entries = reinterpret_cast<S_CLOTH_COLLIDER*>(area);
    // Copies colliderCount entries without regard to capacity, so the caller must make sure that
    // they fit in the new area.
    std::memmove(entries, colliders, static_cast<std::size_t>(colliderCount) * sizeof(S_CLOTH_COLLIDER));
    std::uint8_t* place = area + static_cast<std::size_t>(capacity) * sizeof(S_CLOTH_COLLIDER);
    // In the own block the lock follows the colliders and stays where it is.
    if (area == ownArea_ && lock != nullptr) place = reinterpret_cast<std::uint8_t*>(lock) + kLockRoom;
    place = reinterpret_cast<std::uint8_t*>((reinterpret_cast<std::uintptr_t>(place) + 7u) & ~std::uintptr_t{7});
    S_CLOTH_NODE_SNAPSHOT* moved[2] = {nullptr, nullptr};
    const std::uint32_t kept = std::min(colliderCount, capacity);
    for (std::uint32_t i = 0; i < snaps; ++i) {
        auto* s = reinterpret_cast<S_CLOTH_NODE_SNAPSHOT*>(place);
        if (s != snapshots[i]) {
            std::memmove(s, snapshots[i], kSnapshotHead + static_cast<std::size_t>(kept) * sizeof(S_MATRIX*));
        }
        moved[i] = s;
        place += kSnapshotHead + static_cast<std::size_t>(capacity) * sizeof(S_MATRIX*);
    }
    colliders = entries;
    snapshots[0] = moved[0];
    snapshots[1] = doubleBuffered ? moved[1] : moved[0];
    colliderCapacity = capacity;
}

bool CClothBaseObject::ReserveColliders(std::uint32_t n) {
    if (n <= colliderCapacity) return true;
    // Grows at least twofold: with capacity 8, a request for 9 gives 16 and one for 40 gives 40.
    const std::uint32_t capacity = std::max(n, colliderCapacity * 2u);
    const std::uint32_t bytes = ArrayBytes(capacity, SnapshotCount(IsDoubleBuffered()));
    if (set == nullptr || set->allocator == nullptr || bytes > 0x7FFFFFF0u) return false;
    auto* area = static_cast<std::uint8_t*>(set->allocator->AllocAligned(static_cast<std::int32_t>(bytes), 16, kClothTag));
    if (area == nullptr) return false;
    // Taken before PlaceArrays redirects colliders, and freed only after the entries have been
    // copied. It is null for the object's own block, which is not a separate allocation and still
    // holds the lock.
    std::uint8_t* old = OwnsColliderBuffer() ? nullptr : reinterpret_cast<std::uint8_t*>(colliders);
    PlaceArrays(area, capacity);
    if (old != nullptr) set->allocator->Free(old);
    return true;
}

// Removes entries from first up to but not including end: of 5 entries, 1 and 3 leave the old 0, 3
// and 4, in that order.
void CClothBaseObject::RemoveColliderRange(std::uint32_t first, std::uint32_t end) {
    end = std::min(end, colliderCount);
    if (first >= end) return;
    std::memmove(colliders + first, colliders + end, static_cast<std::size_t>(colliderCount - end) * sizeof(S_CLOTH_COLLIDER));
    colliderCount -= end - first;
}

void CClothBaseObject::RemoveCollidersOfModel(const IModelAttachment* owner) {
    ClothLock guard(lock);
    // The entries that stay keep their order but may get new indexes. The snapshot's pointers run
    // parallel to them, hence the refresh.
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < colliderCount; ++i) {
        if (colliders[i].model != owner) colliders[kept++] = colliders[i];
    }
    colliderCount = kept;
    RefreshSnapshotPointers();
}

void CClothBaseObject::FreeColliderBuffer() {
    if (OwnsColliderBuffer() || colliders == nullptr) return;
    std::uint8_t* old = reinterpret_cast<std::uint8_t*>(colliders);
    // Zeroed first: PlaceArrays copies colliderCount entries, and the own area may hold fewer than
    // the one being left.
    colliderCount = 0;
    PlaceArrays(ownArea_, ownCapacity_);
    if (set != nullptr && set->allocator != nullptr) set->allocator->Free(old);
}

void CClothBaseObject::ClearColliders() {
    ClothLock guard(lock);
    FreeColliderBuffer();
    colliderCount = 0;
    colliderCapacity = 0;
    RefreshSnapshotPointers();
}

void CClothBaseObject::ColliderRestMatrix(S_CLOTH_COLLIDER& entry) {
    S_MATRIX nodeRest{};
    entry.model->GetNodeMatrix(DefinitionInt(entry.definition, kColliderNodeOffset), &nodeRest);
    S_MATRIX rootRest = MatrixIdentity();
    if (model != nullptr) model->GetNodeMatrix(rootNode, &rootRest);
    S_MATRIX rootRestInverse = MatrixIdentity();
    InvertAffine(rootRestInverse, rootRest);
    // Goes from the shape's own space through its node and then into the root node's space, so the
    // result is relative to the root. Without a model the root counts as the identity.
    S_MATRIX m = MatrixMultiply(DefinitionMatrix(entry.definition), MatrixMultiply(nodeRest, rootRestInverse));
    if (DefinitionInt(entry.definition, kColliderShapeTypeOffset) == 3) OrthonormalFrame(m, Row(m, 2), Row(m, 1), Row(m, 3));
    entry.rootSpace = m;
}

void CClothBaseObject::AttachModelColliders(IModelAttachment* owner, std::int32_t kind) {
    ClothLock guard(lock);
    ForEachListedGroup(modelData, colliderGroupCount, colliderGroups, [&](const S_COLLIDER_GROUP& g) {
        if (g.kind != kind) return;
        // Room for the whole group is made before any of it is added, so a failed allocation
        // leaves out the group as a whole.
        if (!ReserveColliders(colliderCount + g.count)) return;
        for (std::uint32_t c = 0; c < g.count; ++c) {
            const std::uint32_t before = colliderCount;
            std::uint32_t index = 0;
            if (!AddCollider(g.colliders + c * kColliderDefinitionSize, owner, &index)) continue;
            // Only a new entry needs its matrix, and not while a reset is pending, since
            // ResetRootAndColliders then computes them all.
            if (colliderCount > before && (flags & kClothResetPending) == 0) ColliderRestMatrix(colliders[index]);
        }
    });
    RefreshSnapshotPointers();
}

void CClothBaseObject::UpdateColliderMatrices() {
    ClothLock guard(lock);
    for (std::uint32_t i = 0; i < colliderCount; ++i) ColliderRestMatrix(colliders[i]);
}

void CClothBaseObject::RefreshSnapshotPointers() {
    if (!IsDoubleBuffered()) return;
    // CaptureSnapshot flips bit 0 after picking its slot, so the other slot is the one captured
    // last; its pointers must follow the changed list.
    S_CLOTH_NODE_SNAPSHOT* last = snapshots[(bufferBits & 1u) ^ 1u];
    S_MATRIX** nodes = last->ColliderNodes();
    for (std::uint32_t i = 0; i < colliderCount; ++i) {
        nodes[i] = colliders[i].model->GetNodeMatrixPointer(DefinitionInt(colliders[i].definition, kColliderNodeOffset));
    }
}

// The root and collider nodes are stored as pointers, not values, so those matrices must stay
// alive until the snapshot has been used.
void CClothBaseObject::CaptureSnapshot(const S_MODEL_ATTACH_STATE& state) {
    S_CLOTH_NODE_SNAPSHOT* s = nullptr;
    {
        ClothLock guard(lock);
        s = snapshots[bufferBits & 1u];
        bufferBits ^= 1u;
    }
    const S_MODEL_NODE_SET* sets[2] = {&state.first, &state.second};
    for (int k = 0; k < 2; ++k) {
        S_CLOTH_SNAPSHOT_NODE_SET& out = s->sets[k];
        out = S_CLOTH_SNAPSHOT_NODE_SET{};
        out.nodeMatrices = sets[k]->nodeMatrices;
        const CModelData* data = sets[k]->modelData;
        const S_MODEL_SKELETON_SET* skeleton = data != nullptr ? data->SkeletonSet(sets[k]->skeletonSet) : nullptr;
        if (skeleton != nullptr) {
            out.mapHeader = skeleton->mapLength;
            out.map = skeleton->map;
            out.mapLength = skeleton->mapLength;
        }
    }
    s->root = model != nullptr ? model->GetNodeMatrixPointer(rootNode) : nullptr;
    S_MATRIX** nodes = s->ColliderNodes();
    for (std::uint32_t i = 0; i < colliderCount; ++i) {
        nodes[i] = colliders[i].model->GetNodeMatrixPointer(DefinitionInt(colliders[i].definition, kColliderNodeOffset));
    }
}

S_CLOTH_NODE_SNAPSHOT* CClothBaseObject::TakeSnapshot() {
    ClothLock guard(lock);
    // Bit 1 is the reader's slot, bit 0 the writer's. From 0, a capture picks slot 0 and leaves 1,
    // a take returns slot 0 and leaves 3, and the next pair uses slot 1 and ends at 0. A capture
    // without its take, or the reverse, would put the two out of step.
    S_CLOTH_NODE_SNAPSHOT* s = snapshots[(bufferBits >> 1) & 1u];
    bufferBits ^= 2u;
    return s;
}

void CClothBaseObject::SetSecondModelData(CModelData* data) {
    if (data == secondModelData) return;
    // The new data is held before the old is released, so something that only the old one kept
    // alive cannot vanish in between.
    if (data != nullptr) data->AddRef();
    if (secondModelData != nullptr) secondModelData->Release();
    secondModelData = data;
    SetFlags(kClothResetPending);
    ComputeDisabledMask();
}

void CClothBaseObject::ReadRoot(S_MATRIX& out, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    if (snapshot != nullptr && snapshot->root != nullptr) {
        CopyMatrix3x4(out, *snapshot->root);
    } else if (model != nullptr) {
        model->GetNodeWorldMatrix(rootNode, &out);
    } else {
        out = MatrixIdentity();
    }
}

void CClothBaseObject::ResetRoot(const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    rootLinearVelocity = S_VECTOR4{0, 0, 0, 0};
    rootAngularVelocity = S_VECTOR4{0, 0, 0, 0};
    ReadRoot(rootMatrix, snapshot);
    InvertAffine(rootInverse, rootMatrix);
    // Makes the next ComputeRootFrame drop its accelerations; measured from the zero velocities
    // set here, a root already in motion would seem to jerk.
    SetFlags(kClothVelocityReset);
}

void CClothBaseObject::ResetRootAndColliders(const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    ResetRoot(snapshot);
    // AttachModelColliders skips the matrices while a reset is pending, so they are computed here
    // before the flag goes.
    if ((flags & kClothResetPending) != 0) {
        UpdateColliderMatrices();
        ClearFlags(kClothResetPending);
    }
}

bool CClothBaseObject::HasActiveColliders() const {
    if (colliderCount == 0 || collisionsEnabled == 0) return false;
    for (std::uint32_t i = 0; i < colliderCount; ++i) {
        if (colliders[i].enabled != 0) return true;
    }
    return false;
}

// Measures the root's movement since the last call. On false the new root and velocities are
// already stored but frame is not filled, so the caller must not step with it and has to reset.
bool CClothBaseObject::ComputeRootFrame(S_CLOTH_ROOT_FRAME& frame, float dt, float inverseDt,
                                        const S_CLOTH_NODE_SNAPSHOT* snapshot, bool* adopted) {
    S_MATRIX n{};
    ReadRoot(n, snapshot);
    *adopted = false;
    if ((flags & kClothAdoptRoot) != 0) {
        ClearFlags(kClothAdoptRoot);
        rootMatrix = n;
        InvertAffine(rootInverse, n);
        *adopted = true;
    }
    const float inverseDt2 = inverseDt * inverseDt;
    // The acceleration is the movement beyond what the old velocity would have given. At dt 0.5,
    // velocity 1 and a move of 2 with inertiaScale 1, d is 1.5 and a is 6, so the velocity becomes
    // 1 + 3 = 4, which is 2 / 0.5.
    const S_VECTOR4 d = Sub(Scale(Sub(Translation(n), Translation(rootMatrix)), inertiaScale), Scale(rootLinearVelocity, dt));
    S_VECTOR4 a = Scale(d, inverseDt2);
    S_VECTOR4 r{};
    // The turn from the old root to the new, in world space like the linear part.
    RotationVector(r, MatrixMultiply(rootInverse, n));
    S_VECTOR4 b = Scale(Sub(r, Scale(rootAngularVelocity, dt)), inverseDt2);
    const S_VECTOR4 linearBefore = rootLinearVelocity;
    const S_VECTOR4 angularBefore = rootAngularVelocity;
    rootMatrix = n;
    InvertAffine(rootInverse, n);
    rootLinearVelocity = Add(rootLinearVelocity, Scale(a, dt));
    rootAngularVelocity = Add(rootAngularVelocity, Scale(b, dt));
    // The stored velocities already fit the next frame; only this frame's accelerations are
    // dropped.
    if ((flags & (kClothVelocityReset | kClothInertiaOff)) != 0) {
        ClearFlags(kClothVelocityReset);
        a = S_VECTOR4{0, 0, 0, 0};
        b = S_VECTOR4{0, 0, 0, 0};
    } else {
        const S_CLOTH_GLOBAL_SETTINGS& global = g_ClothGlobalSettings;
        const bool own = (flags & kClothTeleportTest) != 0;
        bool test = own;
        float linearLimit = teleportLimit;
        float angularLimit = angularTeleportLimit;
        if (global.useGlobalTeleportLimits != 0) {
            test = true;
            // When both the object and the global settings ask for the test, the stricter limit
            // counts.
            linearLimit = own ? std::min(global.teleportLimit, teleportLimit) : global.teleportLimit;
            angularLimit = own ? std::min(global.angularTeleportLimit, angularTeleportLimit) : global.angularTeleportLimit;
        }
        // The limits apply to squared lengths: an acceleration of 20 counts as 400. While
        // resetting no teleport is reported, which keeps a warm-up from starting another reset.
        if (test && (Length2(a) > linearLimit || Length2(b) > angularLimit) && (flags & kClothResetting) == 0) {
            return false;
        }
        const bool ownSoft = (flags & kClothSoftLimits) != 0;
        bool soften = ownSoft;
        float linearSoft = softening;
        float angularSoft = angularSoftening;
        if (global.useGlobalSoftening != 0) {
            soften = true;
            linearSoft = ownSoft ? std::min(global.softening, softening) : global.softening;
            angularSoft = ownSoft ? std::min(global.angularSoftening, angularSoftening) : global.angularSoftening;
        }
        if (soften) {
            // Holds back large accelerations without a hard edge: a squared length of 400 against
            // 100 gives sqrt(4) = 2 and a factor of 1/3, while small ones pass almost unchanged.
            a = Scale(a, 1.0f / (1.0f + std::sqrt(Length2(a) / linearSoft)));
            b = Scale(b, 1.0f / (1.0f + std::sqrt(Length2(b) / angularSoft)));
        }
    }
    frame.linearVelocity = Rotate(linearBefore, rootInverse);
    frame.linearAcceleration = Rotate(a, rootInverse);
    frame.angularVelocity = Rotate(angularBefore, rootInverse);
    frame.angularAcceleration = Rotate(b, rootInverse);
    // Root space accelerates with the root, so a is taken off gravity here; a step that took it
    // off again would count it twice.
    frame.gravity = Rotate(Sub(gravity, a), rootInverse);
    S_VECTOR4 w = Add(wind, g_ClothGlobalSettings.wind);
    w.w = wind.w;
    frame.wind = Rotate(w, rootInverse);
    return true;
}

void CClothBaseObject::FollowRoot(float dt, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    const S_VECTOR4 old = Translation(rootMatrix);
    const S_MATRIX oldInverse = rootInverse;
    S_MATRIX n{};
    ReadRoot(n, snapshot);
    // With no time passed the velocities and the flag stay as they are, and only the matrices
    // follow.
    if (dt > 0.0f) {
        rootLinearVelocity = Scale(Sub(Translation(n), old), inertiaScale / dt);
        S_VECTOR4 r{};
        RotationVector(r, MatrixMultiply(oldInverse, n));
        rootAngularVelocity = Scale(r, 1.0f / dt);
        ClearFlags(kClothVelocityReset);
    }
    rootMatrix = n;
    InvertAffine(rootInverse, n);
}

void CClothBaseObject::UpdateColliderStates(std::uint32_t count, S_CLOTH_COLLISION_SHAPE* states, float totalTime,
                                            std::uint32_t subSteps, const S_CLOTH_NODE_SNAPSHOT* snapshot) {
    count = std::min(count, colliderCount);
    // Zero passes count as one. Two passes over 0.02 seconds give a share of 0.5 and a rate of
    // 100.
    const float n = static_cast<float>(subSteps == 0 ? 1u : subSteps);
    const float rate = totalTime > 0.0f ? n / totalTime : 0.0f;
    auto* snap = const_cast<S_CLOTH_NODE_SNAPSHOT*>(snapshot);
    for (std::uint32_t i = 0; i < count; ++i) {
        S_CLOTH_COLLIDER& entry = colliders[i];
        const S_MATRIX& local = DefinitionMatrix(entry.definition);
        S_MATRIX world{};
        const S_MATRIX* node = snap != nullptr ? snap->ColliderNodes()[i] : nullptr;
        if (node != nullptr) {
            world = MatrixMultiply(local, *node);
        } else {
            entry.model->MultiplyByNodeMatrix(DefinitionInt(entry.definition, kColliderNodeOffset), &world, &local);
        }
        PrepareColliderState(entry, subSteps, 1.0f / n, rate, rootInverse, world, states[i],
                             static_cast<std::uint32_t>(DefinitionInt(entry.definition, kColliderShapeTypeOffset)));
    }
}

void CClothBaseObject::MarkMissingNode(std::int32_t node) {
    // One bit of the node number chooses the model data; the rest is the index into its maps.
    const auto raw = static_cast<std::uint32_t>(node);
    const CModelData* data = (raw & kSecondNodeSetBit) != 0 ? secondModelData : modelData;
    if (data == nullptr) return;
    const std::uint32_t index = raw & ~kSecondNodeSetBit;
    for (std::uint32_t i = 0; i < data->skeletonSetCount && i < 32; ++i) {
        const S_MODEL_SKELETON_SET& s = data->skeletonSets[i];
        if (index >= s.mapLength || s.map[index] == -1) disabledMask |= 1u << i;
    }
}

void CClothBaseObject::ComputeDisabledMask() {
    MarkMissingNode(rootNode);
    ForEachListedGroup(modelData, colliderGroupCount, colliderGroups, [&](const S_COLLIDER_GROUP& g) {
        // Only kind 1 groups are hung on the object's own model, as in SetColliderGroups.
        if (g.kind != 1) return;
        for (std::uint32_t c = 0; c < g.count; ++c) {
            MarkMissingNode(DefinitionInt(g.colliders + c * kColliderDefinitionSize, kColliderNodeOffset));
        }
    });
}

void CClothBaseObject::SetFlags(std::uint32_t bits) {
    // The change reads and writes flags in separate steps; the lock keeps two of them from losing
    // one another's bits.
    ClothLock guard(lock);
    flags |= bits;
}

void CClothBaseObject::ClearFlags(std::uint32_t bits) {
    ClothLock guard(lock);
    flags &= ~bits;
}

void CClothBaseObject::SetFlagsAndTimeScale(std::uint32_t bits, float scale) {
    // Both change under one lock, so a holder of the lock never sees the new flags with the old
    // scale.
    ClothLock guard(lock);
    flags |= bits;
    timeScale = scale;
}

void CClothBaseObject::SetWind(const S_VECTOR4& value) {
    ClothLock guard(lock);
    wind = value;
}

}  // namespace vhgl
