/*
 * Builds, steps and tears down the cloths of one model through a table of functions per kind.
 * CreateClothSet puts the set and its pointer lists in one block and fills the lists from the
 * model data's records; an entry that could not be built stays null, and the walks over the lists
 * pass it by. The set keeps a pointer to the model's attach state, which must therefore outlive
 * it. For a step with snapshots, CaptureClothSnapshots runs first and StepClothSetWithSnapshots
 * then takes what each cloth captured; a direct step reads the attach state instead.
 */
#include "engine/cloth/cloth_set.h"

#include <new>

#include "engine/cloth/cloth_base.h"
#include "engine/cloth/cloth_kind_common.h"
#include "engine/cloth/cloth_kinds.h"
#include "engine/cloth/cloth_scratch.h"
#include "engine/system/allocator.h"
#include "engine/system/matrix.h"
#include "engine/system/system.h"

namespace vhgl {

namespace {

// One table serves all sets, so SetClothKindOps also changes how existing sets step. It is filled
// on the first call, and its rows must follow the order of EClothKind because the kind's value is
// the index.
S_CLOTH_KIND_OPS* KindOps() {
    static S_CLOTH_KIND_OPS table[kClothKindCount] = {
        DefaultClothKindOps(EClothKind::Sheet), DefaultClothKindOps(EClothKind::Ponytail),
        DefaultClothKindOps(EClothKind::Verlet), DefaultClothKindOps(EClothKind::Chain),
        DefaultClothKindOps(EClothKind::Skinned)};
    return table;
}

const S_CLOTH_KIND_OPS& Ops(EClothKind kind) { return KindOps()[static_cast<std::size_t>(kind)]; }

// Every cloth of the set, list by list in the order sheets, ponytails, Verlet, chain, skinned.
template <typename F>
void ForEachCloth(S_CLOTH_SET& set, F&& f) {
    // Counts and list pointers are copied when the walk starts, so the callback must not add or
    // remove cloths of the set.
    const struct {
        EClothKind kind;
        CClothBaseObject** list;
        std::uint32_t count;
    } lists[] = {{EClothKind::Sheet, set.sheets, set.sheetCount},
                 {EClothKind::Ponytail, set.ponytails, set.ponytailCount},
                 {EClothKind::Verlet, set.verlets, set.verletCount},
                 {EClothKind::Chain, set.chains, set.chainCount},
                 {EClothKind::Skinned, set.skinned, set.skinnedCount}};
    for (const auto& l : lists) {
        for (std::uint32_t i = 0; i < l.count; ++i) {
            if (l.list[i] != nullptr) f(l.kind, *l.list[i]);
        }
    }
}

void StepSet(S_CLOTH_SET& set, std::uint32_t skeletonSet, float dt, bool withSnapshots) {
    // Shifting a 32-bit value by 32 or more is undefined, so such skeleton sets get an empty mask
    // and no cloth is skipped. This agrees with MarkClothSkeletonSets, which marks only sets 0 to
    // 31.
    const std::uint32_t bit = skeletonSet < 32 ? 1u << skeletonSet : 0u;
    ForEachCloth(set, [&](EClothKind kind, CClothBaseObject& cloth) {
        if ((cloth.disabledMask & bit) != 0) return;
        // Taken after the test of the mask, so a cloth disabled for this skeleton set is left
        // without a call to TakeSnapshot.
        S_CLOTH_NODE_SNAPSHOT* snapshot = withSnapshots ? cloth.TakeSnapshot() : nullptr;
        const S_CLOTH_KIND_OPS& ops = Ops(kind);
        if (ops.step != nullptr) ops.step(cloth, dt, snapshot);
        // Bones are written after the step, from the same snapshot, so they show the state the
        // step has just reached.
        if (ops.writeBones != nullptr) ops.writeBones(cloth, set, snapshot);
    });
}

// Fills one list, reading record i at i * recordSize, so recordSize must be the exact stride of
// the records. A failed creation leaves a null entry and does not stop the rest, which keeps each
// list index equal to its record index.
void CreateKind(S_CLOTH_SET& set, EClothKind kind, CClothBaseObject** list, std::uint32_t count, const void* records,
                std::size_t recordSize, CModelData* data, CModelObject* model, std::uint32_t extraColliders,
                bool doubleBuffered) {
    const S_CLOTH_KIND_OPS& ops = Ops(kind);
    for (std::uint32_t i = 0; i < count; ++i) {
        list[i] = nullptr;
        if (ops.create == nullptr) continue;
        const void* record = static_cast<const std::uint8_t*>(records) + i * recordSize;
        list[i] = ops.create(set, record, data, model, set.attach->second.modelData, extraColliders, doubleBuffered);
    }
}

}  // namespace

void SetClothKindOps(EClothKind kind, const S_CLOTH_KIND_OPS& ops) { KindOps()[static_cast<std::size_t>(kind)] = ops; }
// The reference points into the live table, so a later SetClothKindOps or ResetClothKindOps
// changes what it shows.
const S_CLOTH_KIND_OPS& GetClothKindOps(EClothKind kind) { return Ops(kind); }
void ResetClothKindOps() {
    for (std::size_t k = 0; k < kClothKindCount; ++k) KindOps()[k] = DefaultClothKindOps(static_cast<EClothKind>(k));
}

S_CLOTH_SET* CreateClothSet(S_MODEL_ATTACH_STATE& attach, CModelObject* model, IMemoryAllocator* allocator,
                            std::uint32_t extraColliders, bool doubleBuffered, bool useSkeletonSetLists) {
    CModelData* data = attach.first.modelData;
    if (data == nullptr) return nullptr;
    const std::uint32_t sheets = data->sheets.records != nullptr ? data->sheets.count : 0u;
    const std::uint32_t ponytails = data->ponytails.records != nullptr ? data->ponytails.count : 0u;
    const std::uint32_t verlets = data->verlets.records != nullptr ? data->verlets.count : 0u;
    const std::uint32_t skinned = data->skinned.records != nullptr ? data->skinned.count : 0u;
    // The limit of 65535 per list also keeps the block size small enough for the signed size
    // passed to the allocator: with 8-byte pointers a full list needs 524280 bytes, and the four
    // lists together about 2 MB.
    if (sheets + ponytails + verlets + skinned == 0 || sheets > 0xFFFFu || ponytails > 0xFFFFu || verlets > 0xFFFFu ||
        skinned > 0xFFFFu) {
        return nullptr;
    }
    allocator = ResolveAllocator(allocator);
    if (allocator == nullptr) return nullptr;
    constexpr auto kPointer = static_cast<std::uint32_t>(sizeof(CClothBaseObject*));
    const std::uint32_t header = cloth::RoundUp16(sizeof(S_CLOTH_SET));
    const std::uint32_t sheetBytes = cloth::RoundUp16(sheets * kPointer);
    const std::uint32_t verletBytes = cloth::RoundUp16(verlets * kPointer);
    const std::uint32_t ponytailBytes = cloth::RoundUp16(ponytails * kPointer);
    const std::uint32_t skinnedBytes = cloth::RoundUp16(skinned * kPointer);
    // The set comes first, then sheets, verlets, ponytails and skinned cloths. The pointers below
    // are handed out in this same order, so a new list needs a change in both places.
    const std::uint32_t size = header + sheetBytes + verletBytes + ponytailBytes + skinnedBytes;
    auto* block = static_cast<std::uint8_t*>(allocator->AllocAlignedZero(static_cast<std::int32_t>(size), 16, kClothTag));
    if (block == nullptr) return nullptr;
    auto* set = new (block) S_CLOTH_SET();
    set->scratch = &GetSharedClothScratch();
    // The reference is taken before any cloth is built and given back in ReleaseClothSet.
    AddScratchReference(*set->scratch);
    SetClothSetAllocator(*set, allocator);
    std::uint8_t* place = block + header;
    set->sheets = reinterpret_cast<CClothBaseObject**>(place);
    place += sheetBytes;
    set->verlets = reinterpret_cast<CClothBaseObject**>(place);
    place += verletBytes;
    set->ponytails = reinterpret_cast<CClothBaseObject**>(place);
    place += ponytailBytes;
    set->skinned = reinterpret_cast<CClothBaseObject**>(place);
    // Both lists share one address, which works only while chainCount stays 0; otherwise the
    // skinned cloths would be visited and released twice.
    set->chains = set->skinned;  // the factory builds no chain cloths
    set->sheetCount = sheets;
    set->verletCount = verlets;
    set->ponytailCount = ponytails;
    set->skinnedCount = skinned;
    // CreateKind reads the second model data through this pointer, so it must be set before the
    // first cloth is built.
    set->attach = &attach;
    CreateKind(*set, EClothKind::Sheet, set->sheets, sheets, data->sheets.records, sizeof(S_CLOTH_SHEET_RECORD), data,
               model, extraColliders, doubleBuffered);
    CreateKind(*set, EClothKind::Verlet, set->verlets, verlets, data->verlets.records, sizeof(S_VERLET_CLOTH_RECORD),
               data, model, extraColliders, doubleBuffered);
    CreateKind(*set, EClothKind::Ponytail, set->ponytails, ponytails, data->ponytails.records,
               sizeof(S_PONYTAIL_RECORD), data, model, extraColliders, doubleBuffered);
    CreateKind(*set, EClothKind::Skinned, set->skinned, skinned, data->skinned.records, sizeof(S_SKINNED_CLOTH_RECORD),
               data, model, extraColliders, doubleBuffered);
    // Only sheets and Verlet cloths are marked; ponytails and skinned cloths get no bits from the
    // skeleton set lists here.
    if (useSkeletonSetLists) {
        for (std::uint32_t i = 0; i < sheets; ++i) {
            if (set->sheets[i] != nullptr) MarkClothSkeletonSets(*data, i, *set->sheets[i], 0);
        }
        for (std::uint32_t i = 0; i < verlets; ++i) {
            if (set->verlets[i] != nullptr) MarkClothSkeletonSets(*data, i, *set->verlets[i], 10000);
        }
    }
    return set;
}

// Empties each list from its end. The count drops and the entry is nulled before Release, so the
// set no longer lists a cloth that is being released.
void DestroyClothSetObjects(S_CLOTH_SET& set) {
    for (auto [list, count] : {std::pair{set.sheets, &set.sheetCount}, std::pair{set.verlets, &set.verletCount},
                               std::pair{set.chains, &set.chainCount}, std::pair{set.ponytails, &set.ponytailCount},
                               std::pair{set.skinned, &set.skinnedCount}}) {
        while (*count > 0) {
            --*count;
            CClothBaseObject* cloth = list[*count];
            list[*count] = nullptr;
            if (cloth != nullptr) cloth->Release();
        }
    }
}

void ReleaseClothSet(S_CLOTH_SET* set) {
    if (set == nullptr) return;
    DestroyClothSetObjects(*set);
    // Read before the destructor runs, since the set cannot be used afterwards. The lists lie in
    // the same block as the set, so the one Free returns them too.
    IMemoryAllocator* allocator = set->allocator;
    if (set->scratch != nullptr) ReleaseScratchReference(*set->scratch);
    set->~S_CLOTH_SET();
    allocator->Free(set);
}

void SetClothTeleportTest(S_CLOTH_SET& set, bool on) {
    ForEachCloth(set, [&](EClothKind, CClothBaseObject& cloth) {
        if (on) {
            cloth.SetFlags(kClothTeleportTest);
        } else {
            cloth.ClearFlags(kClothTeleportTest);
        }
    });
}

void RequestClothReset(S_CLOTH_SET& set) {
    ForEachCloth(set, [](EClothKind, CClothBaseObject& cloth) { cloth.SetFlags(kClothResetPending); });
}

void RequestClothAdoptRoot(S_CLOTH_SET& set, float timeScale) {
    ForEachCloth(set, [&](EClothKind, CClothBaseObject& cloth) { cloth.SetFlagsAndTimeScale(kClothAdoptRoot, timeScale); });
}

void SetClothWind(S_CLOTH_SET& set, float x, float y, float z) {
    // Under each cloth's lock: a worker may be reading the wind of a cloth it steps.
    ForEachCloth(set, [&](EClothKind, CClothBaseObject& cloth) { cloth.SetWind(S_VECTOR4{x, y, z, 0.0f}); });
}

void SetClothSecondModelData(S_CLOTH_SET& set) {
    ForEachCloth(set, [&](EClothKind, CClothBaseObject& cloth) { cloth.SetSecondModelData(set.attach->second.modelData); });
}

void ClearClothSecondModelData(S_CLOTH_SET& set) {
    ForEachCloth(set, [](EClothKind, CClothBaseObject& cloth) { cloth.SetSecondModelData(nullptr); });
}

void BindClothToNodes(S_CLOTH_SET& set, const CModelObject& parent) {
    ForEachCloth(set, [&](EClothKind, CClothBaseObject& cloth) {
        cloth.SetSecondModelData(parent.attach.first.modelData);
        cloth.SetFlags(kClothResetPending);
    });
}

void UnbindCloth(S_CLOTH_SET& set) {
    ForEachCloth(set, [](EClothKind, CClothBaseObject& cloth) {
        cloth.SetSecondModelData(nullptr);
        cloth.SetFlags(kClothResetPending);
    });
}

void FlipClothOutputs(S_CLOTH_SET& set, bool published) {
    ForEachCloth(set, [&](EClothKind kind, CClothBaseObject& cloth) {
        // The kind is tested as well as the pointer, so a flip function installed for another kind
        // is not called.
        if (kind != EClothKind::Sheet && kind != EClothKind::Verlet) return;
        if (const auto flip = Ops(kind).flipOutputs; flip != nullptr) flip(cloth, published);
    });
}

void AddClothSetToScene(S_CLOTH_SET& set, IModelAttachment* scene, std::int32_t kind) {
    if (scene == nullptr) return;
    ForEachCloth(set, [&](EClothKind, CClothBaseObject& cloth) { cloth.AttachModelColliders(scene, kind); });
}

void RemoveClothSetFromScene(S_CLOTH_SET& set, const IModelAttachment* scene) {
    if (scene == nullptr) return;
    ForEachCloth(set, [&](EClothKind, CClothBaseObject& cloth) { cloth.RemoveCollidersOfModel(scene); });
}

// Looks for built cloths and does not trust the counts: a list of three records whose creations
// all failed gives false.
bool ClothSetDrivesPalette(const S_CLOTH_SET& set) {
    const auto any = [](CClothBaseObject* const* list, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (list[i] != nullptr) return true;
        }
        return false;
    };
    return any(set.ponytails, set.ponytailCount) || any(set.skinned, set.skinnedCount);
}

void CaptureClothSnapshots(S_CLOTH_SET& set) {
    ForEachCloth(set, [&](EClothKind, CClothBaseObject& cloth) { cloth.CaptureSnapshot(*set.attach); });
}

// Uses the skeleton set that is current in the attach state, while StepClothSetWithSnapshots is
// told which one to use.
void StepClothSetDirect(S_CLOTH_SET& set, float dt) { StepSet(set, set.attach->first.skeletonSet, dt, false); }

void StepClothSetWithSnapshots(S_CLOTH_SET& set, std::uint32_t skeletonSet, float dt) {
    StepSet(set, skeletonSet, dt, true);
}

bool ReserveClothScratch(S_CLOTH_SET& set, std::uint32_t size) {
    if (!ReserveScratch(*set.scratch, size)) return false;
    // Counts successful reservations only; SwitchClothScratch reads it to decide whether a new
    // stack needs a buffer at once.
    ++set.liveCount;
    return true;
}

void SetClothSetAllocator(S_CLOTH_SET& set, IMemoryAllocator* allocator) {
    // The shared stack outlives any one set: it takes the system's allocator, not this set's.
    (void)EnsureSharedClothScratchAllocator();
    set.allocator = allocator;
}

void SwitchClothScratch(S_CLOTH_SET& set, S_CLOTH_SCRATCH* scratch) {
    S_CLOTH_SCRATCH* next = scratch != nullptr ? scratch : &GetSharedClothScratch();
    S_CLOTH_SCRATCH* old = set.scratch;
    // Taken before the old reference is released, so switching to the stack already in use cannot
    // bring its count to zero and clear it.
    AddScratchReference(*next);
    if (next == &GetSharedClothScratch()) {
        (void)EnsureSharedClothScratchAllocator();
    } else if (next->allocator == nullptr) {
        // A stack without an allocator borrows the old one's, which has to happen before the
        // release below can clear that field.
        next->allocator = old->allocator;
    }
    // Carries the old capacity over so that the reservations already made still hold on the new
    // stack. The result is ignored, so after a failed allocation the set still switches and pushes
    // return null.
    if (set.liveCount > 0) (void)ReserveScratch(*next, old->capacity);
    set.scratch = next;
    ReleaseScratchReference(*old);
}

// Sets a disabled bit for each skeleton set that does not list the cloth. With index 2, a sheet
// (base 0) looks for id 2 and a Verlet cloth (base 10000) for id 10002, so the two share one list
// without clashing. A skeleton set with no entries disables the cloth. Bits are only added, never
// cleared.
void MarkClothSkeletonSets(const CModelData& data, std::uint32_t index, CClothBaseObject& cloth, std::uint32_t base) {
    for (std::uint32_t i = 0; i < data.skeletonSetCount && i < 32; ++i) {
        const S_MODEL_SKELETON_SET& s = data.skeletonSets[i];
        bool runs = false;
        for (std::uint32_t e = 0; e < s.entryCount && !runs; ++e) {
            runs = s.entries[e].kind == 1 && s.entries[e].id == base + index;
        }
        if (!runs) cloth.disabledMask |= 1u << i;
    }
}

void WriteClothNodeMatrix(const S_MODEL_ATTACH_STATE& attach, const S_CLOTH_NODE_SNAPSHOT* snapshot, std::int32_t node,
                          const S_MATRIX& segment, const S_MATRIX& root) {
    const auto raw = static_cast<std::uint32_t>(node);
    const int k = (raw & kSecondNodeSetBit) != 0 ? 1 : 0;
    const std::uint32_t index = raw & ~kSecondNodeSetBit;
    S_MATRIX* matrices = nullptr;
    const std::int16_t* map = nullptr;
    std::uint32_t length = 0;
    if (snapshot != nullptr) {
        matrices = snapshot->sets[k].nodeMatrices;
        map = snapshot->sets[k].map;
        length = snapshot->sets[k].mapLength;
    } else {
        const S_MODEL_NODE_SET& set = k == 0 ? attach.first : attach.second;
        const S_MODEL_SKELETON_SET* skeleton = set.modelData != nullptr ? set.modelData->SkeletonSet(set.skeletonSet) : nullptr;
        matrices = set.nodeMatrices;
        if (skeleton != nullptr) {
            map = skeleton->map;
            length = skeleton->mapLength;
        }
    }
    // The map turns a node index into a matrix slot: if map[5] is 3, node 5 is written to
    // matrices[3]. The index is checked against the length before the map is read.
    if (matrices == nullptr || map == nullptr || index >= length || map[index] < 0) return;
    matrices[map[index]] = MatrixMultiply(segment, root);
}

// During the base destructor a virtual call no longer reaches this class's ReleaseResources, so
// the set has to be released here.
CClothModelObject::~CClothModelObject() {
    ReleaseClothSet(clothSet);
    clothSet = nullptr;
}

void CClothModelObject::ReleaseResources() {
    ReleaseClothSet(clothSet);
    // Cleared so that a second call, or the destructor after this one, finds null and does
    // nothing.
    clothSet = nullptr;
    CModelObject::ReleaseResources();
}

void CClothModelObject::AttachWithCloth(IMemoryAllocator* allocator, CModelData* data,
                                        CDX9TexContext* textureContext, CResource* resource,
                                        CModelInstanceContext* instanceContext, std::uint32_t extraColliders,
                                        bool doubleBuffered, bool useSkeletonSetLists) {
    if (data != nullptr && data == attach.first.modelData) {
        // The set stays: Attach's release of the resources must not take it.
        S_CLOTH_SET* kept = clothSet;
        clothSet = nullptr;
        Attach(data, textureContext, resource, nullptr);
        // The kept set still points at this object's attach member, whose address has not changed,
        // so its cloths need no rebuilding.
        clothSet = kept;
        return;
    }
    // The old cloths go before Attach replaces the data they were built from.
    ReleaseClothSet(clothSet);
    clothSet = nullptr;
    Attach(data, textureContext, resource, instanceContext);
    // Comes after Attach because CreateClothSet reads the records from attach.first. The result is
    // null for data without cloth records, and functions here that take a set by reference must
    // not be called then.
    clothSet = CreateClothSet(attach, this, ResolveAllocator(allocator), extraColliders, doubleBuffered,
                              useSkeletonSetLists);
}

}  // namespace vhgl
