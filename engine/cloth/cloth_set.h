// The cloth set a cloth model object holds: every cloth built for its model data, in five lists by
// kind, with the allocator they come from and the scratch stack they step with; the factory that
// builds it; the dispatchers that step every cloth of the set; and the operations that change one
// flag or value on every cloth at once.
#pragma once

#include <cstdint>

#include "engine/scene/model_object.h"

namespace vhgl {

class CClothBaseObject;
class IMemoryAllocator;
class IModelAttachment;
struct S_CLOTH_NODE_SNAPSHOT;
struct S_CLOTH_SCRATCH;
struct S_CLOTH_SET;

// The five kinds, in the order the set counts them.
enum class EClothKind : std::uint8_t { Sheet, Ponytail, Verlet, Chain, Skinned };
inline constexpr std::size_t kClothKindCount = 5;

// What the set asks of each kind. The kinds fill these in; an empty creator builds nothing (the
// entry stays null), an empty step does nothing.
struct S_CLOTH_KIND_OPS {
    // Builds one cloth from its record in the set's allocator, or null.
    CClothBaseObject* (*create)(S_CLOTH_SET& set, const void* record, CModelData* data, CModelObject* model,
                                CModelData* second, std::uint32_t extraColliders, bool doubleBuffered) = nullptr;
    // One step; the snapshot is null for a direct step on the calling thread.
    void (*step)(CClothBaseObject& cloth, float dt, S_CLOTH_NODE_SNAPSHOT* snapshot) = nullptr;
    // Writes the bones of a kind that drives bones (ponytails, chain and skinned cloths).
    void (*writeBones)(CClothBaseObject& cloth, S_CLOTH_SET& set, const S_CLOTH_NODE_SNAPSHOT* snapshot) = nullptr;
    // Swaps the two published buffers and sets the published flag (sheets and Verlet cloths).
    void (*flipOutputs)(CClothBaseObject& cloth, bool published) = nullptr;
};
void SetClothKindOps(EClothKind kind, const S_CLOTH_KIND_OPS& ops);
[[nodiscard]] const S_CLOTH_KIND_OPS& GetClothKindOps(EClothKind kind);
// Every kind back to the operations a set starts with (the five kinds).
void ResetClothKindOps();

struct S_CLOTH_SET {
    IMemoryAllocator* allocator = nullptr;
    S_CLOTH_SCRATCH* scratch = nullptr;
    std::int32_t liveCount = 0;
    std::uint32_t sheetCount = 0;
    std::uint32_t ponytailCount = 0;
    std::uint32_t verletCount = 0;
    std::uint32_t chainCount = 0;
    std::uint32_t skinnedCount = 0;
    CClothBaseObject** sheets = nullptr;
    CClothBaseObject** verlets = nullptr;
    CClothBaseObject** chains = nullptr;
    CClothBaseObject** ponytails = nullptr;
    CClothBaseObject** skinned = nullptr;
    S_MODEL_ATTACH_STATE* attach = nullptr;
};

// Null when the model data has no cloth records or the set cannot be allocated.
[[nodiscard]] S_CLOTH_SET* CreateClothSet(S_MODEL_ATTACH_STATE& attach, CModelObject* model, IMemoryAllocator* allocator,
                                          std::uint32_t extraColliders, bool doubleBuffered, bool useSkeletonSetLists);
void ReleaseClothSet(S_CLOTH_SET* set);
void DestroyClothSetObjects(S_CLOTH_SET& set);

void SetClothTeleportTest(S_CLOTH_SET& set, bool on);
void RequestClothReset(S_CLOTH_SET& set);
void RequestClothAdoptRoot(S_CLOTH_SET& set, float timeScale);
void SetClothWind(S_CLOTH_SET& set, float x, float y, float z);
void SetClothSecondModelData(S_CLOTH_SET& set);
void ClearClothSecondModelData(S_CLOTH_SET& set);
// After the model object wearing the set is hung under another (its parent changed): every cloth
// takes that model's data as its second model data and starts again from rest where it now
// hangs. Unbinding (the object let go of its parent) clears the second model data the same way.
void BindClothToNodes(S_CLOTH_SET& set, const CModelObject& parent);
void UnbindCloth(S_CLOTH_SET& set);
void FlipClothOutputs(S_CLOTH_SET& set, bool published);
// Every cloth of the set joins the collision scene of another model: the colliders of its listed
// groups of the kind are placed on that model's nodes. Leaving takes every collider of that model
// off again.
void AddClothSetToScene(S_CLOTH_SET& set, IModelAttachment* scene, std::int32_t kind);
void RemoveClothSetFromScene(S_CLOTH_SET& set, const IModelAttachment* scene);
// Whether a cloth of the set drives bones that the draw palette is made from (ponytails and
// skinned cloths).
[[nodiscard]] bool ClothSetDrivesPalette(const S_CLOTH_SET& set);
// Captures the node snapshot of every cloth from the set's attach state (main thread).
void CaptureClothSnapshots(S_CLOTH_SET& set);
void StepClothSetDirect(S_CLOTH_SET& set, float dt);
void StepClothSetWithSnapshots(S_CLOTH_SET& set, std::uint32_t skeletonSet, float dt);
[[nodiscard]] bool ReserveClothScratch(S_CLOTH_SET& set, std::uint32_t size);
void SetClothSetAllocator(S_CLOTH_SET& set, IMemoryAllocator* allocator);
void SwitchClothScratch(S_CLOTH_SET& set, S_CLOTH_SCRATCH* scratch);
void MarkClothSkeletonSets(const CModelData& data, std::uint32_t index, CClothBaseObject& cloth, std::uint32_t base);

// Writes one bone of a cloth that drives bones: node matrix[slot] = segment x root, through the
// snapshot's maps and node matrices, or the attach state's without a snapshot. A node with the
// high bit set lies in the second node set; an index past the map or a negative slot is skipped.
void WriteClothNodeMatrix(const S_MODEL_ATTACH_STATE& attach, const S_CLOTH_NODE_SNAPSHOT* snapshot, std::int32_t node,
                          const S_MATRIX& segment, const S_MATRIX& root);

// A model object that wears cloth.
class CClothModelObject : public CModelObject {
public:
    CClothModelObject() = default;
    ~CClothModelObject() override;
    // Slot 6: the cloth set first, then the model's resources.
    void ReleaseResources() override;

    // Only Attach when the data is already attached; otherwise the set is rebuilt for the data.
    void AttachWithCloth(IMemoryAllocator* allocator, CModelData* data, CDX9TexContext* textureContext,
                         CResource* resource, CModelInstanceContext* instanceContext, std::uint32_t extraColliders, bool doubleBuffered,
                         bool useSkeletonSetLists);

    S_CLOTH_SET* clothSet = nullptr;
};

}  // namespace vhgl
