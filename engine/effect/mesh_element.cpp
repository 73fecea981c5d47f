/*
 * Culls mesh particles against the camera, picks a mesh for each visible drawable one and
 * registers it for drawing. CullMeshes leaves the chosen record in the particle, where
 * ChosenMeshRecord finds it. The element's slot holds a counted reference to the mesh container,
 * changed under the effect lock by SetMeshes and ShareMeshContainer. CheckMeshTail tests the
 * tables and offsets of a loaded element that culling later uses without checks.
 */
#include "engine/effect/mesh_element.h"

#include <cmath>
#include <cstring>

#include "engine/effect/effect_draw_list.h"
#include "engine/effect/effect_mesh.h"
#include "engine/effect/effect_random.h"
#include "engine/effect/element_kinds.h"
#include "engine/scene/camera.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

// Upper cap of the draw key, just below 1.
constexpr float kMeshKeyLimit = 0.9999881f;
constexpr std::uint32_t kNoMesh = 0xFFFFFFFFu;
constexpr std::uint32_t kDrawItem = 0x20;

template <typename T>
T LoadField(const std::uint8_t* at) {
    T v{};
    std::memcpy(&v, at, sizeof v);
    return v;
}
const std::uint8_t* ElementBytes(const S_EFFECT_ELEMENT* e) { return reinterpret_cast<const std::uint8_t*>(e); }
// The table a self-relative word of the element designates.
template <typename T>
const T* TableAt(const S_EFFECT_ELEMENT* e, std::uint32_t word) {
    // The offset counts from the word itself, not from the start of the element.
    const std::uint8_t* at = ElementBytes(e) + word;
    return reinterpret_cast<const T*>(at + LoadField<std::int32_t>(at));
}
// Writes the pointer only; the caller settles the reference counts.
void StoreContainer(S_EFFECT_ELEMENT* e, CEffectMeshContainer* meshes) {
    std::memcpy(reinterpret_cast<std::uint8_t*>(e) + kMeshContainerSlot, &meshes, sizeof meshes);
}

// The effect lock around a count change, when an effect system holds one.
class CEffectLockScope {
public:
    // The lock is fetched once and kept, so the destructor leaves the same one that was entered,
    // or does nothing if there was none.
    CEffectLockScope() : lock_(GetEffectLock()) {
        if (lock_ != nullptr) lock_->Enter();
    }
    ~CEffectLockScope() {
        if (lock_ != nullptr) lock_->Leave();
    }
    CEffectLockScope(const CEffectLockScope&) = delete;
    CEffectLockScope& operator=(const CEffectLockScope&) = delete;

private:
    CDX9CriticalSection* lock_;
};

std::uint16_t ParticleFlags(const std::uint8_t* particle) { return reinterpret_cast<const S_PAGE_RECORD*>(particle)->state; }

// The mesh number a pattern mode (2-5) picks at x, kNoMesh when no threshold lies above the
// remainder.
std::uint32_t ByPattern(const float* thresholds, const std::uint32_t* numbers, std::uint32_t n, float x) {
    // The entry after the last threshold is the period, so the table holds n + 1 floats. With
    // thresholds 1, 3 and period 4, x = 5.5 leaves 1.5 and picks numbers[1]; x = 7.5 leaves 3.5
    // and picks none.
    const float r = std::fmod(x, thresholds[n]);
    for (std::uint32_t i = 0; i < n; ++i) {
        if (thresholds[i] > r) return numbers[i];
    }
    return kNoMesh;
}

}  // namespace

CEffectMeshContainer* MeshContainerOf(const S_EFFECT_ELEMENT* e) {
    return LoadField<CEffectMeshContainer*>(ElementBytes(e) + kMeshContainerSlot);
}

// Meaningful only once CullMeshes has stored a record in this particle.
const S_EFFECT_MESH_RECORD* ChosenMeshRecord(const std::uint8_t* particle) {
    return LoadField<const S_EFFECT_MESH_RECORD*>(particle + kMeshParticleRecord);
}

void SetMeshes(S_EFFECT_ELEMENT* e, CEffectMeshContainer* meshes) {
    const CEffectLockScope lock;
    // The new reference is taken before the old one is released, so setting the same container
    // again cannot drop its last reference in between. Null simply empties the slot.
    if (meshes != nullptr) (void)meshes->AddRef();
    if (CEffectMeshContainer* old = MeshContainerOf(e)) (void)old->Release();
    StoreContainer(e, meshes);
}

// Adds a reference for a pointer already sitting in the slot, which itself stays unchanged.
void ShareMeshContainer(S_EFFECT_ELEMENT* e) {
    if (CEffectMeshContainer* meshes = MeshContainerOf(e)) {
        const CEffectLockScope lock;
        (void)meshes->AddRef();
    }
}

void CullMeshes(S_EFFECT_ELEMENT* e, IEffectEngine* displayList, S_EFFECT_CAMERA* camera) {
    const std::uint32_t n = LoadField<std::uint16_t>(ElementBytes(e) + kMeshStepCount);
    const CEffectMeshContainer* meshes = MeshContainerOf(e);
    if (n == 0 || meshes == nullptr) return;
    const S_MATRIX cull = camera->cull;
    S_CAMERA view;
    std::memcpy(&view, camera->cameraFields, sizeof view);
    const float* thresholds = TableAt<float>(e, kMeshThresholds);
    const auto* numbers = TableAt<std::uint32_t>(e, kMeshIndices);
    const auto extent = LoadField<S_VECTOR4>(ElementBytes(e) + kMeshExtent);
    const std::uint32_t mode = LoadField<std::uint16_t>(ElementBytes(e) + kMeshChoice);
    const bool killOutside = (e->layer.layerFlags & kLayerCullKill) != 0;
    const std::int32_t first = e->Attribute(3), second = e->Attribute(4);
    // The chosen entry and mesh number carry over from one particle to the next.
    std::uint32_t entry = 0;
    std::uint32_t number = numbers[0];
    WalkLiveParticles(e, [&](S_PARTICLE_PAGE* page, std::uint8_t* particle) {
        const S_MATRIX m = MatrixMultiply(LoadField<S_MATRIX>(particle + 0x50), cull);
        // Half sizes of the box along the particle's own axes: the element's extent times the
        // particle's scale.
        const float s[3] = {LoadField<float>(particle + 0x34) * extent.x, LoadField<float>(particle + 0x38) * extent.y,
                            LoadField<float>(particle + 0x3C) * extent.z};
        float ex[4];
        for (int j = 0; j < 4; ++j) {
            // Half size of the box along each clip coordinate. Absolute values add up the worst
            // corner, whatever the rotation.
            ex[j] = std::fabs(m.m[0][j]) * s[0] + std::fabs(m.m[1][j]) * s[1] + std::fabs(m.m[2][j]) * s[2];
        }
        const float* c = m.m[3];
        // The largest w the box reaches; it bounds the tests below and also serves as the draw
        // key.
        const float w = std::fabs(c[3]) + ex[3];
        // The centre is tested against limits widened by the box. With w = 10 and ex[0] = 3, a
        // centre at x = 12 passes and one at 14 fails.
        const bool visible = c[2] + ex[2] > -std::fabs(c[3] - ex[3]) && c[2] - ex[2] < w &&
                             std::fabs(c[0]) < w + ex[0] && std::fabs(c[1]) < w + ex[1];
        // Comes before the drawable test, so with the kill flag set, particles that are not
        // drawable are removed outside the view as well.
        if (!visible) {
            if (killOutside) KillParticle(e, page, particle);
            return;
        }
        if ((ParticleFlags(particle) & kParticleDrawable) == 0) return;
        const float key = w < kMeshKeyLimit ? w : kMeshKeyLimit;
        if (mode == 0) {
            if (n > 1) {
                // Scaled by the far clip to compare with the thresholds, which must ascend. The
                // walk starts at the previous particle's entry, steps down, then up. With
                // thresholds 10, 50, 200 and d = 30, it settles on entry 1 from any start; the
                // last entry has no upper limit.
                const float d = c[3] * view.farClip;
                while (entry > 0 && thresholds[entry] > d) --entry;
                while (entry < n - 1 && d >= thresholds[entry]) ++entry;
                number = numbers[entry];
            }
        } else if (mode == 1) {
            // A number past the table chooses no mesh.
            const auto own = LoadField<std::uint32_t>(particle + kMeshParticleNumber);
            number = own < n ? numbers[own] : kNoMesh;
        } else if (mode < kMeshChoiceCount) {
            // Modes 4 and 5 divide by a second attribute, and modes 3 and 5 add the particle's own
            // number. In mode 5 a value of 1, a divisor of 4 and an own number of 2 give x = 2.25.
            float x = LoadField<float>(particle + first);
            if (mode >= 4) x /= LoadField<float>(particle + second);
            if (mode == 3 || mode == 5) x += LoadField<float>(particle + kMeshParticleNumber);
            // When nothing is picked, the number of the particle before stays in use, or
            // numbers[0] for the first.
            if (const std::uint32_t picked = ByPattern(thresholds, numbers, n, x); picked != kNoMesh) number = picked;
        }
        // Records are named by number: one past the container's table is none.
        const S_EFFECT_MESH_RECORD* record = meshes->Record(number);
        // Stored before registering, so the queued draw item belongs to a particle whose record is
        // already set.
        std::memcpy(particle + kMeshParticleRecord, &record, sizeof record);
        displayList->Register(particle + kDrawItem, key, 0);
    });
}

bool CheckMeshTail(const std::uint8_t* block, std::uint32_t size, std::uint32_t item) {
    const std::uint8_t* e = block + item;
    // The sum is taken in 64 bits, so a large item offset cannot wrap round and pass.
    if (LoadField<std::uint32_t>(e) < kMeshElementSize || std::uint64_t{item} + kMeshElementSize > size) return false;
    // The slot must start out null, since SetMeshes would release whatever pointer it found there.
    if (LoadField<std::uint64_t>(e + kMeshContainerSlot) != 0) return false;
    const std::uint32_t n = LoadField<std::uint16_t>(e + kMeshStepCount);
    const std::uint32_t mode = LoadField<std::uint16_t>(e + kMeshChoice);
    const auto attribute = [&](int slot) { return LoadField<std::int32_t>(e + 0x20 + 4 * slot); };
    // The pattern modes read attribute 3, the life-fraction ones attribute 4 as well.
    if (mode >= 2 && mode < kMeshChoiceCount && (attribute(3) < 0 || (mode >= 4 && attribute(4) < 0))) return false;
    // The chosen record is stored where the birth frame's reference cannot lie.
    const std::int32_t frameRef = attribute(kSlotFrameRef);
    // Refuses any overlap of the two 8-byte fields: offsets from 7 below to 7 above the record's.
    // The upper bound is tested first, which keeps frameRef + 8 from overflowing.
    if (frameRef >= 0 && frameRef < static_cast<std::int32_t>(kMeshParticleRecord + 8) &&
        frameRef + 8 > static_cast<std::int32_t>(kMeshParticleRecord)) {
        return false;
    }
    // Without steps CullMeshes returns before touching the tables, so their offsets don't matter.
    if (n == 0) return true;
    // A table needs a nonzero offset, 4-byte alignment and all its bytes within the block. Item
    // 0x100 with a word at 0x250 holding 0x10 puts the table at 0x360.
    const auto inside = [&](std::uint32_t word, std::uint64_t bytes) {
        const std::int64_t at = std::int64_t{item} + word + LoadField<std::int32_t>(e + word);
        return LoadField<std::int32_t>(e + word) != 0 && at >= 0 && at % 4 == 0 && static_cast<std::uint64_t>(at) + bytes <= size;
    };
    // One threshold more than there are steps, for the period ByPattern reads at index n.
    return inside(kMeshThresholds, 4 * (std::uint64_t{n} + 1)) && inside(kMeshIndices, 4 * std::uint64_t{n});
}

}  // namespace vhgl
