// The resolution of a decided battle: the coalition's honour for the winners and the follow-up of
// the player's victory.
#include "march/battle_resolve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "data/battle_base.h"
#include "march/battlefield.h"
#include "rules/diplomacy_records.h"
#include "rules/coalition.h"
#include "tests/march/march_fixture.h"

namespace zorel::test {
namespace {

// Offers a three-army battle that each case opens afresh and then resolves for a chosen winner.
// Cases in one test share the game data, so each has to remove its armies and reset the
// battlefields before the next opens.
class BattleResolveTest : public MarchTest {
protected:
    void SetUp() override {
        MarchTest::SetUp();
        GetBattlefieldManager().Reset();
        ResetBattleResolutions();
        // With no player officer, no victory counts as the player's unless a case sets one.
        GetGameData().player.bushouId = kNoId16;
    }
    void TearDown() override {
        GetBattlefieldManager().Reset();
        MarchTest::TearDown();
    }

    // A field battle: on side 0 army 1 of force 0 and army 3 of force 2, on side 1 army 2 of
    // force 1; the side commanders are the leaders of armies 1 and 2.
    CBattlefield* Open() {
        // Armies 1, 2 and 3 become units 101, 102 and 103.
        for (std::uint16_t army = 1; army <= 3; ++army) armies_[army] = Launch(army, Force(army), 0, STargetRef::Place(GetPlaceFunc(2)));
        CBattleBase& base = GetGameData().battleBases[0];
        base.Clear();
        base.butaiId[0][0] = 101;
        base.butaiId[0][1] = 103;
        base.butaiId[1][0] = 102;
        base.commanderId = {101, 102};
        battle_base_field::SetStageId(base, 60);
        CBattlefield* field = GetBattlefieldManager().OpenBattlefield(0);
        (void)field->AddMember(armies_[1], 0);
        (void)field->AddMember(armies_[3], 0);
        (void)field->AddMember(armies_[2], 1);
        return field;
    }
    // Maps army 1 to force 0, army 2 to force 1 and army 3 to force 2.
    static std::uint8_t Force(std::uint16_t army) { return static_cast<std::uint8_t>(army == 3 ? 2 : army - 1); }
    // A coalition aimed at the target and led by the leader; forces 0 and 2 its members.
    static void Coalition(int target, int leader) {
        // The 5 months are a running coalition; a case that needs another count has to write it
        // after this call.
        CGame& game = GetGameData();
        game.state.coalitionCounter = 5;
        game.state.coalitionTargetForce = static_cast<std::uint8_t>(target);
        game.state.coalitionLeaderForce = static_cast<std::uint8_t>(leader);
        for (int f : {0, 2}) SetCoalitionMember(game.forces[static_cast<std::size_t>(f)], true);
    }

    CGunzeiFunc* armies_[4] = {};
};

// The honour depends on a standing coalition, a leader that is a force, and a target that fought
// or a battlefield marked with the outcome flag. Among the winners the leader's force earns it
// when its army holds the side's commander, and the other member earns it for its own army.
TEST_F(BattleResolveTest, TheCoalitionHonoursTheFirstWinningArmyOfEachMember) {
    const struct {
        const char* name;
        int months;
        int target;
        int leader;
        int commander;
        int winner;
        bool outcomeFlag;
        // In ascending force order, since the result is collected by walking the forces array.
        std::vector<int> honoured;  // the forces that earned the honour
    } cases[] = {
        {"the leader's army holds the commander, then the other member", 5, 1, 0, 101, 0, false, {0, 2}},
        {"the commander serves in the member's army", 5, 1, 0, 103, 0, false, {2}},
        {"a commander in no winning army: only the other member", 5, 1, 0, 105, 0, false, {2}},
        {"no coalition standing", 0, 1, 0, 101, 0, false, {}},
        {"the leader is no force", 5, 1, 255, 101, 0, false, {}},
        {"the target won: no member among the winners", 5, 1, 0, 102, 1, false, {}},
        {"the target did not fight", 5, 4, 0, 101, 0, false, {}},
        {"the target did not fight, the battlefield marked 0x80", 5, 4, 0, 101, 0, true, {0, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Honours stay on the forces after a battle, so those of the previous case would otherwise
        // be counted again.
        for (CForce& f : GetGameData().forces) SetCoalitionVictory(f, false);
        CBattlefield* field = Open();
        Coalition(c.target, c.leader);
        // Overwrites the 5 that Coalition() has just set, so this has to follow that call.
        GetGameData().state.coalitionCounter = static_cast<std::uint8_t>(c.months);
        // Replaces the winning side's commander. 103 leads army 3 of force 2, so force 0 goes
        // without the honour; 105 is in no unit of the battle, which leaves only force 2 again.
        GetGameData().battleBases[0].commanderId[static_cast<std::size_t>(c.winner)] = static_cast<std::int16_t>(c.commander);
        // With the flag set, target 4 no longer has to be among the losers, and forces 0 and 2 are
        // both honoured.
        if (c.outcomeFlag) field->flags |= CBattlefield::kFlagOutcome;
        // The beaten units have no soldiers left, so none withdraws and takes its force off the
        // losers' list.
        for (const int unit : c.winner == 0 ? std::vector<int>{102} : std::vector<int>{101, 103})
            GetGameData().butais[static_cast<std::size_t>(unit)].troops = 0;
        // `false` resolves the battle as one fought on the map, not in the battle mode.
        ResolveBattleSide(*field, c.winner, false);
        std::vector<int> honoured;
        for (const CForce& f : GetGameData().forces)
            if (HasCoalitionVictory(f)) honoured.push_back(f.id);
        EXPECT_EQ(honoured, c.honoured);
        // The next case launches the same three armies and opens record 0 again, so both must be
        // free by then.
        GetBattlefieldManager().Reset();
        for (CGunzeiFunc* army : {armies_[1], armies_[2], armies_[3]}) RemoveGunzeiFromMap(army);
    }
}

// The follow-up belongs to the victory and runs once however many winning units hold the player's
// officer. The event checks need the battle mode as well, and a defeat brings neither.
TEST_F(BattleResolveTest, ThePlayersVictoryIsFollowedUpOnceAndItsEventsOnlyAfterTheBattleMode) {
    const struct {
        const char* name;
        int winner;
        bool battleMode;
        int followUps;
        long events;
    } cases[] = {
        {"won on the map", 0, false, 1, 0},
        {"won in the battle mode", 0, true, 1, 1},
        {"lost", 1, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's resolution, so the follow-up count read below belongs to this
        // battle.
        ResetBattleResolutions();
        CBattlefield* field = Open();
        // The player's officer leads one winning unit and serves in the other.
        CGame& game = GetGameData();
        game.player.bushouId = 101;
        // Officer 101 already leads unit 101; his place in unit 103 gives the winners a second
        // unit that could trigger the follow-up.
        game.butais[103].bushouId[1] = 101;
        // Logging starts after the set-up, so only calls made by the resolution are counted.
        StartCallLog();
        ResolveBattleSide(*field, c.winner, c.battleMode);
        const std::vector<std::string> calls = TakeCallLog();
        StopCallLog();
        EXPECT_EQ(GetLastBattleResolution().playerFollowUps, c.followUps);
        // Counts exact log entries, so event checks with another argument do not matter here.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "RunEventChecks 15"), c.events);
        game.player.bushouId = kNoId16;
        GetBattlefieldManager().Reset();
        for (CGunzeiFunc* army : {armies_[1], armies_[2], armies_[3]}) RemoveGunzeiFromMap(army);
    }
}

}  // namespace
}  // namespace zorel::test
