// The councils a computer force calls: whom the order summons, when the ruler calls a force or
// corps council and when the corps leaders call city councils; a council nobody travels to is
// held at once.
#include "command/force_ai_councils.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "command/council_order_commands.h"
#include "command/force_ai.h"
#include "data/ninmujou.h"
#include "rules/command_state.h"
#include "rules/force_members.h"
#include "rules/gundan_rules.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;

class ForceAiCouncilTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (int id = 10218; id <= 10310; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        for (const SHyoujouOrder& o : kHyoujouOrders) {
            for (int id = o.notHead; id <= o.nobodySummoned; ++id) messages[static_cast<std::uint32_t>(id)] = "M";
        }
        LoadMessages(messages);
        RebuildForceGundanList(&world.Force(W::kWei));
        for (int g : {W::kWeiMain, W::kWeiEast}) RebuildGundanCityList(&world.Corps(g));
        world.AddReservedSpeakers();
        world.SetDay(300);
        GetForceAi().Reset();
    }
    void TearDown() override {
        GetForceAi().Reset();
        CommandRulesTest::TearDown();
    }
    void Present(int officer, int city) { world.Officer(officer).presentCityId = static_cast<std::uint8_t>(city); }
    void Run(int handler) { (void)GetForceAi().RunHandler(W::kWei, handler, 0, 0, 0, 0); }
    // A council was held for the record: it has its next-council day 120 days on.
    template <class Record>
    bool Held(const Record& r) const {
        return r.policyDueDay == 420;
    }
};

TEST_F(ForceAiCouncilTest, ThePlayerAndTheSevenBestAttend) {
    std::vector<CBushou*> members;
    for (int i = 0; i < 11; ++i) {
        const int id = 50 + i;
        world.AddServing(id, W::kWeiMain, W::kXuchang);
        const auto a = static_cast<std::uint8_t>(90 - 5 * i);
        world.Officer(id).ability = {a, a, a, a};
        members.push_back(Rec(id));
    }
    const std::vector<int> calm(60, 0);
    EXPECT_TRUE(ChooseCouncilAttendees(members, W::kXuchang, calm).empty()) << "without the player the order chooses";
    world.SetPlayer(60);
    const std::vector<CBushou*> chosen = ChooseCouncilAttendees(members, W::kXuchang, calm);
    EXPECT_EQ(chosen, (std::vector<CBushou*>{Rec(60), Rec(50), Rec(51), Rec(52), Rec(53), Rec(54), Rec(55), Rec(56)}));

    // Left out: a diplomacy mission, a home city under threat other than the council's, and, with
    // the player standing in the council's city, whoever is elsewhere.
    world.GiveLetter(2300, 30, {50});
    world.Officer(51).cityId = W::kChenliu;
    Present(52, W::kPuyang);
    std::vector<int> threat(60, 0);
    threat[W::kChenliu] = 2;
    threat[W::kXuchang] = 3;
    EXPECT_EQ(ChooseCouncilAttendees(members, W::kXuchang, threat).size(), 8u) << "the player is not in the city";
    world.Officer(60).SetLocationKind(1);
    const std::vector<CBushou*> some = ChooseCouncilAttendees(members, W::kXuchang, threat);
    EXPECT_EQ(some, (std::vector<CBushou*>{Rec(60), Rec(53), Rec(54), Rec(55), Rec(56), Rec(57), Rec(58), Rec(59)}));
    world.Officer(60).SetLocationKind(0);
    world.Officer(51).cityId = W::kXuchang;
}

TEST_F(ForceAiCouncilTest, TheRulerAtHomeCallsTheForceAndTheCorpsCouncils) {
    Present(W::kCao, W::kChenliu);
    Run(18);
    Run(19);
    EXPECT_EQ(world.Officer(W::kCao).ninmujouId, -1);
    EXPECT_FALSE(Held(world.Force(W::kWei))) << "away from home: no council";
    EXPECT_FALSE(Held(world.Corps(W::kWeiEast)));

    Present(W::kCao, W::kXuchang);
    Run(18);
    EXPECT_TRUE(Held(world.Force(W::kWei))) << "nobody travels: held at once";
    EXPECT_EQ(world.Officer(W::kCao).ninmujouId, -1) << "and the letters returned";
    Run(19);
    EXPECT_TRUE(Held(world.Corps(W::kWeiEast)));
    EXPECT_FALSE(Held(world.Corps(W::kWeiMain))) << "a corps the ruler leads gets no corps council";

    // Once an objective stands, or before the next-council day, the force holds no council.
    const int due = world.Force(W::kWei).policyDueDay;
    world.SetDay(301);
    Run(18);
    EXPECT_EQ(world.Force(W::kWei).policyDueDay, due);
}

TEST_F(ForceAiCouncilTest, OneLeaderWithoutALetterToGiveStopsEveryCityCouncil) {
    // Xiahou's corps seat has used its letters: nobody calls a city council, not even Cao.
    for (int p = 0; p < 9; ++p) UseLetter(1080 + 9 * W::kWeiEast + p);
    Run(20);
    EXPECT_FALSE(Held(world.City(W::kChenliu)));
    for (int p = 0; p < 9; ++p) {
        CNinmujou& n = world.Game().ninmujous[static_cast<std::size_t>(1080 + 9 * W::kWeiEast + p)];
        n.Clear();
        n.id = static_cast<std::uint16_t>(1080 + 9 * W::kWeiEast + p);
    }
    // While the ruler leads a force council, the city councils wait as well.
    world.GiveLetter(540, 40, {W::kCao});
    Run(20);
    EXPECT_FALSE(Held(world.City(W::kChenliu)));
    world.Game().ninmujous[540].Clear();
    world.Game().ninmujous[540].id = 540;
    world.Officer(W::kCao).ninmujouId = -1;
    Run(20);
    EXPECT_TRUE(Held(world.City(W::kChenliu))) << "Cao for Chenliu, whose governor he is not";
    EXPECT_FALSE(Held(world.City(W::kXuchang))) << "he governs Xuchang himself";
}

TEST_F(ForceAiCouncilTest, SwitchedOffHandlersCallNoCouncil) {
    for (int bit : {17, 18, 19}) SetAiSwitchBit(bit, true);
    for (int h : {18, 19, 20}) Run(h);
    EXPECT_FALSE(Held(world.Force(W::kWei)));
    EXPECT_FALSE(Held(world.Corps(W::kWeiEast)));
    EXPECT_FALSE(Held(world.City(W::kChenliu)));
    for (int bit : {17, 18, 19}) SetAiSwitchBit(bit, false);
}

}  // namespace
}  // namespace zorel::test
