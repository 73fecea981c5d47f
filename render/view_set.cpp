// The view set and the technique table (see view_set.h).
#include "render/view_set.h"

#include "app/screen_settings.h"
#include "engine/scene/scene.h"
#include "engine/shader/shader.h"
#include "engine/system/matrix.h"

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

}  // namespace

// ---------------------------------------------------------------------------------------------
// The view set

void ViewSet::Release() {
    for (vhgl::CSceneContext*& context : passContexts) context = nullptr;
    scene = nullptr;
    heapBlock = nullptr;
}

void ViewSet::SetupViews() {
    for (CView& view : views) {
        view.Setup(nullptr);
        view.UpdateMatrices();
    }
}

void ViewSet::RefreshDrawCameras() {}

void ViewSet::ApplyViewport() const {}

void ViewSet::OnScreenSizeChanged() {}

void ViewSet::ProjectToBackBuffer(vhgl::S_VECTOR4& out, const vhgl::S_VECTOR4& in) const { out = in; }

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
    table.techniqueIndex.fill(kNoTechnique);
    table.shader.fill(nullptr);
    for (std::uint32_t i = 0; i < kViewTechniqueCount; ++i) scene.SetShaderId(i, kViewTechniques[i]);
}

std::uint32_t AddTechniqueShader(std::int32_t technique, vhgl::CShader* shader) {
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
