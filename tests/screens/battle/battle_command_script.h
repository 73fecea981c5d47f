// What the battle commanding scenes play, on SDL's offscreen driver
// (tests/screens/gl/battle_command_gl_test.cpp) and headless
// (tests/screens/battle/battle_command_twin_test.cpp): the player's officer, taught a tactic, and
// a companion of his force lead two armies out of his city against an army of another force.
// Once the battle runs he holds Ctrl and drags a box over both his units, picks the group menu's
// move, clicks the ground ahead, clicks his own unit, rests the mouse on its tactic and lets the
// selection go with a right click. The hand is a list of window-system moves that each back end
// gives as its own input, one a frame; the scene looks at the frame where its probes need it. Both
// note what each step left (the selection, the menus, the orders of the battle record, the
// arrows, the balloons) and both must note the same lines
// (tests/screens/battle/golden/battle_command_steps.txt).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "battle/order_queue.h"
#include "battle/screen/unit_cmd_menu.h"
#include "battle/unit_commands.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/bushou.h"
#include "engine/system/math_types.h"
#include "render/view.h"
#include "render/view_set.h"
#include "rules/player.h"
#include "tests/screens/battle/battle_windows_script.h"

namespace zorel::test {

inline constexpr const char* kBattleCommandStepsGolden = "tests/screens/battle/golden/battle_command_steps.txt";

// One move of the player's hand as the window system reports it: a frame with nothing, the
// pointer moved, a button (0 left, 1 right) down or up at the pointer, the left Ctrl key, or the
// wheel turned by `x` notches (positive away from the player).
struct SHandMove {
    enum class Kind { Frame, Move, Button, Control, Wheel };
    Kind kind = Kind::Frame;
    int x = 0;
    int y = 0;
    int button = 0;
    bool down = false;
};

// What the scene's back end does for the script.
struct SBattleHandPort {
    // The move goes to the back end's input, one a frame.
    std::function<void(const SHandMove&)> queue;
    std::function<bool()> idle;
    // Runs the frames, then one more that may be looked at; false when the game ends first.
    std::function<bool(int)> settle;
};

// A click of a button (0 left, 1 right): the move, then the press and the release a frame apart,
// and three frames after.
inline void QueueHandClick(const SBattleHandPort& port, int x, int y, int button) {
    port.queue({SHandMove::Kind::Move, x, y});
    port.queue({});
    port.queue({SHandMove::Kind::Button, x, y, button, true});
    port.queue({});
    port.queue({SHandMove::Kind::Button, x, y, button, false});
    for (int i = 0; i < 3; ++i) port.queue({});
}

class CBattleCommandScene {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr int kWarmUpPasses = 40;
    static constexpr int kWaitPasses = 60;
    static constexpr int kSettleFrames = 20;
    static constexpr int kTactic = 10;
    // The box reaches this far past the two units' screen points.
    static constexpr int kBoxMargin = 24;

    enum class Step { Start, Boxing, Boxed, Moving, Clicked, Hovering, Released, Done };

    // The scene's probes, at the frames the script looked at: after the box, before the order
    // (the frame the arrows are held against), after the order and with the tactic hovered.
    struct SProbes {
        std::function<void()> groupMenu;
        std::function<void()> beforeOrder;
        std::function<void()> orders;
        std::function<void()> tactic;
    };

    CBattleCommandScene(SBattleHandPort port, SProbes probes) : port_(std::move(port)), probes_(std::move(probes)) {
        run.moreLaunches = &AddCompanion;
        run.moreFailure = "the player has no companion in his city, or no neighbour to march to";
    }

    // The launches of the windows' scene and a companion of the player's force in his city at the
    // head of a second army beside him; the player's officer learns the tactic.
    static bool AddCompanion(std::vector<MarchLaunch>& launches) {
        CBushou* player = GetPlayerBushou();
        if (launches.size() < 2 || player == nullptr) return false;
        const int companion = FindPlayersCompanion();
        if (companion < 0) return false;
        MarchLaunch second = launches[1];
        second.army = 3;
        second.officer = companion;
        launches.push_back(second);
        player->auxId = static_cast<std::int16_t>(kTactic);
        return true;
    }

    static bool ScreenPoint(const CWarUnit* unit, int* x, int* y) {
        if (unit == nullptr || unit->record == nullptr) return false;
        float p[3];
        GetWarUnitRecordPosition(unit, p);
        const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{p[0], p[1], p[2], 1.0f});
        *x = static_cast<int>(s.x);
        *y = static_cast<int>(s.y);
        return *x >= 0 && *y >= 0 && *x < kWidth && *y < kHeight;
    }

    // The player's two units, his own first.
    static bool OwnUnits(std::vector<CWarUnit*>& out) {
        out.clear();
        CWarField* root = GetWarField();
        CWarUnit* own = FindPlayerWarUnit();
        if (root == nullptr || own == nullptr) return false;
        out.push_back(own);
        for (CWarUnit* u : root->units) {
            if (u == nullptr) break;
            if (u != own && u->record != nullptr && u->side == own->side && IsPlayerCommandable(u->record)) out.push_back(u);
        }
        return out.size() >= 2;
    }

    static const CBattleCommandButton* Row(int id) {
        const CWarField* root = GetWarField();
        if (root == nullptr || !root->unitCmdWin.IsOpen()) return nullptr;
        const CBattleUnitCmdListWindow& list = root->unitCmdWin.list;
        for (int n = 0; n < list.rowCount; ++n)
            if (list.rows[static_cast<std::size_t>(n)].GetId() == id) return &list.rows[static_cast<std::size_t>(n)];
        return nullptr;
    }

    // The ground ahead of the player's units, toward the enemy, on the screen.
    static bool TargetPoint(int* x, int* y) {
        const CWarField* root = GetWarField();
        const CWarUnit* own = FindPlayerWarUnit();
        if (root == nullptr || own == nullptr) return false;
        const CWarUnit* enemy = nullptr;
        for (const CWarUnit* u : root->units) {
            if (u == nullptr) break;
            if (u->side != own->side && u->record != nullptr) enemy = u;
        }
        if (enemy == nullptr) return false;
        float a[3];
        float b[3];
        GetWarUnitRecordPosition(own, a);
        GetWarUnitRecordPosition(enemy, b);
        for (float t = 0.5f; t > 0.05f; t -= 0.1f) {
            const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(
                vhgl::S_VECTOR4{a[0] + (b[0] - a[0]) * t, a[1], a[2] + (b[2] - a[2]) * t, 1.0f});
            if (s.x >= 40.0f && s.y >= 40.0f && s.x < kWidth - 400.0f && s.y < kHeight - 160.0f) {
                *x = static_cast<int>(s.x);
                *y = static_cast<int>(s.y);
                return true;
            }
        }
        return false;
    }

    // After a pass of the strategy loop.
    void AfterPass() {
        if (!run.AfterPass()) return;
        CWarField* root = GetWarField();
        switch (step) {
        case Step::Start:
            if (run.battlePasses < kWarmUpPasses) return;
            if (!DragTheBox()) return run.Fail("the player's two units do not both stand on the screen");
            Next(Step::Boxing);
            return;
        case Step::Boxing: {
            if (!port_.idle()) return;
            if ((root == nullptr || !root->unitCmdWin.IsOpen()) && Waited()) return;
            selectedByBox = CWarField::ListSize(root->selection);
            groupMenu = root->unitCmdWin.IsOpen() && root->unitCmdWin.IsGroupMenu();
            groupRows = root->unitCmdWin.list.rowCount;
            seen += "the box: " + std::to_string(selectedByBox) + " selected, " +
                    (groupMenu ? "the group menu open with " + std::to_string(groupRows) + " rows\n" : "no group menu\n");
            if (port_.settle(kSettleFrames) && probes_.groupMenu) probes_.groupMenu();
            const CBattleCommandButton* move = Row(kUnitCmdRowIdFirst + kWarCommandMove);
            if (move == nullptr) return run.Fail("the group menu offers no move");
            const SViewRect r = move->GetAbsoluteRect();
            ClickAt(r.x + r.width / 2, r.y + r.height / 2, 0);
            Next(Step::Boxed);
            return;
        }
        case Step::Boxed: {
            if (!port_.idle()) return;
            if (root != nullptr && root->command != kWarCommandMove && Waited()) return;
            commandAfterPick = root != nullptr ? root->command : -1;
            seen += "the group menu's move: command " + std::to_string(commandAfterPick) + "\n";
            int x = 0;
            int y = 0;
            if (!TargetPoint(&x, &y)) return run.Fail("the ground ahead stands nowhere on the screen");
            if (!port_.settle(kSettleFrames)) return run.Fail("no frame before the order");
            if (probes_.beforeOrder) probes_.beforeOrder();
            ClickAt(x, y, 0);
            Next(Step::Moving);
            return;
        }
        case Step::Moving: {
            if (!port_.idle()) return;
            if (root != nullptr && root->selection[0] != nullptr && Waited()) return;
            Frames(kSettleFrames);
            NoteOrders();
            if (port_.settle(kSettleFrames) && probes_.orders) probes_.orders();
            int x = 0;
            int y = 0;
            if (!ScreenPoint(FindPlayerWarUnit(), &x, &y)) return run.Fail("the player's unit stands nowhere on the screen");
            ClickAt(x, y, 0);
            Next(Step::Clicked);
            return;
        }
        case Step::Clicked: {
            if (!port_.idle()) return;
            if ((root == nullptr || !root->unitCmdWin.IsOpen()) && Waited()) return;
            const CBattleCommandButton* row = Row(kUnitCmdTacticIdFirst + kTactic);
            if (row == nullptr) return run.Fail("the unit's command list shows no tactic");
            const CBattleUnitCmdListWindow& list = root->unitCmdWin.list;
            for (int n = 0; n < list.rowCount; ++n)
                if (list.rows[static_cast<std::size_t>(n)].GetId() >= kUnitCmdTacticIdFirst) ++tacticRows;
            const SViewRect r = row->GetAbsoluteRect();
            port_.queue({SHandMove::Kind::Move, r.x + r.width / 2, r.y + r.height / 2});
            Frames(kSettleFrames);
            Next(Step::Hovering);
            return;
        }
        case Step::Hovering:
            if (!port_.idle()) return;
            if (root != nullptr && port_.settle(2)) {
                hoveredTactic = root->unitCmdWin.HoveredTactic();
                tacticBalloon = root->tacticsBalloon.IsVisible();
                commandBalloon = root->commandBalloon.IsVisible();
                if (tacticBalloon && probes_.tactic) probes_.tactic();
            }
            seen += "the own unit's list: " + std::to_string(tacticRows) + " tactic rows, tactic " +
                    std::to_string(hoveredTactic) + " hovered; the tactic balloon " + (tacticBalloon ? "shown" : "hidden") +
                    ", the command balloon " + (commandBalloon ? "shown\n" : "hidden\n");
            ClickAt(kWidth / 3, kHeight / 4, 1);
            Frames(kSettleFrames);
            Next(Step::Released);
            return;
        case Step::Released:
            if (!port_.idle()) return;
            if (root != nullptr) {
                selectedAfterRight = CWarField::ListSize(root->selection);
                menuAfterRight = root->unitCmdWin.IsOpen();
            }
            seen += "the right click: " + std::to_string(selectedAfterRight) + " selected, the command list " +
                    (menuAfterRight ? "open\n" : "closed\n");
            step = Step::Done;
            run.End();
            return;
        case Step::Done:
            return;
        }
    }
    void OnHour(int hour) { run.OnHour(hour); }

    CBattleFromMap run;
    Step step = Step::Start;
    int passes = 0;
    int selectedByBox = 0;
    bool groupMenu = false;
    int groupRows = 0;
    int commandAfterPick = -1;
    int unitsOrdered = 0;
    // Each unit's orders, their count, first kind and cell.
    std::string orders;
    int arrowGroups = 0;
    int tacticRows = 0;
    int hoveredTactic = -1;
    bool tacticBalloon = false;
    bool commandBalloon = true;
    int selectedAfterRight = -1;
    bool menuAfterRight = true;
    std::string seen;

private:
    void Next(Step next) {
        passes = 0;
        step = next;
    }
    bool Waited() { return ++passes < kWaitPasses; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) port_.queue({});
    }
    void ClickAt(int x, int y, int button) { QueueHandClick(port_, x, y, button); }
    // Ctrl held, the left button pressed at one corner of the box round both units and let go at
    // the other.
    bool DragTheBox() {
        std::vector<CWarUnit*> own;
        if (!OwnUnits(own)) return false;
        int ax = 0;
        int ay = 0;
        int bx = 0;
        int by = 0;
        if (!ScreenPoint(own[0], &ax, &ay) || !ScreenPoint(own[1], &bx, &by)) return false;
        const int x0 = std::max(0, std::min(ax, bx) - kBoxMargin);
        const int y0 = std::max(0, std::min(ay, by) - kBoxMargin);
        const int x1 = std::min(kWidth - 1, std::max(ax, bx) + kBoxMargin);
        const int y1 = std::min(kHeight - 1, std::max(ay, by) + kBoxMargin);
        port_.queue({SHandMove::Kind::Control, 0, 0, 0, true});
        port_.queue({SHandMove::Kind::Move, x0, y0});
        Frames(2);
        port_.queue({SHandMove::Kind::Button, x0, y0, 0, true});
        Frames(2);
        port_.queue({SHandMove::Kind::Move, (x0 + x1) / 2, (y0 + y1) / 2});
        Frames(2);
        port_.queue({SHandMove::Kind::Move, x1, y1});
        Frames(3);
        port_.queue({SHandMove::Kind::Button, x1, y1, 0, false});
        Frames(3);
        port_.queue({SHandMove::Kind::Control, 0, 0, 0, false});
        Frames(3);
        return true;
    }
    // The orders the battle record holds for the player's units: both head for the clicked cell.
    void NoteOrders() {
        std::vector<CWarUnit*> own;
        if (!OwnUnits(own)) return;
        for (const CWarUnit* u : own) {
            orders += " " + std::to_string(CountOrders(u->record)) + "/" + std::to_string(GetOrderKind(u, 0)) + "/" +
                      std::to_string(GetOrderCellIndex(u, 0));
            if (GetOrderCellIndex(u, 0) >= 0 && GetOrderCellIndex(u, 0) == GetOrderCellIndex(own[0], 0)) ++unitsOrdered;
        }
        const CWarField* root = GetWarField();
        arrowGroups = root != nullptr ? root->arrowMarker.GroupCount() : 0;
        seen += "the orders (count/kind/cell):" + orders + "; " + std::to_string(unitsOrdered) +
                " units to the clicked cell, " + (arrowGroups > 0 ? "arrows shown\n" : "no arrows\n");
    }

    SBattleHandPort port_;
    SProbes probes_;
};

}  // namespace zorel::test
