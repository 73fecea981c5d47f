// What the recruiting and investigation dialogs show of an envoy's chances against what the turn
// processing makes of his letter on its due day. Xiahou, the player's officer, gives the order;
// each envoy whose draw the adviser reads right (not past his threshold) is chosen in turn: the
// dialog over the driver's own candidate says whether he is likely to succeed, the driver writes
// his letter, and on the due day the visit or the search that the letter sends him on is settled
// by the due-record step. The two must agree.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "command/command_trace.h"
#include "command/officer_actions.h"
#include "command/visit_missions.h"
#include "data/bushou_behavior.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "dialogs/chousa_dlg.h"
#include "dialogs/envoy_dlg.h"
#include "dialogs/stratagem_officer_dlg.h"
#include "rules/bushou_recruit.h"
#include "rules/city_lists.h"
#include "rules/command_advisor.h"
#include "rules/ninmujou_posts.h"
#include "rules/record_ids.h"
#include "tests/dialogs/force_dlg_fixture.h"
#include "turn/bushou_behavior.h"
#include "turn/city_search.h"

namespace zorel::test {
namespace {

using W = World;

constexpr int kRecord = 60;
constexpr int kHidden = 60;
constexpr int kVisitAction = 20;
constexpr int kSearchAction = 10;

class StratagemOutcomeTest : public ForceDlgRunTest {
protected:
    StratagemOutcomeTest() : ForceDlgRunTest({{10781, 11013}, {11900, 11930}, {12000, 12213}}) {}

    void SetUp() override {
        ForceDlgRunTest::SetUp();
        world.AddReservedSpeakers();
        world.SetPlayer(W::kXiahou);
        world.Officer(W::kLu).SetGauge(50);
        // Somebody hides in Xuchang, for the investigation to find.
        world.AddInState(kHidden, 1, W::kXuchang);
        RebuildCityLists(&world.Game().cities[W::kXuchang]);
    }
    void TearDown() override {
        InstallEnvoyDialogDouble(nullptr);
        ForceDlgRunTest::TearDown();
    }

    // One envoy of the order as the dialog shows him and as his letter comes out.
    struct SEnvoy {
        int id = -1;
        int draw = -1;
    };
    struct SRun {
        bool shownLikely = false;
        int letter = -1;
    };

    // Whether the dialog over the candidate marks the envoy as likely to succeed (its column 155).
    template <class Dialog, class Param>
    static bool ShownLikely(Param* candidate, int envoy) {
        Dialog d;
        d.SetCandidate(candidate);
        d.Open();
        int key = -1;
        (void)d.GetParamText(155, FindBushou(envoy), &key);
        d.DetachControls();
        d.Close();
        return key == 1;
    }
    // Xiahou's recruiting of Lu with the envoy: the dialog's likely mark for him, then the letter.
    SRun Recruit(int envoy) {
        SRun run;
        InstallEnvoyDialogDouble([&run, envoy](std::string_view, void* candidate) {
            auto* c = static_cast<CCmdForceOfficerParam*>(candidate);
            c->targetBushouId = W::kLu;
            c->PredictTouyouEnvoys();
            c->envoyId = envoy;
            c->envoyDraw = c->DrawOf(envoy);
            run.shownLikely = ShownLikely<CCmdForceTouyouDlgBase>(c, envoy);
            return true;
        });
        CCmdForceOfficerParam c;
        c.actorId = W::kXiahou;
        c.RefreshTouyou();
        CCmdForceTouyouExec exec;
        exec.CopyFrom(c);
        run.letter = FindBushouNinmujou(W::kXiahou);
        EXPECT_TRUE(exec.Run());
        return run;
    }
    // Xiahou's investigation of Xuchang with the envoy.
    SRun Investigate(int envoy) {
        SRun run;
        InstallEnvoyDialogDouble([&run, envoy](std::string_view, void* candidate) {
            auto* c = static_cast<CCmdForceChousaParam*>(candidate);
            c->targetCityId = W::kXuchang;
            c->AdviseAndPredict();
            c->envoyId = envoy;
            run.shownLikely = ShownLikely<CCmdForceChousaDlgBase>(c, envoy);
            return true;
        });
        CCmdForceChousaParam c;
        c.actorId = W::kXiahou;
        c.Refresh();
        CCmdForceChousaExec exec;
        exec.CopyFrom(c);
        run.letter = FindBushouNinmujou(W::kXiahou);
        EXPECT_TRUE(exec.Run());
        return run;
    }

    // The due day of the letter, when the work it sends the envoy on ends and is settled.
    void SettleOnTheDueDay(const CNinmujou& letter, int kind, std::initializer_list<int> officers) {
        const int due = letter.letterValue;
        world.SetDay(due);
        world.AddAction(kRecord, kind, due - 10, due, officers);
        RunDueRecordHandlers();
    }
    void ClearActions() {
        for (CBushouBehavior& b : world.Game().bushouBehaviors) b.Clear();
        for (CBushou& o : world.Game().bushous) o.behaviorId = -1;
    }
};

TEST_F(StratagemOutcomeTest, TheOutcomeShownIsTheOutcomeSettledOnTheLettersDueDay) {
    struct SCase {
        const char* what;
        bool recruiting;
    };
    const SCase cases[] = {{"recruiting Lu", true}, {"investigating Xuchang", false}};
    for (const SCase& k : cases) {
        SCOPED_TRACE(k.what);
        int checked = 0;
        int likely = 0;
        // Month by month (a draw holds for thirty days) until an envoy the adviser reads right
        // has been shown likely to succeed.
        for (int day = 100; day < 100 + 30 * 24 && likely == 0; day += 30) {
            world.SetDay(day);
            // The order's envoys and their draws, and the adviser's threshold.
            std::vector<SEnvoy> envoys;
            int threshold = 0;
            if (k.recruiting) {
                CCmdForceOfficerParam c;
                c.actorId = W::kXiahou;
                c.RefreshTouyou();
                c.targetBushouId = W::kLu;
                c.PredictTouyouEnvoys();
                threshold = GetPredictionThreshold(c.advisorId);
                for (const CBushou* o : c.envoyList)
                    envoys.push_back({ReadBushouId(o->id), c.DrawOf(ReadBushouId(o->id))});
            } else {
                CCmdForceChousaParam c;
                c.actorId = W::kXiahou;
                c.Refresh();
                c.targetCityId = W::kXuchang;
                c.AdviseAndPredict();
                threshold = GetPredictionThreshold(c.advisorId);
                for (std::size_t i = 0; i < c.envoyList.size() && i < c.envoyDrawList.size(); ++i)
                    envoys.push_back({ReadBushouId(c.envoyList[i]->id), c.envoyDrawList[i]});
            }
            for (const SEnvoy& e : envoys) {
                // Recruiting turns the forecast round past the threshold, investigation from it on.
                if (k.recruiting ? e.draw > threshold : e.draw >= threshold) continue;
                SCOPED_TRACE("envoy " + std::to_string(e.id) + ", draw " + std::to_string(e.draw));
                CRecordSnapshot before;
                before.Take();
                const SRun run = k.recruiting ? Recruit(e.id) : Investigate(e.id);
                ASSERT_GE(run.letter, 0);
                const CNinmujou& letter = world.Game().ninmujous[static_cast<std::size_t>(run.letter)];
                ASSERT_EQ(letter.letterKind, k.recruiting ? 21 : 20);
                EXPECT_EQ(letter.letterByte, e.draw) << "the letter carries the draw the dialog read";
                bool settled = false;
                if (k.recruiting) {
                    SettleOnTheDueDay(letter, kVisitAction, {e.id, W::kLu});
                    settled = GetBushouVisitMissionStage(e.id) == 1;
                } else {
                    // He has come to the city he searches.
                    world.Officer(e.id).SetPresentCityId(W::kXuchang);
                    SettleOnTheDueDay(letter, kSearchAction, {e.id});
                    const int found = world.Officer(e.id).missionValue[0];
                    settled = found == kTansakuOfficer || found == kTansakuTown;
                }
                EXPECT_EQ(settled, run.shownLikely);
                ++checked;
                likely += run.shownLikely ? 1 : 0;
                ClearActions();
                before.Restore();
                world.SetDay(day);
                world.Officer(kHidden).state = 1;
            }
        }
        EXPECT_GT(checked, 0) << "no envoy the adviser reads right";
        EXPECT_GT(likely, 0) << "no envoy shown as likely to succeed";
    }
}

}  // namespace
}  // namespace zorel::test
