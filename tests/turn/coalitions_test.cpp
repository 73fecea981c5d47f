// The coalitions against the strongest force: who is aimed at, who joins, what the player is
// asked, and how the coalition's time runs out.
#include "turn/coalitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "data/game.h"
#include "rules/city_values.h"
#include "rules/coalition.h"
#include "rules/diplomacy_records.h"
#include "rules/force_relations.h"
#include "rules/random.h"
#include "screens/mapinfo/rengou_confirm_dlg.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/turn/forces_world.h"
#include "turn/history_figures.h"
#include "ui/system/message_win.h"

namespace {

using zorel::test::AddRuledForce;
using zorel::test::RulesMessageTest;
using zorel::test::World;

// Which forces can march on which: every force on every other unless a case says otherwise.
bool g_blocked[CForce::kCount] = {};
// The target is ignored: a blocked force can march on nobody. The switches are global because a
// plain function has no access to the fixture.
bool Reach(int force, int /*target*/) { return !g_blocked[force]; }

constexpr int kWu = 2;
constexpr int kYan = 3;
constexpr int kQi = 4;
constexpr int kSun = 50;
constexpr int kMa = 51;
constexpr int kTian = 52;

// Builds a world in which a coalition against Wei forms at once: Wei is infamous, four other
// forces can reach it, and the day is one whose draw succeeds. Each test then takes away or
// changes a condition, calls ProcessCoalitions or ProcessCoalitionTerm, and reads Target, Members
// and the runs of the confirmation.
class CoalitionsTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        // The text of a message is its own number, so the log shows which one was sent: "Message
        // m10452".
        for (std::uint32_t id = 10406; id <= 10414; ++id) messages[id] = "m" + std::to_string(id);
        for (std::uint32_t id = 10451; id <= 10455; ++id) messages[id] = "m" + std::to_string(id);
        LoadMessages(messages);
        AddRuledForce(world, kWu, 5, 6, kSun);
        AddRuledForce(world, kYan, 6, 7, kMa);
        AddRuledForce(world, kQi, 7, 8, kTian);
        // The switches outlive a single test, so they are cleared here.
        for (bool& b : g_blocked) b = false;
        SetCoalitionReachForTests(&Reach);
        for (int c : {0, 1, 2, 3, 6, 7, 8}) {
            world.City(c).heiJinkou = 20000;
            world.City(c).hyourou = 200000;
        }
        world.Game().state.option[6] = 1;  // free history
        world.Game().state.option[0] = 0;
        // Wei broke faith: infamous until day 900.
        SetForceBrokeFaithUntilDay(world.Force(World::kWei), 900);
        ResetConfirm();
        InstallRengouConfirmDouble([this](SRengouConfirmParam& param) {
            // Declining is the default. Only a run in mode 0 uses up an answer; other modes are
            // recorded but leave the queue as it is.
            param.joined = 0;
            if (param.mode == 0 && !answers_.empty()) {
                param.joined = answers_.front() ? 1 : 0;
                answers_.pop_front();
            }
            // Stored after the answer is filled in, so the record holds the lists shown as well as
            // the reply.
            confirmRuns_.push_back(param);
        });
        ResetHistoryFigures();
        // Comes last, so the tests start on the day found here.
        DayDrawing(true);
    }
    void TearDown() override {
        SetCoalitionReachForTests(nullptr);
        // The double refers to this fixture's answers and runs and must not outlive them.
        InstallRengouConfirmDouble(nullptr);
        ResetConfirm();
        ResetHistoryFigures();
        RulesMessageTest::TearDown();
    }
    // The confirmation's answers (true: the player joins); once used up the player declines.
    void Answer(std::vector<bool> joins) { answers_ = std::deque<bool>(joins.begin(), joins.end()); }
    // Empties the queued answers along with the recorded runs, so answers given earlier are gone
    // after this call.
    void ResetConfirm() {
        answers_.clear();
        confirmRuns_.clear();
    }
    std::deque<bool> answers_;
    std::vector<SRengouConfirmParam> confirmRuns_;
    // The first day from 400 on whose draw for Wei forms a coalition at the 30 % of no influence
    // (or, with formed false, does not).
    void DayDrawing(bool formed) {
        // With no influence the chance is the bare 30 percent that the loop compares with.
        world.Officer(World::kCao).intimacyTotal = 0;
        for (int day = 400;; ++day) {
            world.SetDay(day);
            // The draw depends on the day and the force, not on earlier draws, so the day found
            // here gives ProcessCoalitions the same number later.
            if ((SeededRandom(100, 1, World::kWei, 0, 0, 0, 0) < 30) == formed) return;
        }
    }
    std::vector<int> Members() {
        std::vector<int> out;
        // Goes through the table in order, so the ids come out rising; entries whose id is not a
        // real force are skipped.
        for (const CForce& f : world.Game().forces)
            if (f.id < CForce::kCount && IsCoalitionMember(f)) out.push_back(f.id);
        return out;
    }
    int Target() { return world.Game().state.coalitionTargetForce; }
    // The first day from `from` whose draw for the force lies in [low, high).
    void DayWithDraw(int force, int from, int low, int high) {
        // The loop has no last day: low and high must enclose at least one number from 0 to 99, or
        // it never ends.
        for (int day = from;; ++day) {
            world.SetDay(day);
            const int r = SeededRandom(100, 1, force, 0, 0, 0, 0);
            if (r >= low && r < high) return;
        }
    }
    // The force's one city (Wei's three) holding the troops, spread over its pools.
    void Troops(int force, int troops) {
        for (CCity& c : world.Game().cities) {
            if (c.id >= CCity::kCount || GetCityForceId(&c) != force) continue;
            // Each store takes at most 100000, the city's own heiJinkou first and then its pools.
            // A force with one city and 380000 troops gets 100000 there, 100000 in each of two
            // pools and 80000 in the third. The remaining pools are set to 0, which clears the
            // troops of an earlier case. What no longer fits into the force's cities is dropped.
            c.heiJinkou = std::min(troops, 100000);
            troops -= c.heiJinkou;
            for (std::size_t n = 0; n < CCity::kPoolCount; ++n) {
                c.troopPool[n] = std::min(std::max(troops, 0), 100000);
                troops -= c.troopPool[n];
            }
        }
    }
    void Influence(int officer, int value) { world.Officer(officer).intimacyTotal = static_cast<std::uint16_t>(value); }
};

TEST_F(CoalitionsTest, ThreeForcesThatCanMarchOnTheInfamousFormOne) {
    ProcessCoalitions();
    EXPECT_EQ(Target(), World::kWei);
    EXPECT_EQ(Members(), (std::vector<int>{World::kShu, kWu, kYan, kQi}));
    // The coalition's counter and the truces among its members start from the same number.
    EXPECT_EQ(world.Game().state.coalitionCounter, 25);
    EXPECT_EQ(world.Force(World::kShu).diploValue2[kWu], 25) << "the members hold a truce for its time";
    EXPECT_EQ(world.Game().state.coalitionLeaderForce, World::kShu) << "equal influence: the lower id leads";
}

TEST_F(CoalitionsTest, NoCoalitionWithoutThreeMembersInTheFirstYearOrAgainstTheSparedRuler) {
    enum What { kTwoMembers, kPledgeBound, kFirstYear, kDrawMissed, kSpared, kStanding, kInBattle };
    // Each round spoils one condition of a coalition that would otherwise form.
    for (const What w : {kTwoMembers, kPledgeBound, kFirstYear, kDrawMissed, kSpared, kStanding, kInBattle}) {
        // All conditions are put right again first, so that a round fails for its own reason and
        // not for one left over from the round before.
        DayDrawing(true);
        for (bool& b : g_blocked) b = false;
        ResetHistoryFigures();
        SetYouseiPartner(world.Force(kQi), 0xFF);
        world.Game().state.sceneMode = 0;
        world.Game().state.coalitionTargetForce = 0xFF;
        // Shu and Qi remain, one short of the three members needed.
        if (w == kTwoMembers) g_blocked[kWu] = g_blocked[kYan] = true;
        if (w == kPledgeBound) {
            // Shu, Yan and Qi could still march, which would be enough, but Qi is bound to Yan by
            // a pledge and the three do not suffice.
            g_blocked[kWu] = true;
            SetYouseiPartner(world.Force(kQi), kYan);
        }
        if (w == kFirstYear) {
            // Looks for a day within the first 360 whose draw would succeed, so the early date is
            // what prevents the coalition.
            for (int day = 0; day < 360; ++day) {
                world.SetDay(day);
                if (SeededRandom(100, 1, World::kWei, 0, 0, 0, 0) < 30) break;
            }
            ASSERT_LT(world.Game().GetDayCount(), 360);
        }
        if (w == kDrawMissed) DayDrawing(false);
        if (w == kSpared) {
            SHistoryFigures figures;
            // The spared one is named by officer, here Wei's ruler, and not by force.
            figures.coalitionSpared = World::kCao;
            SetHistoryFigures(figures);
        }
        // A coalition against Qi already stands, and no second one may form beside it.
        if (w == kStanding) world.Game().state.coalitionTargetForce = kQi;
        if (w == kInBattle) world.Game().state.sceneMode = 2;
        ProcessCoalitions();
        EXPECT_TRUE(Members().empty()) << w;
        EXPECT_EQ(world.Game().state.coalitionCounter, 0) << w;
    }
    world.Game().state.sceneMode = 0;
}

TEST_F(CoalitionsTest, TheTargetsRulersInfluenceRaisesTheChanceFromThirtyPercent) {
    // A draw of 30 or more misses the basic chance. The day stays the same for both calls, so the
    // second succeeds only because the ruler's influence raised the chance above the draw.
    DayWithDraw(World::kWei, 400, 30, 95);
    Influence(World::kCao, 0);
    ProcessCoalitions();
    EXPECT_TRUE(Members().empty());
    Influence(World::kCao, 65535);
    ProcessCoalitions();
    EXPECT_EQ(Target(), World::kWei);
}

TEST_F(CoalitionsTest, TheStrongestMustHoldTheMostCitiesAndTheMostTroops) {
    // Wei's infamy is lifted, since it would make Wei the target whatever its strength.
    SetForceBrokeFaithUntilDay(world.Force(World::kWei), 0);
    struct Case {
        const char* what;
        int difficulty, player, wei, shu, wu, yan;
        int target;
    };
    // Wei has three cities, the others one each. In the third row Wei has no troops and does not
    // stand in the way; Wu and Yan are level on cities, Wu keeps the place by its lower id and
    // also has more troops. In the fourth row Wu still keeps the place, but Yan has more troops,
    // so nobody leads in both and no coalition forms.
    const Case cases[] = {
        {"most cities and most troops", 0, -1, 700000, 0, 600000, 0, World::kWei},
        {"most cities, not most troops", 0, -1, 510000, 0, 600000, 0, 0xFF},
        {"equal cities: the lower id keeps the place", 0, -1, 0, 0, 600000, 550000, kWu},
        {"equal cities, the higher id has more troops", 0, -1, 0, 0, 550000, 600000, 0xFF},
        {"short of the threshold", 0, -1, 499999, 0, 0, 0, 0xFF},
        {"difficulty 1: only the player's force", 1, World::kLiu, 900000, 380000, 0, 0, World::kShu},
        {"difficulty 1 below 375000", 1, World::kLiu, 900000, 370000, 0, 0, 0xFF},
        {"difficulty 2 from 250000", 2, World::kLiu, 900000, 250000, 0, 0, World::kShu},
        {"difficulty 2, no player", 2, -1, 900000, 900000, 0, 0, 0xFF},
    };
    for (const Case& c : cases) {
        // The draw is made for the force aimed at, so the day has to suit the expected target.
        // Where none is expected Wei's draw is used, so that a missing coalition is not just a
        // missed draw for Wei.
        DayWithDraw(c.target < CForce::kCount ? c.target : World::kWei, 400, 0, 30);
        // A coalition still standing from the last case would prevent a new one.
        DissolveCoalition(false);
        for (CForce& f : world.Game().forces) f.diploValue2.fill(0);  // the truces of the last coalition
        world.Game().state.option[0] = static_cast<std::uint8_t>(c.difficulty);
        world.SetPlayer(c.player);
        // The player's officer is no key retainer of a member but its ruler: he is asked, and joins.
        Answer({true});
        Troops(World::kWei, c.wei);
        Troops(World::kShu, c.shu);
        Troops(kWu, c.wu);
        Troops(kYan, c.yan);
        ProcessCoalitions();
        EXPECT_EQ(Target(), c.target) << c.what;
    }
}

TEST_F(CoalitionsTest, ThePlayersRulerIsAskedAndADecliningForceIsLeftOut) {
    world.SetPlayer(World::kLiu);
    Influence(World::kLiu, 9000);  // Shu first among the members
    Answer({false});
    ProcessCoalitions();
    ASSERT_EQ(confirmRuns_.size(), 1u);
    EXPECT_EQ(confirmRuns_[0].mode, 0);
    // The player's force is listed last, although its influence puts it first among the members.
    EXPECT_EQ(confirmRuns_[0].members, (std::vector<int>{kWu, kYan, kQi, World::kShu}));
    EXPECT_EQ(Members(), (std::vector<int>{kWu, kYan, kQi}));
    // Without Shu the other three are still enough. Their influence is equal, so the lead goes to
    // Wu, the lowest id.
    EXPECT_EQ(world.Game().state.coalitionLeaderForce, kWu);
    // Joining, Shu leads.
    DissolveCoalition(false);
    Answer({true});
    ProcessCoalitions();
    EXPECT_EQ(Members(), (std::vector<int>{World::kShu, kWu, kYan, kQi}));
    EXPECT_EQ(world.Game().state.coalitionLeaderForce, World::kShu);
    // Under an officer who neither rules nor is its first key retainer his force is not invited.
    DissolveCoalition(false);
    world.SetPlayer(World::kZhang);
    Answer({true});
    ResetConfirm();
    ProcessCoalitions();
    EXPECT_TRUE(confirmRuns_.empty());
    EXPECT_EQ(Members(), (std::vector<int>{kWu, kYan, kQi}));
}

TEST_F(CoalitionsTest, AtTheEndTheMembersThatNeverFoughtPay) {
    ProcessCoalitions();
    ASSERT_EQ(Members().size(), 4u);
    // The player takes over Shu only after the coalition stands. Before that he would have been
    // asked, and with no answer queued Shu would have stayed out, leaving three members and not
    // four.
    world.SetPlayer(World::kLiu);
    SetCoalitionVictory(world.Force(kWu), true);
    for (int r : {World::kLiu, kSun, kMa}) world.Officer(r).repute[0] = 0;
    // The term counts down first and reports afterwards: 4 becomes 3, which is the number of
    // months the message is about.
    world.Game().state.coalitionCounter = 4;
    (void)TakeMessageLog();
    ProcessCoalitionTerm();
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Message m10452", "Close"})) << "three months left";
    // The last month: 1 becomes 0, the coalition is dissolved, and the rulers of members without a
    // victory lose 100 repute. Wu was marked above and is spared.
    world.Game().state.coalitionCounter = 1;
    ProcessCoalitionTerm();
    EXPECT_EQ(world.Officer(kSun).repute[0], 0) << "Wu fought the target";
    EXPECT_EQ(world.Officer(kMa).repute[0], -100);
    EXPECT_EQ(world.Officer(World::kLiu).repute[0], -100);
    EXPECT_TRUE(Members().empty());
    EXPECT_EQ(Target(), 0xFF);
    EXPECT_EQ(world.Game().state.coalitionCounter, 0);
    ProcessCoalitionTerm();  // nothing stands: nothing happens
    // A second penalty would show here as -200.
    EXPECT_EQ(world.Officer(kMa).repute[0], -100);
}

}  // namespace
