/*
 * Checks three plan objects that hold intended changes apart from the game records: officer
 * transfers, the sharing out of gold and food between cities, and the assignment of cities to
 * corps. Each is built from a list of cities, the transfer plan from officers too, and is then
 * edited in memory. The tests follow each edit with queries of what the plan now holds or how it
 * differs from its start, and build, reset or refresh it again to see what is dropped.
 */
#include "screens/command_plans.h"

#include <gtest/gtest.h>

#include <vector>

#include "rules/transfer_rules.h"
#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

using W = World;

class CommandPlansTest : public RulesWorldTest {
protected:
    void SetUp() override {
        RulesWorldTest::SetUp();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        (void)world.Force(W::kShu).gundanList.Add(W::kShuMain);
    }
    [[nodiscard]] CCity* C(int id) { return &world.City(id); }
    [[nodiscard]] static std::vector<int> Ids(const std::vector<CBushou*>& list) {
        std::vector<int> ids;
        for (const CBushou* b : list) ids.push_back(b->id);
        return ids;
    }
    [[nodiscard]] std::vector<int> Destinations() const {
        std::vector<int> out;
        for (const IdouBushouEntry& b : plan.bushou) out.push_back(b.destination);
        return out;
    }
    CIdouMeireiPlan plan;
};

TEST_F(CommandPlansTest, TheTransferPlanStartsEveryOfficerAtHisPresentCity) {
    world.Officer(W::kLi).SetPresentCityId(W::kXuchang);  // away from home in Chenliu
    plan.Build(W::kCao, {C(W::kXuchang), nullptr, C(W::kChenliu)}, {Rec(W::kXun), nullptr, Rec(W::kLi)});
    ASSERT_EQ(plan.cities.size(), 2u) << "null records are skipped";
    // The expected count comes from the candidate rule itself, asked for one city at a time;
    // before any edit the planned count must equal it.
    for (const IdouCityEntry& c : plan.cities) {
        std::vector<CBushou*> movable;
        ListIdouCandidates(movable, W::kCao, {C(c.city)});
        EXPECT_EQ(c.actor, W::kCao);
        EXPECT_EQ(c.movableCount, static_cast<int>(movable.size())) << c.city;
        EXPECT_EQ(c.plannedCount, c.movableCount);
    }
    ASSERT_EQ(plan.bushou.size(), 2u);
    EXPECT_EQ(plan.bushou[1].city, W::kXuchang);
    EXPECT_EQ(Destinations(), (std::vector<int>{W::kXuchang, W::kXuchang}));
    IdouCityEntry found;
    EXPECT_TRUE(plan.FindCity(&found, W::kChenliu));
    EXPECT_EQ(found.city, W::kChenliu);
    EXPECT_FALSE(plan.FindCity(&found, W::kXinye));

    // 1300 names no actor, so this second Build must also clear the cities and officers left by
    // the first.
    plan.Build(1300, {C(W::kXuchang)}, {Rec(W::kXun)});
    EXPECT_TRUE(plan.cities.empty() && plan.bushou.empty()) << "no actor, no plan";
}

TEST_F(CommandPlansTest, AssigningToACitySendsTheOthersPlannedThereHome) {
    plan.Build(W::kCao, {C(W::kXuchang), C(W::kChenliu), C(W::kPuyang)},
               {Rec(W::kXun), Rec(W::kLi), Rec(W::kBian), Rec(W::kDian)});
    // Li was already at Chenliu and keeps his place though the list leaves him out; only officers
    // planned there from elsewhere are sent back when a new list omits them.
    plan.AssignToCity({Rec(W::kXun), Rec(W::kBian)}, W::kChenliu);
    const std::vector<int> once = Destinations();
    EXPECT_EQ(once, (std::vector<int>{W::kChenliu, W::kChenliu, W::kChenliu, W::kPuyang}));
    plan.AssignToCity({Rec(W::kXun), Rec(W::kBian)}, W::kChenliu);
    EXPECT_EQ(Destinations(), once) << "the same assignment twice changes nothing";

    plan.AssignToCity({Rec(W::kDian)}, W::kXuchang);
    // Xun and Bian are planned away to Chenliu and Dian is planned in, so Xuchang counts 1 once
    // Recount has run.
    plan.Recount();
    IdouCityEntry x;
    ASSERT_TRUE(plan.FindCity(&x, W::kXuchang));
    EXPECT_EQ(x.plannedCount, 1);

    // Cao is in the list beforehand to show that a collector replaces the contents and does not
    // append.
    std::vector<CBushou*> out{Rec(W::kCao)};
    // Rows are matched to results by position, so the calls below must keep this order. Destined
    // is arriving and staying together: Xun and Bian come, Li stays.
    const struct {
        const char* name;
        std::vector<int> expected;
    } collectors[] = {
        {"moved", {W::kXun, W::kBian, W::kDian}},
        {"leaving Xuchang", {W::kXun, W::kBian}},
        {"arriving Chenliu", {W::kXun, W::kBian}},
        {"destined Chenliu", {W::kXun, W::kLi, W::kBian}},
        {"staying Chenliu", {W::kLi}},
        {"leaving the Wei main cities", {W::kDian}},
        {"arriving the Wei main cities", {W::kDian}},
    };
    std::vector<std::vector<int>> got;
    plan.CollectMoved(out);
    got.push_back(Ids(out));
    plan.CollectLeaving(out, W::kXuchang);
    got.push_back(Ids(out));
    plan.CollectArriving(out, W::kChenliu);
    got.push_back(Ids(out));
    plan.CollectDestinedTo(out, W::kChenliu);
    got.push_back(Ids(out));
    plan.CollectStaying(out, W::kChenliu);
    got.push_back(Ids(out));
    // Within the set only Dian crosses it: from Puyang into Xuchang is arriving; leaving it, from
    // the side of the set Puyang and Xinye, he leaves.
    plan.CollectLeavingSet(out, {C(W::kPuyang), C(W::kXinye)});
    got.push_back(Ids(out));
    plan.CollectArrivingSet(out, {C(W::kXuchang), C(W::kChenliu)});
    got.push_back(Ids(out));
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], collectors[i].expected) << collectors[i].name;

    // Xun and Bian return to Xuchang, while Dian, planned for Xuchang, is untouched; ResetPlan
    // then takes him back to Puyang.
    plan.AssignToCity({}, W::kChenliu);
    EXPECT_EQ(Destinations(), (std::vector<int>{W::kXuchang, W::kChenliu, W::kXuchang, W::kXuchang}))
        << "an empty list sends everyone planned for the city back, who lives there stays";
    plan.ResetPlan();
    EXPECT_EQ(Destinations(), (std::vector<int>{W::kXuchang, W::kChenliu, W::kXuchang, W::kPuyang}));
}

TEST_F(CommandPlansTest, TheRedistributionPlanDiffersOnlyWhereAnAmountWasChanged) {
    world.City(W::kXuchang).kin = 2000000;  // read as 1000000
    world.City(W::kXuchang).hyourou = 500;
    world.City(W::kChenliu).kin = 300;
    world.City(W::kChenliu).hyourou = -5;  // read as 0
    CSaibunpaiCityList list;
    list.SetCities({C(W::kXuchang), nullptr, C(W::kChenliu), C(W::kXuchang)});
    ASSERT_EQ(list.cities.size(), 2u) << "a city listed twice is taken once";
    EXPECT_EQ(list.cities[0].gold, 1000000);
    EXPECT_EQ(list.cities[1].food, 0);
    std::vector<SSaibunpaiCityEntry> changed{SSaibunpaiCityEntry{}};
    // Xuchang's record still says 2000000 and its entry 1000000, so the comparison must clamp the
    // record the same way or the city would count as changed.
    list.ListChangedCities(changed);
    EXPECT_TRUE(changed.empty()) << "clamped amounts read the same";

    // The city window's edit: 100 gold out of Chenliu into the pool.
    SSaibunpaiCityEntry& chenliu = list.cities[1];
    // The pool takes the difference, 300 - 200 = 100, and must be worked out before the entry's
    // gold is overwritten; afterwards the difference would be 0.
    list.poolGold += chenliu.gold - 200;
    chenliu.gold = 200;
    chenliu.goldEdited = 1;
    list.changed = 1;
    list.ListChangedCities(changed);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].city, W::kChenliu);

    // Applied, then refreshed: nothing differs, the pools are empty, the edited byte stays.
    world.City(W::kChenliu).kin = 200;
    // Refresh reads the amounts anew from the cities and clears the pool and the changed flag, but
    // leaves the entry's edited mark alone.
    list.Refresh();
    list.ListChangedCities(changed);
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(list.poolGold, 0);
    EXPECT_EQ(list.changed, 0);
    EXPECT_EQ(list.cities[1].goldEdited, 1);

    CCity stray;  // an id of no city
    list.SetCities({&stray});
    ASSERT_EQ(list.cities.size(), 1u);
    EXPECT_EQ(list.cities[0].city, -1);
    // The amount is altered on purpose: city -1 has no record to compare with, so the entry stays
    // out of the list.
    list.cities[0].gold = 7;
    list.ListChangedCities(changed);
    EXPECT_TRUE(changed.empty()) << "an entry of no city never differs";
}

TEST_F(CommandPlansTest, TheCorpsPlanKnowsEachCitysCorpsPlaceAndTogglesIt) {
    CGundanHenseiPlan hensei;
    hensei.Build({C(W::kPuyang), C(W::kXuchang), nullptr, C(W::kLuoyang), C(W::kXinye)}, W::kXun);
    ASSERT_EQ(hensei.cities.size(), 4u);
    const int slots[] = {1, 0, -1, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(hensei.cities[i].corpsSlot, slots[i]) << hensei.cities[i].city;
        EXPECT_EQ(hensei.cities[i].plannedSlot, slots[i]);
    }
    // The leaders of the first city's force, then the new one.
    EXPECT_EQ(hensei.GetLeaderId(0), W::kCao);
    EXPECT_EQ(hensei.GetLeaderId(1), W::kXiahou);
    EXPECT_EQ(hensei.GetLeaderId(2), W::kXun);
    EXPECT_EQ(hensei.GetLeaderId(3), -1);
    // Two leaders already fill places 0 and 1, so the new leader's index, 2, is also the slot the
    // toggles below use for the new corps.
    EXPECT_EQ(hensei.newLeaderIndex, 2);

    GundanCityEntry e;
    const struct {
        int city, slot, planned;
    } toggles[] = {
        {W::kXuchang, 0, 0},  // its own slot keeps it
        {W::kXuchang, 2, 2},  // to the new corps
        {W::kXuchang, 2, 0},  // and back to its own
        {W::kPuyang, 0, 0},
    };
    // The rows act on one plan in turn: the third asks for slot 2 while Xuchang is already planned
    // there, and that repeat sends it back to its own slot 0.
    for (const auto& t : toggles) {
        hensei.ToggleCityCorps(t.city, t.slot);
        ASSERT_TRUE(hensei.FindCity(&e, t.city));
        EXPECT_EQ(e.plannedSlot, t.planned) << t.city << " to " << t.slot;
    }
    // Toggling a city outside the plan must not add it.
    hensei.ToggleCityCorps(W::kChenliu, 1);  // not in the plan
    EXPECT_FALSE(hensei.FindCity(&e, W::kChenliu));

    hensei.Build({C(W::kLuoyang)}, -1);
    EXPECT_TRUE(hensei.leaders.empty()) << "a first city of no force lists no leaders";
    EXPECT_EQ(hensei.newLeaderIndex, -1);
}

}  // namespace
}  // namespace zorel::test
