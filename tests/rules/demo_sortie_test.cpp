// The demo scenario's troop types, technologies, algorithm types and key-retainer skill as a new
// game of it has them: what its cities can field and research, and a sortie composed from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "data/butai.h"
#include "data/game.h"
#include "march/target_ref.h"
#include "rules/city_lists.h"
#include "rules/city_research.h"
#include "rules/city_troop_types.h"
#include "rules/force_judgements.h"
#include "rules/sortie_composition.h"
#include "tests/support/demo_game_fixture.h"
#include "text/message_manager.h"
#include "text/text_tables.h"

namespace zorel::test {
namespace {

class DemoSortieTest : public DemoGameFixture {
protected:
    static const CCity* City(int id) { return &GetGameData().cities[static_cast<std::size_t>(id)]; }
    template <class T>
    static std::vector<int> Ids(int (*list)(const CCity*, std::vector<const T*>*), int cityId) {
        std::vector<const T*> records;
        list(City(cityId), &records);
        std::vector<int> ids;
        for (const T* r : records) ids.push_back(r->id);
        return ids;
    }
};

TEST_F(DemoSortieTest, TroopTypesTechnologiesAlgorithmTypesAndASortie) {
    // What each city can field and research.
    const struct {
        int city;
        std::vector<int> basic, siege, ships, offers;
    } cases[] = {
        {0, {0, 1, 2}, {18, 19}, {22, 23}, {0, 1, 3}},                // its gate ram technology (2) acquired
        {3, {0, 1, 2, 3}, {18}, {22, 23}, {0, 1, 2, 3}},              // its cavalry trained for type 3
        {6, {0, 1, 2, 4}, {18, 19}, {22, 23, 24, 25}, {4, 5, 6, 7}},  // its held town 3 unlocks type 4
        {11, {0, 1, 2}, {18}, {22, 23}, {}},                          // no technology slots
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ids<CHeika>(ListCityHeika, c.city), c.basic) << "city " << c.city;
        EXPECT_EQ(Ids<CHeika>(ListCityHeiki, c.city), c.siege) << "city " << c.city;
        EXPECT_EQ(Ids<CHeika>(ListCityKansen, c.city), c.ships) << "city " << c.city;
        EXPECT_EQ(Ids<CCityTech>(ListCityTechOffers, c.city), c.offers) << "city " << c.city;
    }
    for (const int id : {0, 1, 2, 3, 4, 5, 18, 19, 20, 21, 22, 23, 24, 25}) {
        EXPECT_TRUE(GetGameData().heikas[static_cast<std::size_t>(id)].IsValid()) << "troop type " << id;
    }
    EXPECT_EQ(ChooseCityTech(City(6)), 7) << "kind 25 first";

    // Each force plans by its own algorithm type; city 6's key retainer saves food. The new
    // game does not rebuild the key-retainer skill lists itself yet.
    for (int f = 0; f < 4; ++f) EXPECT_EQ(GetForceAlgoType(GetGameData().forces[static_cast<std::size_t>(f)]), f);
    RebuildCityJuushinSkillLists();
    EXPECT_TRUE(HasCityJuushinSkill(City(6), 8));
    EXPECT_FALSE(HasCityJuushinSkill(City(0), 8));

    // A sortie from city 6 against city 5 of another force takes the city's own types.
    std::array<CButai, 10> entries{};
    for (CButai& e : entries) e.bushouId.fill(-1);
    STargetRef target;
    target.SetCity(&GetGameData().cities[5]);
    const int units = ComposeSortieButai(City(6), target, entries.data(), -1, 10, 0);
    ASSERT_GT(units, 0);
    const std::vector<int> basic = Ids<CHeika>(ListCityHeika, 6);
    for (int u = 0; u < units; ++u) {
        const CButai& e = entries[static_cast<std::size_t>(u)];
        ASSERT_GE(e.bushouId[0], 0) << u;
        EXPECT_NE(std::find(basic.begin(), basic.end(), e.heikaId), basic.end()) << u;
        EXPECT_GE(e.troops, 1000) << u;
        EXPECT_TRUE(e.heikaId2 == 0xFF || e.heikaId2 == 18 || e.heikaId2 == 19) << u;
        EXPECT_GE(e.counter, 30) << u;
    }
}

}  // namespace
}  // namespace zorel::test
