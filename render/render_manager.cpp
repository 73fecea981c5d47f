/*
 * Plays visual effects by kind: Init loads a table of kinds, the shader, textures, meshes and one
 * template a kind, and Release gives it all back. A play call only claims a slot in the persistent
 * or the one-shot ring. Each frame then takes three steps over a mask of layers, in this order:
 * UpdateEffectLayers gives waiting slots an instance and advances them, BuildEffectLayers submits
 * them to the layers' display lists, and DrawEffectLayers draws the lists and clears the submitted
 * marks, without which the next update passes those slots by. Layers 1 and 2 share the slots of
 * layer 1.
 */
#include "render/render_manager.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <span>
#include <thread>
#include <vector>

#include "app/archive_pack.h"
#include "app/data_archive.h"
#include "app/game_heap.h"
#include "app/render_targets.h"
#include "engine/device/graphics_device.h"
#include "engine/device/texture.h"
#include "engine/device/texture_context.h"
#include "engine/effect/effect_display_list.h"
#include "engine/effect/effect_mesh.h"
#include "engine/effect/effect_object.h"
#include "engine/effect/effect_shader.h"
#include "engine/effect/effect_system.h"
#include "engine/io/input_stream.h"
#include "engine/scene/scene.h"
#include "engine/shader/shader_decorator.h"
#include "engine/shader/shader_file.h"
#include "engine/shader/shader_hash.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/shader/tone_map.h"
#include "engine/system/matrix.h"
#include "render/display_list_mgr.h"
#include "render/scene_effect_set.h"
#include "render/view_set.h"

namespace {

CRenderManager* g_renderManager = nullptr;
// Stands outside the manager, so the count can still be read after the manager is gone. It rises
// once for each Release that does its work; a holder of a slot pointer that sees it changed knows
// the pointer no longer leads to a live slot.
std::atomic<std::uint32_t> g_effectSlotReleases{0};

constexpr float kLayerNear = 8.0f;
constexpr float kLayerFar = 10000.0f;
constexpr float kLayerFieldOfView = 0.2617994f;  // 15 degrees
// The three borders do different jobs. From layer 6 on, drawing starts on a cleared depth buffer;
// from 7 on, the update tests ordinary slots with the layer lens; from 8 on, high-layer slots are
// built into their layer's own list.
constexpr int kFirstOverlayLayer = 6;
constexpr int kFirstLayerCameraLayer = 7;
constexpr int kFirstHighLayer = 8;
constexpr std::uint32_t kEffectSystemWorkBytes = 2097152;
constexpr std::uint32_t kEffectSlotAllocTag = 44;
constexpr float kEffectDirectionEpsilon = 1.1920929e-5f;
constexpr float kToneMapStartExposure = 4.2f;
constexpr std::uint32_t kEffectScenePass = 4;
constexpr std::uint32_t kEffectAlphaReference = 100;

struct SLayerCapacity {
    std::uint32_t entries;
    std::uint32_t particles;
};
// One row a layer, in layer order, so the row's index is the layer number used everywhere else. A
// new layer needs a row here as well as a higher kEffectLayerCount.
constexpr std::array<SLayerCapacity, kEffectLayerCount> kLayerCapacities = {{{512, 8192},
                                                                             {512, 1024},
                                                                             {512, 1024},
                                                                             {128, 16},
                                                                             {128, 512},
                                                                             {128, 2048},
                                                                             {128, 2048},
                                                                             {128, 2048},
                                                                             {128, 2048},
                                                                             {128, 512},
                                                                             {128, 512},
                                                                             {128, 512},
                                                                             {128, 512},
                                                                             {128, 512}}};

// Slots of these kinds turn on the first no-cull flag of TestVisibility on layers where other
// kinds leave it off. One-shots on layers 1 and 2 and high-layer one-shots pass it as true
// whatever their kind.
bool IsCullExempt(int kind) { return (kind >= 177 && kind <= 179) || (kind >= 260 && kind <= 263); }

// The first fog description of the display-list manager's buffer: the one being read while
// drawing, the one being written while building; none without a manager.
const vhgl::S_FOG_PARAM* EffectLayerFog(bool drawing) {
    const CDisplayListMgr* lists = GetDisplayListMgr();
    if (lists == nullptr) return nullptr;
    return &lists->FirstFog(drawing ? lists->ReadBuffer() : lists->WriteBuffer());
}

// Holds the part of a camera that the layer lens replaces. The camera may be the caller's own, so
// whatever changes its lens has to put these values back before it moves on to the next layer.
struct SSavedLens {
    float nearClip;
    float farClip;
    float fieldOfView;
};

// Puts the fixed 15-degree lens on the camera and hands back the values it replaced, for
// RestoreLens. The matrices are brought up to date at once, so that the visibility tests and
// display lists that follow work with the new lens and not the former one.
SSavedLens UseLayerLens(vhgl::CCamera& camera) {
    const SSavedLens saved{camera.nearClip, camera.farClip, camera.fieldOfView};
    camera.SetClipPlanes(kLayerNear, kLayerFar);
    camera.SetFieldOfView(kLayerFieldOfView);
    (void)camera.UpdateMatrices(false, false);
    return saved;
}

void RestoreLens(vhgl::CCamera& camera, const SSavedLens& saved) {
    camera.SetClipPlanes(saved.nearClip, saved.farClip);
    camera.SetFieldOfView(saved.fieldOfView);
    (void)camera.UpdateMatrices(false, false);
}

// While the state manager or its device is absent, UpdateEffectLayers and BuildEffectLayers return
// at once and DrawEffectLayers skips its layers, so effects simply wait.
bool ShaderStateReady() {
    const vhgl::CShaderStateManager* states = vhgl::PeekShaderStateManager();
    return states != nullptr && states->GetDevice() != nullptr;
}

// A layer's slots: layer 2 takes the slots of layer 1.
int SlotLayerOf(int layer) { return layer == 2 ? 1 : layer; }

// Joins two bytes, the low one first, whatever the machine's byte order and however p is aligned:
// bytes 5 and 1 give 5 + 256 = 261.
std::uint32_t RenderManagerWord16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | (p[1] << 8)); }

// Gives up the array's reference to each object and clears the entry, so a second run over the
// same array releases nothing twice.
template <std::size_t N>
void ReleaseAll(std::array<vhgl::CEffectObject*, N>& objects) {
    for (vhgl::CEffectObject*& o : objects) {
        if (o != nullptr) (void)o->Release();
        o = nullptr;
    }
}

}  // namespace

CRenderManager::CRenderManager() { ResetEffectKinds(kinds); }

CRenderManager::~CRenderManager() {
    Release();
    // A heap that Init took but a failed step left behind.
    if (smallBlock != nullptr) {
        smallHeap.DetachHeap();
        GameHeapFree(smallBlock);
        smallBlock = nullptr;
    }
    if (effectBlock != nullptr) {
        effectHeap.DetachHeap();
        GameHeapFree(effectBlock);
        effectBlock = nullptr;
    }
}

// The kinds are reset first, so a missing archive entry leaves the defaults and not an earlier
// table. The record count is taken from the first two bytes only once the parser has accepted
// them, and before the bytes go back to the game heap.
bool CRenderManager::ReadKindTable() {
    ResetEffectKinds(kinds);
    std::uint32_t size = 0;
    void* bytes = LoadArchiveData(kEffectKindTableEntry, &size);
    if (bytes == nullptr) return false;
    const bool ok = ReadEffectKindTable(bytes, size, kinds);
    if (ok) kindRecordsRead = RenderManagerWord16(static_cast<const std::uint8_t*>(bytes));
    GameHeapFree(bytes);
    return ok;
}

// Refuses to run while either block is held, since a new one would overwrite the only pointer to
// the old. When a later step fails, the blocks already taken stay in their fields, where the
// clean-up finds them.
bool CRenderManager::TakeHeaps() {
    if (effectBlock != nullptr || smallBlock != nullptr) return false;
    effectBlock = GameHeapAlloc(16, kEffectHeapBytes);
    if (effectBlock == nullptr) return false;
    if (!effectHeap.InitHeap(effectBlock, kEffectHeapBytes, 4, 4, 16)) return false;
    smallBlock = GameHeapAlloc(16, kEffectSmallHeapBytes);
    if (smallBlock == nullptr) return false;
    return smallHeap.InitHeap(smallBlock, kEffectSmallHeapBytes, 4, 4, 16);
}

// Needs the effect heap from TakeHeaps. A call when the slots already exist keeps them and reports
// success, so pointers into the rings stay good.
bool CRenderManager::CreateSlots() {
    if (effectBlock == nullptr) return false;
    if (slotBlock != nullptr) return true;
    // One block for both rings: the persistent slots, then the one-shot slots.
    constexpr std::size_t kSlots = kPersistentEffectSlots + kOneShotEffectSlots;
    void* memory = effectHeap.AllocAligned(static_cast<std::int32_t>(kSlots * sizeof(CEffectSlot)), 16,
                                           vhgl::S_ALLOC_TAG{kEffectSlotAllocTag, 0});
    if (memory == nullptr) return false;
    slotBlock = static_cast<CEffectSlot*>(memory);
    std::size_t n = 0;
    // The slots are built in place in one raw block, with n running on from the first ring into
    // the second. For that reason Release calls each destructor by hand and frees slotBlock once;
    // a single slot must never be freed alone.
    for (CEffectSlot*& slot : persistentRing) slot = ::new (&slotBlock[n++]) CEffectSlot();
    for (CEffectSlot*& slot : oneShotRing) slot = ::new (&slotBlock[n++]) CEffectSlot();
    // The gathered lists could still hold pointers into an earlier block, so they are marked stale
    // here whether or not the slot change count has moved.
    liveGathered = false;
    return true;
}

// The stream reads straight from the archive's bytes, so these are freed only after the shader
// file and the stream are done with. A wrong signature, a stream that does not open and a file
// that cannot be read all end the same way: effectShader stays null and the result is false.
bool CRenderManager::CreateEffectShaderFromArchive() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    std::uint32_t size = 0;
    void* bytes = LoadArchiveData(kEffectShaderEntry, &size);
    if (bytes == nullptr) return false;
    // The entry must be a shader library.
    bool library = size >= 4 && std::memcmp(bytes, "LHSV", 4) == 0;
    if (library) {
        vhgl::CByteArrayInputStream stream;
        library = stream.Open(bytes, 0, size);
        // The shader stays for the whole run beside the tone-map blocks, so that the effect heap
        // keeps its room for the effects; the file it is read from is a temporary record.
        vhgl::CShaderFile* file = library ? vhgl::CreateShaderFile(&stream, &smallHeap, &smallHeap) : nullptr;
        stream.Reset();
        if (file != nullptr) {
            effectShader = vhgl::CreateEffectShader(device, file, &smallHeap);
            (void)file->Release();
        }
    }
    GameHeapFree(bytes);
    if (effectShader == nullptr) return false;
    // Binding the scene's colour and depth here is optional. Without a target set the shader still
    // counts as created, and DrawEffectLayers binds the depth texture again before it draws each
    // layer.
    if (RenderTargetSet* targets = GetRenderTargetSet()) {
        static constexpr std::uint32_t kFullRect[4] = {0, 0, 1, 1};
        auto* sceneColour = static_cast<vhgl::CDX9Texture*>(targets->entries[2].textures[0]);
        auto* sceneDepth = static_cast<vhgl::CDX9Texture*>(targets->entries[1].textures[0]);
        effectShader->SetSceneTexture(sceneColour, 0, kFullRect, false);
        effectShader->SetDepthTexture(sceneDepth, 1, kFullRect, false, false);
    }
    return true;
}

// Each part is tried even when an earlier one failed, and the result is judged at the end. The
// textures come first because the templates are loaded against their list. The effectTextures
// field is set even when the result is false, so that Release can drop them.
bool CRenderManager::LoadEffectResources() {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    // The texture pack: every texture is sampled as sRGB.
    vhgl::CDX9TexContext* textures = nullptr;
    {
        std::uint32_t size = 0;
        void* bytes = LoadArchiveData(kEffectTexturePackEntry, &size);
        if (bytes != nullptr) {
            vhgl::CByteArrayInputStream stream;
            if (stream.Open(bytes, 0, size)) textures = device->LoadTexture(&stream, 0, 31);
            stream.Reset();
            GameHeapFree(bytes);
        }
        if (textures != nullptr) {
            for (std::uint32_t i = 0; i < textures->GetCount(); ++i) {
                if (vhgl::S_DX9_GD_TEX_CTX* entry = textures->GetEntry(i)) entry->sampler.srgb = 1;
            }
        }
    }
    // The effect meshes.
    {
        std::uint32_t size = 0;
        void* bytes = LoadArchiveData(kEffectMeshEntry, &size);
        if (bytes != nullptr) {
            vhgl::CByteArrayInputStream stream;
            if (stream.Open(bytes, 0, size)) {
                meshContainer = vhgl::ReadEffectMeshFile(device, &stream, &effectHeap, nullptr);
            }
            stream.Reset();
            GameHeapFree(bytes);
        }
    }
    // The effect files, one template a kind.
    bool pack = false;
    {
        templates.fill(nullptr);
        CArchivePack files;
        pack = files.Load(kEffectFilePackEntry);
        vhgl::S_DX9_GD_TEX_CTX_LIST* list = textures != nullptr ? textures->GetList() : nullptr;
        for (int k = 0; pack && k < kEffectKindCount; ++k) {
            const std::uint16_t index = kinds[static_cast<std::size_t>(k)].fileIndex;
            // A kind without a file, an index past the end of the pack or a stream that does not
            // open only leaves that kind's template null. The load as a whole can still succeed;
            // InstantiateEffect later turns the kind down.
            if (index == kEffectKindNoFile || index >= files.GetCount()) continue;
            vhgl::CByteArrayInputStream stream;
            if (!stream.Open(files.GetItem(index), 0, files.GetItemSize(index))) continue;
            templates[static_cast<std::size_t>(k)] = LoadTemplate(&stream, list);
            stream.Reset();
        }
    }
    const bool ok = textures != nullptr && meshContainer != nullptr && pack;
    effectTextures = textures;
    return ok;
}

vhgl::CEffectObject* CRenderManager::LoadTemplate(vhgl::IInputStream* stream, vhgl::S_DX9_GD_TEX_CTX_LIST* textures) {
    vhgl::CEffectObject* effect = effectSystem->LoadEffect(stream, textures, &effectHeap);
    // A template only ever gives instances, each with particle pages of its own, so the pages
    // loading made for it go back to the effect heap for the instances.
    vhgl::ReleasePrototypePools(effect);
    return effect;
}

// The parameter and the accessory live in the small heap until Release, which undoes the steps in
// reverse: it withdraws the current parameter, destroys the accessory and then releases the
// parameter.
bool CRenderManager::SetupToneMap() {
    toneMapParameter = vhgl::CreateToneMapParameter(&smallHeap);
    if (toneMapParameter == nullptr) return false;
    toneMapAccessoryBlock = smallHeap.AllocAligned(static_cast<std::int32_t>(sizeof(vhgl::CToneMapAccessory)), 16,
                                                   vhgl::S_ALLOC_TAG{kEffectSlotAllocTag, 0});
    if (toneMapAccessoryBlock == nullptr) return false;
    toneMapAccessory = ::new (toneMapAccessoryBlock) vhgl::CToneMapAccessory();
    vhgl::SetCurrentToneMapParameter(toneMapParameter);
    // The accessory's options: "Type" 3 and "Exposure" 1, as a material record would give them.
    constexpr std::uint32_t kOptionRecordBytes = 12 + 2 * 8 + 1;
    auto* record = static_cast<std::uint8_t*>(
        smallHeap.AllocAligned(static_cast<std::int32_t>(kOptionRecordBytes), 16, vhgl::S_ALLOC_TAG{kEffectSlotAllocTag, 0}));
    // The record is only scratch memory. If the heap has no room for it, the options go unchecked
    // and the set-up still succeeds.
    if (record != nullptr) {
        const std::uint32_t words[7] = {0, 0, 2, vhgl::HashAccessoryName("Type"), 3, vhgl::HashAccessoryName("Exposure"),
                                        1};
        std::memcpy(record, words, sizeof words);
        record[sizeof words] = 0;
        (void)vhgl::CheckToneMapOptions(record);
        smallHeap.Free(record);
    }
    // Comes after the option check so that the start exposure is what stands in the end, whatever
    // the check left in the parameter. The dirty mark is set only when the value really changes.
    if (toneMapParameter->fixedExposure != kToneMapStartExposure) {
        toneMapParameter->fixedExposure = kToneMapStartExposure;
        toneMapParameter->dirty = 1;
    }
    return true;
}

// A list that cannot be made does not stop the loop; the result turns false, and the lists that
// were made stay in layerLists for Release. The last size is four times the particle count, so
// layer 0 asks for 512 entries, 8192 particles and 32768.
bool CRenderManager::CreateEffectSystemAndLists(vhgl::CDX9GraphicsDevice* device) {
    const vhgl::S_EFFECT_SYSTEM_SETTINGS settings{kEffectSystemWorkBytes};
    effectSystem = vhgl::CreateEffectSystem(device, &settings, &effectHeap);
    if (effectSystem == nullptr) return false;
    bool lists = true;
    for (int i = 0; i < kEffectLayerCount; ++i) {
        const SLayerCapacity& c = kLayerCapacities[static_cast<std::size_t>(i)];
        layerLists[static_cast<std::size_t>(i)] =
            effectSystem->CreateDisplayList(c.entries, c.particles, 1, &effectHeap, 4 * c.particles, 0);
        lists = lists && layerLists[static_cast<std::size_t>(i)] != nullptr;
    }
    return lists;
}

// The steps follow what each needs: the heaps before anything allocated from them, and the effect
// system before LoadEffectResources, whose templates it loads. A failed step returns at once and
// leaves what was made so far for Release. The flag is set before the first step, so after a
// failure another Init is refused until Release has run.
std::int32_t CRenderManager::Init() {
    if (initialised) return kRenderManagerFailed;
    initialised = true;
    if (!ReadKindTable()) return kRenderManagerFailed;
    if (!TakeHeaps()) return kRenderManagerFailed;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return kRenderManagerFailed;
    const vhgl::S_DX9_GD_DISPLAY_PARAM& display = device->DisplayParams();
    // Divides as floats, so 1280 by 720 gives about 1.78 where whole numbers would give 1. A
    // height of 0 falls back to a square view instead of dividing by zero.
    const float aspect = display.height != 0 ? static_cast<float>(display.width) / static_cast<float>(display.height)
                                             : 1.0f;
    camera.SetLookAt({0, 100, 100, 1}, {0, 0, 0, 1}, {0, 1, 0, 0}, 0.0f, kLayerFieldOfView, 1.0f, kLayerFar, aspect,
                     1.0f);
    sceneContext = vhgl::CreateSceneContext(vhgl::ContextCapacityWord(1, 0, 0, 0, false), &effectHeap);
    if (sceneContext == nullptr) return kRenderManagerFailed;
    {
        const float light[8] = {0.0f, 1.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f};
        sceneContext->SetLightGroup0(1, light);
    }
    if (!CreateEffectShaderFromArchive()) return kRenderManagerFailed;
    if (!CreateEffectSystemAndLists(device)) return kRenderManagerFailed;
    if (!LoadEffectResources()) return kRenderManagerFailed;
    if (!CreateSlots()) return kRenderManagerFailed;
    if (!SetupToneMap()) return kRenderManagerFailed;
    return 0;
}

// Blocks until the layer lists have finished building. It has to come before slots are stopped or
// freed, because a build still under way may be reading their effects.
void CRenderManager::WaitForLayerLists() {
    for (vhgl::CDX9EffectDisplayList* list : layerLists) {
        if (list != nullptr) list->WaitForBuild();
    }
}

// Takes things down with the users before what they use: slots, then templates, then textures,
// meshes, lists and the system, and the heaps last. The null checks let it clean up after an Init
// that stopped half-way, and clearing the flag at the end makes a new Init possible.
void CRenderManager::Release() {
    if (!initialised) return;
    // Only the manager's own parameter is withdrawn. If other code has made a different one
    // current since, that one stays in place.
    if (vhgl::GetCurrentToneMapParameter() == toneMapParameter) vhgl::SetCurrentToneMapParameter(nullptr);
    if (toneMapAccessory != nullptr) {
        toneMapAccessory->~CToneMapAccessory();
        smallHeap.Free(toneMapAccessoryBlock);
        toneMapAccessory = nullptr;
        toneMapAccessoryBlock = nullptr;
    }
    if (toneMapParameter != nullptr) (void)toneMapParameter->Release();
    toneMapParameter = nullptr;
    WaitForLayerLists();
    auto freeSlot = [&](CEffectSlot*& slot) {
        if (slot == nullptr) return;
        slot->Reset(false);
        slot->~CEffectSlot();
        slot = nullptr;
    };
    for (CEffectSlot*& slot : persistentRing) freeSlot(slot);
    for (CEffectSlot*& slot : oneShotRing) freeSlot(slot);
    // Raised only after the ring entries are cleared. The read in GetEffectSlotReleases acquires
    // what this releases, so a thread that sees the new count also sees the cleared entries.
    g_effectSlotReleases.fetch_add(1, std::memory_order_acq_rel);
    if (slotBlock != nullptr) effectHeap.Free(slotBlock);
    slotBlock = nullptr;
    liveGathered = false;
    livePersistentCount = 0;
    liveOneShotCount = 0;
    // The scenes' sets gave the templates of their kinds; the manager's own ones go as well.
    ReleaseAll(templates);
    // An entry here is filled only while a scene has taken over that kind. In that case templates
    // holds the scene's object and this array the manager's, so both are released, each from its
    // own array.
    ReleaseAll(ownTemplates);
    sceneKinds.fill(false);
    if (effectTextures != nullptr) (void)effectTextures->Release();
    effectTextures = nullptr;
    if (meshContainer != nullptr) (void)meshContainer->Release();
    meshContainer = nullptr;
    for (vhgl::CDX9EffectDisplayList*& list : layerLists) {
        if (list != nullptr) (void)list->Release();
        list = nullptr;
    }
    if (effectSystem != nullptr) effectSystem->Release();
    effectSystem = nullptr;
    if (effectShader != nullptr) {
        // Unbinds the render targets' textures first. Should another holder keep the shader alive
        // past this Release, it no longer points at textures the manager does not own.
        effectShader->SetSceneTexture(nullptr, 0, nullptr, false);
        effectShader->SetDepthTexture(nullptr, 1, nullptr, false, false);
        (void)effectShader->Release();
        effectShader = nullptr;
    }
    if (sceneContext != nullptr) (void)sceneContext->Release();
    sceneContext = nullptr;
    if (smallBlock != nullptr) {
        // The objects released above were allocated from these heaps, which is why the heaps go
        // last. Each heap works inside its block, so it is reset and detached before the block
        // returns to the game heap.
        smallHeap.Reset();
        smallHeap.DetachHeap();
        GameHeapFree(smallBlock);
        smallBlock = nullptr;
    }
    if (effectBlock != nullptr) {
        effectHeap.Reset();
        effectHeap.DetachHeap();
        GameHeapFree(effectBlock);
        effectBlock = nullptr;
    }
    initialised = false;
}

// ---------------------------------------------------------------------------------------------
// Playing

CEffectSlot* CRenderManager::FindFreePersistentSlot() {
    // The search starts at the running counter and goes once round the ring. The counter can equal
    // the ring's size, and the modulo folds that back to index 0. When every slot is busy the
    // result is null: a persistent effect does not push another one out.
    for (std::uint32_t n = 0; n < kPersistentEffectSlots; ++n) {
        CEffectSlot* slot = persistentRing[(persistentCounter + n) % kPersistentEffectSlots];
        if (slot != nullptr && slot->IsFree()) return slot;
    }
    return nullptr;
}

// Takes the first free slot from the running counter on. With none free it gives up a slot in use
// whose rank number is at least that of the new kind, and resets it before handing it out. If no
// slot qualifies the result is null and the new effect is not played.
CEffectSlot* CRenderManager::FindOneShotSlot(int kind) {
    if (kind < 0 || kind >= kEffectKindCount) return nullptr;
    // The priorities compare as unsigned numbers after sign extension, so a negative priority
    // ranks above every positive one.
    const auto rank = [&](int k) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(kinds[static_cast<std::size_t>(k)].priority));
    };
    const std::uint32_t wanted = rank(kind);
    CEffectSlot* candidate = nullptr;
    for (std::uint32_t n = 0; n < kOneShotEffectSlots; ++n) {
        CEffectSlot* slot = oneShotRing[(oneShotCounter + n) % kOneShotEffectSlots];
        if (slot == nullptr) continue;
        if (slot->IsFree()) return slot;
        // A smaller number is harder to push out: a new effect of rank 3 can replace one of rank 3
        // or 5 but not one of rank 2. A priority of -1 becomes 4294967295, so any kind can replace
        // it. Later matches overwrite earlier ones, so the last match of the walk is the one that
        // goes.
        if (slot->kind >= 0 && slot->kind < kEffectKindCount && rank(slot->kind) >= wanted) candidate = slot;
    }
    if (candidate != nullptr) candidate->Reset(false);
    return candidate;
}

// Only claims a slot and fills it in; the effect's instance is made later by UpdateEffectLayers,
// when the slot's layer is in its mask. The kind's one-shot flag chooses the ring, and with it
// whether a full ring may push something out.
CEffectSlot* CRenderManager::PlayEffect(int kind, const vhgl::S_MATRIX& matrix, CEffectSlot** ownerHandle,
                                        int layer) {
    if (kind < 0 || kind >= kEffectKindCount) return nullptr;
    const SEffectKind& k = kinds[static_cast<std::size_t>(kind)];
    const bool high = (k.flags & kEffectKindHighLayer) != 0;
    const bool preRoll = (k.flags & kEffectKindPreRoll) != 0;
    CEffectSlot* slot = nullptr;
    if ((k.flags & kEffectKindOneShot) != 0) {
        slot = FindOneShotSlot(kind);
        if (slot != nullptr) {
            slot->Setup(kind, matrix, layer, true, high, preRoll, ownerHandle);
            oneShotCounter = oneShotCounter >= kOneShotEffectSlots ? 0 : oneShotCounter + 1;
        }
    } else {
        slot = FindFreePersistentSlot();
        if (slot != nullptr) {
            slot->Setup(kind, matrix, layer, false, high, preRoll, ownerHandle);
            persistentCounter = persistentCounter >= kPersistentEffectSlots ? 0 : persistentCounter + 1;
        }
    }
    // The slot is handed only to a caller that gave an owner handle. Without one the result is
    // null even when the effect was placed, so null is no sign of failure there.
    return ownerHandle != nullptr ? slot : nullptr;
}

// Rows 0 to 2 are the effect's axes and row 3 its position. The z axis follows the direction, x is
// up crossed with z, and y is z crossed with x. Direction (3, 0, 4) has length 5, which gives z =
// (0.6, 0, 0.8), x = (0.8, 0, -0.6) and y = (0, 1, 0).
vhgl::S_MATRIX EffectPlacement(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& direction, float sx, float sy,
                               float sz) {
    vhgl::S_MATRIX m = vhgl::MatrixIdentity();
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A direction of almost no length, such as the one PlayEffectAtOrigin passes, cannot be
    // normalised. The matrix then stays the identity with the position set, and the scales are not
    // applied.
    if (length < -kEffectDirectionEpsilon || length > kEffectDirectionEpsilon) {
        const float z[3] = {direction.x / length, direction.y / length, direction.z / length};
        // x = normalise(up x z) with up (0, 1, 0).
        float x[3] = {z[2], 0.0f, -z[0]};
        const float xl = std::sqrt(x[0] * x[0] + x[2] * x[2]);
        if (xl > 0.0f) {
            x[0] /= xl;
            x[2] /= xl;
        }
        const float y[3] = {z[1] * x[2] - z[2] * x[1], z[2] * x[0] - z[0] * x[2], z[0] * x[1] - z[1] * x[0]};
        for (int c = 0; c < 3; ++c) {
            m.m[0][c] = x[c];
            m.m[1][c] = y[c];
            m.m[2][c] = z[c];
        }
        // Multiplies by column, so sx, sy and sz stretch along the axes of the space the effect is
        // placed in, not along the effect's own turned axes.
        for (int r = 0; r < 3; ++r) {
            m.m[r][0] *= sx;
            m.m[r][1] *= sy;
            m.m[r][2] *= sz;
        }
    }
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    // The position's w is copied as it stands, so callers pass 1 to get an ordinary placement
    // matrix, as PlayEffectAtOrigin does.
    m.m[3][3] = position.w;
    return m;
}

namespace {

// Along z, EffectPlacement works out x = (1, 0, 0) and y = (0, 1, 0), so the effect is not turned.
// A zero direction would not turn it either, but would drop the scale that
// PlayEffectAtPositionScaled passes.
constexpr vhgl::S_VECTOR4 kEffectForward{0.0f, 0.0f, 1.0f, 0.0f};

}  // namespace

CEffectSlot* CRenderManager::PlayEffectAt(int kind, const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& direction,
                                          float horizontalScale, float verticalScale, CEffectSlot** ownerHandle,
                                          int layer) {
    const vhgl::S_MATRIX m = EffectPlacement(position, direction, horizontalScale, verticalScale, horizontalScale);
    if (kind < 0) return nullptr;
    return PlayEffect(kind, m, ownerHandle, layer);
}

CEffectSlot* CRenderManager::PlayEffectScaled(int kind, const vhgl::S_VECTOR4& position,
                                              const vhgl::S_VECTOR4& direction, float scaleX, float scaleY,
                                              float scaleZ, CEffectSlot** ownerHandle, int layer) {
    const vhgl::S_MATRIX m = EffectPlacement(position, direction, scaleX, scaleY, scaleZ);
    if (kind < 0) return nullptr;
    return PlayEffect(kind, m, ownerHandle, layer);
}

CEffectSlot* CRenderManager::PlayEffectAtOrigin(int kind, CEffectSlot** ownerHandle, int layer) {
    return PlayEffectAt(kind, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, ownerHandle, layer);
}

CEffectSlot* CRenderManager::PlayEffectAtPosition(int kind, const vhgl::S_VECTOR4& position,
                                                  CEffectSlot** ownerHandle, int layer) {
    return PlayEffectAt(kind, position, kEffectForward, 1.0f, 1.0f, ownerHandle, layer);
}

CEffectSlot* CRenderManager::PlayEffectAtPositionScaled(int kind, const vhgl::S_VECTOR4& position,
                                                        CEffectSlot** ownerHandle, int layer, float scale) {
    return PlayEffectAt(kind, position, kEffectForward, scale, scale, ownerHandle, layer);
}

// Slots with a running effect are reset; the others are overwritten with a fresh slot, which also
// drops plays that were still waiting to start. It does not wait for the layer lists itself, so
// StopAllEffects does that first.
void CRenderManager::FreeAllSlots() {
    auto stop = [](CEffectSlot* slot) {
        if (slot == nullptr) return;
        if (slot->effect != nullptr) {
            slot->Reset(true);
            return;
        }
        *slot = CEffectSlot();
    };
    for (CEffectSlot* slot : persistentRing) stop(slot);
    for (CEffectSlot* slot : oneShotRing) stop(slot);
}

void CRenderManager::StopAllEffects() {
    if (effectSystem != nullptr) WaitForLayerLists();
    FreeAllSlots();
}

// Clears the running and the waiting slots of the kind in both rings. The scene calls run it
// before a template is exchanged, so that no slot carries on with an instance of the template
// being put aside.
void CRenderManager::StopEffectsOfKind(int kind) {
    WaitForLayerLists();
    for (auto* ring : {persistentRing.data(), oneShotRing.data()}) {
        const std::size_t count = ring == persistentRing.data() ? persistentRing.size() : oneShotRing.size();
        for (std::size_t i = 0; i < count; ++i) {
            CEffectSlot* slot = ring[i];
            if (slot != nullptr && !slot->IsFree() && slot->kind == kind) slot->Reset(true);
        }
    }
}

// Exchanges templates kind by kind and returns how many were exchanged. A kind that is already
// taken over is skipped, be it by an earlier call or by an earlier entry of the same set, so the
// first one wins until ReleaseSceneEffects runs.
int CRenderManager::LoadSceneEffects(const void* bytes, std::size_t size) {
    std::vector<SSceneEffect> effects;
    if (!initialised || effectSystem == nullptr || !ReadSceneEffectSet(bytes, size, &effects)) return 0;
    vhgl::S_DX9_GD_TEX_CTX_LIST* list = effectTextures != nullptr ? effectTextures->GetList() : nullptr;
    int given = 0;
    for (const SSceneEffect& e : effects) {
        const auto k = static_cast<std::size_t>(e.kind);
        if (sceneKinds[k]) continue;
        vhgl::CByteArrayInputStream stream;
        if (!stream.Open(e.file, 0, e.size)) continue;
        vhgl::CEffectObject* effect = LoadTemplate(&stream, list);
        stream.Reset();
        if (effect == nullptr) continue;
        // Reached only once the new template has loaded. An entry that cannot be read therefore
        // leaves the kind's running effects and its present template untouched.
        StopEffectsOfKind(e.kind);
        ownTemplates[k] = templates[k];
        templates[k] = effect;
        sceneKinds[k] = true;
        ++given;
    }
    return given;
}

void CRenderManager::ReleaseSceneEffects() {
    for (std::size_t k = 0; k < sceneKinds.size(); ++k) {
        if (!sceneKinds[k]) continue;
        StopEffectsOfKind(static_cast<int>(k));
        if (templates[k] != nullptr) (void)templates[k]->Release();
        // Puts the manager's own template back even when it is null; a kind that had no effect
        // file before the scene then has none again.
        templates[k] = ownTemplates[k];
        ownTemplates[k] = nullptr;
        sceneKinds[k] = false;
    }
}

bool CRenderManager::IsSceneEffect(int kind) const {
    return kind >= 0 && kind < kEffectKindCount && sceneKinds[static_cast<std::size_t>(kind)];
}

// The result can be false with an instance already in out: a kind that needs meshes is refused
// when there is no mesh container. The caller must therefore look at out after a failure and
// release what it finds, as TryStartSlot does.
bool CRenderManager::InstantiateEffect(int kind, vhgl::CEffectObject** out) {
    if (kind < 0 || kind >= kEffectKindCount) return false;
    vhgl::CEffectObject* prototype = templates[static_cast<std::size_t>(kind)];
    if (prototype == nullptr || effectSystem == nullptr) return false;
    vhgl::CEffectObject* instance = effectSystem->InstantiateEffect(prototype, &effectHeap);
    if (out != nullptr) *out = instance;
    if (instance == nullptr) return false;
    if ((kinds[static_cast<std::size_t>(kind)].flags & kEffectKindNeedsMeshes) != 0) {
        if (meshContainer == nullptr) return false;
        instance->SetMeshContainer(meshContainer);
    }
    return true;
}

void CRenderManager::TryStartSlot(CEffectSlot* slot, const vhgl::S_CAMERA& view, int forLayer, bool oneShotRingPass,
                                  bool noCullA, bool noCullB) {
    // The free test has to come before the next line, which uses the slot's kind as an index into
    // the table.
    if (slot == nullptr || slot->layer != forLayer || slot->IsFree()) return;
    const bool oneShotKind = (kinds[static_cast<std::size_t>(slot->kind)].flags & kEffectKindOneShot) != 0;
    if (oneShotKind != oneShotRingPass) return;
    if (!slot->TestVisibility(view, noCullA, noCullB)) return;
    vhgl::CEffectObject* instance = nullptr;
    if (InstantiateEffect(slot->kind, &instance) && slot->Start(instance)) return;
    // An instance made but refused goes back.
    if (instance != nullptr) (void)instance->Release();
    // A one-shot that cannot start is given up, while a persistent slot stays claimed and is tried
    // again at the next update. A slot that failed the visibility test has already left above and
    // does not come here.
    if (slot->oneShot) slot->Reset(false);
}

// ---------------------------------------------------------------------------------------------
// The per-frame steps

void CRenderManager::GatherLiveSlots() {
    // Most frames start and end no effect: the lists of the last walk still hold.
    if (liveGathered && liveGatheredAt == EffectSlotChangeCount()) return;
    liveGathered = true;
    // The count is read before the walk, so a slot that changes meanwhile makes the lists stale at
    // the next call instead of going unnoticed.
    liveGatheredAt = EffectSlotChangeCount();
    livePersistentCount = 0;
    for (CEffectSlot* slot : persistentRing) {
        if (slot != nullptr && !slot->IsFree()) livePersistent[livePersistentCount++] = slot;
    }
    liveOneShotCount = 0;
    for (CEffectSlot* slot : oneShotRing) {
        if (slot != nullptr && !slot->IsFree()) liveOneShot[liveOneShotCount++] = slot;
    }
}

void CRenderManager::UpdateEffectLayers(vhgl::CCamera* viewCamera, std::uint32_t mask, float frameTime) {
    if (!ShaderStateReady() || effectSystem == nullptr) return;
    vhgl::CCamera& cam = viewCamera != nullptr ? *viewCamera : camera;
    // Gathered once for the whole step. A one-shot that fails to start is freed while it is still
    // in the list, which is why the helpers below ask again whether a slot is free.
    GatherLiveSlots();
    const std::span<CEffectSlot* const> persistent(livePersistent.data(), livePersistentCount);
    const std::span<CEffectSlot* const> oneShot(liveOneShot.data(), liveOneShotCount);
    // Starts a persistent effect without a visibility test, setting visible and detailLevel
    // directly. A slot that already has its effect only gets these two values again, and one whose
    // start fails is left for the next update.
    auto startPersistent = [&](CEffectSlot* slot) {
        if (slot->IsFree() || (kinds[static_cast<std::size_t>(slot->kind)].flags & kEffectKindOneShot) != 0) return;
        slot->visible = true;
        slot->detailLevel = 2;
        if (slot->effect != nullptr) return;
        vhgl::CEffectObject* instance = nullptr;
        if (InstantiateEffect(slot->kind, &instance) && slot->Start(instance)) return;
        if (instance != nullptr) (void)instance->Release();
    };
    // The first pass starts ordinary slots, those without the high-layer mark. Layers below 7 are
    // tested with the camera's own lens; the lens is saved and restored for every layer, so one
    // layer's change does not reach the next.
    for (int i = 0; i < kEffectLayerCount; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        effectSystem->SetCamera(cam);
        const SSavedLens saved{cam.nearClip, cam.farClip, cam.fieldOfView};
        if (i >= kFirstLayerCameraLayer) (void)UseLayerLens(cam);
        // Either layer's bit is enough to start the slots kept under layer 1. With both bits set,
        // the second round finds the persistent ones already started and leaves their instances
        // alone.
        const bool shared = i == 1 || i == 2;
        for (CEffectSlot* slot : persistent) {
            if (slot == nullptr || slot->highLayer) continue;
            if (shared) {
                if (slot->layer == 1) startPersistent(slot);
            } else {
                TryStartSlot(slot, cam, i, false, IsCullExempt(slot->kind), false);
            }
        }
        for (CEffectSlot* slot : oneShot) {
            if (slot == nullptr || slot->highLayer) continue;
            if (shared) {
                TryStartSlot(slot, cam, 1, true, true, false);
            } else {
                TryStartSlot(slot, cam, i, true, IsCullExempt(slot->kind), false);
            }
        }
        RestoreLens(cam, saved);
    }
    // The second pass starts the high-layer slots, here with the layer lens on every layer, and
    // then advances the slots of both kinds. Advancing last lets an effect that was started in
    // this call move on in the same frame.
    for (int i = 0; i < kEffectLayerCount; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        const SSavedLens saved = UseLayerLens(cam);
        effectSystem->SetCamera(cam);
        const int slotLayer = SlotLayerOf(i);
        for (CEffectSlot* slot : persistent) {
            if (slot != nullptr && slot->highLayer && slot->layer == slotLayer) startPersistent(slot);
        }
        for (CEffectSlot* slot : oneShot) {
            if (slot != nullptr && slot->highLayer) TryStartSlot(slot, cam, slotLayer, true, true, false);
        }
        auto advance = [&](CEffectSlot* slot) {
            if (slot == nullptr) return;
            slot->Retire(i);
            // Compares with i and not with the shared slot layer, so with layers 1 and 2 both in
            // the mask a slot of layer 1 advances once and not twice. A submitted slot is held
            // still until DrawEffectLayers has cleared its mark.
            if (slot->layer == i && !slot->IsSubmitted()) slot->Update(frameTime);
        };
        for (CEffectSlot* slot : persistent) advance(slot);
        for (CEffectSlot* slot : oneShot) advance(slot);
        RestoreLens(cam, saved);
    }
}

void CRenderManager::BuildEffectLayers(vhgl::CCamera* viewCamera, std::uint32_t mask) {
    if (!ShaderStateReady() || effectSystem == nullptr) return;
    vhgl::CCamera& cam = viewCamera != nullptr ? *viewCamera : camera;
    GatherLiveSlots();
    const std::span<CEffectSlot* const> persistent(livePersistent.data(), livePersistentCount);
    const std::span<CEffectSlot* const> oneShot(liveOneShot.data(), liveOneShotCount);
    for (int i = 0; i < kEffectLayerCount; ++i) {
        if ((mask & (1u << i)) == 0) continue;
        const SSavedLens saved{cam.nearClip, cam.farClip, cam.fieldOfView};
        const int slotLayer = SlotLayerOf(i);
        // Submitting and ending happen only when the list could be begun. For layer 2 the slot
        // layer is 1, so the same slots go into list 1 and list 2 when both are in the mask.
        if (effectSystem->BeginDisplayList(layerLists[static_cast<std::size_t>(i)], &cam, EffectLayerFog(false),
                                           sceneContext)) {
            for (CEffectSlot* slot : persistent) {
                if (slot != nullptr && !slot->highLayer) slot->Submit(effectSystem, slotLayer);
            }
            for (CEffectSlot* slot : oneShot) {
                if (slot != nullptr && !slot->highLayer) slot->Submit(effectSystem, slotLayer);
            }
            effectSystem->EndDisplayList();
        }
        RestoreLens(cam, saved);
    }
    for (int i = 0; i < kEffectLayerCount; ++i) {
        // High-layer slots of layers 0 to 2 go into list 7, so they show only when layer 7 is
        // drawn, over a cleared depth buffer. Layers 8 and up use their own lists, and 3 to 7 are
        // passed over. A marked slot of layer 1, for example, gives listLayer 7 and slotLayer 1.
        if ((mask & (1u << i)) == 0 || (i > 2 && i < kFirstHighLayer)) continue;
        const SSavedLens saved = UseLayerLens(cam);
        const int listLayer = i <= 2 ? kFirstLayerCameraLayer : i;
        const int slotLayer = SlotLayerOf(i);
        if (effectSystem->BeginDisplayList(layerLists[static_cast<std::size_t>(listLayer)], &cam, nullptr,
                                           sceneContext)) {
            for (CEffectSlot* slot : persistent) {
                if (slot != nullptr && slot->highLayer) slot->Submit(effectSystem, slotLayer);
            }
            for (CEffectSlot* slot : oneShot) {
                if (slot != nullptr && slot->highLayer) slot->Submit(effectSystem, slotLayer);
            }
            effectSystem->EndDisplayList();
        }
        RestoreLens(cam, saved);
    }
}

void CRenderManager::DrawEffectLayers(std::uint32_t mask, bool stencilEnable) {
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    if (device == nullptr) return;
    // The device's state is captured before the first change and applied again at the end, so a
    // return added between the two would leave the settings below in force for whatever is drawn
    // next.
    vhgl::S_DX9_RENDER_STATE saved;
    saved.Assign(device);
    device->SetAlphaBlendEnable(0, 1);
    device->SetAlphaTestEnable(1);
    device->SetAlphaTest(4, kEffectAlphaReference);  // greater
    device->SetColorWriteEnable(0, 1, 1);
    device->SetDepthWrite(1);
    device->SetScissorTestEnable(0);
    device->SetStencilEnable(stencilEnable ? 1 : 0);
    device->SetDepthTest(1);
    device->SetDepthFunc(3);  // less or equal
    device->SetFillMode(3);
    device->SetBlendMode(vhgl::kDefaultBlendWord);
    device->SetShadeMode(2);
    // With the stencil on, its function, operations and write mask are left as the caller set
    // them, so the caller has to prepare them first. Only the plain case sets neutral ones.
    if (!stencilEnable) {
        device->SetStencilFunc(7, 0, 0xFFFFFFFFu);  // always
        device->SetStencilOps(0, 0, 0);
        device->SetStencilWriteMask(0xFFFFFFFFu);
    }
    device->SetCullMode(2);
    if (ShaderStateReady() && effectSystem != nullptr) {
        device->SetCullMode(1);
        ViewSet& views = GetViewSet();
        bool depthCleared = false;
        for (int i = 0; i < kEffectLayerCount; ++i) {
            if ((mask & (1u << i)) == 0) continue;
            // The first overlay layer in the mask clears the depth to 1, the farthest value, so
            // the scene cannot hide the overlays. Later ones do not clear again and still test
            // against each other: with layers 5, 6 and 7, only 6 clears.
            if (i >= kFirstOverlayLayer && !depthCleared) {
                device->ApplyRenderTargets();
                device->FlushPrimitiveBatch();
                device->Clear(vhgl::kClearDepth, 0, 1.0f, 0);
                depthCleared = true;
            }
            vhgl::CSceneContext* lights = views.passContexts[kEffectScenePass];
            const bool open = views.scene != nullptr &&
                              views.scene->BeginPass(*effectSystem->Camera(),
                                                     EffectLayerFog(true), lights);
            if (effectShader != nullptr) {
                if (RenderTargetSet* targets = GetRenderTargetSet()) {
                    static constexpr std::uint32_t kFullRect[4] = {0, 0, 1, 1};
                    effectShader->SetDepthTexture(static_cast<vhgl::CDX9Texture*>(targets->entries[1].textures[0]), 1,
                                                  kFullRect, false, false);
                }
                (void)effectSystem->DrawDisplayList(layerLists[static_cast<std::size_t>(i)], effectShader, lights, 0,
                                                    nullptr);
            }
            // Closes only a pass that was really opened. The list is drawn even when there was no
            // scene or its pass did not begin.
            if (open) views.scene->EndPass();
            const int slotLayer = SlotLayerOf(i);
            // Runs even when there was no shader to draw with; otherwise the marks would stay and
            // UpdateEffectLayers would stop advancing these slots. Drawing layer 2 clears the
            // marks of layer 1's slots.
            for (CEffectSlot* slot : persistentRing) {
                if (slot != nullptr && slot->layer == slotLayer) slot->ClearSubmitted();
            }
            for (CEffectSlot* slot : oneShotRing) {
                if (slot != nullptr && slot->layer == slotLayer) slot->ClearSubmitted();
            }
        }
    }
    saved.Apply(device);
}

// ---------------------------------------------------------------------------------------------
// The global manager

CRenderManager* CreateRenderManager() {
    // Makes the one manager on the first call and returns the same one afterwards. It only
    // constructs it; loading is left to a separate call of Init.
    if (g_renderManager != nullptr) return g_renderManager;
    g_renderManager = GameNew<CRenderManager>();
    return g_renderManager;
}

CRenderManager* GetRenderManager() { return g_renderManager; }

std::uint32_t GetEffectSlotReleases() { return g_effectSlotReleases.load(std::memory_order_acquire); }

// Gives back the resources but keeps the object, so GetRenderManager still returns it and Init can
// be run on it again.
void ReleaseRenderManager() {
    if (g_renderManager != nullptr) g_renderManager->Release();
}

// Deleting runs the destructor, which calls Release itself, so no separate ReleaseRenderManager is
// needed before.
void DestroyRenderManager() {
    GameDelete(g_renderManager);
    g_renderManager = nullptr;
}

// Takes the caller's variable by reference because its address is the proof of ownership. It must
// be the same variable that was given as owner handle; a copy of the pointer does not pass the
// test, so the effect plays on and only the copy is set to null.
void ReleaseEffectSlot(CEffectSlot*& slot) {
    // A slot that has gone to another owner is only forgotten.
    if (slot != nullptr && slot->IsOwnedBy(&slot)) StopEffectSlot(slot, false, true);
    slot = nullptr;
}
