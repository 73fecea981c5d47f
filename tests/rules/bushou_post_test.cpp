#include "tests/app/call_log_fixture.h"
#include "rules/bushou_post.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/play_record.h"
#include "data/system_data.h"
#include "rules/bushou_gundan.h"
#include "rules/bushou_identity.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "tests/rules/rules_message_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Two more cities: Wancheng held by Wei's main corps, Dingtao by its eastern corps; the corps
// heads govern them beside their home cities.
constexpr int kWancheng = 5;
constexpr int kDingtao = 6;

class PostTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        LoadMessages({{13140, "POST"}, {13141, "ARMIES{i0}"}, {13262, "OWN"}, {13263, "HELD"}, {13264, "GROUP"}});
        Rebuild();
        StartCallLog();
        (void)TakeMessageLog();
    }
    void TearDown() override {
        StopCallLog();
        GetPlayRecord().unlocked.fill(0);
        RulesMessageTest::TearDown();
    }
    // The standard world with the two further cities and a fresh play record.
    void Rebuild() {
        world.BuildStandardScenario();
        world.AddCity(kWancheng, W::kWeiMain);
        world.MakeTaishu(kWancheng, W::kCao);
        world.AddCity(kDingtao, W::kWeiEast);
        world.MakeTaishu(kDingtao, W::kXiahou);
        GetPlayRecord().unlocked.fill(0);
    }
    // True when an event-history entry reads the text.
    bool HistoryHas(const std::string& text) {
        for (const CJishou& entry : world.Game().jishous)
            if (std::string(entry.text.data()) == text) return true;
        return false;
    }
};

TEST_F(PostTest, ANewRulerTakesTheCitiesTheOldRulerGovernedAwayFromHome) {
    world.SetPlayer(W::kCao);
    world.GiveLetter(2200, 21, {W::kXun}).targetWord[0] = W::kPi;
    world.Force(W::kWei).policyKind = 3;

    SetBushouPost(Rec(W::kPi), 0, 60, true, false);

    const CForce& wei = world.Force(W::kWei);
    EXPECT_EQ(wei.GetRulerId(), W::kPi);
    EXPECT_EQ(wei.policyKind, 0);
    EXPECT_EQ(world.Corps(W::kWeiMain).GetLeaderId(), W::kPi);
    EXPECT_EQ(int{Rec(W::kPi)->post}, 0);
    EXPECT_EQ(int{Rec(W::kCao)->post}, 8) << "he keeps the governorship of his home city";
    EXPECT_EQ(world.City(W::kXuchang).GetTaishuId(), W::kCao);
    EXPECT_EQ(world.City(kWancheng).GetTaishuId(), W::kPi);
    EXPECT_EQ(world.City(W::kChenliu).GetTaishuId(), W::kCaoRen) << "a governor of his own stays";
    EXPECT_EQ(zorel::test::TakeLetterChecks(), (std::vector<int>{2200}));
    // The old ruler is the player's officer: his history records the change.
    EXPECT_TRUE(HistoryHas("POST"));
}

TEST_F(PostTest, ARulerAwayFromHisCityDropsToServing) {
    world.MakeTaishu(W::kXuchang, W::kXun);
    world.Officer(W::kCao).post = 0;
    SetBushouPost(Rec(W::kPi), 0, 60, false, false);
    EXPECT_EQ(int{Rec(W::kCao)->post}, 12);
    EXPECT_EQ(world.City(W::kXuchang).GetTaishuId(), W::kXun);
    EXPECT_EQ(world.City(kWancheng).GetTaishuId(), W::kPi);
}

// A ruler moved off his post no longer heads his force, whatever post he takes: serving, free or
// dead, no force is left naming him as its ruler.
TEST_F(PostTest, ARulerMovedOffHisPostLeavesTheForceWithoutHim) {
    const struct Case {
        int post;
        int state;
    } cases[] = {{12, 3}, {14, 2}, {17, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.post);
        Rebuild();
        ASSERT_EQ(world.Force(W::kWei).GetRulerId(), W::kCao);
        SetBushouPost(Rec(W::kCao), c.post, 60, false, false);
        EXPECT_EQ(int{Rec(W::kCao)->state}, c.state);
        EXPECT_EQ(world.Force(W::kWei).GetRulerId(), -1);
        EXPECT_FALSE(world.Force(W::kWei).HasRuler());
        // The successor named after him is the force's ruler, with no one left to displace.
        SetBushouPost(Rec(W::kPi), 0, 60, false, false);
        EXPECT_EQ(world.Force(W::kWei).GetRulerId(), W::kPi);
        EXPECT_EQ(int{Rec(W::kPi)->post}, 0);
        if (c.post != 12) UpdateBushouGundan(W::kCao, -1, false);
    }
}

TEST_F(PostTest, ANewCorpsLeaderDisplacesTheOldOne) {
    world.Corps(W::kWeiEast).policyKind = 2;
    SetBushouPost(Rec(W::kDian), 4, 60, false, false);

    const CGundan& east = world.Corps(W::kWeiEast);
    EXPECT_EQ(east.GetLeaderId(), W::kDian);
    EXPECT_EQ(east.juushinId[0], kNoId16) << "his key-retainer slot was emptied first";
    EXPECT_EQ(east.policyKind, 0);
    EXPECT_EQ(int{Rec(W::kDian)->post}, 4);
    EXPECT_EQ(int{Rec(W::kXiahou)->post}, 8);
    EXPECT_EQ(world.City(W::kPuyang).GetTaishuId(), W::kXiahou);
    EXPECT_EQ(world.City(kDingtao).GetTaishuId(), W::kDian);
}

TEST_F(PostTest, TheLeaderStepsDownBeforeHeIsNamedAgain) {
    SetBushouPost(Rec(W::kXiahou), 12, 60, false, false);
    EXPECT_EQ(world.Corps(W::kWeiEast).GetLeaderId(), -1);
    EXPECT_EQ(world.City(W::kPuyang).GetTaishuId(), -1) << "his governorship went with the corps";
    EXPECT_EQ(int{Rec(W::kXiahou)->post}, 12);
    world.City(kDingtao).taishuId = -1;

    SetBushouPost(Rec(W::kXiahou), 4, 60, false, false);
    EXPECT_EQ(world.Corps(W::kWeiEast).GetLeaderId(), W::kXiahou);
    EXPECT_EQ(int{Rec(W::kXiahou)->post}, 4);
}

TEST_F(PostTest, KeyRetainersAreDemotedAndFollowTheirSuperior) {
    // Li takes Xun's slot among the force's key retainers and moves to the ruler's city.
    SetBushouPost(Rec(W::kLi), 1, 60, false, false);
    EXPECT_EQ(world.Force(W::kWei).juushinId[0], W::kLi);
    EXPECT_EQ(int{Rec(W::kLi)->post}, 1);
    EXPECT_EQ(Rec(W::kLi)->GetCityId(), W::kXuchang);
    EXPECT_EQ(world.City(W::kChenliu).GetJuushinId(0), -1);
    EXPECT_EQ(int{Rec(W::kXun)->post}, 12);

    // A corps key retainer lives in his leader's city.
    SetBushouPost(Rec(W::kPi), 6, 60, false, false);
    EXPECT_EQ(world.Corps(W::kWeiMain).juushinId[1], W::kPi);
    EXPECT_EQ(Rec(W::kPi)->GetCityId(), W::kXuchang) << "the ruler leads the main corps from here";
    world.Officer(W::kRui).gundanId = W::kWeiEast;
    SetBushouPost(Rec(W::kRui), 6, 60, false, false);
    EXPECT_EQ(world.Corps(W::kWeiEast).juushinId[1], W::kRui);
    EXPECT_EQ(int{Rec(W::kRui)->post}, 6);
    EXPECT_EQ(Rec(W::kRui)->GetCityId(), W::kPuyang);
}

TEST_F(PostTest, AGovernorIsReplacedAndTheCityPolicyEnds) {
    world.City(W::kChenliu).policyKind = 1;
    SetBushouPost(Rec(W::kLi), 8, 60, false, false);
    EXPECT_EQ(world.City(W::kChenliu).GetTaishuId(), W::kLi);
    EXPECT_EQ(world.City(W::kChenliu).policyKind, 0);
    EXPECT_EQ(int{Rec(W::kCaoRen)->post}, 12);
    EXPECT_EQ(int{Rec(W::kLi)->post}, 8);
}

TEST_F(PostTest, AGovernorMovingToGovernAnotherCityLeavesTheKeyRetainersPlaceOfHisOwn) {
    // Cao Ren governs Chenliu and holds its third key retainer's place beside it.
    world.City(W::kChenliu).juushinId[2] = static_cast<std::int16_t>(W::kCaoRen);
    // Named again in his own city, he first leaves the governorship (and the seat beside it),
    // then takes it again.
    SetBushouPost(Rec(W::kCaoRen), 8, W::kChenliu, false, false);
    EXPECT_EQ(world.City(W::kChenliu).GetTaishuId(), W::kCaoRen);
    EXPECT_EQ(world.City(W::kChenliu).GetJuushinId(2), -1);
    EXPECT_EQ(int{Rec(W::kCaoRen)->post}, 8);

    world.City(W::kChenliu).juushinId[2] = static_cast<std::int16_t>(W::kCaoRen);
    SetBushouPost(Rec(W::kCaoRen), 8, W::kPuyang, false, false);
    EXPECT_EQ(Rec(W::kCaoRen)->GetCityId(), W::kPuyang);
    EXPECT_EQ(world.City(W::kPuyang).GetTaishuId(), W::kCaoRen);
    EXPECT_EQ(world.City(W::kChenliu).GetTaishuId(), W::kCao) << "the leader of its corps takes the city";
    EXPECT_EQ(world.City(W::kChenliu).GetJuushinId(2), -1);
}

TEST_F(PostTest, AKeyRetainerWhoGovernsHisCityStaysItsGovernorWhenHeLeavesThePlace) {
    // Cao Ren governs Chenliu, his home city, and is a key retainer of the main corps beside it.
    world.Officer(W::kCaoRen).post = 6;
    world.Corps(W::kWeiMain).juushinId[1] = static_cast<std::uint16_t>(W::kCaoRen);
    SetBushouPost(Rec(W::kCaoRen), 12, 60, false, false);
    EXPECT_EQ(world.Corps(W::kWeiMain).juushinId[1], 0xFFFF);
    EXPECT_EQ(world.City(W::kChenliu).GetTaishuId(), W::kCaoRen);
    EXPECT_EQ(int{Rec(W::kCaoRen)->post}, 8) << "his post byte names the governorship he keeps";
}

// A force's key retainer who also leads a corps keeps the corps when he leaves the retainer's
// place, and his post byte says so, as a loaded game reads it from the places.
TEST_F(PostTest, AKeyRetainerWhoLeadsACorpsStaysItsLeaderWhenHeLeavesThePlace) {
    world.Force(W::kWei).juushinId[1] = static_cast<std::uint16_t>(W::kXiahou);
    world.Officer(W::kXiahou).post = 2;
    SetBushouPost(Rec(W::kXiahou), 12, -1, false, false);
    EXPECT_EQ(world.Force(W::kWei).juushinId[1], 0xFFFF);
    EXPECT_EQ(world.Corps(W::kWeiEast).GetLeaderId(), W::kXiahou);
    EXPECT_EQ(int{Rec(W::kXiahou)->post}, 4) << "his post byte names the corps he still leads";
    EXPECT_EQ(int{Rec(W::kXiahou)->post}, GetBushouPositionIndex(Rec(W::kXiahou)));
}

TEST_F(PostTest, TheCodesOutsideServiceAreStates) {
    SetBushouPost(Rec(W::kZhang), 17, 60, false, false);
    EXPECT_EQ(int{Rec(W::kZhang)->state}, 5);
    EXPECT_EQ(int{Rec(W::kZhang)->post}, 17);
    UpdateBushouGundan(W::kZhang, -1, false);  // the death rule takes him out of his corps

    SetBushouPost(Rec(W::kLi), 14, 60, false, false);
    EXPECT_EQ(int{Rec(W::kLi)->state}, 2);
    EXPECT_EQ(world.City(W::kChenliu).GetJuushinId(0), -1);
    UpdateBushouGundan(W::kLi, -1, false);
}

TEST_F(PostTest, LettersOfDiplomacySurviveAPostChangeInTheForce) {
    struct Case {
        int kind;
        bool kept;
    };
    const Case cases[] = {{30, true}, {35, true}, {52, true}, {29, false}, {36, false}, {0, false}};
    for (const Case& c : cases) {
        Rebuild();
        world.GiveLetter(600, c.kind, {W::kXun, W::kPi});
        SetBushouPost(Rec(W::kXun), 12, 60, false, false);
        EXPECT_EQ(Rec(W::kXun)->GetNinmujouId(), c.kept ? 600 : -1) << c.kind;
        EXPECT_EQ(Rec(W::kPi)->GetNinmujouId(), c.kept ? 600 : -1) << c.kind;
        EXPECT_TRUE(WorldIsConsistent(world.Game())) << c.kind;
    }
}

TEST_F(PostTest, TheCheckCancelsWhatTheMoveBreaks) {
    struct Case {
        const char* what;
        int kind;
        int city;
        int corps;
        bool kept;
    };
    const Case cases[] = {
        {"diplomacy into another force", 32, W::kXuchang, W::kShuMain, false},
        {"a kept kind into another force", 52, W::kXuchang, W::kShuMain, true},
        {"a city kind into another city", 11, W::kChenliu, W::kWeiMain, false},
        {"a city kind staying", 11, W::kXuchang, W::kWeiMain, true},
        {"diplomacy of a city key retainer into another city", 33, W::kChenliu, W::kWeiMain, false},
    };
    for (const Case& c : cases) {
        Rebuild();
        world.MakeCityJuushin(W::kXuchang, 1, W::kPi);
        world.GiveLetter(700, c.kind, {W::kPi});
        CheckNinmujouOnPostChange(10, Rec(W::kPi), c.city, c.corps, false);
        EXPECT_EQ(Rec(W::kPi)->GetNinmujouId(), c.kept ? 700 : -1) << c.what;
    }
    // Outside service nothing is ever lost.
    world.GiveLetter(701, 11, {W::kWander});
    CheckNinmujouOnPostChange(14, Rec(W::kWander), W::kXuchang, W::kShuMain, true);
    EXPECT_EQ(Rec(W::kWander)->GetNinmujouId(), 701);
}

TEST_F(PostTest, ThePlayerHearsOfTheLettersHeLoses) {
    world.SetPlayer(W::kDian);
    // Li's own city letter, with the player's officer among its members, breaks when Li moves.
    world.GiveLetter(700, 11, {W::kLi, W::kDian});
    CheckNinmujouOnPostChange(9, Rec(W::kLi), W::kPuyang, W::kWeiMain, true);
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Message OWN", "Close", "Message ", "Close"}))
        << "then the end of his own letter (13001)";
    EXPECT_EQ(Rec(W::kLi)->GetNinmujouId(), -1);
    EXPECT_EQ(Rec(W::kDian)->GetNinmujouId(), -1);

    // A letter Li holds goes when he gives up his post for none.
    world.GiveLetter(702, 1, {W::kLi, W::kDian});
    CheckNinmujouOnPostChange(12, Rec(W::kLi), W::kChenliu, W::kWeiMain, true);
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Message HELD", "Close", "Message ", "Close"}))
        << "then the end of his own letter (13001)";
    EXPECT_EQ(Rec(W::kDian)->GetNinmujouId(), -1);

    // A letter of Chenliu's group goes when its governor leaves the post.
    world.GiveLetter(W::kChenliu * 9 + 2, 1, {W::kLi, W::kDian});
    CheckNinmujouOnPostChange(12, Rec(W::kCaoRen), W::kChenliu, W::kWeiMain, true);
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Message GROUP", "Close", "Message ", "Close"}))
        << "then the end of his own letter (13001)";
    EXPECT_EQ(Rec(W::kLi)->GetNinmujouId(), -1);

    // Without notice nothing is said.
    world.GiveLetter(701, 11, {W::kLi, W::kDian});
    CheckNinmujouOnPostChange(9, Rec(W::kLi), W::kPuyang, W::kWeiMain, false);
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_EQ(Rec(W::kDian)->GetNinmujouId(), -1);
}

TEST_F(PostTest, ReleasingALetterEmptiesItsSlots) {
    world.GiveLetter(2300, 5, {W::kZhang, W::kGuan, W::kLiu});
    ReleaseNinmujouMembers(2300, false);
    for (int id : {W::kZhang, W::kGuan, W::kLiu}) EXPECT_EQ(Rec(id)->GetNinmujouId(), -1) << id;
    for (int n = 0; n < 3; ++n) EXPECT_EQ(world.Game().ninmujous[2300].GetBushouId(n), -1);
    ReleaseNinmujouMembers(3160, false);
}

TEST_F(PostTest, ThePlayerGetsTheUnlocksOfHisFirstPosts) {
    struct Case {
        int officer;
        int post;
        int unlock;
    };
    const Case cases[] = {{W::kPi, 4, 28}, {W::kPi, 8, 29}, {W::kPi, 10, 30}, {W::kLu, 8, -1}};
    for (const Case& c : cases) {
        Rebuild();
        world.SetPlayer(c.officer);
        if (c.officer == W::kLu) world.Officer(W::kLu).gundanId = W::kWeiMain;
        SetBushouPost(Rec(c.officer), c.post, W::kXuchang, false, false);
        for (int flag : {28, 29, 30})
            EXPECT_EQ(GetPlayRecord().GetUnlocked(static_cast<unsigned>(flag)), flag == c.unlock ? 1 : 0)
                << c.post << " " << flag;
        EXPECT_TRUE(WorldIsConsistent(world.Game())) << c.post;
    }
}

TEST_F(PostTest, ThePlayerIsToldOfTheArmiesThatNowTakeHisOrders) {
    world.SetPlayer(W::kGuan);
    CGunzei& corpsArmy = world.Game().gunzeis[7];
    corpsArmy.id = 7;
    corpsArmy.leaderId = W::kZhang;
    corpsArmy.orderPost = 4;
    CGunzei& cityArmy = world.Game().gunzeis[8];
    cityArmy.id = 8;
    cityArmy.leaderId = W::kZhang;
    cityArmy.orderPost = 8;
    SetBushouPost(Rec(W::kGuan), 4, 60, false, false);
    EXPECT_EQ(TakeMessageLog(), (std::vector<std::string>{"Message ARMIES1", "Close"}));
    // His governor's post is emptied before the armies are counted, so the army of the city
    // he governed is no longer his when they are, and it is given no march plan.
    EXPECT_EQ(cityArmy.flagA, 0) << "no army he commanded before";
    const CPlayer& player = world.Game().player;
    EXPECT_EQ(player.workValueA, 400) << "a head taking another head's post takes the values of no city";
    EXPECT_EQ(world.Corps(W::kShuMain).GetLeaderId(), W::kGuan);
    EXPECT_EQ(world.Force(W::kShu).GetRulerId(), W::kLiu);
}

}  // namespace
}  // namespace zorel::test
