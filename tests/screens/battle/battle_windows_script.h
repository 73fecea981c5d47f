// What the battle screen's fixed-window scenes play, on SDL's offscreen driver
// (tests/screens/gl/battle_windows_gl_test.cpp) and headless
// (tests/screens/battle/battle_windows_twin_test.cpp): from the map a player army meets an enemy
// on the road out of the player's city, the player answers yes and the battle runs, its
// deployment ended at once. Once the battle has run a while the player clicks his own face in the
// user-unit window, the middle of the minimap and the plate-style button twice, one click each
// time the last one has settled. Both note what each click left (the windows shown, the selection,
// where the camera looks, the plates' style), and both must note the same lines
// (tests/screens/battle/golden/battle_windows_clicks.txt).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "battle/screen/battle_sys_buttons.h"
#include "battle/screen/war_view_settings.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/game.h"
#include "render/view.h"
#include "render/view_set.h"
#include "tools/driver/march_script.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

inline constexpr const char* kBattleWindowsClicksGolden = "tests/screens/battle/golden/battle_windows_clicks.txt";

// The march onto the battle and the battle's passes, pass by pass of the strategy loop.
class CBattleFromMap {
public:
    enum class Phase { ToMap, Marching, InBattle, Done };
    static constexpr int kTroops = 3000;
    static constexpr int kEnemyOfficer = 8;

    // After a pass of the strategy loop: true on a pass of the running battle, its deployment
    // ended unless the scene keeps it (the deployment keeps the faces, the buttons and the key
    // guide's layer hidden).
    bool AfterPass() {
        const CWarMode* mode = GetWarMode();
        switch (phase) {
        case Phase::ToMap: {
            const CGame& game = GetGameData();
            const int hour = (game.state.hour + 1) % 24;
            const int day = game.GetDayCount() + (hour == 0 ? 1 : 0);
            launches = BattleLaunchesOutOfPlayersCity(day, hour, kEnemyOfficer, kTroops);
            if (launches.empty()) Fail("the player's officer stands in no city with a neighbour");
            else if (moreLaunches && !moreLaunches(launches)) Fail(moreFailure);
            else phase = Phase::Marching;
            return false;
        }
        case Phase::Marching:
            if (mode != nullptr && mode->state == kWarStateRun) phase = Phase::InBattle;
            return false;
        case Phase::InBattle:
            if (mode == nullptr || mode->state != kWarStateRun) {
                Fail("the battle ended on its own");
                return false;
            }
            if (CWarField* root = GetWarField(); endsDeployment && root != nullptr && root->deployPhase != 0)
                root->EndDeployment();
            ++battlePasses;
            return true;
        case Phase::Done:
            return false;
        }
        return false;
    }
    void OnHour(int hour) {
        if (phase == Phase::Marching) RunMarchScriptHour(launches, static_cast<int>(GetGameData().GetDayCount()), hour);
    }
    void Fail(const std::string& why) {
        if (failure.empty()) failure = why;
        phase = Phase::Done;
        RequestQuit();
    }
    // The battle left as the player leaves it, and the game ended.
    void End() {
        ResetBattleRecords(true);
        phase = Phase::Done;
        RequestQuit();
    }

    Phase phase = Phase::ToMap;
    std::vector<MarchLaunch> launches;
    // What a scene adds to the two launches before they set off; false (with the reason) when
    // it cannot.
    std::function<bool(std::vector<MarchLaunch>&)> moreLaunches;
    std::string moreFailure;
    bool endsDeployment = true;
    int battlePasses = 0;
    std::string failure;
};

// The battle's system buttons, on the fixed windows' layer.
inline CBattleSystemButtonWin* FindBattleSystemButtons() {
    for (CCmnControl* view : GetWindowLayers().Layer(CBattleSystemButtonWin::kLayer))
        if (auto* found = dynamic_cast<CBattleSystemButtonWin*>(view)) return found;
    return nullptr;
}

struct SBattleWindowsScript {
    // The battle's passes before the windows are looked at and the clicks begin.
    static constexpr int kWarmUpPasses = 40;
    static constexpr int kSteps = 4;
    // The passes from a click's start to its note: the click's move, press and release are fed
    // a pass or two apart, and what it changes is read well after.
    static constexpr int kSettlePasses = 12;
    // The passes a click may wait for its control to show.
    static constexpr int kWaitLimit = 200;

    struct SPoint {
        int x = 0;
        int y = 0;
        bool ready = false;
    };

    // The screen point of the current step's control; not ready while it is not shown.
    [[nodiscard]] SPoint Next() const {
        const CWarField* root = GetWarField();
        if (root == nullptr) return {};
        const CCmnControl* control = nullptr;
        switch (step) {
            case 0: control = &root->userButaiInfoWin.leader; break;
            case 1: control = &root->minimapWin; break;
            case 2:
            case 3:
                if (CBattleSystemButtonWin* buttons = FindBattleSystemButtons())
                    control = &buttons->Button(CBattleSystemButtonWin::kPlates);
                break;
            default: break;
        }
        if (control == nullptr || !control->IsVisible()) return {};
        const SViewRect r = control->GetAbsoluteRect();
        return {r.x + r.width / 2, r.y + r.height / 2, true};
    }

    // The fixed windows as they stand before the clicks.
    void NoteWindows() {
        const CWarField* root = GetWarField();
        if (root == nullptr) return;
        const CBattleSystemButtonWin* buttons = FindBattleSystemButtons();
        const std::pair<const char*, const CCmnControl*> windows[] = {
            {"the clock", &root->headerWin},         {"the army window", &root->gunzeiInfoWin},
            {"the own gauge", &root->gunzeiInfoWin.playerGauge}, {"the other gauge", &root->gunzeiInfoWin.otherGauge},
            {"the own troop gauge", &root->gunzeiInfoWin.troopGauges[0]},
            {"the other troop gauge", &root->gunzeiInfoWin.troopGauges[1]}, {"the minimap", &root->minimapWin},
            {"the own face", &root->userButaiInfoWin.leader},    {"the key guide", &root->keyGuideWin},
            {"the system buttons", buttons}};
        for (const auto& [name, view] : windows)
            seen += std::string(name) + (view != nullptr && view->IsVisible() ? " shown\n" : " not shown\n");
    }

    // One pass of the battle: the next click handed to `click` (x, y) once the last has settled,
    // and its note taken. True once every click is noted, or the script gives up on a control
    // that never shows (noted).
    bool Pass(const std::function<void(int, int)>& click) {
        if (Finished()) return true;
        if (settling > 0) {
            if (--settling == 0) Taken();
            return Finished();
        }
        const SPoint at = Next();
        if (!at.ready) {
            if (++waited < kWaitLimit) return false;
            seen += "step " + std::to_string(step) + ": its control never showed\n";
            step = kSteps;
            return true;
        }
        waited = 0;
        const CView& view = GetMainView();
        cameraX = static_cast<int>(view.target.x);
        cameraZ = static_cast<int>(view.target.z);
        click(at.x, at.y);
        settling = kSettlePasses;
        return false;
    }

    // The note of the click just settled.
    void Taken() {
        const CWarField* root = GetWarField();
        const CView& view = GetMainView();
        const int x = static_cast<int>(view.target.x);
        const int z = static_cast<int>(view.target.z);
        const CWarViewSettings* settings = GetWarViewSettings();
        const int style = settings != nullptr ? static_cast<int>(settings->plateStyle) : -1;
        switch (step) {
            case 0: {
                std::string selected;
                if (root != nullptr)
                    for (const CWarUnit* u : root->selection) {
                        if (u == nullptr) break;
                        selected += " " + std::to_string(static_cast<int>(u - root->unitStore.data()));
                    }
                seen += "the own face: selected" + (selected.empty() ? std::string(" none") : selected) +
                        (x != cameraX || z != cameraZ ? ", the camera turned\n" : ", the camera stayed\n");
                break;
            }
            case 1:
                seen += "the minimap's middle: the camera at " + std::to_string(x) + " " + std::to_string(z) + "\n";
                break;
            default:
                seen += "the plate-style button: the plates in style " + std::to_string(style) + "\n";
                break;
        }
        ++step;
    }
    [[nodiscard]] bool Finished() const { return step >= kSteps; }

    int step = 0;
    int settling = 0;
    int waited = 0;
    int cameraX = 0;
    int cameraZ = 0;
    std::string seen;
};

}  // namespace zorel::test
