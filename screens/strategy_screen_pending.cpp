// Operations of the map screen whose bodies live with the plates, the map input, the click
// targets and the click actions; each is deleted here as its own file defines it.
#include "screens/strategy_screen.h"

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
