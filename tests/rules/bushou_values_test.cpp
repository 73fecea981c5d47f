// Officer values, scores and tests: abilities, troop capacity, seniority and worth, merit on
// joining, prominence, missions, the player's marks, compatibility, envoys and the force label.
#include "rules/bushou_values.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "text/text_tables.h"
#include "tests/rules/test_world.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {
namespace {

using W = World;
using ValuesTest = RulesWorldTest;

// Condition 0 is healthy in these tests; 1 is the value that halves an ability.
constexpr int kIll = 1;

TEST_F(ValuesTest, AbilityValueAndHalving) {
    CBushou* zhang = Rec(W::kZhang);
    struct Case {
        std::uint8_t stored;
        int plain;
        int halved;
    };
    // The stored byte is held to 1..100 before halving, and the half is held to at least 1. So 130
    // reads 100 and halves to 50, not 65, while 1 halves to 0 and reads 1.
    const Case cases[] = {{0, 1, 1}, {1, 1, 1}, {3, 3, 1}, {100, 100, 50}, {130, 100, 50}};
    for (const Case& c : cases) {
        zhang->ability[1] = c.stored;
        zhang->condition = 0;
        EXPECT_EQ(GetBushouAbilityValue(zhang, 1, true), c.plain) << "healthy " << int{c.stored};
        zhang->condition = kIll;
        EXPECT_EQ(GetBushouAbilityValue(zhang, 1, true), c.halved) << "ill " << int{c.stored};
        EXPECT_EQ(GetBushouAbilityValue(zhang, 1, false), c.plain) << "ill, no halving " << int{c.stored};
        zhang->condition = 7;  // out of range counts as ill
        EXPECT_EQ(GetBushouAbilityValue(zhang, 1, true), c.halved);
    }
    zhang->condition = 0;
    // There are four abilities, 0 to 3. An ability beyond them, or a null officer, reads the floor
    // of 1, not 0.
    EXPECT_EQ(GetBushouAbilityValue(zhang, 4, false), 1);
    EXPECT_EQ(GetBushouAbilityValue(nullptr, 0, false), 1);
}

TEST_F(ValuesTest, EffectiveAbilityAddsItemAndRankBonus) {
    CGame& game = world.Game();
    CBushou* zhang = Rec(W::kZhang);
    zhang->ability[2] = 100;
    game.items[9].ownerId = W::kZhang;
    game.items[9].itemType = 2;
    game.items[9].itemValue = 25;  // read as 10
    // A rank of kind 2 adds its level to ability 2, on top of the item's 10: 100 + 10 + 10 = 120.
    // The cap of 100 applies to the officer's own ability, not to the sum.
    game.ranks[4].rankKind = 2;
    game.ranks[4].rankLevel = 10;
    zhang->rankId = 4;
    EXPECT_EQ(GetBushouEffectiveAbility(zhang, 2, false), 120);
    EXPECT_EQ(GetBushouEffectiveAbility2(zhang, false), 120);
    zhang->ability[2] = 50;
    EXPECT_EQ(GetBushouEffectiveAbility(zhang, 2, false), 70);
    zhang->condition = kIll;
    // Illness halves only his own part: 50 / 2 + 10 + 10 = 45, where halving the sum would give
    // 35.
    EXPECT_EQ(GetBushouEffectiveAbilityById(W::kZhang, 2), 45) << "the id twin halves";
    EXPECT_EQ(GetBushouEffectiveAbility1(zhang, false), 50) << "a military rank adds nothing to ability 1";
    EXPECT_EQ(GetBushouEffectiveAbility3(zhang, false), 60);
    EXPECT_EQ(GetBushouEffectiveAbility(nullptr, 2, false), 1);
    EXPECT_EQ(GetBushouEffectiveAbilityById(1300, 2), 1);
}

TEST_F(ValuesTest, TheAbilitiesOfManyOfficersReadAsEachAlone) {
    CGame& game = world.Game();
    // The items bring in a value above the cap and a negative one for the same officer and
    // ability, and one for a second officer, so the batch has to sort bonuses by owner and type as
    // the single reading does.
    game.items[9].ownerId = W::kZhang;
    game.items[9].itemType = 2;
    game.items[9].itemValue = 25;
    game.items[10].ownerId = W::kZhang;
    game.items[10].itemType = 2;
    game.items[10].itemValue = -1;
    game.items[11].ownerId = W::kGuan;
    game.items[11].itemType = 1;
    game.items[11].itemValue = 4;
    // The batch takes no flag for halving. With Guan ill, it agrees with the single call only if
    // it halves, as the true passed below does.
    Rec(W::kGuan)->condition = kIll;
    const std::vector<int> ids = {W::kZhang, W::kGuan, W::kLiu, 1300, -1};
    for (int ability = 0; ability < 4; ++ability) {
        // The slots start at 0, so one the batch skipped for 1300 or -1 would show: the single
        // reading gives 1 for a missing officer.
        std::vector<int> values(ids.size(), 0);
        GetBushouEffectiveAbilityOf(ids, ability, values);
        for (std::size_t n = 0; n < ids.size(); ++n) {
            // The ids beyond the officers stand for a null record here, because Rec is only asked
            // for ids from 0 to 1299.
            const CBushou* o = ids[n] >= 0 && ids[n] < 1300 ? Rec(ids[n]) : nullptr;
            EXPECT_EQ(values[n], GetBushouEffectiveAbility(o, ability, true)) << ids[n] << " ability " << ability;
        }
    }
}

TEST_F(ValuesTest, TroopCapacity) {
    CGame& game = world.Game();
    // A ruler: 5000 + the ruler's 5000 + his rank's troops.
    game.ranks[3].valueA = 25000;  // read as 20000
    Rec(W::kCao)->rankId = 3;
    EXPECT_EQ(GetBushouTroopCapacity(Rec(W::kCao)), 30000);
    // Rank 255 is no rank, so only the 5000 + 5000 of a ruler remain.
    Rec(W::kCao)->rankId = 255;
    EXPECT_EQ(GetBushouTroopCapacityById(W::kCao), 10000);
    // Class 3 (merit 7000): 5000 + 6 x 500.
    Rec(W::kXun)->merit = 7000;
    // The class part is (9 - class) x 500: six steps for class 3, and one for class 8, as with
    // Dian below.
    EXPECT_EQ(GetBushouTroopCapacity(Rec(W::kXun)), 8000);
    // Skill 9 at level 2 adds (2 + 3) x 500.
    Rec(W::kXun)->skillLevel[9] = 2;
    // Skill 9 brings 2500 on top of the 8000 already reached; the changes in this test build on
    // each other.
    EXPECT_EQ(GetBushouTroopCapacity(Rec(W::kXun)), 10500);
    // A first key retainer of his home city with key-retainer skill 0 adds 3000.
    world.MakeCityJuushin(W::kXuchang, 0, W::kPi);
    Rec(W::kPi)->juushinSkillId = 0;
    EXPECT_EQ(GetBushouTroopCapacity(Rec(W::kXun)), 13500);
    // The force's first key retainer counts too, once.
    Rec(W::kXun)->juushinSkillId = 0;
    EXPECT_EQ(GetBushouTroopCapacity(Rec(W::kXun)), 13500);
    EXPECT_EQ(GetBushouTroopCapacity(Rec(W::kDian)), 5000 + 1 * 500 + 3000) << "class 8 and the force's retainer";
    EXPECT_EQ(GetBushouTroopCapacity(Rec(W::kWander)), 0) << "no force";
    EXPECT_EQ(GetBushouTroopCapacityById(1300), 0);
}

TEST_F(ValuesTest, SeniorityAndWorth) {
    // These merits put Xun in class 0 and Dian in class 7. Both the seniority scores and the worth
    // table below rest on them.
    Rec(W::kXun)->merit = 20000;
    Rec(W::kDian)->merit = 500;
    // A ruler scores 1000; for the others the score falls by 100 with each class, so class 0 gives
    // 900 and class 7 gives 200.
    EXPECT_EQ(GetBushouSeniorityScore(Rec(W::kCao)), 1000);
    EXPECT_EQ(GetBushouSeniorityScore(Rec(W::kXun)), 900);
    EXPECT_EQ(GetBushouSeniorityScoreById(W::kDian), 200);
    EXPECT_EQ(GetBushouSeniorityScore(Rec(W::kWander)), -1) << "no corps";
    EXPECT_EQ(GetBushouSeniorityScoreById(1300), -1);

    struct Case {
        int officer;
        std::uint8_t ability2;
        int worth;
    };
    // Worth starts at 1300. Ability 2 adds 500 above 90, 300 at 85 or 90 and nothing at 50; a post
    // adds its own bonus, and the class takes off 100 a step. A ruler or an officer without a
    // force gets 100 added instead of a class deduction.
    const Case cases[] = {
        {W::kCao, 95, 1300 + 500 + 100},           // a ruler: no post bonus, no class
        {W::kXun, 50, 1300 + 0 - 0},               // force key retainer 0 (index 1): no post bonus; class 0
        {W::kXiahou, 85, 1300 + 500 + 300 - 800},  // corps leader, class 8
        {W::kDian, 91, 1300 + 300 + 500 - 700},    // corps key retainer, class 7
        {W::kZhang, 90, 1300 + 300 - 800},         // no post; 90 is not above 90
        {W::kWander, 50, 1300 + 100},              // no force
    };
    for (const Case& c : cases) {
        Rec(c.officer)->ability[2] = c.ability2;
        EXPECT_EQ(GetBushouWorthScore(c.officer), c.worth) << c.officer;
    }
    // Force retainer places count from 0 but the index from 1, so place 1 is index 2. That place
    // earns the 500 which Xun, at index 1, does not get.
    world.MakeForceJuushin(W::kWei, 1, W::kPi);
    EXPECT_EQ(GetBushouWorthScore(W::kPi), 1300 + 500 - 800) << "index 2";
    EXPECT_EQ(GetBushouWorthScore(1300), 0);
}

TEST_F(ValuesTest, JoinMerit) {
    CBushou* wander = Rec(W::kWander);
    EXPECT_EQ(GetBushouJoinMerit(Rec(W::kCao), W::kWei, false), 0) << "the force's own ruler";
    EXPECT_EQ(GetBushouJoinMerit(wander, W::kWei, true), 0) << "class 8 needs 0";
    // The product is turned into a class, and the result is the merit at which that class begins;
    // here both are 5000.
    wander->intimacyTotal = 1000;  // x 5 = 5000: class 4
    EXPECT_EQ(GetBushouJoinMeritById(W::kWander, W::kWei, true), 5000);
    // The bond and the intimacy each propose a merit and the higher one wins. Bond 40 proposes
    // 3000, which shows only once the intimacy is back at 0.
    world.SetBond(W::kWander, 0, W::kCao, 40);
    EXPECT_EQ(GetBushouJoinMerit(wander, W::kWei, false), 5000) << "any bond: 3000 is lower";
    wander->intimacyTotal = 0;
    EXPECT_EQ(GetBushouJoinMerit(wander, W::kWei, false), 3000);
    // The kind of bond matters: 26 with the ruler is worth 10000, against 3000 for 40.
    world.SetBond(W::kWander, 0, W::kCao, 26);
    EXPECT_EQ(GetBushouJoinMerit(wander, W::kWei, false), 10000);
    // 30000 x 5 = 150000 is held to 60000, and class 0 begins at 20000, so the result is 20000 and
    // beats the bond's 10000.
    wander->intimacyTotal = 30000;  // x 5 held to 60000: class 0
    EXPECT_EQ(GetBushouJoinMerit(wander, W::kWei, false), 20000);
    EXPECT_EQ(GetBushouJoinMerit(wander, W::kShu, false), 20000) << "no bond with kLiu";
    // A serving officer keeps his own class's threshold when the flag is set.
    Rec(W::kZhang)->merit = 11000;
    world.SetBond(W::kZhang, 0, W::kCao, 26);
    EXPECT_EQ(GetBushouJoinMerit(Rec(W::kZhang), W::kWei, true), 10000);
    EXPECT_EQ(GetBushouJoinMerit(Rec(W::kZhang), W::kWei, false), 10000);
    EXPECT_EQ(GetBushouJoinMerit(nullptr, W::kWei, false), 0);
    EXPECT_EQ(GetBushouJoinMeritById(1300, W::kWei, false), 0);
}

TEST_F(ValuesTest, Prominence) {
    EXPECT_TRUE(IsBushouProminent(Rec(W::kCao))) << "ruler";
    EXPECT_FALSE(IsBushouProminent(Rec(W::kXun)));
    // The base ability decides here; the current one is left as it was.
    Rec(W::kXun)->baseAbility[3] = 90;
    EXPECT_TRUE(IsBushouProminentById(W::kXun));
    world.AddFree(18, W::kLuoyang);
    // Officer 18 is a free officer who holds no post, so neither a ruler's rank nor service is
    // needed for this.
    EXPECT_TRUE(IsBushouProminentById(18)) << "on the list";
    EXPECT_FALSE(IsBushouProminentById(1300));
    EXPECT_FALSE(IsBushouProminent(nullptr));
}

TEST_F(ValuesTest, OnMission) {
    CGame& game = world.Game();
    CBushou* xun = Rec(W::kXun);
    // The links run both ways: the officer names his letter and his action, and each of those
    // names him. The table below then varies only the two kinds.
    xun->ninmujouId = 600;
    xun->behaviorId = 8;
    CNinmujou& letter = game.ninmujous[600];
    letter.id = 600;
    // The letter is cleared before the officer is entered, so that he is its only carrier.
    letter.Clear();
    letter.bushouId[0] = W::kXun;
    CBushouBehavior& action = game.bushouBehaviors[8];
    action.bushouId = {W::kXun, -1, -1};
    struct Case {
        int letterKind;
        int actionKind;
        bool onMission;
    };
    // Letter kinds and action kinds are numbered separately: letter 12 goes with action 3, while
    // letter 31 with action 31 is no mission. What counts is whether the action fits the letter,
    // not equal numbers.
    const Case cases[] = {
        {0, 0, true},    {12, 3, true},  {11, 4, true},  {25, 41, true}, {34, 33, true},  {31, 31, false},
        {35, 49, false}, {40, 0, false}, {42, 0, false}, {50, 0, false}, {56, 49, false}, {60, 0, false},
    };
    for (const Case& c : cases) {
        letter.letterKind = static_cast<std::uint8_t>(c.letterKind);
        action.kind = static_cast<std::uint8_t>(c.actionKind);
        EXPECT_EQ(IsBushouOnMission(W::kXun), c.onMission) << c.letterKind << ", " << c.actionKind;
    }
    // Kinds 0, 1, 2, 11 and 12 need him to lead the action.
    letter.letterKind = 1;
    action.kind = 1;
    // The first place in the action is its leader, so Xun only takes part here. Letter kind 1
    // refuses that, while kind 20 below accepts the same second place.
    action.bushouId = {W::kDian, W::kXun, -1};
    EXPECT_FALSE(IsBushouOnMission(W::kXun));
    letter.letterKind = 20;
    action.kind = 10;
    EXPECT_TRUE(IsBushouOnMission(W::kXun));
    // The letter alone is not enough; without a running action he is not on a mission.
    xun->behaviorId = -1;
    EXPECT_FALSE(IsBushouOnMission(W::kXun));
    EXPECT_FALSE(IsBushouOnMission(1300));
}

TEST_F(ValuesTest, MarkedByPlayer) {
    CPlayer& player = world.Game().player;
    for (int id : {W::kZhang, W::kWander, W::kLu})
        player.markedBushou[static_cast<std::size_t>(id / 8)] |= static_cast<std::uint8_t>(1u << (id % 8));
    EXPECT_TRUE(IsBushouMarkedByPlayer(W::kZhang));
    EXPECT_TRUE(IsBushouMarkedByPlayer(W::kWander));
    // His bit is set like the other two, yet it is not reported: the officer's state is checked as
    // well as the mark.
    EXPECT_FALSE(IsBushouMarkedByPlayer(W::kLu)) << "a captive";
    EXPECT_FALSE(IsBushouMarkedByPlayer(W::kGuan));
    EXPECT_FALSE(IsBushouMarkedByPlayer(1000));
    EXPECT_FALSE(IsBushouMarkedByPlayer(-1));
}

TEST_F(ValuesTest, CompatibilityDistanceGoesTheShortWayRound) {
    struct Case {
        std::uint8_t a;
        std::uint8_t b;
        int distance;
    };
    // Compatibility runs round a circle of 150 values, so 0 and 149 are neighbours. A stored 200
    // is read as 149, which gives 1 from 0; wrapping it to 50 would give 50. Values 75 apart read
    // 74.
    const Case cases[] = {{10, 20, 10}, {20, 10, 10}, {0, 149, 1}, {0, 75, 74}, {0, 74, 74}, {200, 0, 1}, {5, 5, 0}};
    for (const Case& c : cases) {
        Rec(W::kGuan)->compatibility = c.a;
        Rec(W::kZhang)->compatibility = c.b;
        EXPECT_EQ(GetBushouCompatibilityDistance(Rec(W::kGuan), Rec(W::kZhang)), c.distance)
            << int{c.a} << ", " << int{c.b};
    }
    // A missing officer gives 0, the same as a perfect match, so the caller cannot tell the two
    // apart from the result.
    EXPECT_EQ(GetBushouCompatibilityDistanceById(W::kGuan, 1300), 0);
    EXPECT_EQ(GetBushouCompatibilityDistance(nullptr, Rec(W::kZhang)), 0);
}

TEST_F(ValuesTest, Envoy) {
    // The head present in the city speaks himself.
    EXPECT_EQ(GetEnvoyBushou(Rec(W::kCao), W::kXuchang, -1, -1), W::kCao);
    // Excluded, or absent: his force's first key retainer, present there.
    EXPECT_EQ(GetEnvoyBushou(Rec(W::kCao), W::kXuchang, W::kCao, -1), W::kXun);
    // Where the officer is now decides, not where his home is, so a head who is away is passed
    // over just like an excluded one.
    Rec(W::kCao)->presentCityId = W::kPuyang;
    EXPECT_EQ(GetEnvoyBushouById(W::kCao, W::kXuchang, -1, -1), W::kXun);
    world.MakeForceJuushin(W::kWei, 1, W::kPi);
    // Retainers are tried in the order of their places: with the first excluded the second speaks,
    // and with both excluded nobody does.
    EXPECT_EQ(GetEnvoyBushouById(W::kCao, W::kXuchang, W::kXun, -1), W::kPi);
    EXPECT_EQ(GetEnvoyBushouById(W::kCao, W::kXuchang, W::kXun, W::kPi), kNoEnvoyBushou);
    Rec(W::kCao)->presentCityId = W::kXuchang;
    // The player's officer as head never speaks; his retainers present do.
    world.SetPlayer(W::kCao);
    EXPECT_EQ(GetEnvoyBushou(Rec(W::kCao), W::kXuchang, -1, -1), W::kXun);
    Rec(W::kXun)->presentCityId = W::kChenliu;
    // His present city still reads Xuchang, so only the location kind rules him out. Xun is in
    // another city, which leaves no one.
    Rec(W::kPi)->locationKind = 3;  // in an army: not present
    EXPECT_EQ(GetEnvoyBushou(Rec(W::kCao), W::kXuchang, -1, -1), kNoEnvoyBushou);
    Rec(W::kXun)->presentCityId = W::kXuchang;
    Rec(W::kPi)->locationKind = 0;
    // The player is taken away again so that the rule about his own officer cannot affect the
    // cases below.
    world.SetPlayer(TestWorld::kNone);
    // A governor uses the key retainers of his home city; an officer without a head's post has none.
    EXPECT_EQ(GetEnvoyBushou(Rec(W::kCaoRen), W::kChenliu, W::kCaoRen, -1), W::kLi);
    EXPECT_EQ(GetEnvoyBushou(Rec(W::kZhang), W::kXuchang, -1, -1), kNoEnvoyBushou);
    EXPECT_EQ(GetEnvoyBushou(nullptr, W::kXuchang, -1, -1), kNoEnvoyBushou);
    EXPECT_EQ(GetEnvoyBushouById(W::kCao, 60, -1, -1), kNoEnvoyBushou);
    EXPECT_EQ(GetEnvoyBushouById(1300, W::kXuchang, -1, -1), kNoEnvoyBushou);
}

TEST(ValuesScan, FirstFreeBehavior) {
    TestWorld world;
    // Kind 0 is an action in use, not an empty slot, so a table full of zeros has nothing free.
    for (CBushouBehavior& b : world.Game().bushouBehaviors) b.kind = 0;
    EXPECT_EQ(FindFreeBehavior(), -1);
    world.Game().bushouBehaviors[999].kind = 50;
    // Kinds 50 and 255 both count as free. The slot at 640 is written second but found first,
    // because the scan goes by index.
    world.Game().bushouBehaviors[640].kind = 255;
    EXPECT_EQ(FindFreeBehavior(), 640);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

// The force label needs the text tables: a title text and the ruler's name parts.
class ForceLabelTest : public ::testing::Test {
protected:
    // 4 MiB, a whole multiple of the 4096-byte alignment, as aligned_alloc expects.
    static constexpr std::size_t kHeapRegion = 4 << 20;
    // Each of these is the first text of its block: a title is found by adding the title code, a
    // name part by adding the officer's id.
    static constexpr int kTitleText = 6406;
    static constexpr int kFamilyText = 6535;
    static constexpr int kGivenText = 7835;

    void SetUp() override {
        world.BuildStandardScenario();
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        std::vector<std::string> game(kGameTextCount);
        std::vector<std::string> system(kSystemTextCount);
        game[kTitleText + 2] = "\xC3\x51\xB0\xEA";  // two double-byte characters
        game[kFamilyText + W::kLiu] = "Liu";
        game[kGivenText + W::kLiu] = "Bei";
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(game, system, {}, &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    }
    // Taken down in the reverse order of SetUp: the text tables go first, then the heap lets go of
    // its region, and only then is the region freed.
    void TearDown() override {
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }

    TestWorld world;
    void* region_ = nullptr;
};

TEST_F(ForceLabelTest, TitleOrRulerNameCutToThreeBytes) {
    // Room for three bytes and the closing zero. Filling it with 'x' first makes a missing
    // terminator show up in the comparison.
    char label[4];
    std::memset(label, 'x', sizeof label);
    world.Force(W::kWei).titleCode = 2;
    GetBushouForceName(label, &world.Officer(W::kXun));
    // The title is four bytes long. A plain cut at three would leave half of the second character,
    // so the label ends after two.
    EXPECT_STREQ(label, "\xC3\x51") << "the second character does not fit whole";

    // Title code 43 gives no title here, so the label falls back on the name of the force's ruler.
    // Zhang is asked about, but Liu's name is returned.
    world.Force(W::kShu).titleCode = 43;
    GetBushouForceNameById(label, W::kZhang);
    EXPECT_STREQ(label, "Liu");

    std::memset(label, 'x', sizeof label);
    GetBushouForceNameById(label, W::kWander);
    // All four bytes are compared, not just the text up to the first zero, so writing a single
    // terminator would not pass.
    EXPECT_EQ(std::string(label, sizeof label), std::string(4, '\0')) << "no force: cleared";
    std::memset(label, 'x', sizeof label);
    GetBushouForceNameById(label, 1300);
    EXPECT_EQ(std::string(label, sizeof label), std::string(4, '\0'));
}

}  // namespace
}  // namespace zorel::test
