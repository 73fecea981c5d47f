// The operations other code calls on the map screen: the clock and the panels, the plates and
// the HUD, the focus, the information windows and the popups, and the selection support.
#include "screens/strategy_screen.h"

void CStrategyWinMgr::Update() {}
void CStrategyWinMgr::Draw() {}
void CStrategyWinMgr::DrawPass() {}
void CStrategyWinMgr::Input() {}
void CStrategyWinMgr::Open() { ShowScreen(); }
void CStrategyWinMgr::Close() { HideScreen(); }
void CStrategyWinMgr::SyncClockWithZoom() {}
void CStrategyWinMgr::ReleaseClockButton() {}
void CStrategyWinMgr::ShowSidePanels(bool /*show*/) {}
bool CStrategyWinMgr::IsMainCmdWinShown() const { return false; }
bool CStrategyWinMgr::IsKeyGuideShown() const { return m_KeyGuideWin.IsVisible(); }
void CStrategyWinMgr::SetMainCmdGuide(int /*type*/) {}
void CStrategyWinMgr::ShowOnMapInfoWins(bool show) { m_OnMapInfoShown = show; }
bool CStrategyWinMgr::IsCityInfoWinShown(int /*id*/) const { return false; }
bool CStrategyWinMgr::IsTownInfoWinShown(int /*id*/) const { return false; }
bool CStrategyWinMgr::IsGateInfoWinShown(int /*id*/) const { return false; }
void CStrategyWinMgr::SetSelectionLock(std::uint8_t /*flag*/) {}
void CStrategyWinMgr::UnlockCityInfoWin(int /*id*/) {}
void CStrategyWinMgr::UnlockTownInfoWin(int /*id*/) {}
void CStrategyWinMgr::UnlockGateInfoWin(int /*id*/) {}
void CStrategyWinMgr::SetGunzeiInfoWinLock(int /*armyId*/, std::uint8_t /*value*/) {}
void CStrategyWinMgr::SetEndingFlag(std::uint8_t /*flag*/) {}
void CStrategyWinMgr::SetFocusCity(int city) { m_FocusCity = city; }
void CStrategyWinMgr::ClosePopupAndInfo() {}
SViewRect CStrategyWinMgr::GetOpenCmdWinRect() const { return {}; }
void CStrategyWinMgr::StartFollowPlayer() {}
void CStrategyWinMgr::UpdateFollowPlayer() {}
bool CStrategyWinMgr::IsCityPickMode(bool withMode20) const {
    return (m_ScreenMode >= 15 && m_ScreenMode <= 22 && m_ScreenMode != 20) || (withMode20 && m_ScreenMode == 20);
}
int CStrategyWinMgr::MarkCityOfTarget(const STargetRef& /*target*/) { return -1; }
void CStrategyWinMgr::UpdateMarkedCityWin() {}
void CStrategyWinMgr::PressMarkedCityButton() {}
bool CStrategyWinMgr::IsPointedCityInOwnCities() const { return false; }
CTargetFunc* CStrategyWinMgr::GetPointedPlace() const { return nullptr; }
CGunzeiFunc* CStrategyWinMgr::GetPointedArmy() const { return nullptr; }
void LatchCameraTarget() {}
void CStrategyWinMgr::ShowCityInfoWin(bool show) { cityInfoShown = show; }
void CStrategyWinMgr::CloseInfoWindows() { infoWindowsOpen = false; }
void CStrategyWinMgr::SetMapHudShown(bool show) { hudShown = show; }
