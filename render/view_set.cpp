// The view set and the technique table (see view_set.h).
#include "render/view_set.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "app/frame_services.h"
#include "app/game_heap.h"
#include "app/screen_settings.h"
#include "engine/device/graphics_device.h"
#include "engine/scene/scene.h"
#include "engine/shader/shader.h"
#include "engine/shader/shader_state_manager.h"
#include "engine/system/matrix.h"
#include "engine/system/resource.h"
#include "render/stage_render_set.h"
#include "render/view_module.h"
#include "render/view_passes.h"
#include "stage/scenery/stage_environment.h"

namespace {

constexpr const char* kViewTechniques[kViewTechniqueCount] = {
    "USTD",      "USTD-Ria",   "USTD-N",     "USTD-NRia",  "USTD-EfN",  "USTD-EfNRia", "USTD-C",
    "USTD-CRia", "USTD-CN",    "USTD-CNRia", "USTD-CEfN",  "USTD-CEfNRia", "USTD-I",   "USTD-IRia",
    "USTD-NI",   "USTD-NIRia", "USTD-B1I",   "USTD-ETC",   "IKSTD",     "IKSTD-Ria",   "IKSTD-N",
    "IKSTD-NRia", "IKSTD-C",   "IKSTD-CRia", "IKSTD-CN",   "IKSTD-CNRia", "IKSTD-EfN", "IKSTGENKSTD-N",
    "IKSTGSTD-N", "",          "",           "",           "",          "",            "",
    "",          "",           "",           "",           "",          "",            "",
    "",          "STD",        "STD-N",      "STD-I",      "STD-NI",    "SHADOW",      "SHADOW",
    "SDCTH",     "SDCTH",      "SM-B1",      "SHADOW-Inst", "HEIGHTFOG_MDL", "HEIGHTFOG_MSK", "HEIGHTFOG_MDL_MSK",
};

ViewSet& BuildViewSet() {
    static ViewSet set;
    static const bool ready = (set.SetupViews(), true);
    (void)ready;
    return set;
}

// The allocator the scene and its contexts come from: the view set's heap, or, when the game heap
// had no room for its block, the library's default allocator (a null allocator tells the library
// to take its default).
vhgl::IMemoryAllocator* SceneAllocator(ViewSet& set) { return set.allocator.HasHeap() ? &set.allocator : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The view set

void ViewSet::Release() {
    // A pass still open holds a context and the state manager: it is closed first.
    if (scene != nullptr && scene->passContext != nullptr) scene->EndPass();
    for (vhgl::CSceneContext*& context : passContexts) {
        if (context != nullptr) (void)context->Release();
        context = nullptr;
    }
    if (scene != nullptr) {
        // The technique table binds nothing in a scene that is gone; its shaders stay its own.
        TechniqueShaderTable& table = GetTechniqueShaderTable();
        if (table.scene == scene) table.scene = nullptr;
        (void)vhgl::CSafeResource::LockedRelease(*scene);
        scene = nullptr;
    }
    if (stateManager != nullptr) (void)vhgl::CSafeResource::LockedRelease(*stateManager);
    stateManager = nullptr;
    allocator.DetachHeap();
    GameHeapFree(heapBlock);
    heapBlock = nullptr;
}

void ViewSet::SetupViews() {
    for (CView& view : views) {
        view.Setup(nullptr);
        view.UpdateMatrices();
    }
}

void ViewSet::RefreshDrawCameras() {
    for (std::size_t i = 0; i < views.size(); ++i) {
        vhgl::CCamera& camera = drawCameras[i];
        static_cast<vhgl::S_CAMERA&>(camera) = static_cast<const vhgl::S_CAMERA&>(views[i]);
        (void)camera.UpdateMatrices(true, true);
    }
}

void ViewSet::ApplyViewport() const {
    // The device's viewport change draws the pending 2-D batch before it takes effect.
    const CView& view = views[0];
    if (auto viewport = frame_services::GetFrameServices().setViewport; viewport != nullptr) {
        viewport(static_cast<std::uint32_t>(static_cast<std::int32_t>(view.x)),
                 static_cast<std::uint32_t>(static_cast<std::int32_t>(view.y)),
                 static_cast<std::uint32_t>(static_cast<std::int32_t>(view.width)),
                 static_cast<std::uint32_t>(static_cast<std::int32_t>(view.height)), 0.0f, 1.0f);
    }
}

void ViewSet::OnScreenSizeChanged() {
    // The size in effect: after a fall-back from the configured size it is the one the device
    // was reset to, and the one every hit test and sprite lays itself out against.
    const float width = static_cast<float>(GetScreenWidth());
    const float height = static_cast<float>(GetScreenHeight());
    for (CView& view : views) {
        view.width = width;
        view.height = height;
        view.SetAspect(width / height);
    }
    SwitchViewModule();
    if (CViewModuleBase* module = GetCurrentViewModule(); module != nullptr) {
        module->OnScreenReset();
        StepViewModule();
    }
}

void ViewSet::ProjectToBackBuffer(vhgl::S_VECTOR4& out, const vhgl::S_VECTOR4& in) const {
    float w = static_cast<float>(GetScreenWidth());
    float h = static_cast<float>(GetScreenHeight());
    if (const vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice(); device != nullptr) {
        w = static_cast<float>(device->DisplayParams().width);
        h = static_cast<float>(device->DisplayParams().height);
    }
    vhgl::S_MATRIX toPixels = vhgl::MatrixIdentity();
    toPixels.m[0][0] = w * 0.5f;
    toPixels.m[1][1] = -h * 0.5f;
    toPixels.m[3][0] = w * 0.5f;
    toPixels.m[3][1] = h * 0.5f;
    const vhgl::S_VECTOR4 clip = vhgl::Vec4Transform(in, views[0].viewProjection);
    const vhgl::S_VECTOR4 p = vhgl::Vec4Transform(clip, toPixels);
    if (p.w == 0.0f) {
        // A point in the eye's plane has no place on the screen.
        out = vhgl::S_VECTOR4{0.0f, 0.0f, 0.0f, 0.0f};
        return;
    }
    out = vhgl::S_VECTOR4{p.x / p.w, p.y / p.w, p.z / p.w, 1.0f};
}

ViewSet& GetViewSet() { return BuildViewSet(); }

CView& GetMainView() { return BuildViewSet().views[0]; }

void ResetMainView() {
    CView& view = GetMainView();
    view = CView{};
    view.Setup(nullptr);
    view.UpdateMatrices();
}

void CreateViewSet() { (void)BuildViewSet(); }

bool InitViewSet() {
    ViewSet& set = BuildViewSet();
    set.Release();
    set.heapBlock = GameHeapAlloc(16, kViewSetBlockBytes);
    if (set.heapBlock != nullptr) {
        const auto base = (reinterpret_cast<std::uintptr_t>(set.heapBlock) + 15u) & ~std::uintptr_t{15};
        (void)set.allocator.InitHeap(reinterpret_cast<void*>(base), kViewSetHeapBytes, 4, 4, 16);
    }
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    vhgl::IMemoryAllocator* allocator = SceneAllocator(set);
    set.scene = vhgl::CreateScene(device, allocator);
    if (set.scene == nullptr) return false;
    for (vhgl::CSceneContext*& context : set.passContexts) {
        context = vhgl::CreateSceneContext(kPassContextCapacity, allocator);
        if (context == nullptr) return false;
    }
    // The passes hand their lights to the shader state manager, which lives while one is held.
    if (device != nullptr) set.stateManager = vhgl::GetShaderStateManager(device, nullptr);
    set.SetupViews();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The technique table

TechniqueShaderTable& GetTechniqueShaderTable() {
    static TechniqueShaderTable table;
    return table;
}

const char* ViewTechniqueName(std::uint32_t index) { return index < kViewTechniqueCount ? kViewTechniques[index] : ""; }

void RegisterViewTechniques(vhgl::CScene& scene) {
    TechniqueShaderTable& table = GetTechniqueShaderTable();
    table.scene = &scene;
    for (std::uint32_t i = 0; i < kViewTechniqueCount; ++i) scene.SetShaderId(i, kViewTechniques[i]);
    for (std::uint32_t i = 0; i < kTechniqueSlots; ++i) {
        if (table.shader[i] == nullptr) {
            table.techniqueIndex[i] = kNoTechnique;
            continue;
        }
        // A shader handed over before this scene existed stays the table's and binds here too:
        // dropping the slot would lose the reference its user handed over.
        if (table.techniqueIndex[i] >= 0) scene.SetPassShader(static_cast<std::uint32_t>(table.techniqueIndex[i]), table.shader[i]);
    }
}

std::uint32_t AddTechniqueShader(std::int32_t technique, vhgl::CShader* shader) {
    // No shader reserves no slot: its user could not give back a slot someone else took.
    if (shader == nullptr) return kNoTechniqueSlot;
    TechniqueShaderTable& table = GetTechniqueShaderTable();
    for (std::uint32_t i = 0; i < kTechniqueSlots; ++i) {
        if (table.shader[i] != nullptr) continue;
        table.techniqueIndex[i] = technique;
        table.shader[i] = shader;
        if (table.scene != nullptr && technique >= 0) table.scene->SetPassShader(static_cast<std::uint32_t>(technique), shader);
        return i;
    }
    return kNoTechniqueSlot;
}

void RemoveTechniqueShader(std::uint32_t slot) {
    TechniqueShaderTable& table = GetTechniqueShaderTable();
    if (slot >= kTechniqueSlots || table.shader[slot] == nullptr) return;
    if (table.scene != nullptr && table.techniqueIndex[slot] >= 0) {
        table.scene->SetPassShader(static_cast<std::uint32_t>(table.techniqueIndex[slot]), nullptr);
    }
    vhgl::CShader* shader = table.shader[slot];
    table.shader[slot] = nullptr;
    table.techniqueIndex[slot] = kNoTechnique;
    (void)shader->Release();
}

void ReleaseTechniqueShaders() {
    TechniqueShaderTable& table = GetTechniqueShaderTable();
    if (table.scene != nullptr) {
        for (std::uint32_t i = 0; i < kViewTechniqueCount; ++i) table.scene->SetPassShader(i, nullptr);
    }
    for (std::uint32_t i = 0; i < kTechniqueSlots; ++i) RemoveTechniqueShader(i);
    table.scene = nullptr;
}

void ResetPlayRender() {
    GetViewSet().Release();
    ResetDisplayLists();
    ClearScenePassLog();
    SetModelColor(1.0f, 1.0f, 1.0f, 1.0f);
    SetSeasonCaptureTexture(nullptr);
    ResetMainView();
}

float GetViewSetSkyWeight() { return 0.0f; }

std::array<float, 4> GetViewSetMainLightDirection() {
    std::array<float, 4> direction{0.0f, -1.0f, 0.0f, 0.0f};
    if (const vhgl::CSceneContext* context = ViewPassContext(EPassTarget::Terrain); context != nullptr) {
        vhgl::S_PASS_ENVIRONMENT lights;
        context->GetLights(lights);
        if (lights.lightCounts[0] > 0 && lights.lights[0] != nullptr) {
            std::memcpy(direction.data(), lights.lights[0], sizeof direction);
            return direction;
        }
    }
    if (const StageRenderSet* set = GetStageRenderSet(); set != nullptr && set->passLights.counts[0][0] != 0) {
        std::memcpy(direction.data(), set->passLights.lights[0][0].direction, sizeof direction);
        return direction;
    }
    SStageLightSet sun{};
    GetStageEnvironment().GetSunLightSet(CurrentStageEnvironmentFrame(), sun);
    std::memcpy(direction.data(), sun.light0Direction, sizeof direction);
    return direction;
}
