// Town support, the approach test, the meeting background and introductions.
#include "rules/town_meetings.h"

#include <gtest/gtest.h>

#include <vector>

#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;
using MeetingTest = CommandRulesTest;

// The gain is half the ability but at least 5, then limited by the room left up to 100, and never
// below 1. Ability 8 gives 5 rather than 4, 60 gives 30, and 60 at share 90 gives only the
// remaining 10.
TEST_F(MeetingTest, TownSupportGain) {
    CTown& town = world.Game().towns[7];
    town.id = 7;
    town.shareCityId = {W::kWei, W::kShu, 0xFF, 0xFF};
    struct Case {
        int ability;
        int share;
        int gain;
    } cases[] = {{8, 0, 5}, {1, 0, 5}, {60, 0, 30}, {100, 98, 2}, {100, 100, 1}, {60, 90, 10}};
    for (const Case& c : cases) {
        SetAbilities(W::kXun, 50, 50, c.ability, 50);
        // Confirms that nothing else raises or lowers the ability, since the expected gains are
        // worked out from the plain number.
        ASSERT_EQ(GetBushouEffectiveAbility(Rec(W::kXun), 2, true), c.ability);
        town.share = {static_cast<std::uint8_t>(c.share), 0, 0, 0};
        EXPECT_EQ(GetKaijuuGain(W::kXun, 7), c.gain) << c.ability << " " << c.share;
    }
    // An officer id or a town id out of range gives no gain instead of the usual minimum of 1.
    EXPECT_EQ(GetKaijuuGain(1300, 7), 0);
    EXPECT_EQ(GetKaijuuGain(W::kXun, 300), 0);
}

TEST_F(MeetingTest, ATravellerCanBeApproachedAtHome) {
    // Guan has left Xinye and is on his way home; Xun of Wei waits for him there.
    CBushou& guan = world.Officer(W::kGuan);
    // Only the present city changes; Guan's home city stays Xinye, and it is the home city that
    // the approach test compares.
    guan.SetPresentCityId(W::kLuoyang);
    guan.SetLocationKind(3);
    EXPECT_TRUE(CanApproachBushouInCity(W::kXun, W::kGuan, W::kXinye, nullptr));
    EXPECT_FALSE(CanApproachBushouInCity(W::kZhang, W::kGuan, W::kXinye, nullptr)) << "his own force";
    EXPECT_FALSE(CanApproachBushouInCity(W::kXun, W::kGuan, W::kXuchang, nullptr)) << "not his home city";
    guan.SetLocationKind(4);
    EXPECT_FALSE(CanApproachBushouInCity(W::kXun, W::kGuan, W::kXinye, nullptr)) << "in a unit";
    guan.SetLocationKind(3);
    CBushouBehavior& journey = world.Game().bushouBehaviors[4];
    journey.id = 4;
    // Location kind 3 alone allows the approach, but being linked to an action of this kind rules
    // it out.
    journey.kind = 30;
    guan.behaviorId = 4;
    EXPECT_FALSE(CanApproachBushouInCity(W::kXun, W::kGuan, W::kXinye, nullptr)) << "on a journey";
    // The link is removed again so that the refusal below can only come from Xun's member list.
    guan.behaviorId = -1;
    world.Officer(W::kXun).memberId[2] = W::kGuan;
    int slot = -1;
    EXPECT_FALSE(CanApproachBushouInCity(W::kXun, W::kGuan, W::kXinye, &slot));
    // Guan already sits in member slot 2 of Xun, and the refusal reports that slot through the
    // pointer; the earlier calls pass null because they need no slot.
    EXPECT_EQ(slot, 2);
}

TEST_F(MeetingTest, MeetingBackgrounds) {
    EXPECT_EQ(GetBushouMeetingBackground(1300, 1300), -1);
    EXPECT_EQ(GetBushouMeetingBackground(W::kXun, W::kCao), 4) << "a ruler at home";
    CBushou& lu = world.Officer(W::kLu);
    lu.post = 13;
    // Lu is placed in the city that holds him, so the first result depends on his post code and
    // not on his being elsewhere.
    lu.SetPresentCityId(lu.GetCityId());
    EXPECT_EQ(GetBushouMeetingBackground(W::kXun, W::kLu), 31) << "a prisoner, whatever else holds";
    lu.post = 18;
    EXPECT_EQ(GetBushouMeetingBackground(W::kXun, W::kLu), 5);
    // The code goes back to 13, the only one that WorldIsConsistent accepts for a captive.
    lu.post = 13;
}

TEST_F(MeetingTest, KnownAcquaintancesAreNotOffered) {
    world.SetPlayer(W::kZhang);
    CBushou& introducer = world.Officer(W::kGuan);
    // Xun and Li get identical ties to Guan and to the player's officer, so the one difference
    // between them is whether Zhang already knows them.
    for (int id : {W::kXun, W::kLi}) {
        introducer.SetKnowsBushou(id, true);
        world.SetIntimacyMark(id, W::kZhang, 30);
        world.SetIntimacyMark(id, W::kGuan, 30);
        world.SetIntimacyMark(W::kGuan, id, 30);
    }
    world.Officer(W::kZhang).SetKnowsBushou(W::kLi, true);
    std::vector<CBushou*> list;
    ListIntroducibleBushou(-1, W::kGuan, &list);
    std::vector<int> ids;
    for (const CBushou* o : list) ids.push_back(o->id);
    EXPECT_EQ(ids, std::vector<int>{W::kXun});
    // Guan's own ties to Xun stay at 30; the cool mark toward the player's officer is enough to
    // rule Xun out.
    world.SetIntimacyMark(W::kXun, W::kZhang, -50);
    EXPECT_FALSE(IsIntroducibleBushou(-1, W::kGuan, W::kXun)) << "too cool toward the player's officer";
}

}  // namespace
}  // namespace zorel::test
