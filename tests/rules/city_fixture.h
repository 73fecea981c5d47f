// A small world for the city and force rules: every record of the game data carries its id,
// every officer has a name (so that his record counts as in use), the places are out of battle,
// the road graph is empty and the active-skill lists are rebuilt from nothing. Tests then fill
// only the fields they look at.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "rules/city_lists.h"
#include "tests/support/road_graph_fixture.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"

namespace zorel::test {

// Game texts that give every officer a family name, attached as the text tables (from the game
// heap), so that every officer record counts as in use.
[[nodiscard]] inline ::testing::AssertionResult AttachOfficerNameTexts() {
    // The first row of the officers' family names in the game text table.
    constexpr std::size_t kFamilyNameRow = 6535;
    std::vector<std::string> gameTexts(kFamilyNameRow + CBushou::kCount);
    for (std::size_t n = 0; n < CBushou::kCount; ++n) gameTexts[kFamilyNameRow + n] = "Name";
    std::string image;
    if (!databuild::TextContainerImage(gameTexts, {}, {}, &image) || !AttachTextTables(image.data(), image.size())) {
        return ::testing::AssertionFailure() << "the officer names did not attach";
    }
    return ::testing::AssertionSuccess();
}

class CityRulesTest : public ::testing::Test {
protected:
    static constexpr std::size_t kHeapRegion = 4 << 20;

    void SetUp() override {
        ResetGameData();
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        ASSERT_TRUE(AttachOfficerNameTexts());

        CGame& game = GetGameData();
        for (std::size_t n = 0; n < CCity::kCount; ++n) game.cities[n].id = static_cast<std::uint8_t>(n);
        for (std::size_t n = 0; n < CForce::kCount; ++n) game.forces[n].id = static_cast<std::uint8_t>(n);
        for (std::size_t n = 0; n < CGundan::kCount; ++n) game.gundans[n].id = static_cast<std::uint8_t>(n);
        for (std::size_t n = 0; n < CBushou::kCount; ++n) game.bushous[n].id = static_cast<std::uint16_t>(n);
        for (std::size_t n = 0; n < CTown::kCount; ++n) game.towns[n].id = static_cast<std::uint16_t>(n);
        for (std::size_t n = 0; n < CGate::kCount; ++n) game.gates[n].id = static_cast<std::uint16_t>(n);
        for (std::size_t n = 0; n < CJuushinSkill::kCount; ++n) game.juushinSkills[n].id = static_cast<std::uint8_t>(n);
        for (std::uint32_t n = 0; n < CPlaceFunc::kCount; ++n) {
            CPlaceFunc* place = GetPlaceFunc(n);
            place->flags = 0;
        }
        zorel::test::ClearRoadGraph();
        RebuildCityJuushinSkillLists();
    }

    void TearDown() override {
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
    }

    static CGame& Game() { return GetGameData(); }
    static CCity& City(int id) { return GetGameData().cities[static_cast<std::size_t>(id)]; }
    static CForce& Force(int id) { return GetGameData().forces[static_cast<std::size_t>(id)]; }
    static CGundan& Gundan(int id) { return GetGameData().gundans[static_cast<std::size_t>(id)]; }
    static CBushou& Bushou(int id) { return GetGameData().bushous[static_cast<std::size_t>(id)]; }

    // Corps g of force f holds city c.
    static void Own(int c, int g, int f) {
        City(c).gundanId = static_cast<std::uint8_t>(g);
        Gundan(g).forceId = static_cast<std::uint8_t>(f);
    }
    // Officer b, of corps g, in state s with post p, at home in city c.
    static CBushou& Place(int b, int g, int c, int s, int p) {
        CBushou& officer = Bushou(b);
        officer.gundanId = static_cast<std::uint8_t>(g);
        officer.cityId = static_cast<std::uint8_t>(c);
        officer.state = static_cast<std::uint8_t>(s);
        officer.post = static_cast<std::uint8_t>(p);
        return officer;
    }

    void* region_ = nullptr;
};

}  // namespace zorel::test
