// Candidate lists by post and place: scope cities by family, the employment table by post with
// its skip rules and the notice exclusions around the player's posts, appointment candidates,
// the small city and corps lists, the shortfall to the next building step and the officer who
// speaks a notice.
#include "rules/candidate_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "rules/city_values.h"
#include "rules/council_lists.h"
#include "rules/gundan_rules.h"
#include "rules/record_ids.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// Wei with every seat filled: 70 and 71 hold the force's second and third seats in Xuchang; 72
// and 73 the corps kWeiEast's second and third in Puyang; 74 and 75 Chenliu's second and third,
// 76 serves in Chenliu without a post.
class CandidateListTest : public CommandRulesTest {
protected:
    // Seats are counted from 0, so rank 1 is the second seat and 2 the third; the first seats come
    // from the base fixture. The tests can then ask for the same city as ruler, governor and
    // first, second or third retainer.
    void SetUp() override {
        CommandRulesTest::SetUp();
        world.AddServing(70, W::kWeiMain, W::kXuchang);
        world.AddServing(71, W::kWeiMain, W::kXuchang);
        world.MakeForceJuushin(W::kWei, 1, 70);
        world.MakeForceJuushin(W::kWei, 2, 71);
        world.AddServing(72, W::kWeiEast, W::kPuyang);
        world.AddServing(73, W::kWeiEast, W::kPuyang);
        world.MakeGundanJuushin(W::kWeiEast, 1, 72);
        world.MakeGundanJuushin(W::kWeiEast, 2, 73);
        world.AddServing(74, W::kWeiMain, W::kChenliu);
        world.AddServing(75, W::kWeiMain, W::kChenliu);
        world.AddServing(76, W::kWeiMain, W::kChenliu);
        world.MakeCityJuushin(W::kChenliu, 1, 74);
        world.MakeCityJuushin(W::kChenliu, 2, 75);
    }
    // The ids keep the order in which the rule lists the officers, so comparing the result also
    // checks that order.
    std::vector<int> Eligible(int actor, int city, int family, bool includePlayer = false) {
        std::vector<CBushou*> list;
        ListEligibleBushouInCity(actor, list, city, family, includePlayer);
        std::vector<int> ids;
        for (const CBushou* o : list) ids.push_back(ReadOwnBushouId(o));
        return ids;
    }
    static std::vector<int> Ids(const std::vector<CCity*>& cities) {
        std::vector<int> ids;
        for (const CCity* c : cities) ids.push_back(c->id);
        return ids;
    }
};

TEST_F(CandidateListTest, EmploymentTableByPost) {
    using V = std::vector<int>;
    const V xuchangAll = {W::kCao, W::kXun, W::kBian, W::kPi, W::kQing, W::kRui, 70, 71};
    const V xuchangFromOne = {W::kXun, W::kBian, W::kPi, W::kQing, W::kRui, 70, 71};
    struct Case {
        int actor;
        int city;
        int family;
        V expected;
    };
    // The actor's post sets the reach. A second seat gets the list in family 0 and a third seat in
    // family 1; in the other families shown they get just themselves, so 70 finds {70} in family
    // 1. The corps leader has nobody outside his corps and the governor nobody outside his city.
    // Officer 76, without a post, finds himself, and city 60 gives an empty list.
    const Case cases[] = {
        {W::kCao, W::kXuchang, 0, xuchangAll},
        {W::kXun, W::kXuchang, 3, xuchangFromOne},
        {70, W::kXuchang, 0, xuchangFromOne},
        {70, W::kXuchang, 1, {70}},
        {71, W::kXuchang, 1, xuchangFromOne},
        {71, W::kXuchang, 0, {71}},
        {W::kXun, W::kPuyang, 4, {W::kXiahou, W::kDian, 72, 73}},
        {W::kXiahou, W::kPuyang, 2, {W::kXiahou, W::kDian, 72, 73}},
        {W::kXiahou, W::kChenliu, 2, {}},
        {W::kDian, W::kPuyang, 2, {W::kDian, 72, 73}},
        {72, W::kPuyang, 0, {W::kDian, 72, 73}},
        {72, W::kPuyang, 4, {72}},
        {73, W::kPuyang, 1, {W::kDian, 72, 73}},
        {W::kCaoRen, W::kChenliu, 2, {W::kCaoRen, W::kLi, 74, 75, 76}},
        {W::kCaoRen, W::kXuchang, 2, {}},
        {W::kLi, W::kChenliu, 2, {W::kLi, 74, 75, 76}},
        {74, W::kChenliu, 3, {74}},
        {75, W::kChenliu, 1, {W::kLi, 74, 75, 76}},
        {76, W::kChenliu, 0, {76}},
        {W::kLu, W::kXuchang, 0, {}},
        {W::kCao, 60, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eligible(c.actor, c.city, c.family), c.expected) << c.actor << " in " << c.city << " family " << c.family;
}

TEST_F(CandidateListTest, SkipRules) {
    world.GiveLetter(2500, 1, {W::kPi});
    world.Officer(W::kQing).kind = 7;
    world.AddInState(77, 6, W::kXuchang);
    EXPECT_EQ(Eligible(W::kCao, W::kXuchang, 0),
              (std::vector<int>{W::kCao, W::kXun, W::kBian, W::kRui, 70, 71}));
    // The player's officer: never while he holds a letter; without the include flag only as a
    // post-12 officer once his next-mission day has come.
    world.SetPlayer(W::kBian);
    // Before day 3 kBian is missing unless the flag includes him; on day 3 itself he is listed
    // without it, so the due day counts as reached.
    SetPlayerNextMissionDay(3);
    EXPECT_EQ(Eligible(W::kCao, W::kXuchang, 0), (std::vector<int>{W::kCao, W::kXun, W::kRui, 70, 71}));
    EXPECT_EQ(Eligible(W::kCao, W::kXuchang, 0, true),
              (std::vector<int>{W::kCao, W::kXun, W::kBian, W::kRui, 70, 71}));
    world.SetDay(3);
    EXPECT_EQ(Eligible(W::kCao, W::kXuchang, 0),
              (std::vector<int>{W::kCao, W::kXun, W::kBian, W::kRui, 70, 71}));
    world.GiveLetter(2501, 1, {W::kBian});
    EXPECT_EQ(Eligible(W::kCao, W::kXuchang, 0, true), (std::vector<int>{W::kCao, W::kXun, W::kRui, 70, 71}));
}

TEST_F(CandidateListTest, NoticeExclusionsAroundThePlayersPosts) {
    world.SetPlayer(W::kCaoRen);  // governs Chenliu
    // The four are kLi, 74, 75 and 76. With the flag off, the player's governorship closes nothing
    // to the ruler.
    EXPECT_EQ(Eligible(W::kCao, W::kChenliu, 0).size(), 4u) << "no notice flag: all but the player";
    // With notices on, the city the player governs is closed to employment from above: the ruler
    // and kXun get nobody, while kLi inside the city still gets his list.
    SetPlayerNoticeFlag(4, true);
    EXPECT_TRUE(Eligible(W::kCao, W::kChenliu, 0).empty());
    EXPECT_TRUE(Eligible(W::kXun, W::kChenliu, 0).empty());
    EXPECT_EQ(Eligible(W::kLi, W::kChenliu, 2), (std::vector<int>{W::kLi, 74, 75, 76})) << "the city's own retainers";
    EXPECT_EQ(Eligible(W::kCaoRen, W::kChenliu, 2, true).size(), 5u) << "the player's own employment";

    // The notice flag is still set; moving the player to the corps leader's post closes the corps
    // city Puyang to the ruler and kXun in the same way.
    world.SetPlayer(W::kXiahou);  // leads kWeiEast
    EXPECT_TRUE(Eligible(W::kCao, W::kPuyang, 0).empty());
    EXPECT_TRUE(Eligible(W::kXun, W::kPuyang, 4).empty());
    EXPECT_EQ(Eligible(W::kDian, W::kPuyang, 2), (std::vector<int>{W::kDian, 72, 73}));
    SetPlayerNoticeFlag(4, false);
    EXPECT_EQ(Eligible(W::kCao, W::kPuyang, 0, true), (std::vector<int>{W::kXiahou, W::kDian, 72, 73}));
}

TEST_F(CandidateListTest, ScopeCitiesByFamily) {
    std::vector<CCity*> cities;
    const std::vector<int> wei = {W::kXuchang, W::kChenliu, W::kPuyang};
    // The last argument opens the whole force to a second seat outside family 0; in family 0 he
    // has it anyway.
    ListBushouScopeCities(cities, 70, 1, false);
    EXPECT_EQ(Ids(cities), std::vector<int>{W::kXuchang}) << "a second key retainer outside family 0";
    ListBushouScopeCities(cities, 70, 1, true);
    EXPECT_EQ(Ids(cities), wei);
    ListBushouScopeCities(cities, 70, 0, false);
    EXPECT_EQ(Ids(cities), wei);
    ListBushouScopeCities(cities, 73, 1, false);
    EXPECT_EQ(Ids(cities), std::vector<int>{W::kPuyang});
    ListBushouScopeCities(cities, W::kCao, 2, false);
    EXPECT_EQ(Ids(cities), wei);
    ListBushouScopeCities(cities, W::kXiahou, 2, false);
    EXPECT_EQ(Ids(cities), std::vector<int>{W::kPuyang});
    ListBushouScopeCities(cities, W::kCaoRen, 2, false);
    EXPECT_EQ(Ids(cities), std::vector<int>{W::kChenliu});
    // An officer of no force still gets one city; the id 1300 below must then clear it from the
    // list.
    ListBushouScopeCities(cities, W::kWander, 2, false);
    EXPECT_EQ(Ids(cities), std::vector<int>{W::kLuoyang}) << "his own city";
    ListBushouScopeCities(cities, 1300, 2, false);
    EXPECT_TRUE(cities.empty());
}

TEST_F(CandidateListTest, AppointmentCandidates) {
    for (int id : {W::kXun, W::kLi, 74, 76, W::kPi}) world.Officer(id).merit = 5000;  // rank class 4
    world.Officer(W::kCaoRen).merit = 5000;
    world.Officer(75).merit = 3000;  // rank class 5: still a key retainer candidate
    std::vector<CBushou*> out;
    // The results follow the order of these cities: kXuchang's officers come first, then
    // kChenliu's.
    std::vector<CCity*> cities = {&world.City(W::kXuchang), &world.City(W::kChenliu)};
    // kCaoRen has merit 5000 like the others, so it is his post that drops him; 75 with 3000 falls
    // to the merit rule.
    ListTaishuCandidates(out, cities, W::kChenliu);
    EXPECT_EQ(out, (std::vector<CBushou*>{Rec(W::kCao), Rec(W::kXun), Rec(W::kPi), Rec(W::kLi), Rec(74), Rec(76)}))
        << "the ruler stays, Chenliu's governor goes, class 5 and below go";
    // Key retainers have a wider merit limit, so 75 is back. kXun shows that the appointing
    // officer matters: he is missing for the governor and there for the ruler.
    ListJuushinCandidates(out, W::kCaoRen, cities);
    EXPECT_EQ(out, (std::vector<CBushou*>{Rec(W::kPi), Rec(W::kLi), Rec(74), Rec(75), Rec(76)}))
        << "a governor appoints city key retainers and post-12 officers";
    ListJuushinCandidates(out, W::kCao, cities);
    EXPECT_EQ(out, (std::vector<CBushou*>{Rec(W::kXun), Rec(W::kPi), Rec(W::kLi), Rec(74), Rec(75), Rec(76)}));
    ListJuushinCandidates(out, W::kCao, {});
    EXPECT_TRUE(out.empty());
}

// A senior retainer is of rank class 6 or better; class 7 is never offered.
TEST_F(CandidateListTest, SeniorRetainersAreOfRankClassSixOrBetter) {
    // Class k now begins at (9 - k) x 1000 merit, so class 6 begins at 3000 and the officers below
    // sit on both sides of that edge. The same 3000 is class 5 with the fixture's own thresholds,
    // as in the test above.
    for (std::size_t k = 0; k < CKaikyuu::kCount; ++k)
        world.Game().kaikyuus[k].meritThreshold = static_cast<std::uint16_t>((9 - k) * 1000);
    world.Officer(74).merit = 3000;  // class 6
    world.Officer(75).merit = 2999;  // class 7
    world.Officer(76).merit = 9000;  // class 0
    std::vector<CBushou*> out;
    ListJuushinCandidates(out, W::kCaoRen, {&world.City(W::kChenliu)});
    EXPECT_EQ(out, (std::vector<CBushou*>{Rec(74), Rec(76)}));
}

// A new viceroy comes from the corps' own cities, of rank class 0 or 1, never its present leader.
TEST_F(CandidateListTest, TheViceroysCandidatesAreOfRankClassOneOrBetter) {
    for (std::size_t k = 0; k < CKaikyuu::kCount; ++k)
        world.Game().kaikyuus[k].meritThreshold = static_cast<std::uint16_t>((9 - k) * 1000);
    // His merit alone would admit him, so his absence from the result shows the rule about the
    // present leader.
    world.Officer(W::kXiahou).merit = 9000;  // the leader
    world.Officer(W::kDian).merit = 8000;    // class 1
    world.Officer(72).merit = 7999;          // class 2
    world.Officer(73).merit = 9000;          // class 0
    std::vector<std::vector<CBushou*>> out;
    // The candidates are gathered through the corps' list of cities, so it has to be brought up to
    // date first.
    RebuildGundanCityList(&world.Corps(W::kWeiEast));
    ListTotokuCandidates(out, {&world.Corps(W::kWeiEast)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], (std::vector<CBushou*>{Rec(W::kDian), Rec(73)}));
}

TEST_F(CandidateListTest, CityAndCorpsLists) {
    std::vector<CCity*> cities;
    ListForceCitiesOfBushou(cities, W::kDian);
    EXPECT_EQ(Ids(cities), (std::vector<int>{W::kXuchang, W::kChenliu, W::kPuyang}));
    ListForceCitiesOfBushou(cities, W::kWander);
    EXPECT_TRUE(cities.empty());
    // The link is written on Luoyang's side and names Chenliu; the border city then comes after
    // the force's own cities.
    world.City(W::kLuoyang).neighbourCityId = {W::kChenliu, 255, 255, 255, 255, 255, 255};
    ListForceAndBorderCities(cities, W::kCao);
    EXPECT_EQ(Ids(cities), (std::vector<int>{W::kXuchang, W::kChenliu, W::kPuyang, W::kLuoyang}));
    ListForceAndBorderCities(cities, W::kLiu);
    EXPECT_EQ(Ids(cities), std::vector<int>{W::kXinye});
    ListCitiesOfForces(cities, {W::kShu, 9});
    EXPECT_EQ(Ids(cities), std::vector<int>{W::kXinye});
    // A null entry is passed over rather than ending the search: Puyang behind it is still found.
    EXPECT_TRUE(HasCityOfForce({nullptr, &world.City(W::kPuyang)}, W::kWei));
    EXPECT_FALSE(HasCityOfForce({&world.City(W::kLuoyang)}, W::kWei));

    world.Force(W::kWei).gundanList.Clear();
    (void)world.Force(W::kWei).gundanList.Add(W::kWeiMain);
    (void)world.Force(W::kWei).gundanList.Add(W::kWeiEast);
    std::vector<CGundan*> corps;
    ListForceGundans(corps, W::kLi, false);
    EXPECT_EQ(corps, (std::vector<CGundan*>{&world.Corps(W::kWeiMain), &world.Corps(W::kWeiEast)}));
    ListForceGundans(corps, W::kLi, true);
    EXPECT_EQ(corps, std::vector<CGundan*>{&world.Corps(W::kWeiEast)});
    ListGundanLeaderCities(cities, {&world.Corps(W::kWeiMain), &world.Corps(W::kWeiEast)});
    EXPECT_EQ(Ids(cities), (std::vector<int>{W::kXuchang, W::kPuyang}));

    world.SetDay(10);
    world.Corps(W::kWeiMain).policyDueDay = 20;   // led by the ruler: ready anyway
    // Due day 20 against day 10 leaves this corps out; unlike kWeiMain it has no ruler at its head
    // to make it ready early.
    world.Corps(W::kWeiEast).policyDueDay = 20;
    std::vector<CGundan*> ready;
    FilterGundansForHyoujou(ready, {&world.Corps(W::kWeiMain), &world.Corps(W::kWeiEast)});
    EXPECT_EQ(ready, std::vector<CGundan*>{&world.Corps(W::kWeiMain)});
    // Being due on day 10 itself is enough. Puyang's day 0 is long past, so what keeps it out is
    // its governor's post; Luoyang, without an owner, drops out too.
    world.City(W::kChenliu).policyDueDay = 10;
    world.City(W::kPuyang).policyDueDay = 0;  // its governor leads the corps: post 4
    std::vector<CCity*> readyCities;
    FilterCitiesForHyoujou(readyCities, {&world.City(W::kChenliu), &world.City(W::kPuyang), &world.City(W::kLuoyang)});
    EXPECT_EQ(Ids(readyCities), std::vector<int>{W::kChenliu});
}

TEST_F(CandidateListTest, ShortfallToTheNextBuildingStep) {
    CCity& c = world.City(W::kXinye);
    c.shougyou = 1200;
    // Three slots have a kind and the first is built, so the second is the one waiting, and its
    // step is 2000. The gap is measured from the getter's value, not the raw field; if the getter
    // returned 1200 unchanged, it would be 800.
    c.shougyouHouseId = {1, 2, 3, 255};
    c.shougyouHouseLevel = {1, 0, 0, 0};
    EXPECT_EQ(GetCityNaiseiShortfall(W::kXinye, 0), 2000 - GetCityShougyou(&c));
    c.shougyouHouseLevel = {1, 1, 1, 1};
    EXPECT_EQ(GetCityNaiseiShortfall(W::kXinye, 0), 0) << "every slot built";
    c.shougyouHouseLevel = {1, 0, 0, 0};
    c.shougyouHouseId = {1, 255, 255, 255};
    EXPECT_EQ(GetCityNaiseiShortfall(W::kXinye, 0), 0) << "no slot waits with a kind";
    // Here the first slot waits, with a step of 1000. Were the getter to return 3000 unchanged,
    // the result would be -2000, as the gap is not cut off at 0.
    c.nougyou = 3000;
    c.nougyouHouseId = {4, 255, 255, 255};
    EXPECT_EQ(GetCityNaiseiShortfall(W::kXinye, 1), 1000 - GetCityNougyou(&c)) << "negative above the step";
    EXPECT_EQ(GetCityNaiseiShortfall(W::kXinye, 3), 0);
    EXPECT_EQ(GetCityNaiseiShortfall(60, 0), 0);
}

// The speaker of a notice comes from the employment list of officer A or B by kind; the best war
// ability speaks, the player's officer first among equals, then the lower id.
TEST_F(CandidateListTest, TheAdviserIsTheBestSoldierOfTheList) {
    // Asked with family 4, the same family the calls of PickAdviserBushou pass, so both work from
    // the same officers.
    const std::vector<int> chenliu = Eligible(W::kCaoRen, W::kChenliu, 4, true);
    ASSERT_GE(chenliu.size(), 3u);
    for (int id : chenliu) world.Officer(id).ability[2] = 40;
    const int strong = chenliu[2];
    world.Officer(strong).ability[2] = 90;
    // kCao does not serve in Chenliu, so the preference for the player's officer cannot blur the
    // result by war ability.
    world.SetPlayer(W::kCao);
    constexpr int kNobody = 971;
    struct Case {
        const char* name;
        int a;
        int b;
        int kind;
        int expected;
    };
    // Kinds 0 and 7 give the player's officer without regard to A and B. Kind 6 finds no list for
    // kNobody and answers B himself, not the best soldier of B's list; an unknown kind also
    // answers B.
    const Case cases[] = {
        {"kind 0: the player's officer", W::kCaoRen, W::kXiahou, 0, W::kCao},
        {"kind 7: the player's officer", kNobody, kNobody, 7, W::kCao},
        {"kind 3 looks at A's list", W::kCaoRen, kNobody, 3, strong},
        {"kind 1 looks at B's list", kNobody, W::kCaoRen, 1, strong},
        {"kind 6 without a list of A: B", kNobody, W::kCaoRen, 6, W::kCaoRen},
        {"an unknown kind: B", W::kCaoRen, W::kXiahou, 9, W::kXiahou},
    };
    for (const Case& c : cases) EXPECT_EQ(PickAdviserBushou(c.a, c.b, 4, c.kind), c.expected) << c.name;

    world.Officer(strong).ability[2] = 40;
    const int lowest = *std::min_element(chenliu.begin(), chenliu.end());
    EXPECT_EQ(PickAdviserBushou(W::kCaoRen, kNobody, 4, 3), lowest) << "all equal: the lowest id";
    // This officer now has the same 40 as the rest and wins as the player's officer, before ids
    // are compared.
    world.SetPlayer(strong);
    EXPECT_EQ(PickAdviserBushou(W::kCaoRen, kNobody, 4, 3), strong) << "all equal: the player's officer";
}

}  // namespace
}  // namespace zorel::test
