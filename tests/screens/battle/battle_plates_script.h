// What the battle plates' scenes play, on SDL's offscreen driver
// (tests/screens/gl/battle_plates_gl_test.cpp) and headless
// (tests/screens/battle/battle_plates_twin_test.cpp): the battle of the windows' scene, and once
// it has run a while and a unit plate stands over the field, the player rests the mouse on an
// enemy unit, then on a camp's plate, moves it off, clicks the plate-style button (the plates
// then follow the camera's distance), turns the wheel a notch away from him and two toward him.
// Both note what the mouse points at and the plates' styles after each move, and both must note
// the same lines (tests/screens/battle/golden/battle_plates_hover.txt). At the end the scene's
// own probe looks at the plates and a rising number.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "battle/screen/field_plate_manager.h"
#include "battle/screen/field_plates.h"
#include "battle/screen/war_view_settings.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "tests/screens/battle/battle_command_script.h"

namespace zorel::test {

inline constexpr const char* kBattlePlatesHoverGolden = "tests/screens/battle/golden/battle_plates_hover.txt";

class CBattlePlatesScene {
public:
    static constexpr int kWidth = CBattleCommandScene::kWidth;
    static constexpr int kHeight = CBattleCommandScene::kHeight;
    static constexpr int kWarmUpPasses = 40;
    static constexpr int kSettleFrames = 12;
    static constexpr int kZoomFrames = 40;
    // Off every plate and unit: the sky over the field's top left.
    static constexpr int kOffX = 200;
    static constexpr int kOffY = 140;

    enum class Step { Start, OnEnemy, OnCamp, Off, StyleButton, Zoom, Done };
    // The wheel's notches, one a step (positive away from the player: closer).
    static constexpr int kNotches[] = {1, -1, -1};
    static constexpr int kZooms = 3;

    CBattlePlatesScene(SBattleHandPort port, std::function<void()> lastLook)
        : port_(std::move(port)), lastLook_(std::move(lastLook)) {}

    // The first open, shown unit plate with a unit, well inside the screen.
    static const CBattleButaiInfoPlateWin* ShownPlate() {
        CWarField* root = GetWarField();
        if (root == nullptr) return nullptr;
        for (const CBattleButaiInfoPlateWin& p : root->plates.unitPlates)
            if (p.isOpen != 0 && p.IsVisible() && p.unit != nullptr && p.x > 0 && p.y > 0 && p.x < kWidth - 60 &&
                p.y < kHeight - 60)
                return &p;
        return nullptr;
    }
    // The unit's open plate, or null.
    static const CBattleButaiInfoPlateWin* PlateOf(const CWarUnit* unit) {
        CWarField* root = GetWarField();
        if (root == nullptr || unit == nullptr) return nullptr;
        for (const CBattleButaiInfoPlateWin& p : root->plates.unitPlates)
            if (p.isOpen != 0 && p.unit == unit) return &p;
        return nullptr;
    }
    static std::string StyleOf(const CWarUnit* unit) {
        const CBattleButaiInfoPlateWin* plate = PlateOf(unit);
        if (plate == nullptr || !plate->IsVisible()) return "no plate";
        static constexpr const char* kNames[] = {"compact", "medium", "full"};
        const int style = static_cast<int>(plate->CurrentStyle());
        return style >= 0 && style <= 2 ? kNames[style] : "style " + std::to_string(style);
    }
    static const CWarUnit* Enemy() {
        const CWarField* root = GetWarField();
        const CWarUnit* own = FindPlayerWarUnit();
        if (root == nullptr || own == nullptr) return nullptr;
        for (const CWarUnit* u : root->units) {
            if (u == nullptr) break;
            int x = 0;
            int y = 0;
            if (u->side != own->side && u->record != nullptr && CBattleCommandScene::ScreenPoint(u, &x, &y)) return u;
        }
        return nullptr;
    }
    // A shown camp plate the mouse can point at: its camp passes the filter and no unit plate
    // lies over its middle; or null.
    static const CBattleJinInfoPlateWin* ShownCamp() {
        CWarField* root = GetWarField();
        const CBattleFieldPlateManager* manager = GetFieldPlateManager();
        if (root == nullptr || manager == nullptr) return nullptr;
        for (const CBattleJinInfoPlateWin& p : root->plates.campPlates) {
            if (p.index < 0 || !p.IsVisible() || !manager->CampPasses(p.index)) continue;
            const SViewRect r = p.hoverArea.GetAbsoluteRect();
            const int cx = r.x + r.width / 2;
            const int cy = r.y + r.height / 2;
            if (r.width <= 0 || cx <= 0 || cy <= 0 || cx >= kWidth - 400 || cy >= kHeight - 160) continue;
            bool covered = false;
            for (const CBattleButaiInfoPlateWin& u : root->plates.unitPlates)
                if (u.unit != nullptr && u.hoverArea.HitTest(cx, cy)) covered = true;
            if (!covered) return &p;
        }
        return nullptr;
    }

    // A pass of the battle; every step moves the hand and notes what it left once the hand is idle.
    void AfterPass() {
        if (!run.AfterPass()) return;
        if (!port_.idle()) return;
        const CBattleFieldPlateManager* manager = GetFieldPlateManager();
        const CWarUnit* own = FindPlayerWarUnit();
        switch (step) {
        case Step::Start: {
            if (run.battlePasses < kWarmUpPasses) return;
            if (ShownPlate() == nullptr) {
                if (run.battlePasses > 4 * kWarmUpPasses) run.Fail("no unit plate over the field");
                return;
            }
            seen += "the battle: the own unit's plate " + StyleOf(own) + "\n";
            enemy_ = Enemy();
            int x = 0;
            int y = 0;
            if (enemy_ == nullptr || !CBattleCommandScene::ScreenPoint(enemy_, &x, &y))
                return run.Fail("no enemy unit stands on the screen");
            port_.queue({SHandMove::Kind::Move, x, y});
            Frames(kSettleFrames);
            step = Step::OnEnemy;
            return;
        }
        case Step::OnEnemy: {
            seen += "the mouse on an enemy unit: " + Pointed(manager) + "; its plate " + StyleOf(enemy_) + "\n";
            if (const CBattleJinInfoPlateWin* camp = ShownCamp()) {
                const SViewRect r = camp->hoverArea.GetAbsoluteRect();
                port_.queue({SHandMove::Kind::Move, r.x + r.width / 2, r.y + r.height / 2});
            } else {
                seen += "no camp plate on the screen\n";
            }
            Frames(kSettleFrames);
            step = Step::OnCamp;
            return;
        }
        case Step::OnCamp:
            seen += "the mouse on a camp's plate: " + Pointed(manager) + "\n";
            port_.queue({SHandMove::Kind::Move, kOffX, kOffY});
            Frames(kSettleFrames);
            step = Step::Off;
            return;
        case Step::Off: {
            seen += "the mouse off: " + Pointed(manager) + "; the own plate " + StyleOf(own) + ", the enemy's " +
                    StyleOf(enemy_) + "\n";
            CBattleSystemButtonWin* buttons = FindBattleSystemButtons();
            if (buttons == nullptr) return run.Fail("no system buttons");
            const SViewRect r = buttons->Button(CBattleSystemButtonWin::kPlates).GetAbsoluteRect();
            ClickAt(r.x + r.width / 2, r.y + r.height / 2);
            port_.queue({SHandMove::Kind::Move, kOffX, kOffY});
            Frames(kSettleFrames);
            step = Step::StyleButton;
            return;
        }
        case Step::StyleButton:
        case Step::Zoom:
            if (step == Step::StyleButton) {
                const CWarViewSettings* settings = GetWarViewSettings();
                seen += "the plate-style button: style " + std::to_string(settings != nullptr ? settings->plateStyle : -1);
                step = Step::Zoom;
            } else {
                seen += std::string(kNotches[zooms_ - 1] > 0 ? "a notch closer" : "a notch farther");
            }
            seen += ": the own plate " + StyleOf(own) + ", the enemy's " + StyleOf(enemy_) + "\n";
            if (zooms_ < kZooms) {
                port_.queue({SHandMove::Kind::Wheel, kNotches[zooms_++]});
                Frames(kZoomFrames);
                return;
            }
            if (lastLook_) lastLook_();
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
    std::string seen;

private:
    std::string Pointed(const CBattleFieldPlateManager* manager) const {
        if (manager == nullptr || manager->hoveredKind == kHoverNone) return "nothing pointed at";
        switch (manager->hoveredKind) {
            case kHoverUnit:
                return manager->hoveredUnit == enemy_ ? "the enemy unit pointed at" : "another unit pointed at";
            case kHoverCamp: return "camp " + std::to_string(manager->hoveredIndex) + " pointed at";
            default: return "kind " + std::to_string(manager->hoveredKind) + " pointed at";
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) port_.queue({});
    }
    void ClickAt(int x, int y) { QueueHandClick(port_, x, y, 0); }

    SBattleHandPort port_;
    std::function<void()> lastLook_;
    const CWarUnit* enemy_ = nullptr;
    int zooms_ = 0;
};

}  // namespace zorel::test
