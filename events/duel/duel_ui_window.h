// The duel's windows over its arena: the header reading the duel manager and its participants,
// the player's command column with its records, and the window that gathers them. Main thread
// only.
#pragma once

#include <array>

#include "events/match/match_scene_window.h"
#include "events/match/match_windows.h"

namespace ikkiuchi::ui {

class CHeaderBase : public event_match::ui::CSidesHeaderBase {
public:
    [[nodiscard]] int GetLabelTextId() const override { return 552; }
    [[nodiscard]] bool IsRoundHidden() const override;
    [[nodiscard]] int GetRound() const override;
    [[nodiscard]] int GetSkillColumn() const override { return 60; }
    [[nodiscard]] int GetSkillNo() const override { return 17; }
    [[nodiscard]] int GetOfficer(int side) const override;
    [[nodiscard]] int GetAbility(int side) const override { return AbilityOf(GetOfficer(side), 1); }
    [[nodiscard]] const event_match::CUnit& Participant(int side) const override;
};

// The player's five command records (control id, row, image, filled pips, pip slots, label).
inline constexpr std::array<event_match::ui::SPlayerButtonSetup, event_match::ui::kMatchCommands> kDuelPlayerButtons{{
    {1480, 5, 189, 0, 2, 37},
    {1481, 4, 190, 0, 0, 38},
    {1482, 1, 191, 0, 0, 39},
    {1483, 3, 192, 0, 0, 40},
    {1484, 2, 193, 0, 0, 49},
}};

// The opponent's records (control id, row, image, kept value, label).
inline constexpr std::array<event_match::ui::SEnemyButtonSetup, event_match::ui::kMatchCommands> kDuelEnemyButtons{{
    {1485, 5, 194, 0, 37},
    {1486, 4, 195, 0, 38},
    {1487, 1, 196, 0, 39},
    {1488, 3, 197, 0, 40},
    {1489, 2, 198, 0, 49},
}};

}  // namespace ikkiuchi::ui

namespace ikkiuchi {

class CUIWindow : public event_match::CSceneUIWindow<ui::CHeaderBase> {
public:
    CUIWindow() : CSceneUIWindow(ui::kDuelPlayerButtons, ui::kDuelEnemyButtons) {}
};

// The arena under the windows: a control over the whole screen that hands the mouse to the
// duel's camera module, except while another control of the frame is pressed. It has no id, so
// it is never the hovered control and the windows above take their clicks as before.
class CFieldOperateDB : public CCmnControl {
public:
    // Over the whole screen, on the default layer.
    void Place();
    void Input() override;
};

}  // namespace ikkiuchi
