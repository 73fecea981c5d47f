// Operations of the map screen whose bodies live with the plates, the map input, the click
// targets and the click actions; each is deleted here as its own file defines it.
#include "screens/strategy_screen.h"

// Plates.
void CStrategyWinMgr::UpdateOnMapInfoWins() {}
void CStrategyWinMgr::SpreadCityLabels(COnMapCityInfoWinBase** /*plates*/, int /*count*/) {}
SLabelRect CStrategyWinMgr::ClampLabelRect(const SLabelRect& rect, bool /*compact*/) const { return rect; }
void CStrategyWinMgr::DrawOnMapInfoWins() {}
CStrategyInfoWindow* CStrategyWinMgr::FindClickedPlate(bool* firstArmy) {
    if (firstArmy != nullptr) *firstArmy = false;
    return nullptr;
}
const void* CStrategyWinMgr::GetPointedTargetRecord() const { return nullptr; }
void CollectPickModels(const CView& /*view*/, const CArtificialObjectManager& /*set*/,
                       std::vector<CArtificialObject*>* /*out*/, float /*range*/, int /*flag*/) {}
bool ComparePlateDepth(const CStrategyInfoWindow* a, const CStrategyInfoWindow* b) {
    return a != nullptr && b != nullptr && b->depthKey > a->depthKey;
}
bool ComparePlateDrawOrder(const CStrategyInfoWindow* /*a*/, const CStrategyInfoWindow* /*b*/) { return false; }

// Map input.
void CStrategyWinMgr::HandleMapInput() {}
bool CStrategyWinMgr::IsPointerOnCommandWindow(int /*x*/, int /*y*/) const { return false; }
void CStrategyWinMgr::OnMapLeftClick() {}
void CStrategyWinMgr::OnMapRightClick() {}
bool CStrategyWinMgr::HandlePlateClick() { return false; }

// Click targets and the chooser.
bool CStrategyWinMgr::ResolveClickTarget(STargetRef* /*target*/) { return false; }
bool CStrategyWinMgr::ChooseOverlappingTarget(STargetRef* /*target*/, CTargetFunc** /*place*/) { return true; }
bool CStrategyWinMgr::IsCityPlateShown(int /*id*/) const { return false; }
bool CStrategyWinMgr::IsTownPlateShown(int /*id*/) const { return false; }
bool CStrategyWinMgr::IsArmyPlateShown(int /*id*/) const { return false; }
SViewPoint FitPopupPosition(int x, int y, int /*width*/, int /*height*/) { return SViewPoint{x, y}; }

// Click actions.
void CStrategyWinMgr::OpenCommandWindows(const STargetRef& /*target*/) {}
void CStrategyWinMgr::AddClickedTarget(const STargetRef& /*target*/) {}
void CStrategyWinMgr::OnCityCommandDone() {}
void CStrategyWinMgr::OnCityOtherCommandDone() {}
void CStrategyWinMgr::OnCitySubCommandDone() {}
void CStrategyWinMgr::OnArmyCommandDone() {}
void CStrategyWinMgr::OnArmyOtherCommandDone() {}
void CStrategyWinMgr::OnArmyGroupCommandDone() {}
void CStrategyWinMgr::OnPartyCommandDone() {}
