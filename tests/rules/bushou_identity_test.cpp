// Posts read from the holder slots, the player's officer and the position index.
#include "rules/bushou_identity.h"

#include <gtest/gtest.h>

#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;
using IdentityTest = RulesWorldTest;

// A lower index is a higher rank, and the lookup returns the first post that matches. Key retainer
// slots add their number to a base: 1 for the force, 5 for a corps.
TEST_F(IdentityTest, PositionIndexFollowsTheSlotsInRankOrder) {
    // Officer 50 holds a corps key retainer slot and governs his home city: the corps slot ranks first.
    world.AddServing(50, W::kWeiEast, W::kPuyang);
    // Slot 1 of the corps gives 5 + 1 = 6, ahead of the 8 that the governor slot would give him.
    world.MakeGundanJuushin(W::kWeiEast, 1, 50);
    world.City(W::kPuyang).taishuId = 50;  // the governor slot alone, the post byte stays 6
    world.Officer(W::kXiahou).post = 4;
    world.MakeForceJuushin(W::kWei, 2, W::kLi);

    struct Case {
        int officer;
        int index;
    };
    // Li's force slot 2 gives 1 + 2 = 3. Indices 13, 14, 16 and 17 are the ones the state test
    // below expects for states 4, 2, 0 and 5.
    const Case cases[] = {
        {W::kCao, 0},     {W::kXun, 1},    {W::kLi, 3},       {W::kXiahou, 4}, {W::kDian, 5},
        {50, 6},          {W::kCaoRen, 8}, {W::kGuan, 8},     {W::kZhang, 12}, {W::kLu, 13},
        {W::kWander, 14}, {W::kYet, 16},   {W::kCaoSong, 17},
    };
    for (const Case& c : cases) EXPECT_EQ(GetBushouPositionIndex(Rec(c.officer)), c.index) << c.officer;
    // Must come after the loop, which needs 50 in both slots at once.
    world.City(W::kPuyang).taishuId = W::kXiahou;
}

// The same officer reads 8 as governor alone. Corps slot 0 lifts him to 5, yet the governor test
// stays true, since it looks at its own slot and not at the index.
TEST_F(IdentityTest, GovernorWhoIsAlsoCorpsKeyRetainerReadsFive) {
    world.MakeGundanJuushin(W::kWeiMain, 0, W::kCaoRen);
    EXPECT_TRUE(IsBushouTaishu(Rec(W::kCaoRen)));
    EXPECT_EQ(GetBushouPositionIndex(Rec(W::kCaoRen)), 5);
    EXPECT_EQ(GetBushouPositionIndexById(W::kCaoRen), 5);
}

TEST(IdentityStates, PositionIndexOfEachStateOutsideService) {
    TestWorld world;
    world.AddCity(0, TestWorld::kNone);
    // Indexed by state. The -2 at state 3 only fills the place and is never compared, as the loop
    // skips service, where the slots decide.
    const int expected[] = {16, 15, 14, -2, 13, 17, 19, 19};
    for (int state = 0; state <= 7; ++state) {
        if (state == 3) continue;
        world.AddInState(100 + state, state, 0);
        EXPECT_EQ(GetBushouPositionIndexById(100 + state), expected[state]) << "state " << state;
    }
    // A state past the table gives -1, the same answer as a null record or an id out of range.
    world.Officer(100).state = 8;
    EXPECT_EQ(GetBushouPositionIndexById(100), -1);
    // Back to a listed state before the consistency check at the end.
    world.Officer(100).state = 0;
    EXPECT_EQ(GetBushouPositionIndex(nullptr), -1);
    EXPECT_EQ(GetBushouPositionIndexById(1300), -1);
    // As an unsigned value, -1 becomes 4294967295, so it has to fail the upper bound of the id
    // range.
    EXPECT_EQ(GetBushouPositionIndexById(static_cast<std::uint32_t>(-1)), -1);
    EXPECT_TRUE(WorldIsConsistent(world.Game()));
}

TEST_F(IdentityTest, CorpsNoneHoldsNoForceOrCorpsPost) {
    // A force's ruler slot naming an officer whose corps is none makes no ruler of him; his home
    // city's governor slot still counts.
    CBushou* cao = Rec(W::kCao);
    cao->gundanId = 0xFF;
    EXPECT_FALSE(IsBushouRuler(cao));
    EXPECT_FALSE(IsBushouGundanLeader(cao));
    EXPECT_FALSE(IsBushouForceJuushin(cao));
    EXPECT_TRUE(IsBushouTaishu(cao));
    // Without a corps the lookup passes over ruler, 0, and stops at governor, 8, because the
    // city's slot is found without the corps.
    EXPECT_EQ(GetBushouPositionIndex(cao), 8);
    cao->gundanId = W::kWeiMain;
}

TEST_F(IdentityTest, PostTestsReadTheSlotsNotThePostByte) {
    CBushou* zhang = Rec(W::kZhang);
    // 0 is the ruler's index, so a test that trusted the byte would take him for a ruler.
    zhang->post = 0;
    EXPECT_FALSE(IsBushouRuler(zhang));
    EXPECT_EQ(GetBushouPositionIndex(zhang), 12);
    zhang->post = 12;

    struct Case {
        const char* name;
        bool (*test)(const CBushou*);
        int yes;
        int no;
    };
    // Most "no" officers hold some other post, so a test that accepted just any post holder would
    // fail here.
    const Case cases[] = {
        {"ruler", IsBushouRuler, W::kCao, W::kXun},
        {"force key retainer 0", IsBushouForceJuushin0, W::kXun, W::kCao},
        {"force key retainer", IsBushouForceJuushin, W::kXun, W::kDian},
        {"corps leader", IsBushouGundanLeader, W::kXiahou, W::kDian},
        {"corps key retainer 0", IsBushouGundanJuushin0, W::kDian, W::kXiahou},
        {"corps key retainer", IsBushouGundanJuushin, W::kDian, W::kLi},
        {"governor", IsBushouTaishu, W::kCaoRen, W::kLi},
        {"city key retainer 0", IsBushouCityJuushin0, W::kLi, W::kCaoRen},
        {"city key retainer", IsBushouCityJuushin, W::kLi, W::kXun},
        {"head (corps leader)", IsBushouHead, W::kXiahou, W::kDian},
        {"head (governor)", IsBushouHead, W::kGuan, W::kZhang},
        {"key retainer 0 (force)", IsBushouJuushin0, W::kXun, W::kCao},
        {"key retainer 0 (city)", IsBushouJuushin0, W::kLi, W::kCaoRen},
        {"serving without a post", IsBushouPost12, W::kZhang, W::kGuan},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.test(Rec(c.yes))) << c.name;
        EXPECT_FALSE(c.test(Rec(c.no))) << c.name;
        EXPECT_FALSE(c.test(nullptr)) << c.name;
    }
    EXPECT_FALSE(IsBushouJuushin1(Rec(W::kXun)));
    world.MakeCityJuushin(W::kXinye, 1, W::kZhang);
    EXPECT_TRUE(IsBushouJuushin1(Rec(W::kZhang)));
    EXPECT_TRUE(IsBushouCityJuushin1(Rec(W::kZhang)));
    // He now holds city slot 1 and corps slot 2. The corps ranks first, so the index is 5 + 2 = 7.
    world.MakeGundanJuushin(W::kShuMain, 2, W::kZhang);
    EXPECT_TRUE(IsBushouJuushin2(Rec(W::kZhang)));
    EXPECT_EQ(GetBushouPositionIndex(Rec(W::kZhang)), 7);

    zhang->post = 255;
    EXPECT_FALSE(IsBushouPost12(zhang)) << "a post byte of 255 is none";
    zhang->post = 7;
}

TEST_F(IdentityTest, AnOfficerIdOutOfRangeHoldsNothing) {
    // A record whose own id is none is never a post holder, even where a slot holds 0xFFFF.
    world.Force(W::kWei).juushinId[2] = 0xFFFF;
    // A copy, so the world's own record keeps its id and corps.
    CBushou stray = world.Officer(W::kZhang);
    stray.id = 0xFFFF;
    // A corps of Wei leads the lookup to the force whose slot 2 holds 0xFFFF. A bare comparison of
    // ids would then match.
    stray.gundanId = W::kWeiMain;
    EXPECT_FALSE(IsBushouForceJuushin2(&stray));
    EXPECT_FALSE(IsBushouPost12(&stray));
}

TEST_F(IdentityTest, PlayerOfficer) {
    EXPECT_FALSE(IsPlayerBushou(static_cast<std::uint32_t>(-1))) << "no player officer: 0xFFFF is none";
    EXPECT_FALSE(IsPlayerBushou(0xFFFF));
    world.SetPlayer(W::kZhang);
    EXPECT_TRUE(IsPlayerBushou(W::kZhang));
    EXPECT_TRUE(IsPlayerBushouRecord(Rec(W::kZhang)));
    EXPECT_FALSE(IsPlayerBushouRecord(Rec(W::kGuan)));
    EXPECT_FALSE(IsPlayerBushouRecord(nullptr));
    // Written straight into the field: an id equal to the player's still fails when it lies
    // outside 0 to 1299.
    world.Game().player.bushouId = 1300;
    EXPECT_FALSE(IsPlayerBushou(1300));
}

}  // namespace
}  // namespace zorel::test
