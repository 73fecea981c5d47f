// The army figure manager (see gunzei_manager.h).
#include "march/figures/gunzei_manager.h"

#include <memory>

#include "march/gunzei_func.h"

std::uint8_t ArmyMarkersShown = 1;

CGunzeiManager::CGunzeiManager() = default;
CGunzeiManager::~CGunzeiManager() = default;

bool CGunzeiManager::Reset() { return CUnitManagerBase::Reset(); }
void CGunzeiManager::Release() {}
bool CGunzeiManager::Update(std::uint32_t stepMs, vhgl::CCamera* /*camera*/) { return StepClock(stepMs); }
bool CGunzeiManager::UpdateSeconds(float stepSeconds, vhgl::CCamera* camera) {
    return Update(static_cast<std::uint32_t>(stepSeconds * 1000.0f), camera);
}
void CGunzeiManager::UpdateCamera(vhgl::CCamera* camera) { CUnitManagerBase::UpdateCamera(camera); }
void CGunzeiManager::OnMarchTick() {}
void CGunzeiManager::CollectFormationBounds(SOrientedBoxList* /*list*/, int* /*counter*/) {}
CGunzeiFunc* CGunzeiManager::PickArmy(int x, int y) {
    for (auto it = markerRects.rbegin(); it != markerRects.rend(); ++it) {
        if (it->width <= 0 || it->height <= 0) continue;
        if (x < it->x || y < it->y || x >= it->x + it->width || y >= it->y + it->height) continue;
        pickedArmy = it->army >= 0 ? GetGunzeiFunc(static_cast<std::uint32_t>(it->army)) : nullptr;
        return pickedArmy;
    }
    pickedArmy = nullptr;
    return nullptr;
}
bool CGunzeiManager::Init(vhgl::IMemoryAllocator* allocator) {
    allocator_ = allocator;
    return true;
}
void CGunzeiManager::UpdateVisibility(vhgl::CCamera* /*camera*/) {}
void CGunzeiManager::PruneFormations() {}
void CGunzeiManager::FlushArmyMarkers() {}
void CGunzeiManager::DrawGunzeiMarker(CGunzeiFunc* /*army*/) {}
int CGunzeiManager::SelectArmiesInRect(std::int32_t* /*out*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/) {
    return 0;
}
CGunzeiFormation* CGunzeiManager::AcquireFormation(CGunzeiFunc* /*army*/) { return nullptr; }
void CGunzeiManager::ReleaseFormation(CGunzeiFormation* /*formation*/) {}
void CGunzeiManager::RebuildFormations() {}
void CGunzeiManager::DestroyAllFigures() {}
void CGunzeiManager::NumberNeighbourFormations() {}
void CGunzeiManager::RemoveDismissedFormations() {}
void CGunzeiManager::ClearVisibleList() {}
bool CGunzeiManager::AppendVisible(CGunzeiFormation* /*formation*/) { return false; }
void CGunzeiManager::RemoveVisible(CGunzeiFormation* /*formation*/) {}
void CGunzeiManager::SortVisibleList() {}
void CGunzeiManager::FreeFormation(CGunzeiFormation* /*formation*/) {}

namespace {
std::unique_ptr<CGunzeiManager> g_gunzeiManager;
}  // namespace

CGunzeiManager& ConstructGunzeiManager() {
    if (!g_gunzeiManager) g_gunzeiManager = std::make_unique<CGunzeiManager>();
    return *g_gunzeiManager;
}
CGunzeiManager& GetGunzeiManager() { return ConstructGunzeiManager(); }

void ResetGunzeiManager() {
    if (g_gunzeiManager) g_gunzeiManager->Release();
    g_gunzeiManager.reset();
    ArmyMarkersShown = 1;
}
