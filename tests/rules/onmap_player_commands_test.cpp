// The on-map command buttons of the player's officer: the town commands at the town of his
// letter and the window refresh, the party command's way home and the information list.
#include "rules/onmap_player_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ninmujou.h"
#include "rules/bushou_leaving.h"
#include "rules/gunzei_rules.h"
#include "tests/rules/command_fixture.h"
#include "turn/officer_action.h"
#include "ui/system/message_win.h"
#include "ui/system/yes_no_box.h"
#include "app/call_log.h"
#include "tests/support/scoped_doubles.h"

namespace zorel::test {
namespace {

using W = World;

class OnMapCommandTest : public CommandRulesTest {
protected:
    static constexpr int kTown = 12;
    static constexpr int kTownPlace = 72;
    static constexpr int kArmy = 5;

    void SetUp() override {
        CommandRulesTest::SetUp();
        world.SetPlayer(W::kZhang);
        CTown& town = world.Game().towns[kTown];
        town.id = kTown;
        town.scenarioWord = kTownPlace;
        StartCallLog();
        GetOfficerActionLog().clear();
    }
    void TearDown() override {
        StopCallLog();
        GetOfficerActionLog().clear();
        world.Game().towns[kTown].Clear();
        CommandRulesTest::TearDown();
    }
    // The player's officer leads an army standing at the place.
    void MarchTo(int place) {
        world.AddArmy(kArmy, W::kZhang);
        world.Game().gunzeis[kArmy].placeIndex = static_cast<std::uint16_t>(place);
    }
    // Zhang leaves his action and his army, whose unit goes with it.
    void Disband() {
        LeaveBushouBehavior(&world.Officer(W::kZhang), false, 1);
        world.Game().gunzeis[kArmy].Clear();
        world.Game().butais[kArmy].Clear();
        world.Officer(W::kZhang).locationKind = 0;
        world.Officer(W::kZhang).gunzeiOrButaiId = -1;
    }
    static bool Refreshed() {
        for (const std::string& line : TakeCallLog())
            if (line == "RefreshOnMapCommands") return true;
        return false;
    }
};

TEST_F(OnMapCommandTest, TownCommands) {
    // Zhang's letter names the town; he has the money for the work and the skill for a debate.
    CNinmujou& letter = world.GiveLetter(100, 25, {W::kZhang});
    letter.SetTargetWord(0, kTown);
    world.Game().player.money = 1000;
    world.Officer(W::kZhang).skillLevel[5] = 1;
    const ScopedYesNoBoxDouble yes([](const char*) { return true; });
    // The handler starts the command for the town his letter names, in an army or not; the
    // command's own test decides, and only an officer or town out of range stops it first.
    struct Case {
        const char* what;
        bool inArmy;
        int letterTown;
        int money;
        bool started;
    } cases[] = {
        {"in his army at the town of his letter the work starts and the window refreshes", true, kTown, 1000, true},
        {"out of an army the work starts the same way", false, kTown, 1000, true},
        {"without the money the command's own test stops it", true, kTown, 299, false},
        {"a letter naming no town starts nothing", true, CTown::kCount, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.inArmy) MarchTo(kTownPlace);
        letter.SetTargetWord(0, c.letterTown);
        world.Game().player.money = c.money;
        (void)TakeCallLog();
        GetOfficerActionLog().clear();
        OnPlayerTownCommandA();
        const int action = world.Officer(W::kZhang).behaviorId;
        EXPECT_EQ(action >= 0, c.started);
        if (action >= 0) {
            EXPECT_EQ(world.Game().bushouBehaviors[static_cast<std::size_t>(action)].kind, 40);
        }
        EXPECT_EQ(GetOfficerActionLog(),
                  c.started ? std::vector<std::string>{"OfficerAction 12 22 12 224 1 0 100"} : std::vector<std::string>{});
        EXPECT_EQ(Refreshed(), c.started);
        Disband();
    }
    MarchTo(kTownPlace);
    letter.SetTargetWord(0, kTown);
    OnPlayerTownCommandB();
    const int action = world.Officer(W::kZhang).behaviorId;
    ASSERT_GE(action, 0);
    EXPECT_EQ(world.Game().bushouBehaviors[static_cast<std::size_t>(action)].kind, 41);
    Disband();
}

TEST_F(OnMapCommandTest, PartyCommandSendsThePlayerHomeAloneOrWithHisArmy) {
    CBushou& zhang = world.Officer(W::kZhang);
    const int home = zhang.GetCityId();
    // Alone in a city: he is asked about the way and sets out only on yes.
    SetQuestionAnswers({false});
    OnPlayerPartyCommand();
    EXPECT_NE(zhang.GetLocationKind(), 3) << "no: he stays";
    SetQuestionAnswers({true});
    OnPlayerPartyCommand();
    ASSERT_EQ(zhang.GetLocationKind(), 3) << "on his way in a journey army of his own";
    const int journey = zhang.gunzeiOrButaiId;
    EXPECT_EQ(GetGunzeiJourneyFlag(&world.Game().gunzeis[static_cast<std::size_t>(journey)]), 1);
    world.Game().gunzeis[static_cast<std::size_t>(journey)].Clear();
    zhang.locationKind = 0;
    zhang.gunzeiOrButaiId = -1;
    zhang.SetPresentCityId(home);
    // With his army at another city: the army turns home.
    MarchTo(W::kXuchang);
    SetQuestionAnswers({true});
    OnPlayerPartyCommand();
    EXPECT_EQ(world.Game().gunzeis[kArmy].GetPlaceIndex(), home);
    // At a town the command has no city: nothing.
    world.Game().gunzeis[kArmy].placeIndex = kTownPlace;
    OnPlayerPartyCommand();
    EXPECT_EQ(world.Game().gunzeis[kArmy].GetPlaceIndex(), kTownPlace);
    world.Game().gunzeis[kArmy].Clear();
    world.Game().butais[kArmy].Clear();  // its unit goes with it
    zhang.locationKind = 0;
    zhang.gunzeiOrButaiId = -1;
}

}  // namespace
}  // namespace zorel::test
