// The map screen's input pass: the pointer over the map and its clicks, the drag frame round a
// group of the player's armies, the right button while a city is focused, and the Z key that
// brings the camera back to the player's officer.
#include <cmath>
#include <cstdint>
#include <vector>

#include "data/bushou.h"
#include "data/game.h"
#include "march/figures/gunzei_manager.h"
#include "march/gunzei_func.h"
#include "march/target_ref.h"
#include "rules/player.h"
#include "screens/map_command_windows.h"
#include "screens/on_map_plates.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "stage/camera/map_focus.h"
#include "stage/core/stage.h"
#include "stage/core/stage_position.h"
#include "stage/overlay/balloon_manager.h"
#include "ui/toolkit/input_state.h"

namespace {

// The key usage of Z, which brings the camera back to the player's officer.
constexpr int kInputZKeyUsage = 29;
// A right press moved this far (in pixels, both axes summed) is a drag, not a click.
constexpr std::uint32_t kInputRightDragPixels = 10;
// The drag frame: white lines of width 2 at alpha 144.
constexpr float kInputDragLineWidth = 2.0f;
constexpr std::uint32_t kInputDragColour = 0x90FFFFFFu;
// The length of the camera's move out of a focused city after a right click.
constexpr int kInputLeaveFocusSteps = 64;

// The game moves the camera itself: a timed move of the camera control runs.
bool IsGameMovingCamera() {
    const CCameraCtrl& camera = GetStage().cameraCtrl;
    return camera.step != camera.steps;
}

// The army is the player's: a travelling party led by his officer, or an army under his orders.
bool IsPlayersArmy(const CGunzeiFunc& army) {
    if (army.IsTravellingParty()) {
        const CBushou* leader = army.GetLeader();
        return leader != nullptr && leader->id == GetPlayerBushouId();
    }
    return army.IsPlayerControlled();
}

// The right button while a city is focused: a click leaves the city, a drag does not.
void TrackFocusedRightButton(CStrategyWinMgr& s, float px, float py) {
    if (IsMouseButtonPressed(kMouseRight)) {
        s.m_RightPressX = static_cast<std::int32_t>(px);
        s.m_RightPressY = static_cast<std::int32_t>(py);
    } else if (IsMouseButtonReleased(kMouseRight)) {
        if (!s.m_RightDragged) (void)GetMapFocus().FocusPlace(nullptr, kInputLeaveFocusSteps);
        s.m_RightPressX = -1;
        s.m_RightPressY = -1;
        s.m_RightDragged = false;
    }
    if (!s.m_RightDragged && s.m_RightPressX >= 0) {
        const float moved = std::fabs(py - static_cast<float>(s.m_RightPressY)) +
                            std::fabs(px - static_cast<float>(s.m_RightPressX));
        if (static_cast<std::uint32_t>(static_cast<std::int32_t>(moved)) > kInputRightDragPixels) s.m_RightDragged = true;
    }
}

// The drag frame while Ctrl is held: drawn while the left button is held, its armies taken
// when it is released.
void RunDragFrame(CStrategyWinMgr& s, float px, float py) {
    const CMouseState* mouse = FindMouseState();
    if (mouse == nullptr) return;
    if ((mouse->held & kMouseLeft) != 0) {
        float downX = 0.0f;
        float downY = 0.0f;
        mouse->GetPressPos(kMouseLeft, &downX, &downY);
        std::int32_t x = static_cast<std::int32_t>(downX);
        std::int32_t y = static_cast<std::int32_t>(downY);
        std::int32_t w = static_cast<std::int32_t>(px - downX);
        std::int32_t h = static_cast<std::int32_t>(py - downY);
        if (w < 0) {
            x += w;
            w = -w;
        }
        if (h < 0) {
            y += h;
            h = -h;
        }
        s.m_DragFrame.x = x;
        s.m_DragFrame.y = y;
        s.m_DragFrame.width = w;
        s.m_DragFrame.height = h;
        CPrimBoxLine& box = s.m_DragFrame.box;
        box.SetBox({static_cast<float>(x), static_cast<float>(y)}, {static_cast<float>(w), static_cast<float>(h)});
        box.thickness = kInputDragLineWidth;
        box.colour = kInputDragColour;
        s.m_DragFrame.shown = true;
        return;
    }
    if ((mouse->released & kMouseLeft) == 0) return;
    const SViewRect frame{s.m_DragFrame.x, s.m_DragFrame.y, s.m_DragFrame.width, s.m_DragFrame.height};
    std::vector<std::int32_t> armies;
    const int count = GetGunzeiManager().CollectPlayerArmiesInRect(&armies, frame.x, frame.y, frame.width, frame.height);
    if (count > 1) {
        s.m_GunzeiGroupCmdWin.SetGunzeiList(std::vector<int>(armies.begin(), armies.end()));
        s.m_GunzeiGroupCmdWin.SetHandler(&s, &CStrategyWinMgr::OnArmyGroupCommandDone);
        s.m_GunzeiGroupCmdWin.SetPosition(frame.x + frame.width / 2, frame.y + frame.height / 2);
        s.m_GunzeiGroupCmdWin.Open();
        s.m_InfoPending = true;
    } else if (count == 1) {
        GetBalloonManager().ShowFor(STargetRef::Army(GetGunzeiFunc(static_cast<std::uint32_t>(armies.front()))));
        s.OnMapLeftClick();
    }
}

// The camera back to the player's officer: his city, else his first party or army on the map.
void FocusPlayerOfficer() {
    const int officerId = GetPlayerBushouId();
    const CBushou* officer = GetPlayerBushou();
    if (officerId < 0 || officer == nullptr) return;
    if (officer->presentCityId < 60) {
        GetMapFocus().JumpToCity(officer->presentCityId);
        return;
    }
    for (std::uint32_t i = 0; i < CGunzeiFunc::kCount; ++i) {
        CGunzeiFunc* army = GetGunzeiFunc(i);
        if (army == nullptr || !army->IsActive() || !IsPlayersArmy(*army)) continue;
        SGridPoint grid;
        army->GetPosition(&grid.x, &grid.z);
        vhgl::S_VECTOR4 world{};
        GridToWorldPosition(&world, grid);
        GetMapFocus().FocusArmy(world);
        GetGameData().player.cameraFollow = 1;
        return;
    }
}

}  // namespace

bool CStrategyWinMgr::IsPointerOnCommandWindow(int px, int py) const {
    const CCmnView* const windows[] = {&m_CitySubCmdWin, &m_CitySonotaCmdWin,   &m_CityCmdWin,
                                       &m_TownCmdWin,    &m_GunzeiCmdWin,       &m_GunzeiSonotaCmdWin,
                                       &m_GunzeiGroupCmdWin, &m_PlayerCmdWin};
    for (const CCmnView* window : windows)
        if (window->IsVisible() && window->HitTest(px, py)) return true;
    return false;
}

void CStrategyWinMgr::HandleMapInput() {
    float px = -1.0f;
    float py = -1.0f;
    GetMousePosF(&px, &py);
    if (IsPointerOnCommandWindow(static_cast<int>(px), static_cast<int>(py))) return;
    m_ClickMode = m_NextClickMode;
    m_DragFrame.shown = false;

    const CPadState* pad = FindPadState();
    if (!m_CityFocusOn && pad != nullptr && pad->Device() != nullptr && IsControlKeyDown() && !m_SelectionOpen) {
        RunDragFrame(*this, px, py);
    } else {
        CBalloonManager& balloons = GetBalloonManager();
        balloons.SetEnabled(!m_CityFocusOn);
        if (IsGameMovingCamera() || px != m_LastPointerX || py != m_LastPointerY) balloons.repick = 1;
        balloons.Update();
        GetMapFocus().RememberTarget(m_CityFocusOn ? STargetRef{} : balloons.current);
        if (m_CityFocusOn) {
            TrackFocusedRightButton(*this, px, py);
        } else if (!HandlePlateClick()) {
            const CMouseState* mouse = FindMouseState();
            if (mouse != nullptr && mouse->IsClick(kMouseLeft)) {
                OnMapLeftClick();
            } else if (mouse != nullptr && mouse->IsClick(kMouseRight)) {
                OnMapRightClick();
            }
        }
    }
    m_LastPointerX = px;
    m_LastPointerY = py;

    if (!m_TargetPickActive && !m_DebateMode && IsPadKeyPressed(kInputZKeyUsage)) FocusPlayerOfficer();
}

void CStrategyWinMgr::OnMapLeftClick() {
    CloseInfoWindows();
    CBalloonManager& balloons = GetBalloonManager();
    STargetRef target;
    if (ResolveClickTarget(&target)) {
        balloons.selected = balloons.current;
        if (m_ClickMode == 0) {
            OpenCommandWindows(target);
        } else if (m_ClickMode == 2) {
            AddClickedTarget(target);
        }
        return;
    }
    if (m_ClickMode != 0) return;
    m_MainCmdWin.Show(true);
    balloons.ResetSelection(false);
    m_InfoPending = false;
}

void CStrategyWinMgr::OnMapRightClick() {
    if (m_ClickMode == 2) {
        m_PickList.clear();
        m_TargetPickActive = false;
        return;
    }
    if (m_ClickMode != 0) return;
    m_MainCmdWin.Show(true);
    if (m_InfoPending && !m_SubWinOpen) {
        PlaySystemSe2();
        CloseInfoWindows();
        m_InfoPending = false;
    }
    GetBalloonManager().ClearSelection();
}

bool CStrategyWinMgr::HandlePlateClick() {
    // A pane's button under the pointer takes the click before its plate and the map.
    if (InputShownCityPlates(m_ShownCityWins.data(), m_ShownCityCount)) return true;
    if (!m_PlateClickOn) return false;
    bool firstArmy = false;
    CStrategyInfoWindow* plate = FindClickedPlate(&firstArmy);
    if (plate == nullptr) return false;
    CloseInfoWindows();
    CBalloonManager& balloons = GetBalloonManager();
    STargetRef target = balloons.current;
    balloons.selected = balloons.current;
    if (!firstArmy && !ChooseOverlappingTarget(&target)) return true;
    balloons.selected = balloons.current;
    if (m_ClickMode == 0) {
        OpenCommandWindows(target);
    } else if (m_ClickMode == 2) {
        AddClickedTarget(target);
    }
    plate->Click();
    return true;
}
