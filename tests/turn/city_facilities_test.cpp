// The month step of the cities' facilities.
#include "turn/city_facilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/environment.h"
#include "data/game.h"
#include "march/target_func.h"
#include "render/view_set.h"
#include "sound/sound_entry.h"
#include "stage/camera/map_focus.h"
#include "stage/core/play_services.h"
#include "stage/core/stage.h"
#include "stage/stage_objects.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/support/effect_rings.h"
#include "ui/system/message_win.h"

namespace {

using zorel::test::EffectRings;
using zorel::test::RulesMessageTest;
using zorel::test::World;

// Drives the monthly facility step on a test world and reads back which building slots it filled.
// Each test writes a city's development value, the kinds in its four slots and their levels, then
// runs ProgressCityFacilities once per month. Kind and level share an index; kind 0xFF means no
// facility and level 0 not yet built.
constexpr std::uint8_t kEmpty = 0xFF;
using Slots = std::array<std::uint8_t, 4>;

class CityFacilitiesTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        rings_.emplace();
        ASSERT_TRUE(rings_->Ready());
        ResetPlayStage();
        CStage::ResetForTests();
        LoadMessages({{10378, "built"}, {10379, "built history"}});
    }
    // Undoes SetUp in reverse after taking back the battle scene and the siege flag; the base goes
    // last because its world is still written here.
    void TearDown() override {
        world.Game().state.sceneMode = 0;
        if (CPlaceFunc* place = GetPlaceFunc(World::kChenliu)) place->flags = 0;
        CStage::ResetForTests();
        ResetPlayStage();
        rings_.reset();
        RulesMessageTest::TearDown();
    }
    // Optional so that the rings can be built after the base fixture's setup and dropped before
    // its teardown.
    std::optional<EffectRings> rings_;
    CCity& Chenliu() { return world.City(World::kChenliu); }
    static int Built(const Slots& levels) {
        return static_cast<int>(std::count_if(levels.begin(), levels.end(), [](std::uint8_t b) { return b != 0; }));
    }
};

TEST_F(CityFacilitiesTest, AGroupBuildsOneFacilityAMonthUpToItsValue) {
    struct Case {
        const char* what;
        int value;
        Slots kinds;
        Slots built;
        std::vector<int> builtAfterEachMonth;
    };
    const Case cases[] = {
        {"2500 with two slots", 2500, {1, 8, kEmpty, kEmpty}, {}, {1, 2, 2}},
        {"9999 with four", 9999, {1, 8, 9, 18}, {}, {1, 2, 3, 4, 4}},
        {"3000 with both of two built", 3000, {1, 8, kEmpty, kEmpty}, {1, 1, 0, 0}, {2}},
        {"999 builds nothing", 999, {1, 8, 9, 18}, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chenliu().shougyou = static_cast<std::uint16_t>(c.value);
        Chenliu().shougyouHouseId = c.kinds;
        Chenliu().shougyouHouseLevel = c.built;
        // One pass is one month, and levels carry over. The repeated last number, as in 1, 2, 2,
        // proves that building has stopped.
        for (const int expected : c.builtAfterEachMonth) {
            ProgressCityFacilities();
            EXPECT_EQ(Built(Chenliu().shougyouHouseLevel), expected);
        }
    }
}

// Full thousands are counted for each arm and then added: 2 + 1 + 0 = 3. Adding first would give
// 4200 and so 4, which the second month would show as a building in slot 2.
TEST_F(CityFacilitiesTest, TrainingCountsEachKindsSteps) {
    Chenliu().yariJukuren = 2500;
    Chenliu().kibaJukuren = 1200;
    Chenliu().yumiJukuren = 500;
    Chenliu().extraHouseId = {22, 23, 27, 24};
    Chenliu().extraHouseLevel = {1, 1, 0, 0};
    ProgressCityFacilities();
    // Two stood and three are reached, so one is added. It goes to kind 24 in slot 3 although slot
    // 2 is free too, so slot order does not decide.
    EXPECT_EQ(Chenliu().extraHouseLevel, (Slots{1, 1, 0, 1})) << "reached 3: the spear's facility first";
    Chenliu().extraHouseLevel[2] = 0;
    ProgressCityFacilities();
    EXPECT_EQ(Built(Chenliu().extraHouseLevel), 3) << "three reached, three built";
}

// The same commerce value and kinds gain a building in the first month of the table above, so the
// zero here comes from the siege flag.
TEST_F(CityFacilitiesTest, ABusyCityBuildsOnlyTraining) {
    GetPlaceFunc(World::kChenliu)->flags = CPlaceFunc::kBesieged;
    Chenliu().shougyou = 9999;
    Chenliu().shougyouHouseId = {1, 8, 9, 18};
    Chenliu().yariJukuren = 1000;
    Chenliu().extraHouseId = {22, kEmpty, kEmpty, kEmpty};
    ProgressCityFacilities();
    EXPECT_EQ(Built(Chenliu().shougyouHouseLevel), 0);
    EXPECT_EQ(Built(Chenliu().extraHouseLevel), 1);
}

// Both cities get the same culture value and kind, so the differing result comes from whose city
// it is.
TEST_F(CityFacilitiesTest, ABattleHoldsBackOnlyThePlayersCities) {
    world.SetPlayer(World::kLi);  // a key retainer of Chenliu
    world.Game().state.sceneMode = 2;
    for (const int id : {World::kChenliu, World::kXinye}) {
        world.City(id).bunka = 1000;
        world.City(id).bunkaHouseId = {4, kEmpty, kEmpty, kEmpty};
    }
    ProgressCityFacilities();
    EXPECT_EQ(Chenliu().bunkaHouseLevel[0], 0);
    EXPECT_EQ(world.City(World::kXinye).bunkaHouseLevel[0], 1);
    EXPECT_TRUE(TakeMessageLog().empty());
}

// A value of 2000 calls for two. Marking the first slot with kind 5 would hit slot 0 again and
// leave the count at one, so slot 1 has to be picked.
TEST_F(CityFacilitiesTest, AKindInTwoSlotsMarksTheUnbuiltOne) {
    Chenliu().nougyou = 2000;
    Chenliu().nougyouHouseId = {5, 5, kEmpty, kEmpty};
    Chenliu().nougyouHouseLevel = {1, 0, 0, 0};
    ProgressCityFacilities();
    EXPECT_EQ(Chenliu().nougyouHouseLevel, (Slots{1, 1, 0, 0}));
}

TEST_F(CityFacilitiesTest, TheOwnCityShowsTheFacilityAndTellsThePlayer) {
    world.SetPlayer(World::kLi);
    GetEnvironment().playConfig[CEnvironment::kHouseChoiceMode] = 3;  // not asked
    Chenliu().shougyou = 1000;
    Chenliu().shougyouHouseId = {1, kEmpty, kEmpty, kEmpty};
    world.City(World::kPuyang).shougyou = 1000;
    world.City(World::kPuyang).shougyouHouseId = {1, kEmpty, kEmpty, kEmpty};
    const int history = world.Game().state.jishouCount;
    // The two cities' models, so that the camera could visit either.
    GetPlaceFunc(World::kChenliu)->mapObjectIndex = 1;
    GetPlaceFunc(World::kPuyang)->mapObjectIndex = 2;
    // Commerce slot 0 of each: part 3, each city's at a place of its own.
    GetCityObject(1)->matrices[3].m[3][0] = 1100.0f;
    // Different x values tell the cities apart: an effect at 2200 would have been played at
    // Puyang.
    GetCityObject(2)->matrices[3].m[3][0] = 2200.0f;
    ResetPlayRender();
    ProgressCityFacilities();
    GetPlaceFunc(World::kChenliu)->mapObjectIndex = -1;
    GetPlaceFunc(World::kPuyang)->mapObjectIndex = -1;
    EXPECT_EQ(GetMapFocus().savedCamera.lookAt.x, GetCityMapPosition(World::kChenliu).first) << "the camera visited the own city";
    const CEffectSlot* effect = rings_->LastPersistent();
    ASSERT_NE(effect, nullptr) << "the facility's effect played";
    EXPECT_EQ(effect->kind, 317);
    EXPECT_EQ(effect->worldMatrix.m[3][0], 1100.0f) << "at the own city's commerce slot 0, not at Puyang's";
    GetCityObject(1)->matrices[3] = {};
    GetCityObject(2)->matrices[3] = {};
    GetEnvironment().playConfig[CEnvironment::kHouseChoiceMode] = 0;
    EXPECT_EQ(world.Game().state.jishouCount, history + 1);
    const std::vector<std::string> shown = {"Message built", "Close"};
    EXPECT_EQ(TakeMessageLog(), shown) << "Puyang is of another corps: no notice";
    EXPECT_EQ(TakeSoundLog(), std::vector<std::string>{"Se 8"});
}

}  // namespace
