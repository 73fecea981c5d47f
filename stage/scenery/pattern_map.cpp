#include "stage/scenery/pattern_map.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/figures/figure_draw.h"
#include "battle/figures/unit_model_system.h"
#include "engine/device/texture_context.h"
#include "engine/shader/material_accessories.h"
#include "engine/shader/parameter_block.h"
#include "engine/shader/shader.h"
#include "engine/system/matrix.h"
#include "render/view_passes.h"
#include "render/view_set.h"
#include "stage/core/stage_position.h"
#include "stage/scenery/stage_resource.h"
#include "stage/scenery/stage_shaders.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr float kScrollU = 0.0125f;
constexpr float kScrollV = 0.025f;
constexpr float kPulseRate = 0.1f;
constexpr float kFadeStep = 0.02f;
// How far back along the light the view stands.
constexpr float kLightEye = 100.0f;
// A light this close to vertical takes z as its up.
constexpr float kVertical = 1.1920929e-05f;
// With no light in the view the pattern falls straight down.
constexpr float kStraightDown[4] = {0.0f, -1.0f, 0.0f, 0.0f};

// What is left after the whole turns toward zero are taken off: the sign is kept.
float Fraction(float x) { return x - std::trunc(x); }

}  // namespace

CPatternMap::CPatternMap() {
    worldToPattern_ = vhgl::MatrixIdentity();
    lightView_ = vhgl::MatrixIdentity();
}

CPatternMap::~CPatternMap() = default;

bool CPatternMap::Setup(CStageResource& resources) {
    NoteStageStep("CPatternMap::Setup");
    resources_ = &resources;
    if (pack_ != nullptr) (void)pack_->Release();
    // A missing or unreadable pack leaves the receivers without a pattern texture.
    pack_ = LoadTextureEntry(kPatternMapEntry, false);
    worldToPattern_ = vhgl::MatrixIdentity();
    lightView_ = vhgl::MatrixIdentity();
    scrollU = 0.0f;
    scrollV = 0.0f;
    pulseTime = 0.0f;
    fade = 1.0f;
    strengthMin = 0.0f;
    strengthMax = 0.1f;
    scrollSpeed = 0.8f;
    footprintScale = 1.0f;
    strength_ = 0.0f;
    setUp_ = true;
    return true;
}

void CPatternMap::Update() {
    const std::array<float, 4> light = GetViewSetMainLightDirection();
    UpdateAlong(light.data());
}

void CPatternMap::UpdateAlong(const float* light) {
    const float* l = light != nullptr ? light : kStraightDown;
    // A light of no length gives no direction to look along.
    if (l[0] == 0.0f && l[1] == 0.0f && l[2] == 0.0f) l = kStraightDown;
    const vhgl::S_VECTOR3 eye{-kLightEye * l[0], -kLightEye * l[1], -kLightEye * l[2]};
    const bool vertical = std::fabs(l[0]) <= kVertical && std::fabs(l[2]) <= kVertical;
    const vhgl::S_VECTOR3 up = vertical ? vhgl::S_VECTOR3{0.0f, 0.0f, 1.0f} : vhgl::S_VECTOR3{0.0f, 1.0f, 0.0f};
    lightView_ = vhgl::MatrixLookAtRH(eye, vhgl::S_VECTOR3{0.0f, 0.0f, 0.0f}, up);

    scrollU = Fraction(scrollU + scrollSpeed * kScrollU * kFrame);
    scrollV = Fraction(scrollV - scrollSpeed * kScrollV * kFrame);

    const float direction[4] = {l[0], l[1], l[2], 0.0f};
    const float footprint = kPatternFootprint * footprintScale;
    vhgl::BuildPatternProjection(worldToPattern_, direction, lightView_, footprint, footprint, scrollU, scrollV);
}

void CPatternMap::Apply() {
    const CView& view = GetMainView();
    const float dx = view.eye.x - view.target.x;
    const float dy = view.eye.y - view.target.y;
    const float dz = view.eye.z - view.target.z;
    ApplyAt(std::sqrt(dx * dx + dy * dy + dz * dz));
}

void CPatternMap::ApplyAt(float cameraDistance) {
    // The strength takes the fade of the frame before.
    strength_ = ((std::sin(kPulseRate * pulseTime) + 1.0f) * (strengthMax - strengthMin) * 0.5f + strengthMin) * fade;
    pulseTime += kFrame;
    fade = std::clamp(cameraDistance > kPatternFadeDistance ? fade - kFadeStep : fade + kFadeStep, 0.0f, 1.0f);

    if (resources_ != nullptr) {
        for (std::uint32_t kind : kPatternStageShaderKinds) {
            if (vhgl::CShader* shader = StageShaderOf(resources_->shaderSlots[kind])) Give(*shader);
        }
    }
    // Without the unit figures only the stage's shaders receive the pattern.
    if (const CClothDrawSection* figures = GetClothDrawSection()) {
        for (int item = 0; item < kUnitShaderCount; ++item) {
            if (vhgl::CShader* shader = StageShaderOf(figures->UnitShaderSlot(item))) Give(*shader);
        }
    }
}

void CPatternMap::Give(vhgl::CShader& shader) {
    shader.SetTextureParameter(kPatternTextureKind, pack_, pack_ != nullptr ? pack_->GetEntry(0) : nullptr);
    // A shader without the pattern's parameters has nothing to take them.
    (void)shader.SetParameterByName("mW2Pt", vhgl::kParameterMatrix, 1, &worldToPattern_);
    (void)shader.SetParameterByName("fPtn", vhgl::kParameterFloat, 1, &strength_);
}

void CPatternMap::Release() {
    if (pack_ != nullptr) (void)pack_->Release();
    pack_ = nullptr;
    resources_ = nullptr;
    if (setUp_) NoteStageStep("CPatternMap::Release");
    setUp_ = false;
}

void SetPatternMapValues(CPatternMap& pattern, bool battleMap) {
    pattern.strengthMin = 0.2f;
    pattern.strengthMax = 0.8f;
    pattern.scrollSpeed = battleMap ? 1.1f : 0.8f;
    pattern.footprintScale = battleMap ? 1.5f : 1.575f;
}
