// Stand-in until the army figures issue builds the unit figures (see provisional_unit_models.h).
#include "battle/provisional_unit_models.h"

#include <cstddef>
#include <memory>

namespace {

std::unique_ptr<CUnitModelManager> g_unitModelManager;

}  // namespace

CUnitModelManager::CUnitModelManager() : figures_(static_cast<std::size_t>(kFigures)) { shaderSlots.fill(kNoShader); }

const CUnitModelManager::SMapFigure* CUnitModelManager::FindFigure(int index) const {
    if (index < 0 || index >= kFigures) return nullptr;
    const SMapFigure& figure = figures_[static_cast<std::size_t>(index)];
    return figure.used ? &figure : nullptr;
}

void CUnitModelManager::DestroyFigure(int index) {
    if (FindFigure(index) == nullptr) return;
    figures_[static_cast<std::size_t>(index)] = SMapFigure{};
    --count_;
    if (index < firstFree_) firstFree_ = index;
}

int CUnitModelManager::CreateFigure(const vhgl::S_VECTOR4& position, int force, float heading, int officer) {
    for (int i = firstFree_; i < kFigures; ++i) {
        SMapFigure& figure = figures_[static_cast<std::size_t>(i)];
        if (figure.used) continue;
        figure = SMapFigure{};
        figure.used = true;
        figure.position = position;
        figure.heading = heading;
        figure.force = force;
        figure.officer = officer;
        ++count_;
        firstFree_ = i + 1;
        return i;
    }
    firstFree_ = kFigures;
    return -1;
}

int CUnitModelManager::CreateWalkerFigure(const vhgl::S_VECTOR4& position, int kind, float yaw) {
    const int index = CreateFigure(position, -1, yaw, -1);
    if (index >= 0) figures_[static_cast<std::size_t>(index)].kind = kind;
    return index;
}

void CUnitModelManager::MoveFigure(int index, const vhgl::S_VECTOR4& position, float yaw) {
    if (FindFigure(index) == nullptr) return;
    SMapFigure& figure = figures_[static_cast<std::size_t>(index)];
    figure.position = position;
    figure.heading = yaw;
}

void CUnitModelManager::ReleaseFigure(int index) {
    if (FindFigure(index) == nullptr) return;
    if (deferredRelease) {
        figures_[static_cast<std::size_t>(index)].releaseMarked = true;
        return;
    }
    DestroyFigure(index);
}

CUnitModelManager* GetUnitModelManager() { return g_unitModelManager.get(); }

void CreateUnitModelManager() {
    if (!g_unitModelManager) g_unitModelManager = std::make_unique<CUnitModelManager>();
}

void DestroyUnitModelManager() { g_unitModelManager.reset(); }

int CreateMapFigure(const vhgl::S_VECTOR4& position, int force, float heading, int officer) {
    CUnitModelManager* manager = GetUnitModelManager();
    return manager != nullptr ? manager->CreateFigure(position, force, heading, officer) : -1;
}

int CreateWalkerFigure(const vhgl::S_VECTOR4& position, int kind, float yaw) {
    CUnitModelManager* manager = GetUnitModelManager();
    return manager != nullptr ? manager->CreateWalkerFigure(position, kind, yaw) : -1;
}

void MoveWalkerFigure(int index, const vhgl::S_VECTOR4& position, float yaw) {
    if (CUnitModelManager* manager = GetUnitModelManager()) manager->MoveFigure(index, position, yaw);
}

void ReleaseWalkerFigure(int index) {
    if (CUnitModelManager* manager = GetUnitModelManager()) manager->ReleaseFigure(index);
}
