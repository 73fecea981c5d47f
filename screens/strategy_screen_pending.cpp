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
