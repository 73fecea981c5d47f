// The city runtime lists (neighbours, officers by state, towns, area places) and the active
// key-retainer skills of each city.
#include "rules/city_lists.h"

#include <vector>

#include "march/road_graph.h"
#include "tests/rules/city_fixture.h"

namespace {

using CityLists = zorel::test::CityRulesTest;

std::vector<int> Ids(const CityIdList& list) { return std::vector<int>(list.begin(), list.end()); }

TEST_F(CityLists, NeighboursInSlotOrder) {
    City(4).neighbourCityId = {9, 0xFF, 2, 60, 200, 0, 0xFF};
    RebuildCityRinsetsuList(&City(4));
    EXPECT_EQ(Ids(*GetCityRinsetsuList(&City(4))), (std::vector<int>{9, 2, 0}));
    EXPECT_TRUE(IsInCityList(&City(4), &City(2)));
    EXPECT_FALSE(IsInCityList(&City(4), &City(4)));
    EXPECT_FALSE(IsInCityList(&City(4), nullptr));
    EXPECT_FALSE(IsInCityList(nullptr, &City(2)));

    Own(2, 10, 6);
    EXPECT_TRUE(HasNeighbourCityOfForce(&City(4), 6));
    EXPECT_FALSE(HasNeighbourCityOfForce(&City(4), 7));
    EXPECT_FALSE(HasNeighbourCityOfForce(&City(4), -1)) << "unowned neighbours belong to no force";
    EXPECT_FALSE(HasNeighbourCityOfForce(nullptr, 6));
}

TEST_F(CityLists, TownsNamingTheCity) {
    Game().towns[3].scenarioCityId = {5, 8, 5, 0xFF};   // names city 5 twice, first
    Game().towns[7].scenarioCityId = {8, 5, 0xFF, 0xFF};
    Game().towns[9].scenarioCityId = {5, 0xFF, 0xFF, 0xFF};
    RebuildCityHomeTownList(&City(5));
    RebuildCityNearTownList(&City(5));
    EXPECT_EQ(Ids(City(5).officerLists[kCityHomeTownList]), (std::vector<int>{3, 9}));
    EXPECT_EQ(Ids(City(5).officerLists[kCityNearTownList]), (std::vector<int>{3, 3, 7, 9}));

    // All the cities' at once give every city's own lists, also for a city without an id, which
    // takes the towns with empty slots.
    City(8).id = 0xFF;
    std::vector<std::vector<int>> home, near;
    for (CCity& city : Game().cities) {
        RebuildCityHomeTownList(&city);
        RebuildCityNearTownList(&city);
        home.push_back(Ids(city.officerLists[kCityHomeTownList]));
        near.push_back(Ids(city.officerLists[kCityNearTownList]));
        city.officerLists[kCityHomeTownList].Clear();
        city.officerLists[kCityNearTownList].Clear();
    }
    RebuildAllCityTownLists();
    for (std::size_t c = 0; c < Game().cities.size(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(Ids(Game().cities[c].officerLists[kCityHomeTownList]), home[c]);
        EXPECT_EQ(Ids(Game().cities[c].officerLists[kCityNearTownList]), near[c]);
    }
    EXPECT_FALSE(near[8].empty());
    EXPECT_EQ(near[5], (std::vector<int>{3, 3, 7, 9}));
}

TEST_F(CityLists, OfficersByState) {
    Place(1, 0, 3, 3, 12);
    Place(2, 0, 3, 4, 13);
    Place(3, 0, 3, 2, 14);
    Place(4, 0, 3, 1, 15);
    Place(5, 0, 3, 5, 17);   // dead: in no list
    Place(6, 0, 3, 0, 16);   // not yet appeared
    Place(7, 0, 3, 9, 12);   // a state out of range
    Place(8, 0, 4, 3, 12);   // another city
    Place(9, 0, 3, 3, 12);
    RebuildCityLists(&City(3));
    EXPECT_EQ(Ids(City(3).officerLists[CCity::kServingOfficers]), (std::vector<int>{1, 9}));
    EXPECT_EQ(Ids(City(3).officerLists[CCity::kCaptiveOfficers]), (std::vector<int>{2}));
    EXPECT_EQ(Ids(City(3).officerLists[CCity::kFreeOfficers]), (std::vector<int>{3}));
    EXPECT_EQ(Ids(City(3).officerLists[CCity::kWaitingOfficers]), (std::vector<int>{4}));
    EXPECT_EQ(GetCityBushouList(&City(3)), &City(3).officerLists[CCity::kServingOfficers]);
    EXPECT_EQ(City(3).runtimeCount, 2u);

    // Rebuilding again gives the same lists, not doubled ones; the other cities follow too.
    RebuildAllCityLists();
    EXPECT_EQ(Ids(City(3).officerLists[CCity::kServingOfficers]), (std::vector<int>{1, 9}));
    EXPECT_EQ(Ids(City(4).officerLists[CCity::kServingOfficers]), (std::vector<int>{8}));

    // All the cities at once give every city what its own rebuild gives, the officers beyond the
    // cities and the cities without officers included.
    Place(10, 0, 59, 4, 12);
    Place(11, 0, 0, 1, 12);
    Place(12, 0, 59, 2, 12);
    Place(13, 0, 200, 3, 12);
    RebuildAllCityLists();
    for (int c = 0; c < CCity::kCount; ++c) {
        const CCity together = City(c);
        RebuildCityLists(&City(c));
        for (std::size_t n = CCity::kServingOfficers; n <= CCity::kWaitingOfficers; ++n) {
            EXPECT_EQ(Ids(together.officerLists[n]), Ids(City(c).officerLists[n])) << "city " << c << ", list " << n;
        }
        EXPECT_EQ(together.runtimeCount, City(c).runtimeCount) << "city " << c;
    }
    EXPECT_EQ(Ids(City(59).officerLists[CCity::kCaptiveOfficers]), (std::vector<int>{10}));
}

TEST_F(CityLists, AreaPlacesFromTheRoadGraph) {
    // City 2's own node, town 1's (owned by city 2), town 2's (owned by no city), and a node
    // that the node-city table puts in city 9.
    zorel::test::LoadRoadGraph("target 2 0 0\ntarget 61 10 0\ntarget 62 20 0\ntarget 65 30 0\n"
                               "city 2 65535\ncity 61 65535\ncity 62 65535\ncity 65 9\n");
    Game().towns[1].cityId = 2;
    City(2).officerLists[kCityAreaPlaceList].Clear();
    static_cast<void>(City(7).officerLists[kCityAreaPlaceList].Add(44));  // left over from before
    RebuildCityNodeLists();
    EXPECT_EQ(Ids(City(2).officerLists[kCityAreaPlaceList]), (std::vector<int>{2, 61}));
    EXPECT_EQ(Ids(City(9).officerLists[kCityAreaPlaceList]), (std::vector<int>{65}));
    EXPECT_TRUE(City(7).officerLists[kCityAreaPlaceList].Empty());
    zorel::test::ClearRoadGraph();
}

class JuushinSkills : public zorel::test::CityRulesTest {
protected:
    // City 6 is held by corps 20 of force 11: ruler 100, corps leader 110, governor 120.
    void SetUp() override {
        CityRulesTest::SetUp();
        Own(6, 20, 11);
        Force(11).rulerId = 100;
        Gundan(20).leaderId = 110;
        City(6).taishuId = 120;
        Game().juushinSkills[4].value = 0;
        Game().juushinSkills[8].value = 1;
    }
    static void Skill(int officer, int skill) { Bushou(officer).juushinSkillId = static_cast<std::uint8_t>(skill); }
    static std::vector<int> Active(int city) { return std::vector<int>(GetCityJuushinSkillList(city)->begin(), GetCityJuushinSkillList(city)->end()); }
};

TEST_F(JuushinSkills, KeyRetainerNeedsTheSkillsSlot) {
    Skill(130, 4);  // a slot-0 skill held in slot 1
    City(6).juushinId = {-1, 130, -1};
    RebuildCityJuushinSkillLists();
    EXPECT_FALSE(HasCityJuushinSkillById(6, 4));

    City(6).juushinId = {130, -1, -1};
    RebuildCityJuushinSkillLists();
    EXPECT_TRUE(HasCityJuushinSkillById(6, 4));

    City(6).juushinId = {-1, -1, -1};
    City(6).taishuId = 130;  // as governor his skill counts whatever its slot
    RebuildCityJuushinSkillLists();
    EXPECT_TRUE(HasCityJuushinSkill(&City(6), 4));
}

TEST_F(JuushinSkills, EachSkillOnceInPostOrder) {
    Skill(100, 8);
    Skill(140, 8);
    Skill(120, 8);
    Skill(110, 4);
    Skill(141, 19);
    Force(11).juushinId = {0xFFFF, 140, 0xFFFF};
    Gundan(20).juushinId = {0xFFFF, 0xFFFF, 141};
    Game().juushinSkills[19].value = 2;
    RebuildCityJuushinSkillLists();
    EXPECT_EQ(Active(6), (std::vector<int>{8, 4, 19}));
}

TEST_F(JuushinSkills, CityWithoutOwnerHasNone) {
    Skill(100, 8);
    RebuildCityJuushinSkillLists();
    ASSERT_TRUE(HasCityJuushinSkillById(6, 8));
    Gundan(20).forceId = 60;
    RebuildCityJuushinSkillLists();
    EXPECT_FALSE(HasCityJuushinSkillById(6, 8));
    City(6).gundanId = 0xFF;
    RebuildCityJuushinSkillLists();
    EXPECT_TRUE(Active(6).empty());
    EXPECT_FALSE(HasCityJuushinSkillById(60, 8));
    EXPECT_FALSE(HasCityJuushinSkill(nullptr, 8));
}

TEST_F(JuushinSkills, OutOfRangeOfficersAndSkillsAddNothing) {
    JuushinSkillList list;
    std::uint32_t seen = 0;
    Skill(5, 25);
    AddActiveJuushinSkill(seen, list, 5, -1);
    AddActiveJuushinSkill(seen, list, 1300, -1);
    AddActiveJuushinSkill(seen, list, -1, 0);
    EXPECT_TRUE(list.Empty());
    Skill(5, 8);
    AddActiveJuushinSkill(seen, list, 5, 3);  // no key-retainer slot: counts like a head
    AddActiveJuushinSkill(seen, list, 5, -1);
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_EQ(seen, 1u << 8);
}

}  // namespace
