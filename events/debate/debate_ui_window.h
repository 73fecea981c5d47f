// The debate's screen window over the hall: the header reading the debate manager and its two
// debaters, the player's command column and the opponent's, set up from the debate's records.
// Main thread only.
#pragma once

#include <array>

#include "events/match/match_scene_window.h"
#include "events/match/match_windows.h"

namespace zessen::ui {

class CHeaderBase : public event_match::ui::CSidesHeaderBase {
public:
    [[nodiscard]] int GetLabelTextId() const override { return 537; }
    [[nodiscard]] bool IsRoundHidden() const override;
    [[nodiscard]] int GetRound() const override;
    [[nodiscard]] int GetSkillColumn() const override { return 50; }
    [[nodiscard]] int GetSkillNo() const override { return 7; }
    [[nodiscard]] int GetOfficer(int side) const override;
    [[nodiscard]] int GetAbility(int side) const override { return AbilityOf(GetOfficer(side), 2); }
    [[nodiscard]] const event_match::CUnit& Participant(int side) const override;
};

// The player's five command records (control id, row, image, filled pips, pip slots, label).
inline constexpr std::array<event_match::ui::SPlayerButtonSetup, event_match::ui::kMatchCommands> kDebatePlayerButtons{{
    {1480, 5, 200, 0, 2, 41},
    {1481, 4, 201, 0, 0, 42},
    {1482, 1, 203, 0, 0, 43},
    {1483, 3, 202, 0, 0, 44},
    {1484, 2, 204, 0, 0, 50},
}};

// The opponent's records (control id, row, image, kept value, label).
inline constexpr std::array<event_match::ui::SEnemyButtonSetup, event_match::ui::kMatchCommands> kDebateEnemyButtons{{
    {1485, 5, 205, 0, 41},
    {1486, 4, 206, 0, 42},
    {1487, 1, 208, 0, 43},
    {1488, 3, 207, 0, 44},
    {1489, 2, 209, 0, 50},
}};

}  // namespace zessen::ui

namespace zessen {

class CUIWindow : public event_match::CSceneUIWindow<ui::CHeaderBase> {
public:
    CUIWindow() : CSceneUIWindow(ui::kDebatePlayerButtons, ui::kDebateEnemyButtons) {}
    // At the end of the exchanges: the header's advantage mark hidden and both columns closed.
    void HideButtonGroups();
};

}  // namespace zessen
