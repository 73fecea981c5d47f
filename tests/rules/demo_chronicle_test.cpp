// The demo scenario's towns, items, bonds and messages, as a new game of it has them, and thirty
// days of its hours, run as the strategy loop runs them, that keep the world whole.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/hour_handlers.h"
#include "data/game.h"
#include "rules/bonds.h"
#include "rules/city_values.h"
#include "rules/item.h"
#include "rules/town.h"
#include "tests/rules/test_world.h"
#include "tests/support/demo_game_fixture.h"
#include "tests/support/manual_clock.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"

namespace zorel::test {
namespace {

// Checks the demo scenario as a new game sets it up: town shares and effect kinds, items, bonds,
// and messages with their arguments filled in. The data cases only read the game records, the
// message cases fill the shared message manager and search the resulting text, and the last one
// runs the hour handlers for thirty days. After each case the teardown checks the consistency of
// the world before the base fixture takes over.
class DemoChronicleTest : public DemoGameFixture {
protected:
    void TearDown() override {
        EXPECT_TRUE(WorldIsConsistent(GetGameData()));
        DemoGameFixture::TearDown();
    }

    // The quarter months' shows run their frames unpaced.
    zorel::test::ScopedManualClock clock_;
};

TEST_F(DemoChronicleTest, TownsOfEveryEffectKindLieBetweenTwoForces) {
    const CGame& game = GetGameData();
    std::set<int> kinds;
    for (const CTown& town : game.towns) {
        // A city id at or past the count marks a town without a city, which is left out; the same
        // test below drops unused entries of scenarioCityId.
        if (town.cityId >= CCity::kCount) continue;
        const TownKindEffect effect = GetTownKindEffect(town.scenarioCode);
        kinds.insert(effect.effectKind);
        std::set<int> forces;
        for (std::uint8_t c : town.scenarioCityId)
            if (c < CCity::kCount) forces.insert(GetCityForceIdById(c));
        EXPECT_EQ(forces.size(), 2u) << "town " << town.id;
        // The new game gave the shares to the forces, the owner's force holding the most.
        EXPECT_GE(GetTownForceShare(&town, GetTownForceId(&town)), 50) << "town " << town.id;
        // The two shares make up the whole, so an owner holding 60 would leave 40 in share[1].
        EXPECT_EQ(GetTownForceShare(&town, GetTownForceId(&town)) + town.share[1], 100) << "town " << town.id;
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(DemoChronicleTest, ItemsAndBonds) {
    const CGame& game = GetGameData();
    std::set<int> kinds;
    bool bound = false;
    for (const CItem& item : game.items) {
        // Kinds from 24 up are not collected; of the others 0, 22 and 23 must occur, and one item
        // with a nonzero codeD is enough.
        if (item.itemKind < 24) kinds.insert(item.itemKind);
        bound = bound || item.codeD != 0;
    }
    EXPECT_TRUE(kinds.count(0) && kinds.count(22) && kinds.count(23));
    EXPECT_TRUE(bound);
    std::set<int> levels;
    // A negative level means the slot has no bond to count; the rest must cover each level from 0
    // to 4.
    for (int k = 0; k < CKizuna::kCount; ++k)
        if (GetKizunaLevel(k) >= 0) levels.insert(GetKizunaLevel(k));
    EXPECT_EQ(levels, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(GetBushouKizunaIdById(2, 5), kKizunaSibling) << "two sons of the first ruler";
    EXPECT_EQ(GetBushouKizunaIdById(0, 2), kKizunaParent);
    EXPECT_EQ(GetBushouKizunaIdById(4, 6), kKizunaSworn) << "the sworn group before their formed bond";
}

TEST_F(DemoChronicleTest, TheMessagesShowTheirArguments) {
    CMessageManager& m = GetMessageManager();
    for (std::uint32_t id : {13049u, 13050u, 13051u, 13052u, 13053u, 13054u, 13055u, 13056u}) {
        // Arguments stay in the manager between messages, so each round clears them and sets its
        // own.
        m.ClearArgs();
        m.SetBushouArgs(0, 4, -1, -1, -1);
        m.SetItemArgs(0);
        EXPECT_NE(std::string(GetMessage(id)).find(GetItemName(0)), std::string::npos) << id;
    }
    for (std::uint32_t id = 13124; id <= 13139; ++id) {
        m.ClearArgs();
        m.SetCityArg(0, 0);
        m.SetPlaceArg(60);
        EXPECT_NE(std::string(GetMessage(id)).find(GetCityName(0)), std::string::npos) << id;
        if (id == 13129 || id == 13139) {
            EXPECT_LE(std::string(GetMessage(id)).size(), 62u) << "fits a history entry";
        }
    }
}

// The seal's history entry names the seal and fits the 62 bytes of an entry; the news names the
// seal too.
TEST_F(DemoChronicleTest, TheSealsFindNamesTheSeal) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetForceArg(0, 0);
    m.SetPlaceArgAt(6, 0);
    m.SetItemArg(214, 0);
    // An empty name would be found in any text and let the checks below pass for nothing, so the
    // case stops here.
    ASSERT_GT(std::string(GetItemName(214)).size(), 0u);
    for (const std::uint32_t id : {10465u, 10466u})
        EXPECT_NE(std::string(GetMessage(id)).find(GetItemName(214)), std::string::npos) << id;
    EXPECT_LE(std::string(GetMessage(10465)).size(), 62u);
    EXPECT_EQ(GetGameData().items[214].holdState, 0) << "hidden and findable";
    EXPECT_EQ(GetGameData().items[214].codeI, 6);
}

TEST_F(DemoChronicleTest, ThirtyDaysKeepTheWorldConsistent) {
    CGame& game = GetGameData();
    for (int day = 0; day < 30; ++day) {
        for (int hour = 0; hour < 24; ++hour) {
            // The hour goes into the state before the handlers run, so the stored hour and the
            // argument agree.
            game.state.hour = static_cast<std::uint8_t>(hour);
            RunClockHour(hour);
        }
        // Stopping at the first bad day keeps the report at the day that broke the world, not at
        // its later effects.
        ASSERT_TRUE(WorldIsConsistent(game)) << "after day " << game.GetDayCount();
        // The loop moves the day on itself; the final count of 30 would be off if the hour
        // handlers did so too.
        game.state.dayCount = static_cast<std::uint16_t>(game.state.dayCount + 1);
    }
    EXPECT_EQ(game.GetDayCount(), 30);
}

}  // namespace
}  // namespace zorel::test
