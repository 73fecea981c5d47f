// The map balloons (see balloon_manager.h).
#include "stage/overlay/balloon_manager.h"

#include <memory>

#include "ui/toolkit/window.h"

struct CBalloonManager::SWindowObjects {};

namespace {

std::unique_ptr<CBalloonManager>& Instance() {
    static std::unique_ptr<CBalloonManager> manager;
    return manager;
}

}  // namespace

CBalloonManager::CBalloonManager() = default;
CBalloonManager::~CBalloonManager() = default;

CBalloonManager& GetBalloonManager() {
    std::unique_ptr<CBalloonManager>& manager = Instance();
    if (!manager) manager = std::make_unique<CBalloonManager>();
    return *manager;
}

void ResetBalloonManager() { Instance().reset(); }

void CBalloonManager::Init() {}
void CBalloonManager::Clear() {}
void CBalloonManager::DetachMainBalloons() {}
void CBalloonManager::Update() {}
void CBalloonManager::ShowFor(const STargetRef&) {}
void CBalloonManager::SetEnabled(bool) {}
void CBalloonManager::CloseAll() { HideAll(); }
void CBalloonManager::PickCandidates(const vhgl::S_VECTOR4&) {}
void CBalloonManager::PickArmyCandidate(std::int32_t, std::int32_t) {}
void CBalloonManager::ChooseCurrent() {}
void CBalloonManager::ShowPlaceBalloon() {}
void CBalloonManager::ShowNodeBalloon() {}
void CBalloonManager::ShowObjectBalloon() {}
void CBalloonManager::ShowArmyBalloon() {}

void CBalloonManager::HideAll() {
    for (CCmnWindow* window : windows) {
        if (window != nullptr) window->Close();
    }
}

SBalloonPoint PlaceBalloonNearPoint(SBalloonPoint point, SBalloonPoint) { return point; }
SBalloonPoint PlaceArmyBalloon(SBalloonPoint point, SBalloonPoint) { return point; }
CNode* FindNodeNearPoint(const vhgl::S_VECTOR4&) { return nullptr; }
CArtificialObject* FindStageObjectAtPoint(const vhgl::S_VECTOR4&) { return nullptr; }
