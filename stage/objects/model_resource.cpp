// The model registry: its pack loads, texture lists, instancing set-ups, look-ups and release.
#include "stage/objects/model_resource.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "data/map_side.h"
#include "engine/device/graphics_device.h"
#include "engine/device/stream.h"
#include "engine/device/texture_context.h"
#include "engine/device/vertex_decl.h"
#include "engine/io/input_stream.h"
#include "engine/scene/model_data.h"
#include "engine/scene/model_instance.h"
#include "engine/scene/scene.h"
#include "engine/system/matrix.h"
#include "march/gate_place_type.h"
#include "render/view_passes.h"
#include "stage/core/stage_position.h"

namespace {

// Loads stage models and textures from archive packs into slots indexed by model id, prepares
// instanced copies, and answers look-ups for a model with its texture list. The loads run in
// stages: models and texture sets first, then the instance set-ups, which take the models and
// lists as they stand at that moment. Instanced objects draw a cloned model with its own instance
// buffers, and their node matrices live in shared blocks owned by the registry. The per-frame side
// consists of use counts and a rotation of the buffer sets. Release goes backwards, objects before
// the matrix blocks, models and texture sets they point at.
CModelResource* g_modelResource = nullptr;

constexpr int kWinterSeason = 3;
constexpr std::uint32_t kFrameBufferSets = 2;
// Index into cityPartObjects, not a model id. The city look-up uses the entries up to 110, so 111
// and 112 are left to the battle objects.
constexpr int kFirstCityPartForBattleObjects = 111;

// Clears the slot as well as dropping the reference, so a second release of the same slot does
// nothing and later null tests read the slot as empty.
template <typename T>
void ReleaseRef(T*& resource) {
    if (resource != nullptr) (void)resource->Release();
    resource = nullptr;
}

vhgl::CDX9GraphicsDevice* Device() { return vhgl::GetGraphicsDevice(); }

// One item of an index-only pack, inflated: a game-heap block the caller frees, null on failure.
void* LoadInflatedItem(CArchivePack& pack, std::uint32_t i, std::uint32_t* size) {
    void* packed = pack.LoadItem(i, nullptr);
    if (packed == nullptr) return nullptr;
    // The packed bytes are freed whether or not the inflation worked. A null image is passed on to
    // the caller, which then has nothing to free.
    void* image = DecompressZpImageNew(packed, pack.GetItemSize(i), size);
    GameHeapFree(packed);
    return image;
}

// A model from an inflated item, its shaders bound in the view set's scene.
vhgl::CModelData* ReadModel(const void* image, std::uint32_t size) {
    vhgl::CByteArrayInputStream stream;
    if (!stream.Open(image, 0, size)) return nullptr;
    vhgl::CModelData* model = vhgl::ReadModelDataChunks(&stream, Device(), nullptr, nullptr);
    // The stream reads straight from the caller's image, and LoadModelItem frees that image as
    // soon as this returns, so the stream lets go of it on the failure path too.
    stream.Reset();
    if (model == nullptr) return nullptr;
    // Without a view scene the model is still returned, with no shaders bound here.
    if (vhgl::CScene* scene = GetViewScene(); scene != nullptr) (void)scene->BindModelShaders(model, true);
    return model;
}

// An instanced copy of the model for n instances (the matrix columns in texture coordinates 3-5
// and the colour on stream 12) with its ring of instance buffer sets; null, nothing kept, when
// either cannot be made.
vhgl::CModelInstanceContext* MakeInstancedCopy(vhgl::CModelData* model, vhgl::CDX9GraphicsDevice* device,
                                               std::uint32_t n, vhgl::CModelData** copyOut) {
    vhgl::CModelData* copy = vhgl::CloneModelData(model);
    vhgl::S_DX9_VERTEX_ELEMENT elements[4];
    const std::uint32_t elementCount =
        vhgl::MakeInstanceElements4(elements, 12, vhgl::kUsageTexCoord, 3, vhgl::kUsageTexCoord, 4,
                                    vhgl::kUsageTexCoord, 5, vhgl::kUsageColor, 1);
    vhgl::CModelInstanceContext* context = nullptr;
    // The context is tried only on a copy that took the instancing set-up, so a null context below
    // stands for a failure at any of the three steps, and one clean-up covers them all.
    if (copy != nullptr && vhgl::SetupInstancing(copy, device, elements, elementCount, n)) {
        context = vhgl::CreateModelInstanceContext(copy, device, 0, kFrameBufferSets, nullptr, 0);
    }
    if (context == nullptr) {
        ReleaseRef(copy);
        return nullptr;
    }
    *copyOut = copy;
    // On success the caller owns two references, the copy and the context. The set-ups store them
    // in the instance arrays, where the range releases drop them.
    return context;
}

// Failed means the item's bytes could not be fetched or inflated; Unreadable means they were there
// but gave no model. The battle load stops only on Failed, the nature load needs Loaded, and the
// city load ignores the result.
enum class EItemLoad { Loaded, Unreadable, Failed };

// Item i of the pack as a model into the slot (an old model let go first).
EItemLoad LoadModelItem(CArchivePack& pack, std::uint32_t i, vhgl::CModelData*& slot) {
    // Letting the old model go first means that a failed load leaves the slot null and not holding
    // a stale model.
    ReleaseRef(slot);
    std::uint32_t size = 0;
    void* image = LoadInflatedItem(pack, i, &size);
    if (image == nullptr) return EItemLoad::Failed;
    slot = ReadModel(image, size);
    GameHeapFree(image);
    return slot != nullptr ? EItemLoad::Loaded : EItemLoad::Unreadable;
}

// Item i of the pack as a texture set (the picture quality's levels dropped); null on failure.
vhgl::CDX9TexContext* LoadTextureItem(CArchivePack& pack, std::uint32_t i) {
    std::uint32_t size = 0;
    void* image = LoadInflatedItem(pack, i, &size);
    if (image == nullptr) return nullptr;
    vhgl::CDX9TexContext* set = LoadTextureFromMemory(image, size, true);
    GameHeapFree(image);
    return set;
}

// Null both without a device and for zero slots, so a caller that joins empty sets sees the same
// failure as one without a device.
vhgl::CDX9TexContext* NewList(std::uint32_t slots) {
    vhgl::CDX9GraphicsDevice* device = Device();
    return device != nullptr && slots != 0 ? device->CreateTexContextList(slots, 0, 0) : nullptr;
}

// A list of n slots, slot j taking the master list's entry row[j] (none for an index outside it).
vhgl::CDX9TexContext* ListFromRow(const vhgl::CDX9TexContext* master, const std::int16_t* row, std::uint32_t n) {
    vhgl::CDX9TexContext* list = NewList(n);
    if (list == nullptr) return nullptr;
    for (std::uint32_t j = 0; j < n; ++j) {
        // A negative row value leaves its slot as the new list had it. The row must hold at least
        // n values, as nothing here knows its length.
        if (row[j] >= 0 && master != nullptr) list->SetEntry(j, master->GetEntry(static_cast<std::uint32_t>(row[j])));
    }
    return list;
}

std::uint32_t NodeCount(const vhgl::CModelData* model) {
    const vhgl::S_MODEL_SKELETON_SET* set = model != nullptr ? model->SkeletonSet(0) : nullptr;
    return set != nullptr ? set->nodeCount : 0;
}

// The object as the instancing and part set-ups want it before they attach it.
void ResetObject(CStageModelObject& object) {
    object.ReleaseResources();
    object.colorScale = {1.0f, 1.0f, 1.0f, 1.0f};
    object.drawTag = CStageModelObject::kNoDrawTag;
}

// Points the object's node matrices at the next free run of the block (one slot before the
// run for the nodes its map lacks) and fills them with the rest pose; nothing when the block has
// no room left.
void PlaceNodeMatrices(CStageModelObject& object, vhgl::S_MATRIX* block, std::uint32_t capacity,
                       std::uint32_t& used, std::uint32_t nodes) {
    // An object takes its node count plus one. With room for 12 and objects of 5 nodes, the first
    // takes slot 0 for the identity and 1-5 for its nodes, the second 6 and 7-11, and a third is
    // turned away with its node matrices untouched.
    if (block == nullptr || used + nodes + 1 > capacity) return;
    block[used] = vhgl::MatrixIdentity();
    object.attach.first.nodeMatrices = block + used + 1;
    used += nodes + 1;
    // Must follow the pointer assignment, since the rest pose is written to wherever the object's
    // node matrices point.
    object.GetModelNodeMatrices();
}

// The ring of an instance context: the draw set takes the set just filled, the fill set the next
// (the first after the last); streams open for writing move with it.
void RotateRing(vhgl::CModelInstanceContext& c) {
    // There is one position more than setCount. With setCount 2 the fill set runs 0, 1, 2 and back
    // to 0: from fillSet 2, the draw set becomes 2 and the next fill set is (2 + 1) % 3 = 0.
    const std::uint32_t positions = std::uint32_t{c.setCount} + 1;
    const std::uint8_t previous = c.fillSet;
    const std::uint8_t next = static_cast<std::uint8_t>((previous + 1u) % positions);
    c.drawSet = previous;
    c.fillSet = next;
    for (std::uint32_t i = 0; i < c.streamCount && i < 4; ++i) {
        // A stream nobody is writing has no lock to move. For the others the old buffer is
        // unlocked before it is drawn from, and the write pointer is replaced by one into the next
        // set, so pointers kept from before the rotation are stale.
        if (c.locked[i] == nullptr) continue;
        if (vhgl::CDX9VertexStream* old = c.streams[previous][i]; old != nullptr) (void)old->Unlock();
        vhgl::CDX9VertexStream* now = c.streams[next][i];
        // A next set without a buffer leaves the pointer null, and the following rotations then
        // pass over this stream until something locks it again.
        c.locked[i] = now != nullptr && now->buffer != nullptr ? now->Lock(0, 0, 0) : nullptr;
    }
}

}  // namespace

CModelResource* GetModelResource() { return g_modelResource; }
// Stores the pointer without taking ownership. ReleaseEverything clears it again if it still names
// the registry being released.
void SetModelResource(CModelResource* registry) { g_modelResource = registry; }

bool IsEvenIndexBelow103(int n) { return n >= 0 && n <= 102 && n % 2 == 0; }

CModelResource::CModelResource() = default;

CModelResource::~CModelResource() { ReleaseEverything(); }

// ---- loads

bool CModelResource::LoadCityModels() {
    NoteStageStep("CModelResource::LoadCityModels");
    // Set before anything can fail, so Release notes its step even after a load that stopped
    // halfway.
    loaded_ = true;
    // This empties the slots of all ids, the battle and nature ones included, so those loads have
    // to come after this one.
    for (vhgl::CModelData*& model : models) ReleaseRef(model);
    if (Device() == nullptr) return true;
    struct SPack {
        int entry;
        int firstId;
        int lastId;
    };
    // Item i of a pack becomes model firstId + i. The three ranges follow one another without a
    // gap, and both ends are inclusive.
    const SPack packs[] = {{kCityModelEntry, 0, kFirstDistrictModel - 1},
                           {kCityPartsModelEntry, kFirstDistrictModel, kFirstBuildingModel - 1},
                           {kBuildingModelEntry, kFirstBuildingModel, kFirstBattleBuildingModel - 1}};
    // Skipping the full-detail models leaves models[0] null, which is one of the two conditions
    // IsCityLowDetail tests.
    const bool lowDetailOnly = GetScreenSettings().cgQuality == 2;
    for (const SPack& p : packs) {
        CArchivePack pack;
        if (!pack.OpenIndex(p.entry)) return false;
        // The cap keeps a pack with more items than its id range from writing into the range of
        // the next pack. The load result below is dropped on purpose: a bad item leaves one empty
        // slot and the rest still load.
        const std::uint32_t items = std::min<std::uint32_t>(pack.GetCount(), static_cast<std::uint32_t>(p.lastId - p.firstId + 1));
        for (std::uint32_t i = 0; i < items; ++i) {
            const int id = p.firstId + static_cast<int>(i);
            if (lowDetailOnly && id < kFirstLowDetailCityModel) continue;
            (void)LoadModelItem(pack, i, models[static_cast<std::size_t>(id)]);
        }
    }
    return true;
}

bool CModelResource::LoadCityTextures() {
    NoteStageStep("CModelResource::LoadCityTextures");
    // The old lists go even when the load then fails or there is no device. This also drops
    // objectTextures, so LoadObjectTextures has to run again afterwards to fill the new list.
    ReleaseTextureLists();
    if (Device() == nullptr) return true;
    CArchivePack pack;
    if (!pack.OpenIndex(kCityTextureEntry)) return false;
    const std::uint32_t items = pack.GetCount();
    // The pack holds the city sets first and the gate sets straight after them. A short pack
    // leaves the remaining slots null.
    for (std::uint32_t i = 0; i < kCityTextureSets && i < items; ++i) cityTextureSets[i] = LoadTextureItem(pack, i);
    for (std::uint32_t i = 0; i < kGateTextureSets && kCityTextureSets + i < items; ++i) {
        gateTextureSets[i] = LoadTextureItem(pack, kCityTextureSets + i);
    }
    // The loaded city sets are joined into one list that the layout rows index. Sets of 10 and 6
    // entries give 16 slots, with the second set's entries at 10 to 15.
    std::uint32_t total = 0;
    for (const vhgl::CDX9TexContext* set : cityTextureSets) total += set != nullptr ? set->GetCount() : 0;
    cityTextures = NewList(total);
    if (cityTextures == nullptr) return false;
    std::uint32_t slot = 0;
    for (const vhgl::CDX9TexContext* set : cityTextureSets) {
        if (set == nullptr) continue;
        for (std::uint32_t j = 0; j < set->GetCount(); ++j) cityTextures->SetEntry(slot++, set->GetEntry(j));
    }
    const auto& lengths = CityLayoutLengths();
    const auto& rows = CityLayoutRows();
    const auto& winter = WinterCityLayoutRows();
    // The main lists take rows 0, 2 and 1 in that order.
    constexpr int kMainRows[3] = {0, 2, 1};
    for (std::uint32_t k = 0; k < kCityLayouts; ++k) {
        // The index b matches the choice in GetCityModel: 0 for prosperity 1, 1 for prosperity 2
        // and 2 for prosperity 3. Through kMainRows these take rows 0, 2 and 1, so prosperity 2
        // shows row 2. Changing the order here means changing it there.
        for (int b = 0; b < 3; ++b) {
            kindTextures[k][b] = ListFromRow(cityTextures, rows[k].rows[kMainRows[b]].data(), lengths[k].main);
            // Winter rows exist only for the first kWinterCityLayouts layouts and share the
            // lengths of the ordinary rows. Other layouts have no winter list, and GetCityModel
            // gives them the ordinary one all year.
            if (k < kWinterCityLayouts) {
                winterKindTextures[k][b] = ListFromRow(cityTextures, winter[k].rows[kMainRows[b]].data(), lengths[k].main);
            }
        }
        // The second model of a layout has two lists, from rows 3 and 4; GetCityModel takes the
        // one from row 4 at prosperity 3 and the one from row 3 at 1 and 2.
        for (int b = 0; b < 2; ++b) {
            kindPartTextures[k][b] = ListFromRow(cityTextures, rows[k].rows[3 + b].data(), lengths[k].part);
            if (k < kWinterCityLayouts) {
                winterKindPartTextures[k][b] = ListFromRow(cityTextures, winter[k].rows[3 + b].data(), lengths[k].part);
            }
        }
    }
    // One pair of lists serves all layouts at prosperity 0, whatever the season. The 12 and 4 are
    // the numbers of indexes read from the two tables.
    plainKindTextures = ListFromRow(cityTextures, PlainCityTextureIndexes().data(), 12);
    plainKindPartTextures = ListFromRow(cityTextures, PlainCityPartTextureIndexes().data(), 4);
    // Made empty here; LoadObjectTextures puts the entries in.
    objectTextures = NewList(kObjectTextureSlots);
    objectTextureCount = kObjectTextureSlots;
    return true;
}

bool CModelResource::LoadObjectTextures() {
    NoteStageStep("CModelResource::LoadObjectTextures");
    ReleaseRef(objectTextureSet);
    if (Device() == nullptr) return true;
    std::uint32_t size = 0;
    void* bytes = LoadArchiveData(kObjectTextureEntry, &size);
    if (bytes == nullptr) return false;
    objectTextureSet = LoadTextureFromMemory(bytes, size, true);
    GameHeapFree(bytes);
    if (objectTextureSet == nullptr) return false;
    // The entries go into the existing list, so the pointer GetModel hands out does not change. If
    // LoadCityTextures has made no list, the set is kept and the load still counts as done.
    if (objectTextures != nullptr) {
        const std::uint32_t n = std::min(objectTextureSet->GetCount(), kObjectTextureSlots);
        for (std::uint32_t i = 0; i < n; ++i) objectTextures->SetEntry(i, objectTextureSet->GetEntry(i));
    }
    return true;
}

bool CModelResource::LoadBattleModels(int battleKind) {
    // Comes before the range check, so a kind outside the range unloads the current battle models
    // and returns false.
    ReleaseBattleModels();
    if (battleKind < 0 || battleKind >= static_cast<int>(kBattleKinds)) return false;
    if (Device() == nullptr) return true;
    {
        CArchivePack pack;
        if (!pack.OpenIndex(kBattleTextureEntry)) return false;
        for (std::uint32_t i = 0; i < kBattleTextureSets && i < pack.GetCount(); ++i) {
            battleTextureSets[i] = LoadTextureItem(pack, i);
            if (battleTextureSets[i] == nullptr) return false;
        }
    }
    {
        CArchivePack pack;
        if (!pack.OpenIndex(kBattleBuildingEntry)) return false;
        const std::uint32_t n = std::min<std::uint32_t>(pack.GetCount(), kFirstBattleObjectModel - kFirstBattleBuildingModel);
        for (std::uint32_t i = 0; i < n; ++i) {
            // An item that inflates but gives no model leaves its slot empty without stopping the
            // load. A false return keeps what was loaded so far, until the next
            // ReleaseBattleModels.
            if (LoadModelItem(pack, i, models[kFirstBattleBuildingModel + i]) == EItemLoad::Failed) return false;
        }
    }
    CArchivePack pack;
    if (!pack.OpenIndex(kFirstBattleKindEntry + battleKind)) return false;
    for (std::uint32_t i = 0; i < pack.GetCount(); ++i) {
        // In the pack of a battle kind the first kBattleObjectModels items are models and whatever
        // follows is textures.
        if (i < static_cast<std::uint32_t>(kBattleObjectModels)) {
            if (LoadModelItem(pack, i, models[kFirstBattleObjectModel + i]) == EItemLoad::Failed) return false;
            continue;
        }
        // Texture items: the last one read stays as the third battle set.
        vhgl::CDX9TexContext* set = LoadTextureItem(pack, i);
        if (set == nullptr) return false;
        ReleaseRef(battleTextureSets[2]);
        battleTextureSets[2] = set;
    }
    // Has to be last: the set-up asks GetModel for textures, and that reads the battle sets filled
    // above.
    return SetupBattleInstances();
}

bool CModelResource::LoadBattleNatureModels(int natureKind) {
    ReleaseBattleNatureModels();
    if (natureKind < 0 || natureKind >= static_cast<int>(kNatureKinds)) return false;
    if (Device() == nullptr) return true;
    // A failed entry does not end the loop, and the id moves on regardless, so the other entries
    // keep their own ids: if the second fails, the third still lands in kFirstNatureModel + 2. Any
    // failure makes the result false and no instances are set up.
    bool all = true;
    int id = kFirstNatureModel;
    for (int entry : NatureKindEntries()[static_cast<std::size_t>(natureKind)]) {
        CArchivePack pack;
        if (!pack.OpenIndex(entry) || LoadModelItem(pack, 0, models[static_cast<std::size_t>(id)]) != EItemLoad::Loaded) {
            all = false;
        }
        ++id;
    }
    return all && SetupNatureInstances();
}

void CModelResource::ReleaseBattleModels() {
    // The instanced objects have the battle texture sets attached, so they are released before the
    // sets and models.
    ReleaseBattleInstances();
    for (int id = kFirstBattleBuildingModel; id < kFirstNatureModel; ++id) ReleaseRef(models[static_cast<std::size_t>(id)]);
    for (vhgl::CDX9TexContext*& set : battleTextureSets) ReleaseRef(set);
}

void CModelResource::ReleaseBattleNatureModels() {
    ReleaseNatureInstances();
    for (int id = kFirstNatureModel; id <= kLastStageModelId; ++id) ReleaseRef(models[static_cast<std::size_t>(id)]);
}

// ---- instancing

bool CModelResource::SetupInstanceRange(int first, int last, std::unique_ptr<vhgl::S_MATRIX[]>& block,
                                        std::uint32_t& count, bool recordCaps, bool withRenderers) {
    // The first pass sizes one matrix block for the whole range, since growing it later would move
    // matrices that objects already point to. It counts models that may still be skipped below, so
    // the block can end up larger than needed but not too small.
    std::uint32_t nodes = 0;
    for (int id = first; id <= last; ++id) {
        const vhgl::CModelData* model = models[static_cast<std::size_t>(id)];
        if (InstanceTableEntry(id) != 0 && model != nullptr) nodes += NodeCount(model) + 1;
    }
    block.reset(nodes != 0 ? new vhgl::S_MATRIX[nodes] : nullptr);
    count = nodes;
    std::uint32_t used = 0;
    vhgl::CDX9GraphicsDevice* device = Device();
    for (int id = first; id <= last; ++id) {
        const std::size_t i = static_cast<std::size_t>(id);
        const std::uint32_t entry = InstanceTableEntry(id);
        vhgl::CModelData* model = models[i];
        if (entry == 0 || model == nullptr || device == nullptr) continue;
        // The table gives the wanted number and the model sets its own limit: a wish for 64 with a
        // limit of 50 gives 50. A result of 0 means no instancing for this id.
        std::uint32_t n = std::min(entry, vhgl::GetMaxInstanceCount(model));
        if (recordCaps) instanceCaps[i] = n;
        if (n == 0) continue;
        vhgl::CModelData* copy = nullptr;
        vhgl::CModelInstanceContext* context = MakeInstancedCopy(model, device, n, &copy);
        if (context == nullptr) {
            // With the cap back at 0, HasFreeInstance refuses the id, and AcquireModels attaches
            // the model to the city's own object instead.
            if (recordCaps) instanceCaps[i] = 0;
            continue;
        }
        CStageModelObject& object = objects[i];
        ResetObject(object);
        vhgl::CDX9TexContext* textures = nullptr;
        vhgl::CModelData* unused = nullptr;
        (void)GetModel(id, &unused, &textures, -1);
        object.vhgl::CModelObject::Attach(copy, textures, nullptr, nullptr);
        // Follows Attach because the matrix pointer is stored in the object's attach data.
        PlaceNodeMatrices(object, block.get(), count, used, NodeCount(copy));
        instanceModels[i] = copy;
        instanceData[i] = context;
        // The battle range gets its instance data at once; the city and building range waits for
        // CreateInstanceRenderers.
        if (withRenderers) {
            object.ReplaceInstanceData(context);
            instanceRenderers[i] = true;
        }
    }
    return true;
}

bool CModelResource::SetupInstances() {
    NoteStageStep("CModelResource::SetupInstances");
    ReleaseInstances();
    // Clears the caps of the battle ids too, so SetupBattleInstances has to run after this.
    instanceCaps.fill(0);
    return SetupInstanceRange(0, kFirstBattleBuildingModel - 1, instanceMatrices, instanceMatrixCount, true, false);
}

bool CModelResource::SetupBattleInstances() {
    ReleaseBattleInstances();
    return SetupInstanceRange(kFirstBattleBuildingModel, kFirstNatureModel - 1, battleInstanceMatrices,
                              battleInstanceMatrixCount, true, true);
}

bool CModelResource::SetupNatureInstances() {
    ReleaseNatureInstances();
    natureInstanceCaps.fill(0);
    natureInstancesUsed.fill(0);
    std::uint32_t nodes = 0;
    for (std::uint32_t b = 0; b < kNatureObjects; ++b) {
        // The nature objects share three models in turn: object 4 takes kFirstNatureModel + 1.
        // Each object still gets its own copy, buffers and matrices, so the nodes are counted once
        // per object and not per model.
        const vhgl::CModelData* model = models[kFirstNatureModel + b % 3];
        if (model != nullptr) nodes += NodeCount(model) + 1;
    }
    natureInstanceMatrices.reset(nodes != 0 ? new vhgl::S_MATRIX[nodes] : nullptr);
    natureInstanceMatrixCount = nodes;
    std::uint32_t used = 0;
    vhgl::CDX9GraphicsDevice* device = Device();
    for (std::uint32_t b = 0; b < kNatureObjects; ++b) {
        vhgl::CModelData* model = models[kFirstNatureModel + b % 3];
        if (model == nullptr || device == nullptr) continue;
        const std::uint32_t n = std::min<std::uint32_t>(128, vhgl::GetMaxInstanceCount(model));
        natureInstanceCaps[b] = n;
        if (n == 0) continue;
        vhgl::CModelData* copy = nullptr;
        vhgl::CModelInstanceContext* context = MakeInstancedCopy(model, device, n, &copy);
        if (context == nullptr) {
            natureInstanceCaps[b] = 0;
            continue;
        }
        CStageModelObject& object = natureObjects[b];
        ResetObject(object);
        // Battle set 1 is filled by LoadBattleModels, so that load has to come before the nature
        // one. The context is attached right here, with no separate renderer step.
        object.vhgl::CModelObject::Attach(copy, battleTextureSets[1], nullptr, context);
        PlaceNodeMatrices(object, natureInstanceMatrices.get(), nodes, used, NodeCount(copy));
        natureInstanceModels[b] = copy;
        natureInstanceData[b] = context;
        natureInstanceRenderers[b] = true;
    }
    return true;
}

bool CModelResource::CreateInstanceRenderers() {
    NoteStageStep("CModelResource::CreateInstanceRenderers");
    for (std::uint32_t i = 0; i < kStageModelIds; ++i) {
        // Ids whose set-up was skipped or failed have no context and stay without a renderer.
        if (instanceCaps[i] == 0 || instanceData[i] == nullptr) continue;
        objects[i].ReplaceInstanceData(instanceData[i]);
        instanceRenderers[i] = true;
    }
    return true;
}

void CModelResource::ReleaseInstanceRenderers() {
    for (std::uint32_t i = 0; i < kStageModelIds; ++i) {
        // Takes the contexts off the objects but keeps them in instanceData, so
        // CreateInstanceRenderers can put them back without building the copies again.
        if (!instanceRenderers[i]) continue;
        objects[i].ReplaceInstanceData(nullptr);
        instanceRenderers[i] = false;
    }
}

void CModelResource::ReleaseInstanceRange(int first, int last) {
    for (int id = first; id <= last; ++id) {
        const std::size_t i = static_cast<std::size_t>(id);
        // The object lets go before the registry drops its own references to the context and the
        // copy.
        objects[i].ReleaseResources();
        instanceRenderers[i] = false;
        ReleaseRef(instanceData[i]);
        ReleaseRef(instanceModels[i]);
    }
}

void CModelResource::ReleaseInstances() {
    ReleaseInstanceRange(0, kFirstBattleBuildingModel - 1);
    // Only after the range is released, because the objects' node matrices point into this block.
    instanceMatrices.reset();
    instanceMatrixCount = 0;
}

void CModelResource::ReleaseBattleInstances() {
    ReleaseInstanceRange(kFirstBattleBuildingModel, kFirstNatureModel - 1);
    for (int id = kFirstBattleBuildingModel; id < kFirstNatureModel; ++id) instanceCaps[static_cast<std::size_t>(id)] = 0;
    battleInstanceMatrices.reset();
    battleInstanceMatrixCount = 0;
}

void CModelResource::ReleaseNatureInstances() {
    for (std::uint32_t b = 0; b < kNatureObjects; ++b) {
        natureObjects[b].ReleaseResources();
        natureInstanceRenderers[b] = false;
        natureInstanceCaps[b] = 0;
        ReleaseRef(natureInstanceData[b]);
        ReleaseRef(natureInstanceModels[b]);
    }
    natureInstanceMatrices.reset();
    natureInstanceMatrixCount = 0;
}

void CModelResource::RotateInstanceBuffers() {
    for (std::uint32_t i = 0; i < kStageModelIds; ++i) {
        // Contexts that are not on an object are left alone, as nothing draws from them and their
        // sets need not move.
        if (instanceRenderers[i] && instanceData[i] != nullptr) RotateRing(*instanceData[i]);
    }
}

void CModelResource::RotateNatureInstanceBuffers() {
    for (std::uint32_t b = 0; b < kNatureObjects; ++b) {
        if (natureInstanceRenderers[b] && natureInstanceData[b] != nullptr) RotateRing(*natureInstanceData[b]);
    }
}

void CModelResource::ClearInstanceCounts() {
    // AcquireModels counts these up as it hands out shared objects. Clearing them makes the full
    // cap available again.
    instancesUsed.fill(0);
    natureInstancesUsed.fill(0);
}

bool CModelResource::SetupCityPartObjects() {
    NoteStageStep("CModelResource::SetupCityPartObjects");
    std::uint32_t used = 0;
    for (std::uint32_t k = 0; k < kCityPartObjects; ++k) {
        CStageModelObject& object = cityPartObjects[k];
        ResetObject(object);
        vhgl::CModelData* model = models[kFirstCityPartModel + k];
        // These objects serve only to pose skeletons for node positions, so they take the loaded
        // model itself and no textures. The city models have to be loaded before this.
        object.vhgl::CModelObject::Attach(model, nullptr, nullptr, nullptr);
        if (model != nullptr) {
            PlaceNodeMatrices(object, cityPartMatrices.data(), static_cast<std::uint32_t>(cityPartMatrices.size()), used,
                              NodeCount(model));
        }
    }
    return true;
}

// ---- look-ups

bool CModelResource::GetModel(int id, vhgl::CModelData** model, vhgl::CDX9TexContext** textures, int placeIndex) const {
    *model = nullptr;
    *textures = nullptr;
    // Both outputs are already null at this point, so a caller that ignores the result gets no
    // stale pointers.
    if (id < 0 || id > kLastStageModelId || models[static_cast<std::size_t>(id)] == nullptr) return false;
    *model = models[static_cast<std::size_t>(id)];
    if (id >= kFirstBattleBuildingModel && id < kFirstBattleObjectModel) {
        *textures = battleTextureSets[0];
    } else if (id >= kFirstBattleObjectModel && id < kFirstNatureModel) {
        *textures = battleTextureSets[2];
    } else if (id >= kFirstNatureModel) {
        *textures = battleTextureSets[1];
    } else if (id == kGateModel) {
        std::size_t set = 0;
        // Tested before the type look-up, so the second gate place has set 1 whatever its type.
        // The other places of the 20 go by type, with type 0 taking set 4 in winter and 3
        // otherwise; any index outside them has set 0.
        if (placeIndex == kFirstGatePlaceIndex + 1) {
            set = 1;
        } else if (placeIndex >= kFirstGatePlaceIndex && placeIndex < kFirstGatePlaceIndex + 20) {
            switch (GetGatePlaceType(placeIndex)) {
            case 0: set = GetGameData().GetSeason() == kWinterSeason ? 4 : 3; break;
            case 2: set = 5; break;
            case 3: set = 2; break;
            default: set = 0; break;
            }
        }
        *textures = gateTextureSets[set];
    } else {
        *textures = objectTextures;
    }
    return true;
}

bool CModelResource::GetCityModel(int prosperity, int id, vhgl::CModelData** model,
                                  vhgl::CDX9TexContext** textures) const {
    *model = nullptr;
    *textures = nullptr;
    if (id < 0 || id > kLastStageModelId || models[static_cast<std::size_t>(id)] == nullptr) return false;
    *model = models[static_cast<std::size_t>(id)];
    int layout = -1;
    // A layout owns two neighbouring ids, in full detail and again in low detail. Id 7 is layout
    // 3, and so is kFirstLowDetailCityModel + 7.
    if (id < kFirstLowDetailCityModel) {
        layout = id / 2;
    } else if (id < kGateModel) {
        layout = (id - kFirstLowDetailCityModel) / 2;
    }
    if (layout < 0) {
        *textures = objectTextures;
        return true;
    }
    // The odd id of a pair is its second model. Using the raw id for both detail levels relies on
    // the low-detail ids starting at an even number.
    const bool second = id % 2 == 1;
    if (prosperity == 0) {
        *textures = second ? plainKindPartTextures : plainKindTextures;
        return true;
    }
    const std::size_t c = static_cast<std::size_t>(layout);
    const bool winter = GetGameData().GetSeason() == kWinterSeason && c < kWinterCityLayouts;
    if (second) {
        const std::size_t b = prosperity == 3 ? 1 : 0;
        *textures = winter ? winterKindPartTextures[c][b] : kindPartTextures[c][b];
    } else {
        const std::size_t b = prosperity == 2 ? 1 : prosperity == 3 ? 2 : 0;
        *textures = winter ? winterKindTextures[c][b] : kindTextures[c][b];
    }
    return true;
}

bool CModelResource::HasFreeInstance(int id) const {
    if (id < 0 || id > kLastStageModelId) return false;
    const std::size_t i = static_cast<std::size_t>(id);
    // Only tests; the caller counts instancesUsed up itself when it takes the instance. With a cap
    // of 3, the uses 0 to 2 pass and the fourth request is refused, as is any id with cap 0.
    return instancesUsed[i] < instanceCaps[i];
}

void CModelResource::GetCityNodeMatrices(const vhgl::S_MATRIX& root, int city, vhgl::S_MATRIX* out) {
    const int m = city >= 0 && city < 60 ? CityLayoutEntries()[static_cast<std::size_t>(city)] : CityLayoutEntries()[0];
    const int g = m / 2;
    // Returns without touching out, which is why Place puts the city's own matrix into out[0]
    // beforehand.
    if (4 * g + 4 >= static_cast<int>(kCityPartObjects)) return;
    // Four parts belong to the layout and seven are shared by all cities. Layout entry 6 gives g =
    // 3 and the parts 13, 14, 12 and 15. The order decides where the nodes land in out, and
    // ComposeMatrices picks them by fixed position.
    const int parts[11] = {4 * g + 1, 4 * g + 2, 4 * g + 0, 4 * g + 3, 104, 105, 106, 107, 108, 109, 110};
    out[0] = root;
    std::uint32_t written = 1;
    std::uint32_t budget = 0;
    for (int p = 0; p < 11; ++p) {
        // The budget is a running end position that includes out[0]. If the first were 7 and its
        // part had 3 nodes, out[1] and out[2] would be written, out[3] to out[6] padded with the
        // identity, and the second part would start at out[7].
        budget += CityPartBudgets()[static_cast<std::size_t>(p)];
        CStageModelObject& object = cityPartObjects[static_cast<std::size_t>(parts[p])];
        const std::uint32_t n = std::min(NodeCount(object.attach.first.modelData), kCityNodeMatrices);
        if (n > 0 && object.attach.first.nodeMatrices != nullptr) {
            // Posed from its rest pose each time: the pose of the city placed before stays out.
            object.GetModelNodeMatrices();
            const vhgl::S_MATRIX copy = root;
            object.UpdateSkeleton(p < 4 ? &root : &copy);
            // Node 0 is left out, so a part of n nodes gives n - 1 matrices. They are not cut at
            // the part's budget: a part with more would push the following ones out of place. The
            // caller's array needs kCityNodeMatrices entries.
            for (std::uint32_t j = 1; j < n && written < kCityNodeMatrices; ++j) out[written++] = object.attach.first.nodeMatrices[j];
        }
        while (written < budget && written < kCityNodeMatrices) out[written++] = vhgl::MatrixIdentity();
    }
}

void CModelResource::GetBattleObjectNodeMatrices(const vhgl::S_MATRIX& root, int objectKind, vhgl::S_MATRIX* out) {
    int part = -1;
    if (objectKind == 3 || objectKind == 4) part = kFirstCityPartForBattleObjects;
    if (objectKind >= 5 && objectKind <= 12) part = kFirstCityPartForBattleObjects + 1;
    CStageModelObject* object = part >= 0 ? &cityPartObjects[static_cast<std::size_t>(part)] : nullptr;
    // For the other kinds, or a part without matrices, only out[0] is written and the rest keeps
    // what the caller had there.
    if (object == nullptr || object->attach.first.nodeMatrices == nullptr) {
        out[0] = root;
        return;
    }
    // Posed from its rest pose each time, as the cities are: one skeleton serves every object.
    object->GetModelNodeMatrices();
    object->UpdateSkeleton(&root);
    // At most 11 matrices are written, so out needs that much room. Unlike the city look-up, node
    // 0 is copied here and takes out[0].
    const std::uint32_t n = std::min<std::uint32_t>(NodeCount(object->attach.first.modelData), 11);
    for (std::uint32_t j = 0; j < n; ++j) out[j] = object->attach.first.nodeMatrices[j];
    if (n == 0) out[0] = root;
}

// ---- release

void CModelResource::ReleaseTextureLists() {
    for (auto& lists : kindTextures) {
        for (vhgl::CDX9TexContext*& list : lists) ReleaseRef(list);
    }
    for (auto& lists : winterKindTextures) {
        for (vhgl::CDX9TexContext*& list : lists) ReleaseRef(list);
    }
    for (auto& lists : kindPartTextures) {
        for (vhgl::CDX9TexContext*& list : lists) ReleaseRef(list);
    }
    for (auto& lists : winterKindPartTextures) {
        for (vhgl::CDX9TexContext*& list : lists) ReleaseRef(list);
    }
    ReleaseRef(plainKindTextures);
    ReleaseRef(plainKindPartTextures);
    // The row lists above were filled from this joined list, and it from the sets below, so they
    // go in the reverse of the order they were built.
    ReleaseRef(cityTextures);
    ReleaseRef(objectTextures);
    for (vhgl::CDX9TexContext*& set : cityTextureSets) ReleaseRef(set);
    for (vhgl::CDX9TexContext*& set : gateTextureSets) ReleaseRef(set);
}

void CModelResource::Release() {
    // The flag keeps the step from being noted twice, or for a registry whose city models were
    // never loaded.
    if (loaded_) NoteStageStep("CModelResource::Release");
    loaded_ = false;
    ReleaseEverything();
}

void CModelResource::ReleaseEverything() {
    // Nature goes before battle because its objects have battle texture set 1 attached.
    ReleaseBattleNatureModels();
    ReleaseBattleModels();
    // These objects are attached to the loaded models directly, so they let go before the models
    // are released at the end.
    for (CStageModelObject& object : cityPartObjects) object.ReleaseResources();
    ReleaseInstanceRenderers();
    ReleaseInstances();
    ReleaseRef(objectTextureSet);
    ReleaseTextureLists();
    for (vhgl::CModelData*& model : models) ReleaseRef(model);
    // A registry that has since taken over the global pointer is left in place. After this,
    // GetModelResource returns null until another registry is set.
    if (g_modelResource == this) g_modelResource = nullptr;
}
