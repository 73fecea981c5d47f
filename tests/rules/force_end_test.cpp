// The end of a force over the standard world with a third force: Wei falls to Shu loudly (its
// treasury, letters, relations, orders, people, gates and record), quietly with nobody taking it
// (the market, and the game won by the last force), as the coalition's leader or target, and
// submits to Shu.
#include "rules/force_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "rules/city_values.h"
#include "rules/coalition.h"
#include "rules/diplomacy_records.h"
#include "rules/force_relations.h"
#include "tests/rules/officer_life_fixture.h"

namespace zorel::test {
namespace force_end_test {

using W = World;
using Log = std::vector<std::string>;

// Brings Wei to its end in several ways and checks what remains of it in the tables that pointed
// at it. Arrange builds the world with a third force, and AimAtWei and Treasure add relations,
// orders and items for a fall to clean up or pass on. A test then calls DestroyForceById,
// DestroyForce or AbsorbForce and reads the outcome from the world, the history and the message
// and jingle logs. StrategyLoopMode lives outside the world, so the fixture saves and restores it
// around each test.
constexpr int kThird = 2;
constexpr int kThirdCorps = 5;
constexpr int kThirdCity = 9;
constexpr int kThirdRuler = 60;
constexpr int kHeldInXinye = 61;  // a Wei officer held captive by Shu
constexpr int kGate = 3;

class ForceEndTest : public OfficerLifeTest {
protected:
    void SetUp() override {
        OfficerLifeTest::SetUp();
        // The texts are reduced to their slots, so a logged line is the text id followed by the
        // slot values: 13040 with "i0 i1" shows up as "Message 13040 200 1", and 13041 without
        // slots as plain "13041" in the history.
        Load({{13038, "o0"}, {13039, "i0"}, {13040, "i0 i1"}, {13041, ""}, {13042, ""}, {13043, "o0"},
              {13044, ""}, {13045, "o0"}, {13277, "o0"}, {13334, "o0"}});
        // Read before Arrange, which overwrites the mode with kLoopRun; the other way round
        // TearDown would restore the wrong value.
        saved_ = StrategyLoopMode;
        Arrange();
    }
    void TearDown() override {
        StrategyLoopMode = saved_;
        OfficerLifeTest::TearDown();
    }

    // The standard world, the third force, the captive and Wei's gate.
    void Arrange() {
        // Starts from a fresh scenario each time, because the coalition test calls Arrange again
        // for every case and needs Wei alive again.
        world.BuildStandardScenario();
        // Empties the history, so that the entry counts and History().front() see only what is
        // written after this point.
        world.Game().state.jishouCount = 0;
        // Wei's list must hold its corps before the fall; otherwise the later check that it is
        // empty would prove nothing.
        for (int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(static_cast<std::uint16_t>(corps));
        (void)world.Force(W::kShu).gundanList.Add(W::kShuMain);
        // Built from the top down, as each step names what an earlier one made: corps 5 in force
        // 2, city 9 under corps 5, officer 60 serving there, who then becomes ruler and corps
        // leader.
        world.AddForce(kThird);
        world.AddCorps(kThirdCorps, kThird);
        (void)world.Force(kThird).gundanList.Add(kThirdCorps);
        world.AddCity(kThirdCity, kThirdCorps);
        world.AddServing(kThirdRuler, kThirdCorps, kThirdCity);
        world.MakeRuler(kThird, kThirdRuler);
        world.MakeGundanLeader(kThirdCorps, kThirdRuler);
        // State 4 is captivity. He sits in Shu's Xinye while his corps number still points to
        // Wei's eastern corps, so he shows both what happens to a prisoner and what happens to a
        // corps that vanishes.
        world.AddInState(kHeldInXinye, 4, W::kXinye);
        world.Officer(kHeldInXinye).gundanId = W::kWeiEast;
        // A gate names its force directly, while a city reaches its force through its corps.
        // Clearing Wei's corps would therefore free the cities but not this gate.
        world.Game().gates[kGate].id = kGate;
        world.Game().gates[kGate].forceId = W::kWei;
        // Set to running so that a later kLoopEnd can be traced to the fall under test.
        StrategyLoopMode = kLoopRun;
    }

    // Puts an item into a force's treasury: held, with no officer as owner, and holderPlace
    // carrying the force number. The tests read holderPlace to see where it went, for example kShu
    // after a conquest or 0xFF on the market.
    CItem& Treasure(int item, int force) {
        CItem& i = world.Game().items[static_cast<std::size_t>(item)];
        i.id = static_cast<std::uint16_t>(item);
        i.itemKind = 1;
        i.holdState = 1;
        i.ownerId = kNoId16;
        i.holderPlace = static_cast<std::uint8_t>(force);
        return i;
    }
    // Relations of Shu and the third force toward Wei, Wei's own rows and the third force's
    // support pact with Wei; orders aimed at Wei.
    void AimAtWei() {
        // The relations toward Wei start from values other than zero, so the zeroes expected after
        // the fall have to come from the clean-up.
        world.SetAgreement(W::kShu, W::kWei, 5, 3);
        world.Force(W::kShu).diploValue3[W::kWei] = 7;
        // This one stands in Wei's own row, since the fallen force's side of a relation must be
        // cleared as well as the side of those who survive.
        world.Force(W::kWei).diploValue1[kThird] = 4;
        CForce& third = world.Force(kThird);
        // These setters describe one pact stored on the supporter. When its partner falls, the
        // partner, the term and the support state must go together, or the third force would keep
        // supporting a force that no longer exists.
        SetYouseiPartner(third, W::kWei);
        SetYouseiFirstTarget(third, W::kXuchang);
        SetYouseiTerm(third, 6);
        SetForceSupportState(third, 1);
        // The same order goes to a corps of the conqueror and to one of a bystander, because both
        // must drop it. Wei takes the first target slot and -1 leaves the other four empty.
        for (CGundan* corps : {&world.Corps(W::kShuMain), &world.Corps(kThirdCorps)}) {
            corps->policyKind = 4;
            corps->policyTarget = {W::kWei, -1, -1, -1, -1};
        }
        for (CForce* force : {&world.Force(W::kShu), &third}) {
            force->policyKind = 4;
            force->policyTarget = {W::kWei, -1, -1, -1, -1};
        }
    }
    // Holds for a fall with or without a conqueror. Even when Shu's corps brings Wei down, the
    // cities end with no force (-1) and the officers in state 2; they are not handed over to the
    // victor.
    void ExpectWeiGone() {
        const CForce& wei = world.Force(W::kWei);
        // Empty ids come in two widths here: 0xFFFF for officer numbers and 0xFF for force, corps
        // and title bytes.
        EXPECT_EQ(wei.rulerId, 0xFFFF);
        EXPECT_EQ(wei.titleCode, 0xFF);
        EXPECT_EQ(wei.policyKind, 0);
        for (std::uint16_t j : wei.juushinId) EXPECT_EQ(j, 0xFFFF);
        EXPECT_TRUE(wei.gundanList.Empty());
        EXPECT_EQ(world.Corps(W::kWeiMain).forceId, 0xFF) << "its corps are cleared";
        EXPECT_EQ(world.Corps(W::kWeiEast).leaderId, 0xFFFF);
        for (int city : {W::kXuchang, W::kChenliu, W::kPuyang}) EXPECT_EQ(GetCityForceIdById(city), -1) << city;
        EXPECT_EQ(world.Game().gates[kGate].forceId, 0xFF);
        for (int id : {W::kCao, W::kXun, W::kXiahou, W::kDian, W::kCaoRen, W::kLi, W::kPi}) {
            EXPECT_EQ(world.Officer(id).state, 2) << id;
            EXPECT_EQ(world.Officer(id).post, 14) << id << ": the ruler's post too";
        }
        EXPECT_EQ(world.Officer(kHeldInXinye).state, 4) << "the captive stays captive";
        EXPECT_EQ(world.Officer(kHeldInXinye).gundanId, 0xFF) << "outside every corps";
    }
    // Compares whole lines, so a message with the right id but a different slot value is not
    // counted.
    int CountOf(const Log& log, const std::string& line) { return static_cast<int>(std::count(log.begin(), log.end(), line)); }

    int saved_ = 0;
};

TEST_F(ForceEndTest, WeiFallsToShuLoudly) {
    world.SetPlayer(W::kLiu);
    AimAtWei();
    Treasure(5, W::kWei);
    Treasure(6, W::kWei);
    // Letters against Wei: Zhang's under the player ends; Guan's kind 31, already decided, stays.
    CNinmujou& letter = world.GiveLetter(2201, 30, {W::kZhang});
    // Target word 0 holds the number of the force the letter is aimed at, which ties Zhang's
    // letter to Wei's fall.
    letter.SetTargetWord(0, W::kWei);
    letter.letterWordB = W::kLiu;
    world.GiveLetter(2202, 31, {W::kGuan}).SetTargetWord(0, W::kWei);
    world.Officer(W::kGuan).missionValue[0] = 1;
    (void)TakeMessageLog();

    // The conqueror is given as a corps, not as a force; the treasury then goes to the force that
    // corps belongs to.
    DestroyForceById(W::kWei, W::kShuMain);

    ExpectWeiGone();
    EXPECT_EQ(GetJingleLog(), (Log{"Jingle 17", "EndJingle"}));
    const Log shown = TakeMessageLog();
    EXPECT_EQ(shown.front(), "Message 13040 200 1") << "the year and the month 1-12";
    EXPECT_EQ(CountOf(shown, "Message 13038 22"), 1) << "the player's letter";
    EXPECT_EQ(CountOf(shown, "Item 5 13039 2"), 1) << "the first item and the count, under its picture";
    EXPECT_EQ(History().front(), "13041");
    EXPECT_EQ(world.Officer(W::kZhang).ninmujouId, -1);
    EXPECT_EQ(world.Officer(W::kGuan).ninmujouId, 2202);
    for (int item : {5, 6}) EXPECT_EQ(world.Game().items[static_cast<std::size_t>(item)].holderPlace, W::kShu) << item;

    const CForce& shu = world.Force(W::kShu);
    EXPECT_EQ(shu.diploValue1[W::kWei], 0);
    EXPECT_EQ(shu.diploValue2[W::kWei], 0);
    EXPECT_EQ(shu.diploValue3[W::kWei], 0);
    EXPECT_EQ(world.Force(W::kWei).diploValue1[kThird], 0);
    EXPECT_FALSE(HasYouseiPartner(world.Force(kThird)));
    EXPECT_EQ(GetYouseiTerm(world.Force(kThird)), 0);
    EXPECT_EQ(GetForceSupportState(world.Force(kThird)), 0);
    for (const CGundan* corps : {&world.Corps(W::kShuMain), &world.Corps(kThirdCorps)}) EXPECT_EQ(corps->policyKind, 0);
    for (const CForce* force : {&shu, static_cast<const CForce*>(&world.Force(kThird))}) EXPECT_EQ(force->policyKind, 0);
    EXPECT_EQ(StrategyLoopMode, kLoopRun) << "the third force still holds a city";
}

TEST_F(ForceEndTest, AQuietFallWithoutAConquerorEmptiesTheTreasuryToTheMarket) {
    world.SetPlayer(W::kLiu);
    AimAtWei();
    Treasure(5, W::kWei);
    world.GiveLetter(2201, 30, {W::kZhang}).SetTargetWord(0, W::kWei);
    // Without the third force, Shu is left holding every owned city.
    DestroyForceById(kThird, -1);
    // Set again after the third force's fall, so that the kLoopEnd checked at the end can only
    // come from Wei's.
    StrategyLoopMode = kLoopRun;
    (void)TakeMessageLog();

    // Here -1 means that nobody takes Wei, and the last argument asks for a quiet fall.
    DestroyForce(&world.Force(W::kWei), -1, true);

    ExpectWeiGone();
    // The jingle log is not emptied before Wei's fall, so it still holds the start and end lines
    // of the third force's; a third line would mean that Wei's fall was heard too.
    EXPECT_TRUE(GetJingleLog().size() == 2) << "only the third force's fall played";
    EXPECT_EQ(CountOf(History(), "13041"), 1) << "only the third force's entry";
    const Log shown = TakeMessageLog();
    EXPECT_EQ(CountOf(shown, "Message 13040 200 1"), 0);
    const CItem& item = world.Game().items[5];
    EXPECT_EQ(item.holderPlace, 0xFF) << "back on the market";
    EXPECT_EQ(item.ownerId, 0xFFFF);
    EXPECT_EQ(world.Officer(W::kZhang).ninmujouId, -1) << "the letter still ends";
    EXPECT_EQ(world.Force(W::kShu).diploValue1[W::kWei], 0);
    EXPECT_EQ(world.Corps(W::kShuMain).policyKind, 0) << "withdrawn";
    EXPECT_EQ(StrategyLoopMode, kLoopEnd) << "after the clean-up, the game ends";
}

TEST_F(ForceEndTest, TheFallOfTheCoalitionsLeaderOrTarget) {
    struct Case {
        const char* what;
        int leader;
        int target;
        int corps;
        const char* entry;
    };
    for (const Case& c : {Case{"Wei led it", W::kWei, kThird, -1, "13042"},
                          Case{"Wei was its target, nobody took it", kThird, W::kWei, -1, "13044"},
                          Case{"a member took the target: its victory", W::kShu, W::kWei, W::kShuMain, "13277 10"}}) {
        Arrange();
        std::vector<CForce*> members{&world.Force(c.leader)};
        // Shu is added only where it is neither leader nor target, so it is never listed twice.
        // With Wei leading, the members are Wei and Shu; with Shu leading, the list stays at Shu
        // alone.
        if (c.leader != W::kShu && c.target != W::kShu) members.push_back(&world.Force(W::kShu));
        FormCoalition(members, c.leader, c.target, -1, false);
        DestroyForceById(W::kWei, c.corps);
        EXPECT_EQ(world.Game().state.coalitionTargetForce, 0xFF) << c.what << ": the coalition ends";
        EXPECT_FALSE(IsCoalitionMember(world.Force(W::kShu))) << c.what;
        const Log history = History();
        EXPECT_EQ(CountOf(history, c.entry), 1) << c.what;
        // Checked inside the loop, because the next Arrange rebuilds the world and would hide any
        // damage this case left.
        EXPECT_TRUE(WorldIsConsistent(world.Game())) << c.what;
    }
}

TEST_F(ForceEndTest, WeiSubmitsToShu) {
    world.SetPlayer(W::kXun);
    Treasure(5, W::kWei);
    world.Officer(W::kCao).intimacyTotal = 1500;  // 7500 earns class 3 (7000)
    // Starts far below the class value, so the final 7000 shows the merit raised to the class's
    // figure and not to the raw 7500.
    world.Officer(W::kCao).merit = 100;
    // A Wei officer held by the third force stays captive, now under Shu's ruler's corps.
    world.AddInState(62, 4, kThirdCity);
    world.Officer(62).gundanId = W::kWeiEast;
    (void)TakeMessageLog();

    // The submitting force comes first and the receiver second. Unlike a fall, this passes the
    // cities on to Shu instead of leaving them without a force.
    AbsorbForce(W::kWei, W::kShu, true, true);

    EXPECT_EQ(world.Game().items[5].holderPlace, W::kShu);
    EXPECT_EQ(world.Officer(kHeldInXinye).state, 3) << "held by Shu, he joins Shu";
    EXPECT_EQ(world.Officer(kHeldInXinye).gundanId, W::kShuMain);
    EXPECT_EQ(world.Officer(62).state, 4);
    EXPECT_EQ(world.Officer(62).gundanId, W::kShuMain);
    for (int city : {W::kXuchang, W::kChenliu, W::kPuyang}) EXPECT_EQ(GetCityForceIdById(city), W::kShu) << city;
    EXPECT_EQ(world.Force(W::kWei).rulerId, 0xFFFF) << "Wei ends with its last corps";
    EXPECT_EQ(world.Officer(W::kCao).merit, 7000);
    const Log shown = TakeMessageLog();
    EXPECT_EQ(CountOf(shown, "Message 13334 11"), 1) << "the player's officer of Wei is told";
}

TEST_F(ForceEndTest, NothingSubmitsToItselfOrToNoForce) {
    Treasure(5, W::kWei);
    // Three pairs that must be refused: a force with itself, a receiver one past the last valid
    // index, and a submitter of -1. The treasury and the ruler must be untouched afterwards.
    AbsorbForce(W::kWei, W::kWei, true, true);
    AbsorbForce(W::kWei, CForce::kCount, true, true);
    AbsorbForce(-1, W::kShu, true, true);
    EXPECT_EQ(world.Game().items[5].holderPlace, W::kWei);
    EXPECT_TRUE(world.Force(W::kWei).HasRuler());
    // A null force and an index past the table have nothing to destroy; what counts is that both
    // calls return.
    DestroyForce(nullptr, W::kShuMain, false);
    DestroyForceById(CForce::kCount, W::kShuMain);
}

}  // namespace force_end_test
}  // namespace zorel::test
