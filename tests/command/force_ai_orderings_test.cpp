// The orderings of the record lists that the computer forces, the redistribution and the ranks
// sort: golden orders worked out by hand through the list sort, one table of cases per family.
#include "command/force_ai_orderings.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "command/council_orderings.h"
#include "command/force_ai.h"
#include "command/force_sort_context.h"
#include "command/kanshaku_command.h"
#include "command/saibunpai_command.h"
#include "data/game.h"
#include "dialogs/saibunpai_orderings.h"
#include "rules/city_lists.h"
#include "rules/list_sort.h"
#include "screens/command_plans.h"
#include "screens/strategy_screen.h"
#include "text/column_orderings.h"
#include "tests/rules/test_world.h"
#include "ui/instances/post_holder_lists.h"

namespace {

using zorel::test::TestWorld;

// Puts records into a list in a chosen order, sorts them with one comparison through
// SortRecordList and compares the resulting ids with an expected row. Most comparisons take just
// two records, so whatever else they need, such as the acting force, rank changes or council
// tables, is published beforehand in the shared sort context. That context outlives a sort, so it
// has to be cleared afterwards, or later comparisons would still read it. The dialog's planned
// amounts are shared in the same way, through the strategy window manager's list.
std::vector<int> ForceIds(const std::vector<CForce*>& forces) {
    std::vector<int> ids;
    for (const CForce* f : forces) ids.push_back(f->id);
    return ids;
}

std::vector<int> OfficerIds(const std::vector<CBushou*>& officers) {
    std::vector<int> ids;
    for (const CBushou* o : officers) ids.push_back(o->id);
    return ids;
}

class ForceOrderingsTest : public ::testing::Test {
protected:
    // Clears the shared context even when a test ends early with its values still published.
    void TearDown() override { ClearSortContext(); }

    // Forces 0-4 in a row of cities 0-4 (force f holds city f; each city borders the next),
    // ruled by officer 100 + f, with the ruler's threat byte and the city's soldiers given.
    void BuildRow(const std::array<int, 5>& threat, const std::array<int, 5>& soldiers) {
        for (int f = 0; f < 5; ++f) {
            world.AddForce(f);
            world.AddCorps(f, f);
            CCity& city = world.AddCity(f, f);
            // 0xFF marks an empty neighbour slot. Every slot is emptied first, then at most two
            // are filled: city 0 has only city 1 beside it, and city 4 only city 3.
            city.neighbourCityId.fill(0xFF);
            city.neighbourCityId[0] = static_cast<std::uint8_t>(f > 0 ? f - 1 : 0xFF);
            city.neighbourCityId[1] = static_cast<std::uint8_t>(f < 4 ? f + 1 : 0xFF);
            city.heiJinkou = soldiers[static_cast<std::size_t>(f)];
            world.AddServing(100 + f, f, f);
            world.MakeRuler(f, 100 + f);
            world.Officer(100 + f).profileCodeE = static_cast<std::uint8_t>(threat[static_cast<std::size_t>(f)]);
        }
        // A second loop, because city f names city f + 1 as its neighbour and the first loop adds
        // that city one round later.
        for (int f = 0; f < 5; ++f) RebuildCityRinsetsuList(&world.City(f));
    }
    std::vector<CForce*> Forces(std::initializer_list<int> ids) {
        std::vector<CForce*> out;
        for (int id : ids) out.push_back(&world.Force(id));
        return out;
    }

    TestWorld world;
};

TEST_F(ForceOrderingsTest, TheAlliancePlanRanksItsTargetForces) {
    struct Case {
        const char* what;
        int acting;
        int player;  // officer id, -1 none
        std::vector<int> list;
        std::vector<int> sorted;
    };
    // In the first case forces 4 and 3 have threat 2 and go by soldiers, 8000 before 5000. Force 2
    // has 9000 but threat 1, so it follows them. With no acting force, force 1 is ranked like the
    // others: threat 2 and 9000 soldiers put it in front.
    const Case cases[] = {
        // Force 1 last for force 0; then class 2 before class 1, the more troops first.
        {"force 0 acts", 0, -1, {1, 2, 3, 4}, {4, 3, 2, 1}},
        // Force 0 last for force 1; force 3 borders the player's force 4 and goes first; the
        // player's force is of class 3.
        {"force 1 acts, the player in force 4", 1, 104, {0, 2, 3, 4}, {3, 4, 2, 0}},
        {"force 2 acts: force 0 last", 2, -1, {0, 3, 4}, {4, 3, 0}},
        {"no published force: no one is last", -1, -1, {1, 2, 3, 4}, {1, 4, 3, 2}},
    };
    // One row of forces serves all cases; they differ only in the player, the acting force and the
    // list.
    BuildRow({0, 2, 1, 2, 2}, {1000, 9000, 9000, 5000, 8000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.Game().player.bushouId = static_cast<std::uint16_t>(c.player < 0 ? kNoId16 : c.player);
        std::vector<CForce*> list;
        for (int id : c.list) list.push_back(&world.Force(id));
        // The comparison has no parameter for the acting force, so it is published just before the
        // sort and cleared straight after it.
        GetSortContext().gaikouActingForceId = c.acting;
        SortRecordList(list, CForceAi::CompareGaikouForces);
        ClearSortContext();
        EXPECT_EQ(ForceIds(list), c.sorted);
    }
    // Equal in every key: the lower id first, whatever the list order.
    for (int f = 0; f < 5; ++f) {
        // Same threat and same soldiers everywhere, no player and no acting force: nothing but the
        // id is left to decide.
        world.Officer(100 + f).profileCodeE = 1;
        world.City(f).heiJinkou = 100;
    }
    world.Game().player.bushouId = kNoId16;
    std::vector<CForce*> equal = Forces({4, 2, 3});
    SortRecordList(equal, CForceAi::CompareGaikouForces);
    EXPECT_EQ(ForceIds(equal), (std::vector<int>{2, 3, 4}));
    // With a null on either side the answer is false, so neither element is ever said to come
    // before the other.
    EXPECT_FALSE(CForceAi::CompareGaikouForces(nullptr, &world.Force(0)));
    EXPECT_FALSE(CForceAi::CompareGaikouForces(&world.Force(0), nullptr));
}

TEST(SortieNodeTargetOrderTest, KindOneAgainstAnotherKindGoesByNodeAloneSoTheListOrderDecides) {
    // Threats: node 2 has 5, node 9 has 9. C goes before B by threat, B before A by node, but A
    // before C by node: the test is not transitive, and the list sort's comparisons decide.
    const SSortieNodeTarget a{7, 1};
    const SSortieNodeTarget b{2, 2};
    const SSortieNodeTarget c{9, 2};
    const SSortieNodeTarget d{1, 0};
    // The threat comes in as a function, so the order can be tried with made-up threats: 5 for
    // node 2, 9 for node 9 and 0 for the rest.
    const SSortieNodeTargetOrder order{[](int node) { return node == 2 ? 5 : node == 9 ? 9 : 0; }};
    const auto nodes = [](const std::vector<SSortieNodeTarget>& list) {
        std::vector<int> out;
        for (const SSortieNodeTarget& t : list) out.push_back(t.node);
        return out;
    };
    struct Case {
        std::vector<SSortieNodeTarget> list;
        std::vector<int> sorted;
    };
    // The first two cases hold the same four targets in a different order and end differently.
    // Node 1 leads in both, but 2, 7 and 9 form the circle and fall as the sort happens to compare
    // them. A change to the list sort can therefore change these rows.
    const Case cases[] = {
        {{a, b, c, d}, {1, 9, 2, 7}},
        {{c, a, b, d}, {1, 2, 7, 9}},
        {{}, {}},
        {{a}, {7}},
    };
    for (const Case& k : cases) {
        std::vector<SSortieNodeTarget> list = k.list;
        SortRecordList(list, order);
        EXPECT_EQ(nodes(list), k.sorted);
    }
    // Kinds 1 and 2 with different threats: the node index alone.
    EXPECT_TRUE(order(SSortieNodeTarget{3, 1}, SSortieNodeTarget{9, 2}));
    // Node 9 has threat 9 and node 3 has 0, yet node 3 goes first: between these kinds the threat
    // has no say.
    EXPECT_FALSE(order(SSortieNodeTarget{9, 2}, SSortieNodeTarget{3, 1}));
}

TEST(SortTableTest, APublishedTableReadsZeroOutsideItAndNothingWhenCleared) {
    const std::vector<int> values = {7, -3, 5};
    const CSortTable table(values);
    EXPECT_TRUE(table.IsPublished());
    EXPECT_EQ(table.Read(1), -3);
    // The table has three entries, so 3 is the first index past its end. An id outside the table
    // reads 0 and needs no check by the caller.
    for (int id : {-1, 3, 1300, 65535}) EXPECT_EQ(table.Read(id), 0) << id;
    // The same 32 bits read without sign: -3 becomes 4294967293, so a negative entry ranks as a
    // very large one.
    EXPECT_EQ(table.ReadUnsigned(1), 0xFFFFFFFDu);
    GetSortContext().sortieClass = table;
    GetSortContext().transferReferenceId = 4;
    // Clearing undoes both kinds of field: a table becomes unpublished and reads 0, and an id goes
    // back to -1.
    ClearSortContext();
    EXPECT_FALSE(GetSortContext().sortieClass.IsPublished());
    EXPECT_EQ(GetSortContext().sortieClass.Read(0), 0);
    EXPECT_EQ(GetSortContext().transferReferenceId, -1);
}

TEST(RankOrderingsTest, TheRankLossesGoByGaugeWithTheChangeThenByTheChange) {
    TestWorld world;
    // Indexed by officer id over the whole range of officers, so officer 1's change stands in
    // entry 1 and entry 0 stays 0.
    std::array<std::int32_t, CBushou::kCount> change{};
    // Officers 1-4: gauges 90, 60, 80, 70 and changes -10, -5, -30, -5.
    const std::array<int, 4> gauge = {90, 60, 80, 70};
    const std::array<int, 4> delta = {-10, -5, -30, -5};
    std::vector<CBushou*> list;
    for (int i = 0; i < 4; ++i) {
        CBushou& o = world.AddFree(1 + i, 0);
        o.SetGauge(gauge[static_cast<std::size_t>(i)]);
        change[static_cast<std::size_t>(1 + i)] = delta[static_cast<std::size_t>(i)];
        list.push_back(&o);
    }
    GetSortContext().rankChange = CSortTable(change);
    // Sorts a copy, because the original order is needed again for the run without a published
    // table.
    std::vector<CBushou*> twoPasses = list;
    // Gauge plus change, smallest first: 80 - 30 = 50 for officer 3, 60 - 5 = 55 for officer 2, 70
    // - 5 = 65 for officer 4 and 90 - 10 = 80 for officer 1.
    SortRecordList(twoPasses, CompareRankLossWithGauge);  // 80, 55, 50, 65
    EXPECT_EQ(OfficerIds(twoPasses), (std::vector<int>{3, 2, 4, 1}));
    // The second pass starts from the result of the first. Officers 2 and 4 both lost 5, and they
    // keep the order the gauge pass gave them, which works only if the sort leaves equal elements
    // in place.
    SortRecordList(twoPasses, CompareRankChange);  // -30 first, then -10, then the two -5 in order
    EXPECT_EQ(OfficerIds(twoPasses), (std::vector<int>{3, 1, 2, 4}));
    // A null element is never moved, on either side.
    for (const auto& [x, y] : {std::pair{list[0], static_cast<CBushou*>(nullptr)}, std::pair{static_cast<CBushou*>(nullptr), list[0]}}) {
        EXPECT_FALSE(CompareRankLossWithGauge(x, y));
        EXPECT_FALSE(CompareRankChange(x, y));
    }
    ClearSortContext();
    // Unpublished: every change reads 0, so the gauge alone decides.
    std::vector<CBushou*> bare = list;
    // Gauges 60, 70, 80 and 90 belong to officers 2, 4, 3 and 1.
    SortRecordList(bare, CompareRankLossWithGauge);
    EXPECT_EQ(OfficerIds(bare), (std::vector<int>{2, 4, 3, 1}));
}

TEST(PostHolderListTest, AnOfficerIsFollowedByTheHoldersOfHisPostKind) {
    TestWorld world;
    world.BuildStandardScenario();
    using W = zorel::test::World;
    // Cao rules Wei, whose key retainers are Xun (first), Xiahou (second) and Li (third).
    CForce& wei = world.Force(W::kWei);
    wei.juushinId = {W::kXun, W::kXiahou, W::kLi};
    // All five get a home city here, since holders whose home is city 0 would drop out of the
    // lists.
    for (int id : {W::kCao, W::kXun, W::kXiahou, W::kLi, W::kZhang}) world.Officer(id).cityId = W::kChenliu;
    struct Case {
        const char* what;
        bool withHolders;
        int postKind;
        std::vector<int> list;
    };
    // With holders, the officer is followed by the first key retainer and then by one more chosen
    // by the post kind. Kinds 2 and 3 choose the first again, so he stands there twice; the list
    // is not freed of duplicates. The officer passed as last argument matters for kind 4 alone.
    const Case cases[] = {
        {"alone", false, 2, {W::kCao}},
        {"second key retainer", true, 0, {W::kCao, W::kXun, W::kXiahou}},
        {"third key retainer", true, 1, {W::kCao, W::kXun, W::kLi}},
        {"the first twice", true, 2, {W::kCao, W::kXun, W::kXun}},
        {"the first twice again", true, 3, {W::kCao, W::kXun, W::kXun}},
        {"the officer given", true, 4, {W::kCao, W::kXun, W::kZhang}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<CBushou*> list;
        AppendBushouWithPostHolders(list, W::kCao, c.withHolders, c.postKind, W::kZhang);
        EXPECT_EQ(OfficerIds(list), c.list);
    }
    // A holder whose home city is city 0 is passed over.
    world.Officer(W::kXun).cityId = 0;
    std::vector<CBushou*> list;
    AppendBushouWithPostHolders(list, W::kCao, true, 0, -1);
    EXPECT_EQ(OfficerIds(list), (std::vector<int>{W::kCao, W::kXiahou}));
    std::vector<CBushou*> none;
    // An officer id of 1300 adds nothing at all, not even the holders that were asked for.
    AppendBushouWithPostHolders(none, 1300, true, 0, -1);
    EXPECT_TRUE(none.empty());
}

TEST(SaibunpaiOrderingsTest, TheHistoryEntryNamesTheCityWhoseGoldAndFoodBothChanged) {
    TestWorld world;
    world.BuildStandardScenario();
    using W = zorel::test::World;
    // Every city starts with 1000 gold and 1000 food, so an entry counts as changed where its
    // planned amount is not 1000.
    for (int id = 0; id < 5; ++id) {
        world.City(id).kin = 1000;
        world.City(id).hyourou = 1000;
    }
    world.Game().player.bushouId = W::kCaoRen;  // home city Chenliu
    const int home = world.Officer(W::kCaoRen).cityId;
    // Entries by city: 4 only food, 3 only gold, 2 both, home city and city 0 unchanged; a city
    // id of 60 counts as unchanged.
    std::vector<SSaibunpaiCityEntry> changed = {
        {4, 1000, 500, 0, 0}, {3, 900, 1000, 0, 0}, {home, 800, 1000, 0, 0}, {2, 700, 700, 0, 0}, {0, 500, 1000, 0, 0},
    };
    // City 2 differs in gold and food and goes first. The home city, 0 and 3 differ in gold alone:
    // home leads, then 0 before 3. City 4 differs in food alone and ends the list.
    SortChangedCitiesForDecision(changed);
    std::vector<int> cities;
    for (const SSaibunpaiCityEntry& e : changed) cities.push_back(e.city);
    EXPECT_EQ(cities, (std::vector<int>{2, home, 0, 3, 4})) << "both, gold (home first, then id), food";
    // The valid city ids end at 59; an entry for 60 has no city to compare with, so neither amount
    // counts as changed.
    const SSaibunpaiCityEntry outside{60, 1, 1, 0, 0};
    EXPECT_FALSE(outside.IsGoldChanged());
    EXPECT_FALSE(outside.IsFoodChanged());
    const SSaibunpaiCityEntry clamped{0, 1000000, 0, 0, 0};
    // 2000000 gold counts as 1000000 and -5 food as 0, which is just what the entry holds.
    world.City(0).kin = 2000000;
    world.City(0).hyourou = -5;
    EXPECT_FALSE(clamped.IsGoldChanged()) << "the city's gold counts clamped to 1000000";
    EXPECT_FALSE(clamped.IsFoodChanged()) << "and its food to 0";
}

TEST(SaibunpaiOrderingsTest, TheHandlersCitiesGoByTroopsAndNeverPastANull) {
    TestWorld world;
    world.BuildStandardScenario();
    for (int id = 0; id < 4; ++id) {
        CCity& c = world.City(id);
        // The other troop fields are emptied so that the soldiers set below are the whole count.
        c.fushouhei = 0;
        c.troopPool.fill(0);
        c.troopPool2.fill(0);
        // City 2 has the most and goes first; 0, 1 and 3 are equal and follow by id, although the
        // list starts with 3.
        c.heiJinkou = id == 2 ? 5000 : 1000;
    }
    std::vector<CCity*> list = {&world.City(3), &world.City(1), &world.City(2), &world.City(0)};
    SortRecordList(list, CompareSaibunpaiCitiesByTroops);
    std::vector<int> ids;
    for (const CCity* c : list) ids.push_back(c->id);
    EXPECT_EQ(ids, (std::vector<int>{2, 0, 1, 3}));
    // City 2 has the most soldiers and still does not go before a null.
    EXPECT_FALSE(CompareSaibunpaiCitiesByTroops(&world.City(2), nullptr));
    EXPECT_FALSE(CompareSaibunpaiCitiesByTroops(nullptr, &world.City(2)));
}

TEST(CouncilOrderingsTest, TheCandidateCitiesGoByTheTablesThatArePublished) {
    TestWorld world;
    world.BuildStandardScenario();
    using W = zorel::test::World;
    // Luoyang has no force; Wei holds Xuchang, Chenliu and Puyang, Shu holds Xinye.
    std::array<std::int32_t, 60> tally{};
    // The tally is indexed by force id, while the flag and the route cost below are indexed by
    // city id; all three have room for 60 entries.
    tally[W::kWei] = 500;
    tally[W::kShu] = 200;
    std::array<std::int32_t, 60> flag{};
    flag[W::kPuyang] = 1;
    std::array<std::int32_t, 60> route{};
    route[W::kXuchang] = 30;
    route[W::kChenliu] = 10;
    route[W::kPuyang] = 50;
    route[W::kXinye] = -1;  // compared unsigned: the largest
    const std::vector<int> input = {W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye, W::kLuoyang};
    const auto sorted = [&](bool full) {
        std::vector<CCity*> list;
        for (int id : input) list.push_back(&world.City(id));
        // The full comparison also looks at the flag and the route cost; the short one is used
        // where only the tally or nothing is published.
        SortRecordList(list, full ? CompareCouncilTargetCitiesFull : CompareCouncilTargetCities);
        std::vector<int> ids;
        for (const CCity* c : list) ids.push_back(c->id);
        return ids;
    };
    struct Case {
        const char* what;
        bool tally, flag, route, full;
        std::vector<int> order;
    };
    // Ownerless Luoyang leads in every case. Xinye follows once the tally is there, because Shu's
    // 200 is below Wei's 500. Wei's three cities tie on the tally: the flag lifts Puyang to the
    // front despite its cost of 50, then 10 goes before 30. Without the flag the costs alone give
    // 10, 30, 50.
    const Case cases[] = {
        {"nothing published: the unowned city first, then by id", false, false, false, false,
         {W::kLuoyang, W::kXuchang, W::kChenliu, W::kPuyang, W::kXinye}},
        {"the tally of the city's force, smaller first", true, false, false, false,
         {W::kLuoyang, W::kXinye, W::kXuchang, W::kChenliu, W::kPuyang}},
        {"then the flag, then the route cost", true, true, true, true,
         {W::kLuoyang, W::kXinye, W::kPuyang, W::kChenliu, W::kXuchang}},
        {"the route cost without the flag", true, false, true, true,
         {W::kLuoyang, W::kXinye, W::kChenliu, W::kXuchang, W::kPuyang}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SSortContext& context = GetSortContext();
        // A table left unpublished reads 0 for every city, so its key ties and the next one
        // decides.
        if (c.tally) context.councilForceTally = CSortTable(tally);
        if (c.flag) context.councilCityFlag = CSortTable(flag);
        if (c.route) context.councilRouteCost = CSortTable(route);
        EXPECT_EQ(sorted(c.full), c.order);
        // Cleared inside the loop, or a table of this case would still be published in the next
        // one, as in the last case, which has to run without the flag.
        ClearSortContext();
    }
    EXPECT_FALSE(CompareCouncilTargetCitiesFull(nullptr, &world.City(0)));
}

TEST(SaibunpaiOrderingsTest, TheDialogSpreadsOverTheCitiesWithTheLargerPlannedAmountFirst) {
    TestWorld world;
    world.BuildStandardScenario();
    // This list belongs to the window manager and outlives the test, so it is emptied before use
    // and again at the end.
    CSaibunpaiCityList& plan = GetStrategyWinMgr().m_SaibunpaiList;
    plan.Clear();
    // City 3 has no entry and counts 0; a stored -1 compares unsigned, as the largest.
    plan.cities = {{0, 500, 700, 0, 0}, {1, 900, -1, 0, 0}, {2, 500, 100, 0, 0}};
    const auto sorted = [&](bool (*less)(const CCity*, const CCity*)) {
        // City 2 stands before city 0 on purpose: both plan 500 gold, and the result must keep
        // them in that order and not sort them by id.
        std::vector<CCity*> list = {&world.City(3), &world.City(2), &world.City(0), &world.City(1)};
        SortRecordList(list, less);
        std::vector<int> ids;
        for (const CCity* c : list) ids.push_back(c->id);
        return ids;
    };
    EXPECT_EQ(sorted(CompareSaibunpaiCitiesByGold), (std::vector<int>{1, 2, 0, 3})) << "equal gold keeps the list order";
    // City 1's food of -1 reads as 4294967295 and goes first, then 700, 100 and the 0 of city 3.
    EXPECT_EQ(sorted(CompareSaibunpaiCitiesByFood), (std::vector<int>{1, 0, 2, 3}));
    plan.Clear();
}

TEST(WorthOrderingTest, EqualWorthGoesToTheLowerId) {
    TestWorld world;
    std::vector<CBushou*> list;
    // The three are added in the same way and get no values of their own, so their worth is equal
    // and the id decides.
    for (int id : {7, 3, 5}) list.push_back(&world.AddFree(id, 0));
    SortRecordList(list, CompareBushouByWorth);
    EXPECT_EQ(OfficerIds(list), (std::vector<int>{3, 5, 7}));
}

}  // namespace
