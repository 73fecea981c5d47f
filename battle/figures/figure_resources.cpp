/*
 * Keeps the figures' models, motions and textures in numbered slots, fills the slots from archive
 * entries and packs, and hands the resources out by number. Models are made in one heap and
 * motions in another, so CreateFigureHeaps belongs before the first load and both heaps must
 * outlive what was made in them. A duel or a debate fills further slots of the same tables and
 * empties them again when it ends. Putting a resource into a slot hands its reference to the set.
 * Some textures are composites, lists put together from the entries of other slots, so they are
 * built after their sources and released before them.
 */
#include "battle/figures/figure_resources.h"

#include <algorithm>
#include <memory>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/graphics_system.h"
#include "app/shared_services.h"
#include "battle/figures/instanced_crowds.h"
#include "battle/figures/unit_model_system.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture_context.h"
#include "engine/io/input_stream.h"
#include "engine/scene/model_data.h"
#include "engine/scene/motion_data.h"
#include "engine/scene/scene.h"
#include "platform/sync.h"
#include "render/view_passes.h"
#include "stage/core/stage_position.h"

namespace {

// The one shared set: null until CreateFigureResourceSet has run and again after
// DestroyFigureResourceSet, so users of GetFigureResourceSet have to check it.
std::unique_ptr<CFigureResourceSet> g_figureResourceSet;

constexpr std::size_t kFigureModelHeapSize = 2u << 20;
constexpr std::size_t kFigureMotionHeapSize = 8u << 20;
// Added to each block because rounding its start up to 16 can use up to 15 bytes; the heap still
// gets its full size.
constexpr std::size_t kFigureHeapSlack = 32;

// Texture slots of the variants and their composites.
constexpr int kFigureHorseVariantSlot = 86;
constexpr int kFigureOfficerVariantSlot = 94;
// Exclusive: the officers' variants stop at 173, since the sprites start at 174.
constexpr int kFigureOfficerVariantEnd = 174;
constexpr int kFigureHorseCompositeSlot = 502;
constexpr int kFigureHorseComposites = 9;
constexpr int kFigureOfficerCompositeSlot = 511;
constexpr int kFigureOfficerComposites = 81;
// Counted from slot 94, so 76-79 are the variants in slots 170-173; their matching foot variants
// are the four slots before them, 166-169.
constexpr int kFigureCavalryFirstVariant = 76;
constexpr int kFigureCavalryVariants = 4;
constexpr int kFigureCavalryModel = 39;
constexpr int kFigureInfantryVariantSource = 166;

// Takes the pointer by reference, so a table slot is left null and a second drop of it does
// nothing.
template <typename T>
void FigureResourceDrop(T*& resource) {
    if (resource != nullptr) (void)resource->Release();
    resource = nullptr;
}

// Rounds up to the next multiple of 16: an address ending in 0x09 moves on to 0x10, one ending in
// 0x00 stays. The heap gets this address, but GameHeapFree must get the original one, which is why
// the members keep the unrounded blocks.
void* FigureResourceAlignedBlock(void* block) {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    return reinterpret_cast<void*>((address + 15u) & ~std::uintptr_t{15});
}

// Reads one model image under the graphics lock (the main thread draws under it meanwhile).
vhgl::CModelData* FigureResourceReadModel(const void* image, std::uint32_t size, vhgl::CDX9GraphicsDevice* device,
                                          vhgl::IMemoryAllocator* heap) {
    vhgl::CByteArrayInputStream stream;
    // Returns before the lock is taken, so a failed open has nothing to unlock.
    if (!stream.Open(image, 0, size)) return nullptr;
    // The device's lock comes first, as everywhere both are held: the reading calls the device.
    LockGraphicsSystem();
    vhgl::CModelData* model = vhgl::ReadModelDataChunks(&stream, device, heap, nullptr);
    UnlockGraphicsSystem();
    stream.Reset();
    return model;
}

// The archive image is only needed while the model is read and is freed whether or not the reading
// worked; null means the entry or the model could not be read.
vhgl::CModelData* FigureResourceLoadModelEntry(int entry, vhgl::CDX9GraphicsDevice* device, vhgl::IMemoryAllocator* heap) {
    std::uint32_t size = 0;
    void* image = LoadArchiveData(entry, &size);
    if (image == nullptr) return nullptr;
    vhgl::CModelData* model = FigureResourceReadModel(image, size, device, heap);
    GameHeapFree(image);
    return model;
}

vhgl::CDX9TexContext* FigureResourceLoadTextureEntry(int entry) {
    std::uint32_t size = 0;
    void* image = LoadArchiveData(entry, &size);
    if (image == nullptr) return nullptr;
    vhgl::CDX9TexContext* texture = LoadTextureFromMemory(image, size, true);
    GameHeapFree(image);
    return texture;
}

// Item i of a pack of ".zp" images, inflated: a game-heap block the caller frees, or null.
void* FigureResourceLoadItem(CArchivePack& pack, std::uint32_t i, std::uint32_t* size) {
    // An index-only pack holds no item data, so the item is loaded into a block of its own. Any
    // other pack hands out its own copy, and packed stays null.
    void* packed = pack.IsIndexOnly() ? pack.LoadItem(i, nullptr) : nullptr;
    const void* image = packed != nullptr ? packed : pack.GetItem(i);
    if (image == nullptr) return nullptr;
    void* inflated = DecompressZpImageNew(image, pack.GetItemSize(i), size);
    // Frees just the block loaded above; an image that came from GetItem still belongs to the
    // pack.
    GameHeapFree(packed);
    return inflated;
}

}  // namespace

// Turns a texture id into the slot to draw from. Ids whose own slot holds just a variant lead to
// the composite made from it: id 98 gives 98 + 417 = 515, which is officer composite 4, built from
// variant slot 98 and base 21. The offsets here must stay in step with BuildCommonComposites and
// the composite loops of the duel and debate loads. An id out of range gives -1, which
// GetTextureSlot answers with null.
int FigureTextureSlot(int id) {
    if (id < 0 || id >= kFigureTextureSlotCount) return -1;
    if (id <= 85) return id;
    if (id <= 93) return id + 416;
    if (id <= 173) return id + 417;
    if (id <= 403) return id;
    // The scene characters' variants: id 405 gives 469, the composite of slots 405 and 387.
    if (id <= 437) return id + 64;
    // The base list of the composites for ids 439-446, used as it stands; the next line sends id
    // 441 to 462.
    if (id == 438) return 438;
    if (id <= 446) return id + 21;
    return id;
}

CFigureResourceSet::CFigureResourceSet() = default;

CFigureResourceSet::~CFigureResourceSet() {
    // The resources go first: their memory lies in the heaps whose blocks the next call frees.
    ReleaseFigureResources();
    DestroyFigureHeaps();
}

// Call it while no model or motion made in the earlier heaps is still held, because those heaps
// are given up first. Either both heaps exist afterwards or neither does: one failed allocation or
// setup undoes the other.
bool CFigureResourceSet::CreateFigureHeaps() {
    DestroyFigureHeaps();
    modelBlock_ = GameHeapAlloc(16, kFigureModelHeapSize + kFigureHeapSlack);
    motionBlock_ = GameHeapAlloc(16, kFigureMotionHeapSize + kFigureHeapSlack);
    if (modelBlock_ == nullptr || motionBlock_ == nullptr ||
        !modelHeap_.InitHeap(FigureResourceAlignedBlock(modelBlock_), kFigureModelHeapSize, 4, 4, 16) ||
        !motionHeap_.InitHeap(FigureResourceAlignedBlock(motionBlock_), kFigureMotionHeapSize, 4, 4, 16)) {
        DestroyFigureHeaps();
        return false;
    }
    return true;
}

void CFigureResourceSet::DestroyFigureHeaps() {
    // The heaps let go of their memory before the blocks under them are freed. The nulled pointers
    // make a repeated call harmless to the blocks, which CreateFigureHeaps and the destructor rely
    // on.
    modelHeap_.DetachHeap();
    motionHeap_.DetachHeap();
    GameHeapFree(modelBlock_);
    GameHeapFree(motionBlock_);
    modelBlock_ = nullptr;
    motionBlock_ = nullptr;
}

// Slots already filled are kept, so a repeated call loads just the gaps. On failure the models
// read so far stay in their slots, and LoadCommonFigures clears them.
bool CFigureResourceSet::LoadCommonModels(vhgl::CDX9GraphicsDevice* device) {
    for (int n = 0; n < kFigureCommonModels; ++n) {
        if (models_[static_cast<std::size_t>(n)] != nullptr) continue;
        vhgl::CModelData* model = FigureResourceLoadModelEntry(kFigureModelFirstEntry + n, device, &modelHeap_);
        if (model == nullptr) return false;
        PutModel(n, model);
    }
    std::uint32_t size = 0;
    void* plane = LoadArchiveData(kFigurePlaneEntry, &size);
    if (plane == nullptr) return false;
    bool all = true;
    // Every billboard slot gets a model of its own read from the same plane image, so the image is
    // freed after the loop. The first failed reading ends it.
    for (int k = 0; k < kFigureBillboardModels && all; ++k) {
        const int n = kFigureCommonModels + k;
        if (models_[static_cast<std::size_t>(n)] != nullptr) continue;
        vhgl::CModelData* model = FigureResourceReadModel(plane, size, device, &modelHeap_);
        if (model == nullptr) all = false;
        PutModel(n, model);
    }
    GameHeapFree(plane);
    return all;
}

// Fails when a plain texture or a pack's index cannot be read. A single bad image inside a pack
// just leaves its slot empty, since the counts that ReadVariantPack returns are ignored.
bool CFigureResourceSet::LoadCommonTextures(vhgl::CDX9GraphicsDevice* device) {
    for (int n = 0; n < kFigureCommonModels; ++n) {
        if (textures_[static_cast<std::size_t>(n)] != nullptr) continue;
        vhgl::CDX9TexContext* texture = FigureResourceLoadTextureEntry(kFigureTextureFirstEntry + n);
        if (texture == nullptr) return false;
        PutTexture(n, texture);
    }
    // The variant packs: the horse's into 86-93, the officers' and soldiers' appended from 94.
    CArchivePack horses;
    if (!horses.OpenIndex(kFigureHorseVariantPack)) return false;
    (void)ReadVariantPack(horses, kFigureHorseVariantSlot, kFigureOfficerVariantSlot);
    int slot = kFigureOfficerVariantSlot;
    for (int p = 0; p < kFigureOfficerVariantPacks; ++p) {
        CArchivePack pack;
        if (!pack.OpenIndex(kFigureOfficerVariantFirstPack + p)) return false;
        (void)ReadVariantPack(pack, slot, kFigureOfficerVariantEnd);
        // Moves on by the pack's item count, not by the images that loaded, so a bad image cannot
        // shift the packs after it: a pack of 30 starting at 94 puts the next at 124. The 64-bit
        // sum cannot wrap before it is cut to 174.
        slot = static_cast<int>(std::min<std::uint64_t>(kFigureOfficerVariantEnd, static_cast<std::uint64_t>(slot) + pack.GetCount()));
    }
    // The far figures' sprites: twelve images a pack into 174-365, in the sprite rows' order.
    for (int p = 0; p < kFigureSpritePacks; ++p) {
        CArchivePack pack;
        if (!pack.OpenIndex(kFigureSpriteFirstPack + p)) return false;
        const int first = kFigureSpriteFirstSlot + p * kFigureSpritesPerPack;
        (void)ReadVariantPack(pack, first, first + kFigureSpritesPerPack);
    }
    // Comes after the packs, because a composite whose variant or base slot is empty is not built.
    BuildCommonComposites(device);
    return true;
}

bool CFigureResourceSet::LoadCommonMotions() {
    CArchivePack pack;
    if (!pack.OpenIndex(kFigureMotionPack)) return false;
    (void)ReadMotionPack(pack);
    return true;
}

// Item i goes to slot first + i, and end is exclusive. An item that cannot be read keeps its place
// and its slot stays as it was; a good one replaces what the slot held. Returns how many slots
// were filled.
int CFigureResourceSet::ReadVariantPack(CArchivePack& pack, int first, int end) {
    int filled = 0;
    for (std::uint32_t i = 0; i < pack.GetCount() && first + static_cast<int>(i) < end; ++i) {
        const int slot = first + static_cast<int>(i);
        if (slot < 0 || slot >= kFigureTextureSlotCount) break;
        std::uint32_t size = 0;
        void* image = FigureResourceLoadItem(pack, i, &size);
        if (image == nullptr) continue;
        vhgl::CDX9TexContext* texture = LoadTextureFromMemory(image, size, true);
        GameHeapFree(image);
        if (texture == nullptr) continue;
        PutTexture(slot, texture);
        ++filled;
    }
    return filled;
}

// The item's position in the pack is its motion number, so a bad item leaves a gap and does not
// move the later ones. Items beyond the common motions are ignored.
int CFigureResourceSet::ReadMotionPack(CArchivePack& pack) {
    int filled = 0;
    for (std::uint32_t i = 0; i < pack.GetCount() && i < static_cast<std::uint32_t>(kFigureCommonMotions); ++i) {
        std::uint32_t size = 0;
        void* image = FigureResourceLoadItem(pack, i, &size);
        if (image == nullptr) continue;
        vhgl::CByteArrayInputStream stream;
        vhgl::CMotionData2* motion = nullptr;
        if (stream.Open(image, 0, size)) motion = vhgl::ReadMotionData2(&stream, motionHeap_.HasHeap() ? &motionHeap_ : nullptr);
        stream.Reset();
        GameHeapFree(image);
        if (motion == nullptr) continue;
        PutMotion(static_cast<int>(i), motion);
        ++filled;
    }
    return filled;
}

// The steps run in order and stop at the first that fails. A failure empties the whole set,
// including any duel or debate figures it held.
bool CFigureResourceSet::LoadCommonFigures(vhgl::CDX9GraphicsDevice* device) {
    if (LoadCommonModels(device) && LoadCommonTextures(device) && LoadCommonMotions()) return true;
    ReleaseFigureResources();
    return false;
}

// Goes on after a failure so that every model gets its try. Without a scene the result is false as
// soon as one model is held, and true for an empty set.
bool CFigureResourceSet::BindAllModels(vhgl::CScene* scene) {
    bool all = true;
    for (vhgl::CModelData* model : models_)
        if (model != nullptr && (scene == nullptr || !scene->BindModelShaders(model, false))) all = false;
    return all;
}

void CFigureResourceSet::ReleaseFigureResources() {
    // The crowds' instanced copies (made in the model heap, over the models' own buffers) and
    // their batches' instance buffers go before the models, so that nothing of theirs is left to
    // read once the heap's block is given back.
    if (CInstancedSection* crowds = GetInstancedSection(); crowds != nullptr && this == GetFigureResourceSet()) {
        for (auto model = kCrowdModels.rbegin(); model != kCrowdModels.rend(); ++model) crowds->ReleaseInstanceResource(*model);
    }
    for (auto& m : motions_) FigureResourceDrop(m);
    // The composites point into the lists they were made from: they go first.
    for (int s = kFigureTextureSlotCount - 1; s >= 0; --s) FigureResourceDrop(textures_[static_cast<std::size_t>(s)]);
    for (auto& m : models_) FigureResourceDrop(m);
}

vhgl::CModelData* CFigureResourceSet::GetModel(int n) const {
    return n >= 0 && n < kFigureModelSlotCount ? models_[static_cast<std::size_t>(n)] : nullptr;
}

vhgl::CMotionData2* CFigureResourceSet::GetMotion(int n) const {
    return n >= 0 && n < kFigureMotionSlotCount ? motions_[static_cast<std::size_t>(n)] : nullptr;
}

// Null when the id's composite was not built; there is no falling back to the plain variant.
vhgl::CDX9TexContext* CFigureResourceSet::GetTexture(int textureId) const { return GetTextureSlot(FigureTextureSlot(textureId)); }

vhgl::CDX9TexContext* CFigureResourceSet::GetTextureSlot(int slot) const {
    return slot >= 0 && slot < kFigureTextureSlotCount ? textures_[static_cast<std::size_t>(slot)] : nullptr;
}

// Takes over the caller's reference in every case: a number out of range releases the model at
// once, and a model already in the slot is released before the new one is stored. Null empties the
// slot, which ReleaseSlots uses. Do not pass the pointer the slot already holds, as its reference
// would be dropped and the pointer kept. PutMotion and PutTexture work the same way.
void CFigureResourceSet::PutModel(int n, vhgl::CModelData* model) {
    if (n < 0 || n >= kFigureModelSlotCount) {
        FigureResourceDrop(model);
        return;
    }
    FigureResourceDrop(models_[static_cast<std::size_t>(n)]);
    models_[static_cast<std::size_t>(n)] = model;
}

void CFigureResourceSet::PutMotion(int n, vhgl::CMotionData2* motion) {
    if (n < 0 || n >= kFigureMotionSlotCount) {
        FigureResourceDrop(motion);
        return;
    }
    FigureResourceDrop(motions_[static_cast<std::size_t>(n)]);
    motions_[static_cast<std::size_t>(n)] = motion;
}

void CFigureResourceSet::PutTexture(int slot, vhgl::CDX9TexContext* texture) {
    if (slot < 0 || slot >= kFigureTextureSlotCount) {
        FigureResourceDrop(texture);
        return;
    }
    FigureResourceDrop(textures_[static_cast<std::size_t>(slot)]);
    textures_[static_cast<std::size_t>(slot)] = texture;
}

// Makes a list as long as the base's, with entry 0 from the variant and the others from the base.
// Nothing happens when a source is missing, the base is empty or the slot is already filled, so a
// composite must be dropped before it can be built anew.
void CFigureResourceSet::BuildComposite(vhgl::CDX9GraphicsDevice* device, int slot, int variant, int base) {
    const vhgl::CDX9TexContext* v = GetTextureSlot(variant);
    const vhgl::CDX9TexContext* b = GetTextureSlot(base);
    if (device == nullptr || v == nullptr || b == nullptr || GetTextureSlot(slot) != nullptr || b->GetCount() == 0) return;
    vhgl::CDX9TexContext* list = device->CreateTexContextList(b->GetCount(), 0, 0);
    if (list == nullptr) return;
    list->SetEntry(0, v->GetEntry(0));
    for (std::uint32_t i = 1; i < b->GetCount(); ++i) list->SetEntry(i, b->GetEntry(i));
    PutTexture(slot, list);
}

// Like BuildComposite, but with three sources. For k = 77 they are variant slot 171, base 39 and
// foot variant slot 167.
void CFigureResourceSet::BuildCavalryComposite(vhgl::CDX9GraphicsDevice* device, int slot, int k) {
    const vhgl::CDX9TexContext* v = GetTextureSlot(kFigureOfficerVariantSlot + k);
    const vhgl::CDX9TexContext* b = GetTextureSlot(kFigureCavalryModel);
    if (device == nullptr || v == nullptr || b == nullptr || GetTextureSlot(slot) != nullptr || b->GetCount() == 0) return;
    vhgl::CDX9TexContext* list = device->CreateTexContextList(b->GetCount(), 0, 0);
    if (list == nullptr) return;
    // The rider's coat takes the matching foot soldier's variant, the horse cloth the cavalry's.
    if (const vhgl::CDX9TexContext* foot = GetTextureSlot(kFigureInfantryVariantSource + (k - kFigureCavalryFirstVariant));
        foot != nullptr) {
        list->SetEntry(0, foot->GetEntry(0));
        // Entry 0 is already the foot variant's; entry 3 takes the cavalry variant's first entry
        // and the others stay the base's.
        for (std::uint32_t i = 1; i < b->GetCount(); ++i) list->SetEntry(i, i == 3 ? v->GetEntry(0) : b->GetEntry(i));
    }
    PutTexture(slot, list);
}

void CFigureResourceSet::BuildCommonComposites(vhgl::CDX9GraphicsDevice* device) {
    for (int k = 0; k < kFigureHorseComposites; ++k) BuildComposite(device, kFigureHorseCompositeSlot + k, kFigureHorseVariantSlot + k, 40);
    // Four variants in a row share one base model: k = 5 builds slot 516 from variant slot 99 and
    // base 21.
    for (int k = 0; k < kFigureOfficerComposites; ++k) {
        const int slot = kFigureOfficerCompositeSlot + k;
        // For these k the base is 39 by the same rule (20 + 76 / 4), but its list needs two
        // entries replaced instead of one.
        if (k >= kFigureCavalryFirstVariant && k < kFigureCavalryFirstVariant + kFigureCavalryVariants) {
            BuildCavalryComposite(device, slot, k);
        } else {
            BuildComposite(device, slot, kFigureOfficerVariantSlot + k, 20 + k / 4);
        }
    }
}

namespace {

// The one-on-one packs: models, textures and motions of the duels and debates.
constexpr int kFigureDuelCharaModels = 848;
constexpr int kFigureDuelCharaTextures = 849;
constexpr int kFigureDuelAnimalModel = 850;
constexpr int kFigureDuelAnimalTextures = 851;
constexpr int kFigureDuelWeaponModels = 852;
constexpr int kFigureDuelWeaponTextures = 853;
constexpr int kFigureDuelHorseMotions = 860;
constexpr int kFigureBrazierModel = 875;
constexpr int kFigureBrazierTexture = 876;
constexpr int kFigureCandleModel = 877;
constexpr int kFigureCandleTexture = 878;

// A motion pack and the slots it fills.
struct SFigureMotionPackSlots {
    // Both ends are inclusive. Entry 0 goes with the empty range 0 to -1.
    int entry, first, last;
};

// The duel motion pack of a participant's motion set and column (entry 0: none).
SFigureMotionPackSlots FigureDuelMotionPack(const SOneOnOneParticipant& p) {
    switch (p.motionSet) {
        case 0:
            if (p.column == 0) return {854, 160, 176};
            if (p.column == 1) return {855, 211, 227};
            break;
        case 1:
            if (p.column == 0) return {856, 177, 193};
            // Columns 1 and 2 share this pack and its slots.
            if (p.column == 1 || p.column == 2) return {857, 228, 245};
            break;
        case 2:
            if (p.column == 0) return {858, 194, 210};
            if (p.column == 1) return {859, 246, 262};
            break;
        default: break;
    }
    return {0, 0, -1};
}

SFigureMotionPackSlots FigureDebateMotionPack(const SOneOnOneParticipant& p) {
    switch (p.motionSet) {
        case 0: return {861, 263, 284};
        case 1: return {862, 285, 306};
        // Only this set tells the columns apart; participants with set 0 or 1 use the same slots
        // whatever their column.
        case 2: return p.column == 1 ? SFigureMotionPackSlots{864, 329, 344} : SFigureMotionPackSlots{863, 307, 328};
        default: return {0, 0, -1};
    }
}

bool FigureResourceWanted(const std::vector<int>& wanted, int slot) {
    return std::find(wanted.begin(), wanted.end(), slot) != wanted.end();
}

}  // namespace

// The item for a slot is slot - first: with first 278, slot 300 is item 22. Slots not in wanted
// and slots already filled are passed over. False means only that the pack's index could not be
// opened; a wanted model that cannot be read leaves its slot empty and the result true.
bool CFigureResourceSet::LoadModelPack(vhgl::CDX9GraphicsDevice* device, int entry, int first, int last,
                                       const std::vector<int>& wanted) {
    CArchivePack pack;
    if (!pack.OpenIndex(entry)) return false;
    for (int slot = first; slot <= last; ++slot) {
        if (!FigureResourceWanted(wanted, slot) || GetModel(slot) != nullptr) continue;
        std::uint32_t size = 0;
        void* image = FigureResourceLoadItem(pack, static_cast<std::uint32_t>(slot - first), &size);
        if (image == nullptr) continue;
        vhgl::CModelData* model = FigureResourceReadModel(image, size, device, modelHeap_.HasHeap() ? &modelHeap_ : nullptr);
        GameHeapFree(image);
        if (model != nullptr) PutModel(slot, model);
    }
    return true;
}

// Here wanted names slots, not the ids FigureTextureSlot takes. A figure drawn with id 405 needs
// both 405 and 387 in the list, as its composite is made from the two.
bool CFigureResourceSet::LoadTexturePack(int entry, int first, int last, const std::vector<int>& wanted) {
    CArchivePack pack;
    if (!pack.OpenIndex(entry)) return false;
    for (int slot = first; slot <= last; ++slot) {
        if (!FigureResourceWanted(wanted, slot) || GetTextureSlot(slot) != nullptr) continue;
        std::uint32_t size = 0;
        void* image = FigureResourceLoadItem(pack, static_cast<std::uint32_t>(slot - first), &size);
        if (image == nullptr) continue;
        vhgl::CDX9TexContext* texture = LoadTextureFromMemory(image, size, true);
        GameHeapFree(image);
        if (texture != nullptr) PutTexture(slot, texture);
    }
    return true;
}

// Unlike the model and texture packs this one has no wanted list: items go to the slots from first
// up to and including last, replacing what is there. A shorter pack leaves the remaining slots
// alone.
bool CFigureResourceSet::LoadMotionPack(int entry, int first, int last) {
    CArchivePack pack;
    if (!pack.OpenIndex(entry)) return false;
    for (std::uint32_t i = 0; i < pack.GetCount() && first + static_cast<int>(i) <= last; ++i) {
        std::uint32_t size = 0;
        void* image = FigureResourceLoadItem(pack, i, &size);
        if (image == nullptr) continue;
        vhgl::CByteArrayInputStream stream;
        vhgl::CMotionData2* motion = nullptr;
        if (stream.Open(image, 0, size)) motion = vhgl::ReadMotionData2(&stream, motionHeap_.HasHeap() ? &motionHeap_ : nullptr);
        stream.Reset();
        GameHeapFree(image);
        if (motion != nullptr) PutMotion(first + static_cast<int>(i), motion);
    }
    return true;
}

bool CFigureResourceSet::LoadParticipantMotions(const std::vector<SOneOnOneParticipant>& participants, bool debate) {
    bool all = true;
    for (const SOneOnOneParticipant& p : participants) {
        const SFigureMotionPackSlots pack = debate ? FigureDebateMotionPack(p) : FigureDuelMotionPack(p);
        // A participant without a pack is no failure, and a pack that fails does not keep the
        // others from loading.
        if (pack.entry != 0 && !LoadMotionPack(pack.entry, pack.first, pack.last)) all = false;
    }
    return all;
}

bool CFigureResourceSet::LoadDuelFigures(vhgl::CDX9GraphicsDevice* device, const std::vector<int>& models,
                                         const std::vector<int>& textures,
                                         const std::vector<SOneOnOneParticipant>& participants) {
    bool all = LoadModelPack(device, kFigureDuelCharaModels, 278, 377, models);
    // The call stands before && all on purpose: the other way round, one failure would skip every
    // later load.
    all = LoadModelPack(device, kFigureDuelAnimalModel, 378, 378, models) && all;
    all = LoadModelPack(device, kFigureDuelWeaponModels, 379, 389, models) && all;
    all = LoadTexturePack(kFigureDuelCharaTextures, 366, 437, textures) && all;
    all = LoadTexturePack(kFigureDuelAnimalTextures, 438, 446, textures) && all;
    all = LoadTexturePack(kFigureDuelWeaponTextures, 447, 457, textures) && all;
    // Both loops need the textures loaded above. With k = 3 the first makes slot 463 from 442 and
    // 438, and the second makes 471 from 407 and 388.
    for (int k = 0; k < 8; ++k) BuildComposite(device, 460 + k, 439 + k, 438);
    for (int k = 0; k < 34; ++k) BuildComposite(device, 468 + k, 404 + k, 387 + k / 2);
    all = LoadMotionPack(kFigureDuelHorseMotions, 155, 159) && all;
    all = LoadParticipantMotions(participants, false) && all;
    // Without its shaders bound a rider's items name no technique of the scene and draw nothing.
    // A technique still without its shader (no stage loaded) is the scene's: the load stands.
    if (vhgl::CScene* scene = GetViewScene(); scene != nullptr) (void)BindAllModels(scene);
    // A false result leaves what did load in its slots; ReleaseDuelFigures clears them.
    return all;
}

bool CFigureResourceSet::LoadDebateFigures(vhgl::CDX9GraphicsDevice* device, int debateType, const std::vector<int>& models,
                                           const std::vector<int>& textures,
                                           const std::vector<SOneOnOneParticipant>& participants) {
    bool all = LoadModelPack(device, kFigureDuelCharaModels, 278, 377, models);
    all = LoadModelPack(device, kFigureDuelAnimalModel, 378, 378, models) && all;
    all = LoadModelPack(device, kFigureDuelWeaponModels, 379, 389, models) && all;
    const bool brazier = debateType == 3;
    // Debate type 3 gets the brazier in model slot 390 with texture 458, any other type the candle
    // in 391 with 459. The prop is loaded without being asked for in the lists.
    const int propSlot = brazier ? 390 : 391;
    if (GetModel(propSlot) == nullptr) {
        vhgl::CModelData* prop = FigureResourceLoadModelEntry(brazier ? kFigureBrazierModel : kFigureCandleModel, device,
                                                              modelHeap_.HasHeap() ? &modelHeap_ : nullptr);
        if (prop == nullptr) all = false;
        PutModel(propSlot, prop);
    }
    const int propTexture = brazier ? 458 : 459;
    if (GetTextureSlot(propTexture) == nullptr) {
        vhgl::CDX9TexContext* texture = FigureResourceLoadTextureEntry(brazier ? kFigureBrazierTexture : kFigureCandleTexture);
        if (texture == nullptr) all = false;
        PutTexture(propTexture, texture);
    }
    all = LoadTexturePack(kFigureDuelCharaTextures, 366, 437, textures) && all;
    all = LoadTexturePack(kFigureDuelAnimalTextures, 438, 446, textures) && all;
    all = LoadTexturePack(kFigureDuelWeaponTextures, 447, 457, textures) && all;
    for (int k = 0; k < 34; ++k) BuildComposite(device, 468 + k, 404 + k, 387 + k / 2);
    all = LoadParticipantMotions(participants, true) && all;
    // Here a model that cannot be bound makes the result false, while the loaded figures stay in
    // their slots.
    if (vhgl::CScene* scene = GetViewScene(); scene != nullptr) all = BindAllModels(scene) && all;
    return all;
}

// All the ranges are inclusive. Putting null releases what a slot holds and does nothing to an
// empty one, so this also clears up after a load that got only part of the way.
void CFigureResourceSet::ReleaseSlots(int firstModel, int lastModel, int firstTexture, int lastTexture, int firstMotion,
                                      int lastMotion) {
    for (int n = firstMotion; n <= lastMotion; ++n) PutMotion(n, nullptr);
    // The composites 460-501 point into the scene's textures: they go first.
    for (int s = 501; s >= 460; --s) PutTexture(s, nullptr);
    for (int s = lastTexture; s >= firstTexture; --s) PutTexture(s, nullptr);
    for (int n = firstModel; n <= lastModel; ++n) PutModel(n, nullptr);
}

// Duels and debates share model slots 278-389, texture slots 366-457 and the composites, so
// releasing one empties these for the other as well. Only their motions lie apart, 155-262 here
// and 263-344 for debates.
void CFigureResourceSet::ReleaseDuelFigures() { ReleaseSlots(278, 389, 366, 457, 155, 262); }

// Reaches two slots further than the duel's, to model 391 and texture 459, to take in both props
// whichever debate type was loaded.
void CFigureResourceSet::ReleaseDebateFigures() { ReleaseSlots(278, 391, 366, 459, 263, 344); }

CFigureResourceSet* GetFigureResourceSet() { return g_figureResourceSet.get(); }

void CreateFigureResourceSet() {
    // A second call keeps the existing set and everything loaded into it.
    if (!g_figureResourceSet) g_figureResourceSet = std::make_unique<CFigureResourceSet>();
}

void DestroyFigureResourceSet() { g_figureResourceSet.reset(); }
