// The stage render set: the live lighting and fog of the 3-D scene for the two views. Per view it
// holds three fog descriptions and the environment record the stage environment computes with the
// fog, the ambient colours and directional lights of the scene passes, and a pool of up to 256
// point lights that the battle adds and removes and that are gathered per view every frame. The
// unit figures' per-frame update refreshes it from the stage environment; the display lists copy
// it into the buffer being written, from which the scene passes are lit.
#pragma once

#include <array>
#include <cstdint>

#include "engine/shader/shader_state_manager.h"
#include "engine/system/math_types.h"
#include "stage/scenery/stage_environment.h"

// A point light as the scene takes it (the point-light group's record).
struct SPointLightRecord {
    float position[4];
    float color[4];
    float params[4];
    float attenuation[4];
};
static_assert(sizeof(SPointLightRecord) == 64);

// A slot of the pool: the light, where it went in this frame's gathering (-1 for nowhere), and
// whether the slot is in use and was gathered.
struct SPointLight {
    SPointLightRecord light;
    std::int32_t gatheredIndex;
    std::uint8_t active;
    std::uint8_t gathered;
};

// A directional light of a scene pass (direction from the light into the scene, then colour).
struct SPassLight {
    float direction[4];
    float color[4];
};
static_assert(sizeof(SPassLight) == 32);

inline constexpr int kRenderSetViews = 2;
inline constexpr int kPassLightsPerView = 7;
inline constexpr int kRenderSetAmbients = 16;
inline constexpr int kFogsPerView = 3;
inline constexpr int kPointLightSlots = 256;
// A colour whose red, green and blue all lie this close to 0 is black: such a light lights
// nothing.
inline constexpr float kBlackLightEpsilon = 1.1920929e-05f;
// Range and falloff are taken as at least this before the attenuation divides by them.
inline constexpr float kPointLightMinimum = 1.0e-3f;

// Per view the seven directional lights of the scene passes and their counts (0 or 1).
struct SPassLights {
    std::array<std::array<SPassLight, kPassLightsPerView>, kRenderSetViews> lights{};
    std::array<std::array<std::int32_t, kPassLightsPerView>, kRenderSetViews> counts{};
};

// The point lights: 256 slots, a ring of the free slot indexes, and per view the lights gathered
// for the scene in slot order.
struct SPointLightPool {
    std::array<std::array<SPointLightRecord, kPointLightSlots>, kRenderSetViews> gathered{};
    std::array<std::int32_t, kRenderSetViews> gatheredCount{};
    // The free ring: count indexes from head on, wrapping at its capacity.
    std::array<std::uint32_t, kPointLightSlots> freeRing{};
    std::uint32_t ringCapacity = kPointLightSlots;
    std::uint32_t ringCount = 0;
    std::uint32_t ringHead = 0;
    std::array<SPointLight, kPointLightSlots> slots{};
    std::int32_t lightCount = 0;

    // Both views' gathered lights become the default light, the ring holds 0..255 in order, no
    // light is allocated and nothing is gathered.
    void Reset();
    // Every slot and gathered light zeroed, no light allocated; the ring is left as it is.
    void Clear();
    // The slot index of the new light, or 256 (nothing added) when every slot is in use.
    [[nodiscard]] int Add(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& color,
                          const vhgl::S_VECTOR4& params, float range, float falloff);
    // Frees an allocated slot; an index outside 0-255 or a slot not in use is ignored.
    void Remove(int slot);
    // The lights of the active slots that are not black, in slot order, into the view's list.
    void Gather(int view);
};

// The light a gathered entry holds until something is gathered into it: at the origin, white,
// parameters (0.2, 0.2, 0.2, 1) and attenuation (1, 0.1, 0.01, 2500).
[[nodiscard]] SPointLightRecord DefaultPointLight();
// The fog description every view starts with.
void InitDefaultStageFog(vhgl::S_FOG_PARAM& fog);
// The ambient colour every scene pass starts with.
inline constexpr std::array<float, 4> kDefaultStageAmbient{0.4f, 0.47f, 0.55f, 1.0f};
// The attenuation of a point light of the given range and falloff: (1, 0, (1 - f) / (r r f), r r),
// with range and falloff taken as at least kPointLightMinimum.
[[nodiscard]] std::array<float, 4> PointLightAttenuation(float range, float falloff);

class StageRenderSet {
public:
    // Fog descriptions empty, ambient zero, no pass light, the pool empty.
    StageRenderSet() = default;
    StageRenderSet(const StageRenderSet&) = delete;
    StageRenderSet& operator=(const StageRenderSet&) = delete;
    ~StageRenderSet() = default;

    // Cleared, then every ambient colour the default, the pool reset and every fog description
    // the default one.
    void Init();
    // The point lights, the pass lights and the ambient colours emptied.
    void Clear();
    // The frame's refresh from the stage environment: the pass lights and ambient colours of both
    // views from its light set, the point lights gathered per view, then each view's fog and
    // environment record for the view's camera.
    void Update();
    void Update(const CStageEnvironment& environment, const SStageEnvironmentFrame& frame,
                const std::array<SStageView, kRenderSetViews>& views);

    [[nodiscard]] int AddPointLight(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& color,
                                    const vhgl::S_VECTOR4& params, float range, float falloff) {
        return pointLights.Add(position, color, params, range, falloff);
    }
    void RemovePointLight(int slot) { pointLights.Remove(slot); }
    void GatherPointLights(int view) { pointLights.Gather(view); }

    std::array<std::array<vhgl::S_FOG_PARAM, kFogsPerView>, kRenderSetViews> fog{};
    std::array<SStageFogSet, kRenderSetViews> envRecord{};
    // View v's passes use entries 8v .. 8v + 7.
    std::array<std::array<float, 4>, kRenderSetAmbients> ambient{};
    SPassLights passLights{};
    SPointLightPool pointLights{};
};

// Builds the one stage render set in a block of the game heap (constructed, not set up); false
// when the heap has no room. A set built before is destroyed first.
[[nodiscard]] bool CreateStageRenderSet();
// The set, or null before CreateStageRenderSet and after DestroyStageRenderSet.
[[nodiscard]] StageRenderSet* GetStageRenderSet();
// Clears the set, destroys it and gives its block back to the game heap; nothing without one.
void DestroyStageRenderSet();

// The sky colour the stage's background is painted from (three floats 0-1, linear light): the
// light blue of the screen's clear colour, (140, 180, 230).
[[nodiscard]] std::array<float, 3> GetStageRenderSetSkyColor();
