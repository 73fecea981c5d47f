// The render manager: the one global object through which game code plays particle effects and
// every screen draws them. It owns the effect system, the effect resources of the 423 effect
// kinds read from the data archive (kind table, effect files, meshes, textures), the two rings of
// effect slots (render/effect_slot.h), fourteen effect layers with one display list each, a
// camera of its own, a one-light scene context, the effect shader and the tone-map parameter
// block. Its memory comes from two fixed heaps taken from the game heap at Init.
//
// Each screen frame that shows effects calls update (start, cull, advance and retire the slots of
// the selected layers), build (fill each selected layer's display list) and draw (render each
// selected layer in its own scene pass). Layers are chosen by a 16-bit mask, bit i for layer i;
// bits 14 and 15 mean nothing. Layer 2 draws the slots of layer 1 a second time; layers 6 to 13
// draw over the scene (the depth buffer is cleared once before the first of them).
//
// Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/scene/camera.h"
#include "engine/system/allocator.h"
#include "render/effect_kind_table.h"
#include "render/effect_slot.h"

namespace vhgl {
class CDX9GraphicsDevice;
class CDX9EffectDisplayList;
class CDX9TexContext;
class CEffectMeshContainer;
class CEffectSystem;
class CSceneContext;
class IInputStream;
class CToneMapAccessory;
class CToneMapParameter;
class CVHGLEffectShader;
template <class T>
class CShaderDecorator;
struct S_DX9_GD_TEX_CTX_LIST;
}  // namespace vhgl

inline constexpr std::int32_t kRenderManagerFailed = static_cast<std::int32_t>(0x80004005u);
inline constexpr int kPersistentEffectSlots = 4096;
inline constexpr int kOneShotEffectSlots = 96;
inline constexpr std::size_t kEffectHeapBytes = 15728640;
inline constexpr std::size_t kEffectSmallHeapBytes = 1048576;

// The archive entries the render manager reads.
inline constexpr int kEffectShaderEntry = 15;
inline constexpr int kEffectTexturePackEntry = 1068;
inline constexpr int kEffectMeshEntry = 1069;
inline constexpr int kEffectFilePackEntry = 1070;
inline constexpr int kEffectKindTableEntry = 1071;

class CRenderManager {
public:
    CRenderManager();
    ~CRenderManager();
    CRenderManager(const CRenderManager&) = delete;
    CRenderManager& operator=(const CRenderManager&) = delete;

    // 0 on success, kRenderManagerFailed on any failure (what was built stays for Release).
    [[nodiscard]] std::int32_t Init();
    // Everything Init built; nothing when not initialised.
    void Release();

    // camera null: the manager's own.
    void UpdateEffectLayers(vhgl::CCamera* viewCamera, std::uint32_t mask, float frameTime);
    void BuildEffectLayers(vhgl::CCamera* viewCamera, std::uint32_t mask);
    void DrawEffectLayers(std::uint32_t mask, bool stencilEnable);

    // The slot only when ownerHandle is given and a slot was taken; null for a kind outside
    // 0..422 or when no slot can be had. The instance is made by the next update.
    CEffectSlot* PlayEffect(int kind, const vhgl::S_MATRIX& matrix, CEffectSlot** ownerHandle, int layer);
    // At the position, turned towards the direction (none when of no length, and then unscaled),
    // with world x and z scaled by horizontalScale and y by verticalScale.
    CEffectSlot* PlayEffectAt(int kind, const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& direction,
                              float horizontalScale, float verticalScale, CEffectSlot** ownerHandle, int layer);
    CEffectSlot* PlayEffectScaled(int kind, const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& direction,
                                  float scaleX, float scaleY, float scaleZ, CEffectSlot** ownerHandle, int layer);
    CEffectSlot* PlayEffectAtOrigin(int kind, CEffectSlot** ownerHandle, int layer);
    CEffectSlot* PlayEffectAtPosition(int kind, const vhgl::S_VECTOR4& position, CEffectSlot** ownerHandle, int layer);
    CEffectSlot* PlayEffectAtPositionScaled(int kind, const vhgl::S_VECTOR4& position, CEffectSlot** ownerHandle,
                                            int layer, float scale);
    // Frees every slot (after the layer lists are idle).
    void StopAllEffects();
    // A scene's effect set (render/scene_effect_set.h): each of its effects becomes the template
    // of its kind until ReleaseSceneEffects, the kind's effects playing now stopped. A kind an
    // earlier set gave keeps that set's effect; an effect file that does not load leaves its kind
    // as it was. The number of kinds the set gave; 0 for bytes that are not a set.
    int LoadSceneEffects(const void* bytes, std::size_t size);
    // Every kind a scene's set gave has its own template again, the set's effects stopped.
    void ReleaseSceneEffects();
    [[nodiscard]] bool IsSceneEffect(int kind) const;

    [[nodiscard]] bool InstantiateEffect(int kind, vhgl::CEffectObject** out);
    void TryStartSlot(CEffectSlot* slot, const vhgl::S_CAMERA& camera, int forLayer, bool oneShotRingPass,
                      bool noCullA, bool noCullB);
    [[nodiscard]] CEffectSlot* FindFreePersistentSlot();
    [[nodiscard]] CEffectSlot* FindOneShotSlot(int kind);

    // Init's memory steps on their own: the two heaps from the game heap, the effect system on the
    // device with the fourteen layer lists (all attempted), then the slots. Each is false on
    // failure.
    [[nodiscard]] bool TakeHeaps();
    [[nodiscard]] bool CreateEffectSystemAndLists(vhgl::CDX9GraphicsDevice* device);
    [[nodiscard]] bool CreateSlots();

    bool initialised = false;
    EffectKindTable kinds{};
    vhgl::CEffectSystem* effectSystem = nullptr;
    std::array<vhgl::CDX9EffectDisplayList*, kEffectLayerCount> layerLists{};
    std::array<vhgl::CEffectObject*, kEffectKindCount> templates{};
    std::array<CEffectSlot*, kPersistentEffectSlots> persistentRing{};
    std::array<CEffectSlot*, kOneShotEffectSlots> oneShotRing{};
    // The one block of effectHeap that holds every slot of both rings.
    CEffectSlot* slotBlock = nullptr;
    vhgl::CEffectMeshContainer* meshContainer = nullptr;
    // The effects' textures, kept for the scenes' effect sets.
    vhgl::CDX9TexContext* effectTextures = nullptr;
    // The render manager's own templates of the kinds a scene's set gives while it shows.
    std::array<vhgl::CEffectObject*, kEffectKindCount> ownTemplates{};
    std::array<bool, kEffectKindCount> sceneKinds{};
    std::uint32_t persistentCounter = 0;
    std::uint32_t oneShotCounter = 0;
    vhgl::CMemoryAllocator effectHeap;
    void* effectBlock = nullptr;
    vhgl::CMemoryAllocator smallHeap;
    void* smallBlock = nullptr;
    vhgl::CCamera camera;
    vhgl::CSceneContext* sceneContext = nullptr;
    vhgl::CShaderDecorator<vhgl::CVHGLEffectShader>* effectShader = nullptr;
    vhgl::CToneMapAccessory* toneMapAccessory = nullptr;
    void* toneMapAccessoryBlock = nullptr;
    vhgl::CToneMapParameter* toneMapParameter = nullptr;
    // Set when Init has read the kind table (for the figures a test reads).
    std::uint32_t kindRecordsRead = 0;
    // The slots of each ring that are not free, in ring order, gathered as a frame's update and its
    // build begin. Every step leaves a free slot alone and none takes one, so their walks over the
    // rings go over these only.
    std::array<CEffectSlot*, kPersistentEffectSlots> livePersistent{};
    std::array<CEffectSlot*, kOneShotEffectSlots> liveOneShot{};
    std::uint32_t livePersistentCount = 0;
    std::uint32_t liveOneShotCount = 0;
    // The lists stand as gathered while no slot has taken a kind or been freed since (the
    // slots' change count then), and the rings hold the same slots.
    bool liveGathered = false;
    std::uint64_t liveGatheredAt = 0;

private:
    void GatherLiveSlots();
    // Every slot of the kind that holds an effect reset and freed (after the layer lists are idle).
    void StopEffectsOfKind(int kind);
    [[nodiscard]] bool ReadKindTable();
    [[nodiscard]] bool CreateEffectShaderFromArchive();
    [[nodiscard]] bool LoadEffectResources();
    // An effect file loaded by the effect system as a kind's template (null when it does not load).
    [[nodiscard]] vhgl::CEffectObject* LoadTemplate(vhgl::IInputStream* stream, vhgl::S_DX9_GD_TEX_CTX_LIST* textures);
    [[nodiscard]] bool SetupToneMap();
    void WaitForLayerLists();
    // Every slot of both rings freed at once.
    void FreeAllSlots();
};

// An effect's matrix at the position, turned towards the direction with world-axis scales applied
// to its columns (x and z columns by sx and sz, y by sy); the identity, unscaled, for a direction
// of no length.
[[nodiscard]] vhgl::S_MATRIX EffectPlacement(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& direction, float sx, float sy,
                                             float sz);

// The global manager: made from the game heap (null when it has no room; one at a time).
CRenderManager* CreateRenderManager();
[[nodiscard]] CRenderManager* GetRenderManager();
// Releases what Init built (nothing when not initialised).
void ReleaseRenderManager();
// Destroys the manager, gives its memory back and clears the global.
void DestroyRenderManager();
// How many times a manager has released its effect slots (its Release), from any thread. An owner
// handle kept from before the count last moved points at a slot that is gone: its owner drops it
// without reading it.
[[nodiscard]] std::uint32_t GetEffectSlotReleases();

// The rule the placed objects share to let an effect go: the slot is stopped and released
// (freed once its effect has gone) and the pointer cleared.
void ReleaseEffectSlot(CEffectSlot*& slot);
