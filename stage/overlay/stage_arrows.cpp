// The route arrows of the map (see stage_arrows.h).
#include "stage/overlay/stage_arrows.h"

#include "stage/core/stage_base.h"

void CStageArrowData::StoreRoute(CGunzeiFunc*, const SRouteRecord&) {}
void CStageArrowData::ClearRoute(const CGunzeiFunc*) {}
SRouteRecord* CStageArrowData::FindRecord(const CGunzeiFunc*) { return nullptr; }
void CStageArrowData::RecordArmyRoute(CGunzeiFunc*) {}
void CStageArrowData::RecordRouteTo(CGunzeiFunc*, const std::vector<STargetRef>&) {}
SRouteRecord* CStageArrowData::RecordPreviewRoute(CGunzeiFunc*, const STargetRef&) { return nullptr; }
void CStageArrowData::ClearAll() {}

bool CollectPathNodes(const CNode**, std::uint32_t*, const CNodePath&) { return true; }

bool CStageArrows::Setup() {
    NoteStageStep("CStageArrows::Setup");
    return true;
}

void CStageArrows::Release() {
    if (marker == nullptr) return;
    marker = nullptr;
    NoteStageStep("CStageArrows::Release");
}

void CStageArrows::Reset() {}
void CStageArrows::ShowArmyRoute(CGunzeiFunc*, const std::vector<STargetRef>&) {}
void CStageArrows::ClearArmyRoutes() {}
void CStageArrows::Update() {}
void CStageArrows::Rebuild() {}
bool CStageArrows::IsPreviewSourceValid() const { return false; }
void CStageArrows::AddPreviewArmy() {}
void CStageArrows::BuildShownArmyArrow(CGunzeiFunc*) {}
void CStageArrows::BuildPreviewArrow() {}
void CStageArrows::BuildRouteArrow(const CNode* const*, std::uint32_t, const CNode* const*, std::uint32_t, int) {}
void CStageArrows::AddShownArmy(CGunzeiFunc*) {}
void CStageArrows::RemoveShownArmy(const CGunzeiFunc*) {}
