// What the battle presentations' scenes play, on SDL's offscreen driver
// (tests/screens/gl/battle_scene_gl_test.cpp) and headless
// (tests/screens/battle/battle_scene_twin_test.cpp): the battle of the road is reached and runs a
// while. Without the victory the player withdraws and the land map comes back. With it the
// player leaves the deployment at once and the start banner plays; the player's unit shows a
// tactic's cut-in; the enemy's unit falls and its leader's banner plays, and with its last unit gone
// the enemy's side has lost: the victory plays and the merit ranking opens and waits until the player closes it; the land map
// comes back. Every frame, the presentations' own loops included, is watched: each stands whole
// at a known clock, where the scene's probe asks to look. Both note what they met, and both must
// note the same lines (tests/screens/battle/golden/battle_scene_presentations.txt, and
// battle_scene_withdrawal.txt without the victory).
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "battle/ai/unit_morale.h"
#include "battle/battle_records.h"
#include "battle/battle_result.h"
#include "battle/screen/battle_scene_win.h"
#include "battle/screen/tactic_cut_in.h"
#include "battle/tactic_use.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "battle/war_unit.h"
#include "data/battle_base.h"
#include "data/game.h"
#include "data/tactics.h"
#include "march/battle_record_fields.h"
#include "stage/core/stage.h"
#include "tests/screens/battle/battle_windows_script.h"

namespace zorel::test {

inline constexpr const char* kBattleScenePresentationsGolden = "tests/screens/battle/golden/battle_scene_presentations.txt";
inline constexpr const char* kBattleSceneWithdrawalGolden = "tests/screens/battle/golden/battle_scene_withdrawal.txt";

class CBattleSceneScript {
public:
    static constexpr int kBattlePasses = 30;
    static constexpr int kLandPasses = 10;
    // The passes the routed banner is waited for.
    static constexpr int kRoutPasses = 400;

    enum class Step { InBattle, Routing, CutIn, Leaving, Done };
    // The moments the probes look at.
    enum class Moment { StartBanner, RoutedBanner, CutIn, Ranking };

    struct SProbes {
        // The battle's frame after its first passes, and the land's after the battle; false when
        // the frame could not be read.
        std::function<bool()> battle;
        std::function<void()> land;
        // The presentation stands whole: the probe looks at the frame being drawn.
        std::function<void(Moment)> ask;
    };

    CBattleSceneScript(bool victory, SProbes probes) : victory_(victory), probes_(std::move(probes)) {
        run.endsDeployment = victory;
    }

    void AfterPass() {
        const CWarMode* mode = GetWarMode();
        if (step == Step::Routing) {
            // The beaten unit was the enemy's last: the battle ends of itself once its banner has played.
            if (routAsked) step = Step::Leaving;
            else if (++routPasses >= kRoutPasses) run.Fail("the beaten unit's banner was not seen");
            return;
        }
        if (step == Step::Leaving) {
            if (mode == nullptr || mode->state != kWarStateIdle) return;
            if (++landPasses < kLandPasses) return;
            seen += !GetStage().IsBattleMap() ? "the land map is back\n" : "the battle map stays\n";
            if (probes_.land) probes_.land();
            step = Step::Done;
            run.phase = CBattleFromMap::Phase::Done;
            RequestQuit();
            return;
        }
        if (!run.AfterPass()) return;
        switch (step) {
        case Step::InBattle:
            if (run.battlePasses < kBattlePasses) return;
            seen += "the battle on stage " + std::to_string(GetWarMode()->stageIndex) +
                    (GetStage().IsBattleMap() ? ", the battle map shown\n" : ", no battle map\n");
            if (probes_.battle && !probes_.battle()) return run.Fail("the battle's frame was not read");
            if (!victory_) {
                // The withdrawal entry of the battle's system menu; the player answers its question yes.
                ResetBattleRecords(true);
                seen += "the player withdraws\n";
                step = Step::Leaving;
                return;
            }
            step = Step::CutIn;
            return;
        case Step::CutIn:
            ShowTheCutIn();
            if (run.failure.empty()) BeatAnEnemy();
            return;
        case Step::Routing:
        case Step::Leaving:
        case Step::Done:
            return;
        }
    }

    void OnHour(int hour) { run.OnHour(hour); }

    // Every frame, the presentations' own loops included.
    void Watch() {
        if (!victory_) return;
        const CBattleSceneWin* scene = GetBattleSceneWin();
        const CWarMode* mode = GetWarMode();
        // The cut-in's portrait stands whole and its name plate shows from clock 42 to 140.
        if (cutIn_ != nullptr && cutIn_->playing != 0 && !cutInAsked && cutIn_->clock >= 90) {
            cutInAsked = true;
            cutInName = cutIn_->namePlate.name;
            seen += "the cut-in of tactic " + std::to_string(cutInTactic) + " stands" +
                    (cutInName.empty() ? ", its name plate empty\n" : " with its name plate\n");
            Ask(Moment::CutIn);
        }
        if (scene != nullptr && IsBattlePresentationActive()) {
            const int kind = scene->request.kind;
            if (startKind == -1 && (kind == kSceneBattleStart || kind == kSceneChosenStart || kind == kScenePlainBanner))
                startKind = kind;
            // The start banner stands whole at clock 80 of its 120.
            if (!bannerAsked && kind == startKind && scene->clock >= 80) {
                bannerAsked = true;
                seen += "the start banner of kind " + std::to_string(kind) + " stands\n";
                Ask(Moment::StartBanner);
            }
            // The routed banner and its portrait stand whole from clock 68 to 162.
            if (kind == kSceneUnitRouted && !routAsked && scene->request.officer == routedLeader && scene->clock >= 100) {
                routAsked = true;
                seen += "the beaten unit's banner stands with its leader\n";
                Ask(Moment::RoutedBanner);
            }
            if (kind == kSceneVictory && !victoryPlayed) {
                victoryPlayed = true;
                seen += "the victory plays\n";
            }
        }
        // The ranking once its window has slid in and waits (60 of the 180 before the remarks).
        if (mode != nullptr && mode->state == kWarStateEnd && !rankingAsked) {
            const CBattleResult& result = mode->endSequence;
            if (result.rankingOpen && result.resultStep == 0 && result.waitCounter >= 60) {
                rankingRows = static_cast<int>(result.rankingList.size());
                rankingAsked = true;
                seen += "the ranking waits with " + std::to_string(rankingRows) + " rows\n";
                Ask(Moment::Ranking);
            }
        }
    }

    CBattleFromMap run;
    Step step = Step::InBattle;
    int landPasses = 0;
    int routPasses = 0;
    int routedLeader = -1;
    int startKind = -1;
    int cutInTactic = -1;
    std::string cutInName;
    int rankingRows = 0;
    bool bannerAsked = false;
    bool routAsked = false;
    bool cutInAsked = false;
    bool rankingAsked = false;
    bool victoryPlayed = false;
    std::string seen;

private:
    void Ask(Moment moment) {
        if (probes_.ask) probes_.ask(moment);
    }
    // An enemy unit loses its morale and its last soldiers: the battle's next step beats it and its
    // leader's banner plays.
    void BeatAnEnemy() {
        const CWarUnit* player = FindPlayerWarUnit();
        if (player == nullptr || (player->side != 0 && player->side != 1)) return run.Fail("the player has no unit on the field");
        CWarUnit* enemy = nullptr;
        if (const WarUnitList* table = GetWarUnitTable()) {
            for (CWarUnit* unit : *table) {
                if (unit == nullptr) break;
                if (unit->side != player->side && unit->record != nullptr && battle_butai_field::GetRoutTimer(*unit->record) == 0 &&
                    unit->record->GetThirdCount() > 0 && GetBattleButaiLeader(unit->record) >= 0) {
                    enemy = unit;
                    break;
                }
            }
        }
        if (enemy == nullptr) return run.Fail("no enemy unit can break");
        routedLeader = GetBattleButaiLeader(enemy->record);
        // It breaks and loses its last soldiers: the next step beats it.
        (void)SubWarUnitMorale(enemy, enemy->record->GetThirdCount());
        (void)enemy->record->SubTroops(enemy->record->GetTroops());
        step = Step::Routing;
    }
    // The player's unit shows the cut-in of its first tactic, as the tactic use runs it.
    void ShowTheCutIn() {
        const CWarUnit* player = FindPlayerWarUnit();
        if (player == nullptr || player->record == nullptr) return run.Fail("the player's unit left the field");
        TacticList tactics;
        (void)ListUnitTactics(tactics, player);
        cutInTactic = tactics[0].tactic;
        // A leader of no tactic of his own shows the first tactic that has a name.
        for (int t = 0; cutInTactic < 0 && t < CTactics::kCount; ++t) {
            const char* name = GetGameData().tactics[static_cast<std::size_t>(t)].GetName();
            if (name != nullptr && name[0] != '\0') cutInTactic = t;
        }
        const int index = battle_butai_field::GetIndex(*player->record);
        CBattleTacticsCutIn cutIn;
        cutIn_ = &cutIn;
        cutIn.Run(index, GetBattleButaiLeader(player->record), cutInTactic, -1);
        cutIn_ = nullptr;
        if (!cutInAsked) return run.Fail("the tactic cut-in was not seen");
    }

    bool victory_ = false;
    SProbes probes_;
    CBattleTacticsCutIn* cutIn_ = nullptr;
};

}  // namespace zorel::test
