// What the strategy frame asks of the render side: the effect layers of the render manager, the
// shadow-map set's parts and the post-effect set-up.
//
// Provisional: until the render side is built nothing is drawn, so each call records only what
// its callers read back. Main thread only, except where the strategy frame's set-up job builds
// (the shadow-map set, the post effects, the first camera module) before the frame reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/view_set.h"

namespace vhgl {
class CShader;
struct S_DX9_GD_TEX_CTX;
}

// Every part of the render side back to its start (the tests' fresh start).
void ResetPlayRender();

// ---------------------------------------------------------------------------------------------
// The render manager's effect layers (a 14-bit mask)

void UpdateEffectLayers(std::uint32_t mask, float timeStep);
void BuildEffectLayers(std::uint32_t mask);
void DrawEffectLayers(std::uint32_t mask);
// The render manager's effect data, released when play on the map ends.
void ReleaseRenderEffectData();

// The render manager's effect slots started in an effect layer (the still backgrounds' layers 11
// and 12). A handle is never 0; a stop ends the effect (nothing plays yet), a release frees it.
struct LayerEffectSlot {
    int kind = 0;
    int layer = 0;
    bool active = false;
    bool stopping = false;
    // Of an effect started scaled at the origin: its scale and the slot's offsets.
    float scale[3] = {1.0f, 1.0f, 1.0f};
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};
[[nodiscard]] std::int32_t PlayEffectInLayer(int kind, int layer);
// Stops the slot (or marks it stopping when it already is); nothing for a bad handle.
void StopLayerEffect(std::int32_t handle);
[[nodiscard]] bool IsLayerEffectActive(std::int32_t handle);
void ReleaseLayerEffect(std::int32_t handle);
// An effect at the origin scaled in x, y and z, outside the effect layers (layer -1).
[[nodiscard]] std::int32_t PlayEffectScaled(int kind, float scaleX, float scaleY, float scaleZ);
// The slot's horizontal and vertical offsets; nothing for a bad handle.
void SetEffectOffset(std::int32_t handle, float x, float y);
// The slot of a handle, null for a bad one.
[[nodiscard]] const LayerEffectSlot* FindLayerEffect(std::int32_t handle);
// Every slot started since the last reset, handle - 1 as index.
[[nodiscard]] const std::vector<LayerEffectSlot>& LayerEffectSlots();
// The post-effect manager draws (set by its set-up; a test may set it).
[[nodiscard]] bool& PostEffectManagerActive();

// The render manager's effect slots started at a position of the map (CRenderManager::
// PlayEffectAt). Nothing is drawn yet: a slot keeps what it was told, its containers their
// colour, opacity and the factor of their last update.
struct SEffectContainer {
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float opacity = 1.0f;
    float lastFactor = 0.0f;
    int updates = 0;
    bool active = false;
};

class CEffectSlot {
public:
    static constexpr int kContainers = 2;

    // Deactivates every container and rewinds them; the slot stays taken until a later start
    // finds it stopped.
    void Stop();
    // Lets the effect fade away. Nothing plays yet, so the fade has run out at once: the slot is
    // marked fading and its containers end as a stop ends them.
    void FadeOut();
    [[nodiscard]] bool IsActive() const { return active; }

    int kind = -1;
    int owner = 0;
    bool taken = false;
    bool active = false;
    // Marked as in use by another owner: a stop only marks it for stopping.
    bool sharedOwner = false;
    bool stopMarked = false;
    bool fading = false;
    float position[3] = {};
    float scale[2] = {1.0f, 1.0f};
    SEffectContainer containers[kContainers];
};

// Every container of the slot to the opacity (0-1); nothing for a null slot.
void SetEffectSlotOpacity(CEffectSlot* slot, float opacity);
// One update of a container by the factor.
void UpdateEffectContainer(SEffectContainer& container, float factor);
// The effect slots: the slot of the last start (null when none), and for tests whether the
// next starts find no free slot.
[[nodiscard]] CEffectSlot* LastEffectSlot();
void SetEffectSlotsExhausted(bool exhausted);

// ---------------------------------------------------------------------------------------------
// The shadow-map set's parts: a shadow camera and four shadow-scene coordinators

struct ShadowMapParts {
    float distance = 10000.0f;
    bool sceneReady = false;
    bool texturesReady = false;
};

// Sets up the scenes and, when there are none yet, the textures; false when it cannot.
[[nodiscard]] bool PrepareShadowMapParts(ShadowMapParts& parts);
void ReleaseShadowMapParts(ShadowMapParts& parts);

// Test hook: the set-up steps above fail while set.
struct PlayRenderFaults {
    bool shadowMaps = false;
};
[[nodiscard]] PlayRenderFaults& GetPlayRenderFaults();

// ---------------------------------------------------------------------------------------------
// The effect shader made over a library in memory

// The game's effect shader over the bytes of a shader library, made for the graphics device with
// the system's allocator; null without a device or when the bytes are no library it can use.
[[nodiscard]] vhgl::CShader* CreateEffectShader(const void* bytes, std::uint32_t size);
