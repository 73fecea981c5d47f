// The on-map command buttons of the player's officer: the town commands with the halt request
// and the window refresh, the party command's test steps and the information list.
#include "rules/onmap_player_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/provisional_player_commands.h"
#include "screens/provisional_arrival_screen.h"
#include "tests/rules/command_fixture.h"
#include "turn/officer_action.h"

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
        Answers() = {};
        GetProvisionalPlayerCommands().clear();
        GetProvisionalArrivalScreenLog().clear();
        GetOfficerActionLog().clear();
    }
    void TearDown() override {
        GetOfficerActionLog().clear();
        Answers() = {};
        GetProvisionalPlayerCommands().clear();
        world.Game().towns[kTown].Clear();
        CommandRulesTest::TearDown();
    }
    static ProvisionalPlayerCommandAnswers& Answers() { return GetProvisionalPlayerCommandAnswers(); }
    // The player's officer leads an army standing at the place.
    void MarchTo(int place) {
        world.AddArmy(kArmy, W::kZhang);
        world.Game().gunzeis[kArmy].placeIndex = static_cast<std::uint16_t>(place);
    }
    static bool Refreshed() {
        for (const std::string& line : GetProvisionalArrivalScreenLog())
            if (line == "RefreshOnMapCommands") return true;
        return false;
    }
};

TEST_F(OnMapCommandTest, TownCommands) {
    struct Case {
        const char* what;
        bool atTown;
        bool pass;
        bool needsHalt;
        std::vector<std::string> steps;
        bool request;
    } cases[] = {
        {"away from any town nothing happens", false, true, false, {}, false},
        {"a passed test runs and refreshes", true, true, false, {"Town 224 22 12 check", "Town 224 22 12 run"}, false},
        {"a failed test stops", true, false, false, {"Town 224 22 12 check"}, false},
        {"a halt is asked for, then the run", true, true, true, {"Town 224 22 12 check", "Town 224 22 12 run"}, true},
        {"a halt is asked for even when the test failed", true, false, true, {"Town 224 22 12 check"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MarchTo(c.atTown ? kTownPlace : W::kXinye);
        Answers() = {c.pass, c.needsHalt};
        GetProvisionalPlayerCommands().clear();
        GetProvisionalArrivalScreenLog().clear();
        GetOfficerActionLog().clear();
        OnPlayerTownCommandA();
        EXPECT_EQ(GetProvisionalPlayerCommands(), c.steps);
        EXPECT_EQ(GetOfficerActionLog(),
                  c.request ? std::vector<std::string>{"OfficerAction 12 22 12 224 1 0 100"} : std::vector<std::string>{});
        EXPECT_EQ(Refreshed(), c.steps.size() == 2);
        world.Game().gunzeis[kArmy].Clear();
        world.Game().butais[kArmy].Clear();  // its unit goes with it
        world.Officer(W::kZhang).locationKind = 0;
        world.Officer(W::kZhang).gunzeiOrButaiId = -1;
    }
    MarchTo(kTownPlace);
    Answers() = {};
    OnPlayerTownCommandB();
    EXPECT_EQ(GetProvisionalPlayerCommands().back(), "Town 225 22 12 run");
    world.Game().gunzeis[kArmy].Clear();
    world.Game().butais[kArmy].Clear();  // its unit goes with it
    world.Officer(W::kZhang).locationKind = 0;
    world.Officer(W::kZhang).gunzeiOrButaiId = -1;
}

TEST_F(OnMapCommandTest, PartyCommandTakesTheArmyOrTheCityVariant) {
    OnPlayerPartyCommand();
    EXPECT_EQ(GetProvisionalPlayerCommands(),
              (std::vector<std::string>{"Party 22 -1 3 common", "Party 22 -1 3 city", "Party 22 -1 3 finish"}));
    GetProvisionalPlayerCommands().clear();
    MarchTo(W::kXinye);
    Answers().pass = false;
    OnPlayerPartyCommand();
    EXPECT_EQ(GetProvisionalPlayerCommands(), std::vector<std::string>{"Party 22 5 3 common"});
    GetProvisionalPlayerCommands().clear();
    Answers().pass = true;
    world.Game().gunzeis[kArmy].placeIndex = kTownPlace;
    OnPlayerPartyCommand();
    EXPECT_TRUE(GetProvisionalPlayerCommands().empty()) << "at a town the command has no city";
    world.Game().gunzeis[kArmy].Clear();
    world.Game().butais[kArmy].Clear();  // its unit goes with it
    world.Officer(W::kZhang).locationKind = 0;
    world.Officer(W::kZhang).gunzeiOrButaiId = -1;
}

TEST_F(OnMapCommandTest, InformationListHoldsThePlayersOfficer) {
    OnPlayerInfoList();
    EXPECT_EQ(GetProvisionalPlayerCommands(), std::vector<std::string>{"List 22 marked 22"});
}

}  // namespace
}  // namespace zorel::test
