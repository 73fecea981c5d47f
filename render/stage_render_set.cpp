/*
 * Holds the scene's lighting and fog in one heap-built set and refreshes it for both views
 * whenever Update runs. Update has the stage environment build one light set, copies it into both
 * views' pass lights and ambient colours, gathers the point lights, then has the fog computed for
 * each view's own camera. Add and Remove trade slot indexes with a ring of free ones, and their
 * changes reach the gathered lists at the next Gather. A newly created set needs Init before it
 * can take a point light, because its ring starts out empty.
 */
#include "render/stage_render_set.h"

#include <cmath>
#include <cstring>

#include "app/game_heap.h"
#include "engine/shader/fog_description.h"
#include "render/view.h"
#include "render/view_set.h"

namespace {

StageRenderSet* g_stageRenderSet = nullptr;

// The fourth component is not looked at, so (0, 0, 0, 1) is black. A NaN in the first three fails
// its comparison and makes the colour not black.
bool IsBlack(const float color[4]) {
    return std::fabs(color[0]) <= kBlackLightEpsilon && std::fabs(color[1]) <= kBlackLightEpsilon &&
           std::fabs(color[2]) <= kBlackLightEpsilon;
}

// Also takes a NaN for the minimum.
float AtLeastMinimum(float value) { return value > kPointLightMinimum ? value : kPointLightMinimum; }

void CopyVector(float (&out)[4], const vhgl::S_VECTOR4& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    out[3] = v.w;
}

}  // namespace

SPointLightRecord DefaultPointLight() {
    return SPointLightRecord{{0.0f, 0.0f, 0.0f, 1.0f},
                             {1.0f, 1.0f, 1.0f, 1.0f},
                             {0.2f, 0.2f, 0.2f, 1.0f},
                             {1.0f, 0.1f, 0.01f, 2500.0f}};
}

void InitDefaultStageFog(vhgl::S_FOG_PARAM& fog) {
    static constexpr float kFirst[3] = {0.73295206f, 1.5164168f, 2.1392758f};
    static constexpr float kSecond[3] = {0.25905293f, 0.24312343f, 0.24101302f};
    vhgl::InitFogDescription(fog, 0.0f, 55408.8984375f, kSecond, kFirst, 0.8f, 0.5f, 1.0f);
}

// The third value z is chosen so that 1 + z r r = 1 / f, which makes a divisor of this form reach
// 1 / falloff at the range. Range 50 and falloff 0.5 give z = 0.5 / (2500 * 0.5) = 0.0004, and 1 +
// 0.0004 * 2500 = 2.
std::array<float, 4> PointLightAttenuation(float range, float falloff) {
    const float r = AtLeastMinimum(range);
    const float f = AtLeastMinimum(falloff);
    return {1.0f, 0.0f, (1.0f - f) / (r * r * f), r * r};
}

// ---------------------------------------------------------------------------------------------
// The point-light pool

void SPointLightPool::Reset() {
    const SPointLightRecord light = DefaultPointLight();
    for (auto& view : gathered) view.fill(light);
    for (std::uint32_t i = 0; i < kPointLightSlots; ++i) freeRing[i] = i;
    ringCapacity = kPointLightSlots;
    ringCount = kPointLightSlots;
    ringHead = 0;
    lightCount = 0;
    gatheredCount.fill(0);
}

// Indexes held by lights at this moment do not return to the ring, and a later Remove ignores them
// because their slots are no longer active; Reset makes them available again.
void SPointLightPool::Clear() {
    std::memset(static_cast<void*>(slots.data()), 0, sizeof slots);
    std::memset(static_cast<void*>(gathered.data()), 0, sizeof gathered);
    gatheredCount.fill(0);
    lightCount = 0;
}

int SPointLightPool::Add(const vhgl::S_VECTOR4& position, const vhgl::S_VECTOR4& color,
                         const vhgl::S_VECTOR4& params, float range, float falloff) {
    // A ring emptied by a Clear without a Reset has no index to give either.
    if (lightCount >= kPointLightSlots || ringCount == 0) return kPointLightSlots;
    SPointLight slot{};
    CopyVector(slot.light.position, position);
    CopyVector(slot.light.color, color);
    CopyVector(slot.light.params, params);
    const std::array<float, 4> attenuation = PointLightAttenuation(range, falloff);
    std::memcpy(slot.light.attenuation, attenuation.data(), sizeof slot.light.attenuation);
    slot.gatheredIndex = -1;
    slot.active = 1;
    slot.gathered = 0;

    // Indexes leave at the head and return at the tail, so a freed slot waits behind the other
    // free ones. After Reset the first Add gives 0 and leaves head 1, count 255; Remove(0) then
    // writes to entry (1 + 255) % 256 = 0, and the next Add gives 1.
    const std::uint32_t index = freeRing[ringHead];
    ringHead = (ringHead + 1) % ringCapacity;
    --ringCount;
    slots[index] = slot;
    ++lightCount;
    return static_cast<int>(index);
}

void SPointLightPool::Remove(int slot) {
    if (slot < 0 || slot >= kPointLightSlots || lightCount <= 0) return;
    SPointLight& light = slots[static_cast<std::size_t>(slot)];
    // A slot removed twice would otherwise stand twice in the ring and be handed out to two lights.
    if (light.active == 0) return;
    --lightCount;
    std::memset(static_cast<void*>(&light), 0, sizeof light);
    if (ringCount < ringCapacity) {
        freeRing[(ringHead + ringCount) % ringCapacity] = static_cast<std::uint32_t>(slot);
        ++ringCount;
    }
}

void SPointLightPool::Gather(int view) {
    if (view < 0 || view >= kRenderSetViews) return;
    auto& out = gathered[static_cast<std::size_t>(view)];
    std::int32_t& count = gatheredCount[static_cast<std::size_t>(view)];
    std::memset(static_cast<void*>(out.data()), 0, sizeof out);
    count = 0;
    for (SPointLight& slot : slots) {
        if (count >= kPointLightSlots) break;
        if (slot.active == 0) continue;
        // The marks belong to the slot, not to a view, so after Update they tell of view 1,
        // gathered last. Resetting them before the black test takes the old index from a light
        // that has turned black.
        slot.gathered = 0;
        slot.gatheredIndex = -1;
        if (IsBlack(slot.light.color)) continue;
        out[static_cast<std::size_t>(count)] = slot.light;
        slot.gatheredIndex = count;
        slot.gathered = 1;
        ++count;
    }
}

// ---------------------------------------------------------------------------------------------
// The set

void StageRenderSet::Init() {
    // Clear must precede Reset: it empties the slots, which Reset leaves alone while refilling the
    // ring with their indexes, and it would zero the default lights Reset puts in the gathered
    // lists.
    Clear();
    ambient.fill(kDefaultStageAmbient);
    pointLights.Reset();
    for (auto& view : fog) {
        for (vhgl::S_FOG_PARAM& description : view) InitDefaultStageFog(description);
    }
}

void StageRenderSet::Clear() {
    pointLights.Clear();
    passLights = SPassLights{};
    for (auto& colour : ambient) colour.fill(0.0f);
}

void StageRenderSet::Update() {
    std::array<SStageView, kRenderSetViews> views{};
    const ViewSet& set = GetViewSet();
    for (int v = 0; v < kRenderSetViews; ++v) {
        const CView& view = set.views[static_cast<std::size_t>(v)];
        views[static_cast<std::size_t>(v)].eye = {view.eye.x, view.eye.y, view.eye.z, view.eye.w};
        views[static_cast<std::size_t>(v)].lookAt = {view.target.x, view.target.y, view.target.z, view.target.w};
    }
    Update(GetStageEnvironment(), CurrentStageEnvironmentFrame(), views);
}

void StageRenderSet::Update(const CStageEnvironment& environment, const SStageEnvironmentFrame& frame,
                            const std::array<SStageView, kRenderSetViews>& views) {
    // The environment leaves one record as the caller has it: it starts as a cleared light set.
    std::array<SStageLightSet, CStageEnvironment::kPassLights> lightSet{};
    for (SStageLightSet& record : lightSet) InitStageLightSet(record);
    environment.BuildPassLights(frame, lightSet.data());

    for (int v = 0; v < kRenderSetViews; ++v) {
        const auto view = static_cast<std::size_t>(v);
        for (int k = 0; k < kPassLightsPerView; ++k) {
            const SStageLightSet& record = lightSet[static_cast<std::size_t>(k)];
            SPassLight& light = passLights.lights[view][static_cast<std::size_t>(k)];
            std::int32_t& count = passLights.counts[view][static_cast<std::size_t>(k)];
            // The first light's colour alone decides here; the ambient colour is copied below even
            // when that light is black.
            if (IsBlack(record.light0Color)) {
                light = SPassLight{};
                count = 0;
            } else {
                std::memcpy(light.direction, record.light0Direction, sizeof light.direction);
                std::memcpy(light.color, record.light0Color, sizeof light.color);
                count = 1;
            }
        }
        // View 1 starts at entry 8, so its record 2 lands in entry 10. More than 8 records would
        // run into the next view's entries.
        for (int i = 0; i < CStageEnvironment::kPassLights; ++i) {
            std::memcpy(ambient[view * 8 + static_cast<std::size_t>(i)].data(),
                        lightSet[static_cast<std::size_t>(i)].ambient, sizeof(float) * 4);
        }
        pointLights.Gather(v);
    }

    for (int v = 0; v < kRenderSetViews; ++v) {
        const auto view = static_cast<std::size_t>(v);
        SStageEnvironmentFrame viewFrame = frame;
        viewFrame.eye = views[view].eye;
        viewFrame.lookAt = views[view].lookAt;
        environment.BuildFog(viewFrame, envRecord[view], fog[view][0]);
        // The fog is computed once per view, and a value written into the two copies lasts only
        // until the next Update.
        fog[view][1] = fog[view][0];
        fog[view][2] = fog[view][0];
    }
}

// ---------------------------------------------------------------------------------------------
// The one set

bool CreateStageRenderSet() {
    // The old set goes before the new one is allocated, so a failed allocation leaves no set at
    // all.
    DestroyStageRenderSet();
    g_stageRenderSet = GameNew<StageRenderSet>();
    return g_stageRenderSet != nullptr;
}

StageRenderSet* GetStageRenderSet() { return g_stageRenderSet; }

void DestroyStageRenderSet() {
    if (g_stageRenderSet == nullptr) return;
    g_stageRenderSet->Clear();
    GameDelete(g_stageRenderSet);
    g_stageRenderSet = nullptr;
}

std::array<float, 3> GetStageRenderSetSkyColor() { return {0.262251f, 0.456411f, 0.791298f}; }
