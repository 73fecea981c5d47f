// Who chooses a city's new facility, and what is chosen when nobody does.
#include "dialogs/house_gain.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "data/environment.h"
#include "data/game.h"
#include "dialogs/house_gain_dlg.h"
#include "tests/rules/city_links.h"
#include "tests/rules/rules_message_fixture.h"

namespace {

using zorel::test::RulesMessageTest;
using zorel::test::World;

// Marks an unused entry both in a city's facility slots and in its list of neighbours.
constexpr int kEmpty = 0xFF;
constexpr int kNotAsked = -1;

// Calls the choice rules with the dialog replaced by a lambda, so a test sees both the result and
// whether anyone was asked. Group 0 reads the shougyou slots and group 3 the extra slots.
class HouseGainTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        CCity& city = Chenliu();
        city.shougyouHouseId = {1, 8, 9, 18};
        city.extraHouseId = {24, 25, 26, 22};
        // Zero training keeps 24, 25 and 26 out of the candidates until a test raises it.
        SetProficiency(0, 0, 0);
    }
    void TearDown() override {
        // The installed lambda captures this fixture, so it must be gone before the fixture is
        // destroyed. The option lives in the global environment and would otherwise leak into
        // later tests.
        InstallHouseGainDialogDouble(nullptr);
        GetEnvironment().playConfig[CEnvironment::kHouseChoiceMode] = 0;
        RulesMessageTest::TearDown();
    }

    CCity& Chenliu() { return world.City(World::kChenliu); }
    void SetProficiency(int spear, int cavalry, int bow) {
        Chenliu().yariJukuren = static_cast<std::uint16_t>(spear);
        Chenliu().kibaJukuren = static_cast<std::uint16_t>(cavalry);
        Chenliu().yumiJukuren = static_cast<std::uint16_t>(bow);
    }
    // The dialog answers with the kind (or leaves without one, or is ended by a quit); the mode
    // it was opened in, -1 when it was not opened.
    void Answer(int kind, bool ends) {
        // Reset with each new answer, so a mode left by an earlier call cannot pass for a dialog
        // that was never opened.
        askedMode_ = kNotAsked;
        InstallHouseGainDialogDouble([this, kind, ends](SHouseGainChoice& choice) {
            askedMode_ = choice.mode;
            choice.result = kind;
            return ends;
        });
    }

    int askedMode_ = kNotAsked;
};

TEST_F(HouseGainTest, TrainingFacilitiesNeedTheirTroopKindsTraining) {
    // The limit is met at 1000: spears at 999 lose facility 24, while cavalry at exactly 1000 keep
    // 25. Facility 22 is listed whatever the training is.
    SetProficiency(999, 1000, 3000);
    const std::vector<int> expected = {25, 26, 22};
    EXPECT_EQ(ListHouseGainCandidates(World::kChenliu, 3), expected);
    // 24 is not among the candidates, so getting it back would show that the double's answer had
    // been used.
    Answer(24, true);
    EXPECT_EQ(RunHouseGainDialog(World::kChenliu, 3), 25) << "nobody is asked";
    EXPECT_EQ(askedMode_, kNotAsked);
    Chenliu().extraHouseId = {30, 22, kEmpty, 23};  // kinds outside the training set never count
    // The empty slot is stepped over and does not end the list, so 23 behind it is still found.
    const std::vector<int> plain = {22, 23};
    EXPECT_EQ(ListHouseGainCandidates(World::kChenliu, 3), plain);
    EXPECT_EQ(RunHouseGainDialog(World::kChenliu, 3), 22);
    // -1 means that no facility was chosen, here for group 4 and for city 60. Callers must test
    // for it before using the result as an index.
    EXPECT_EQ(RunHouseGainDialog(World::kChenliu, 4), -1);
    EXPECT_EQ(RunHouseGainDialog(60, 0), -1);
}

TEST_F(HouseGainTest, WhoIsAskedFollowsThePostAndTheOption) {
    // builtSlots sets how many candidates are left: 0 leaves 1, 8, 9 and 18, 1 leaves 8, 9 and 18,
    // and 3 leaves just 18. The governor is asked even about one, the head and the key retainer
    // from two upwards.
    struct Case {
        const char* what;
        int player;
        int option;
        bool hostile;
        int builtSlots;   // of group 0, from the first
        int answer;       // the dialog's kind; -1 leaves without one
        bool ends;        // false: ended by the frame loop
        int askedMode;
        int result;
    };
    const int governor = World::kCaoRen;
    const int head = World::kCao;
    const int juushin = World::kLi;
    const Case cases[] = {
        {"the governor chooses", governor, 0, false, 0, 9, true, SHouseGainChoice::kGovernor, 9},
        {"option 3 never asks the governor", governor, 3, true, 0, 9, true, kNotAsked, 1},
        {"option 1 without a hostile neighbour", governor, 1, false, 0, 9, true, kNotAsked, 1},
        {"option 1 with one", governor, 1, true, 0, 9, true, SHouseGainChoice::kGovernor, 9},
        {"the governor is asked for one candidate", governor, 0, false, 3, 18, true, SHouseGainChoice::kGovernor, 18},
        {"the head chooses", head, 0, false, 0, 8, true, SHouseGainChoice::kHead, 8},
        {"the head needs two candidates", head, 0, false, 3, 18, true, kNotAsked, 18},
        {"option 2 does not ask the head", head, 2, true, 0, 8, true, kNotAsked, 1},
        {"the key retainer chooses", juushin, 2, false, 0, 18, true, SHouseGainChoice::kJuushin, 18},
        {"the key retainer needs two candidates", juushin, 0, false, 3, 18, true, kNotAsked, 18},
        {"left without a choice", juushin, 0, false, 1, -1, true, SHouseGainChoice::kJuushin, 8},
        {"a quit gives the fixed choice", head, 0, false, 0, 9, false, SHouseGainChoice::kHead, 1},
        {"no player", zorel::test::TestWorld::kNone, 0, true, 0, 9, true, kNotAsked, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.SetPlayer(c.player);
        GetEnvironment().playConfig[CEnvironment::kHouseChoiceMode] = static_cast<std::uint8_t>(c.option);
        // The world is shared by the rows, so a link made for a hostile row has to be removed
        // before the next one.
        Chenliu().neighbourCityId.fill(kEmpty);
        if (c.hostile) zorel::test::LinkCities(Chenliu(), world.City(World::kXinye));
        // Levels go back to zero first, otherwise slots built for an earlier row would stay built
        // in a row that wants fewer.
        Chenliu().shougyouHouseLevel = {};
        for (int s = 0; s < c.builtSlots; ++s) Chenliu().shougyouHouseLevel[static_cast<std::size_t>(s)] = 1;
        Answer(c.answer, c.ends);
        EXPECT_EQ(RunHouseGainDialog(World::kChenliu, 0), c.result);
        // Needed beside the result: where 18 is the sole candidate, the double's answer and the
        // fixed choice are both 18, and the mode alone tells them apart.
        EXPECT_EQ(askedMode_, c.askedMode);
    }
    // The loop empties Chenliu's list only, so the other city handed to LinkCities is cleared
    // here.
    world.City(World::kXinye).neighbourCityId.fill(kEmpty);
}

TEST_F(HouseGainTest, TheDialogIsSetUpWithTheGroupsSlots) {
    Chenliu().shougyouHouseLevel = {1, 0, 0, 0};
    // The stored 0xFF must reach the dialog as kind -1. That slot is then neither built nor
    // selectable, unlike slot 0, which is built.
    Chenliu().shougyouHouseId[3] = kEmpty;
    SHouseGainChoice choice;
    choice.SetUp(World::kChenliu, 0, SHouseGainChoice::kHead, ListHouseGainCandidates(World::kChenliu, 0));
    EXPECT_EQ(choice.slotKind, (std::array<int, 4>{1, 8, 9, -1}));
    EXPECT_EQ(choice.built, (std::array<bool, 4>{true, false, false, false}));
    EXPECT_EQ(choice.selectable, (std::array<bool, 4>{false, true, true, false}));
    // Starts at -1, so a dialog left without a choice needs no separate flag.
    EXPECT_EQ(choice.result, -1);
}

}  // namespace
