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

CUnitModelManager::SMapFigure* CUnitModelManager::FindFigureForChange(int index) {
    if (index < 0 || index >= kFigures) return nullptr;
    SMapFigure& figure = figures_[static_cast<std::size_t>(index)];
    return figure.used ? &figure : nullptr;
}

int CUnitModelManager::FindFreeSlot() const {
    for (int i = firstFree_; i < kFigures; ++i)
        if (!figures_[static_cast<std::size_t>(i)].used) return i;
    return -1;
}

void CUnitModelManager::DestroyFigure(int index) {
    SMapFigure* figure = FindFigureForChange(index);
    if (figure == nullptr) return;
    if (deferredRelease) {
        figure->releaseMarked = true;
        return;
    }
    FreeFigure(index);
}

void CUnitModelManager::FreeFigure(int index) {
    SMapFigure* figure = FindFigureForChange(index);
    if (figure == nullptr) return;
    // The mount link goes with either end.
    if (SMapFigure* rider = FindFigureForChange(figure->rider); rider != nullptr && rider->mount == index) rider->mount = -1;
    if (SMapFigure* mount = FindFigureForChange(figure->mount); mount != nullptr && mount->rider == index) mount->rider = -1;
    *figure = SMapFigure{};
    --count_;
    if (index < firstFree_) firstFree_ = index;
}

void CUnitModelManager::FreeMarkedFigures() {
    for (int i = 0; i < kFigures; ++i)
        if (figures_[static_cast<std::size_t>(i)].used && figures_[static_cast<std::size_t>(i)].releaseMarked) FreeFigure(i);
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
        if (count_ > peak_) peak_ = count_;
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

void CUnitModelManager::ReleaseFigure(int index) { DestroyFigure(index); }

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
