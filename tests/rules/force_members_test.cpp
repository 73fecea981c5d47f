// Force members: officers by filter, cities, the corps list, captives, capital and ruler's
// corps, and the summed gold, food, troops and officers.
#include "rules/force_members.h"

#include <vector>

#include "rules/city_lists.h"
#include "rules/gundan_rules.h"
#include "tests/rules/city_fixture.h"

namespace {

class ForceMembers : public zorel::test::CityRulesTest {
protected:
    // Force 3 holds cities 1 and 4 (corps 10) and city 2 (corps 11); ruler 100 of corps 10 at
    // home in city 4. Force 5 holds city 9 with corps 20.
    void SetUp() override {
        CityRulesTest::SetUp();
        Own(1, 10, 3);
        Own(4, 10, 3);
        Own(2, 11, 3);
        Own(9, 20, 5);
        Force(3).rulerId = 100;
        Force(5).rulerId = 200;
        Place(100, 10, 4, 3, 0);
        Place(200, 20, 9, 3, 0);
    }
    static void RebuildAll() {
        for (int g = 0; g < 120; ++g) RebuildGundanCityList(&Gundan(g));
        for (int f = 0; f < 60; ++f) RebuildForceGundanList(&Force(f));
        RebuildAllCityLists();
    }
    template <class T>
    static std::vector<int> Ids(const std::vector<T*>& list) {
        std::vector<int> ids;
        for (const T* record : list) ids.push_back(record->id);
        return ids;
    }
};

TEST_F(ForceMembers, OfficerFilter) {
    Place(101, 11, 2, 3, 12);
    Place(102, 11, 2, 4, 13);   // a captive of the force: post 13
    Place(103, 11, 2, 2, 14);   // free: never listed
    Place(104, 11, 2, 5, 17);   // dead
    Place(105, 11, 2, 5, 12);   // state 5 with another post passes
    Place(106, 11, 2, 6, 12);   // states 6 and 7 never
    Place(107, 11, 2, 3, 25);   // a post out of range counts as none
    Place(108, 20, 9, 3, 12);   // another force
    for (int p = 15; p <= 19; ++p) Place(110 + p, 10, 1, 3, p);
    std::vector<CBushou*> list;
    EXPECT_EQ(ListForceBushouById(3, &list, false, false), 5);
    EXPECT_EQ(Ids(list), (std::vector<int>{100, 101, 102, 105, 107}));
    EXPECT_EQ(ListForceBushouById(3, &list, true, true), 3);
    EXPECT_EQ(Ids(list), (std::vector<int>{101, 105, 107}));
    EXPECT_EQ(ListForceBushou(&Force(3), nullptr, true, false), 4) << "no list: only counts";
    EXPECT_EQ(ListForceBushouById(60, &list, false, false), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(ForceMembers, CitiesAndCorps) {
    std::vector<CCity*> cities;
    EXPECT_EQ(ListForceCitiesById(3, &cities), 3);
    EXPECT_EQ(Ids(cities), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(ListForceCitiesById(60, &cities), 0);
    EXPECT_TRUE(cities.empty());

    Gundan(40).forceId = 3;  // a corps without cities is in the list too
    RebuildForceGundanList(&Force(3));
    EXPECT_EQ(std::vector<int>(Force(3).gundanList.begin(), Force(3).gundanList.end()), (std::vector<int>{10, 11, 40}));
    EXPECT_EQ(GetForceRulerGundanIdById(3), 10);
    EXPECT_EQ(GetForceCapitalIdById(3), 4);
}

TEST_F(ForceMembers, ForceWithoutRuler) {
    Force(7).rulerId = 0xFFFF;
    EXPECT_EQ(GetForceCapitalIdById(7), -1);
    EXPECT_EQ(GetForceRulerGundanIdById(7), -1);
    EXPECT_EQ(GetForceRulerClosenessById(7, 3), 0);
    EXPECT_EQ(GetForceRulerClosenessById(3, 7), 0);
    EXPECT_EQ(GetForceCapitalIdById(60), -1);
    EXPECT_EQ(GetForceRulerClosenessById(3, 60), 0);

    Bushou(200).SetIntimacyMark(100, -40);
    EXPECT_EQ(GetForceRulerClosenessById(3, 5), -40) << "how force 5's ruler sees force 3's";
    EXPECT_EQ(GetForceRulerClosenessById(5, 3), 0);
}

TEST_F(ForceMembers, SumsFollowTheRebuiltCorpsList) {
    City(1).kin = 1500000;  // read as 1000000
    City(2).kin = 2000;
    City(4).kin = -5;
    City(2).hyourou = 7000;
    City(9).kin = 99;
    Place(101, 11, 2, 3, 12);
    Place(102, 11, 2, 3, 12);
    EXPECT_EQ(GetForceKinById(3), 0) << "the corps list is empty until rebuilt";
    RebuildAll();
    EXPECT_EQ(GetForceKinById(3), 1002000);
    EXPECT_EQ(GetForceHyourouById(3), 7000);
    EXPECT_EQ(GetForceBushouCount(&Force(3)), 3);
    EXPECT_EQ(GetForceKinById(60), 0);
    EXPECT_EQ(GetForceBushouCount(nullptr), 0);

    City(1).heiJinkou = 3000;
    City(2).fushouhei = 400;
    CButai& unit = Game().butais[0];
    unit.gunzeiId = 0;
    unit.cityId = 4;
    unit.troops = 600;
    EXPECT_EQ(GetForceTotalTroops(&Force(3), false), 3400);
    EXPECT_EQ(GetForceTotalTroopsById(3), 4000);
    EXPECT_EQ(GetForceTotalTroopsById(60), 0);
}

TEST_F(ForceMembers, Captives) {
    Place(300, 20, 1, 4, 13);   // of force 5, held in city 1 (force 3)
    Place(301, 11, 2, 4, 13);   // of force 3, held in its own city 2
    Place(302, 10, 9, 4, 13);   // of force 3, held in city 9 (force 5)
    Place(303, 255, 4, 4, 13);  // of no force, held in city 4
    RebuildAll();
    std::vector<CBushou*> list;
    struct Case {
        int a, b;
        std::vector<int> ids;
    };
    for (const Case& c : {Case{3, -1, {300, 303, 301}}, Case{3, 5, {300}}, Case{3, 3, {301}}, Case{-1, 3, {301, 302}},
                          Case{-1, 5, {300}}, Case{-1, -1, {}}, Case{60, -1, {}}}) {
        list.assign(4, nullptr);
        EXPECT_EQ(ListHoryoBushou(&list, c.a, c.b), static_cast<int>(c.ids.size())) << c.a << " " << c.b;
        EXPECT_EQ(Ids(list), c.ids) << c.a << " " << c.b;
    }
}

}  // namespace
