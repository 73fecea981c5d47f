// The month step of the city technologies and the record its dialog is opened with.
#include "turn/city_tech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/environment.h"
#include "data/game.h"
#include "dialogs/city_tech_choice.h"
#include "dialogs/city_tech_dlg.h"
#include "rules/city_research.h"
#include "rules/city_front.h"
#include "tests/rules/city_links.h"
#include "tests/rules/rules_message_fixture.h"

namespace {

using zorel::test::RulesMessageTest;
using zorel::test::World;

constexpr int kWallTech = 50;  // in no slot until a test puts it there
constexpr int kStage = 5;
// Differs from -1, the city a choice holds when Fill finds none, so a dialog that never opened
// cannot be mistaken for one opened without a city.
constexpr int kNotAsked = -2;

// Prepares Chenliu so that one ProgressCityTech call gives it one technology or none. The tests
// vary the player, the option and the dialog's answer, then read the outcome from two sides:
// asked_ tells whether the dialog was opened, Owned which slots were gained.
class CityTechTest : public RulesMessageTest {
protected:
    void SetUp() override {
        RulesMessageTest::SetUp();
        // The dialog is left without a choice unless a test answers in it.
        InstallCityTechDialogDouble([](CCityTechChoice&) { return false; });
        CGame& game = world.Game();
        for (std::size_t t = 0; t < CCityTech::kCount; ++t) {
            game.cityTechs[t].id = static_cast<std::uint8_t>(t);
            game.cityTechs[t].effectKind = 40;  // no preference of the automatic choice
            // Ids 0 to 3 get 100, 99, 98 and 97, so the four technologies of the first tier differ
            // in value. Slot 0 is the one the tests expect whenever the city chooses by itself.
            game.cityTechs[t].effectValue = static_cast<std::uint16_t>(100 - t);
        }
        game.cityTechs[kWallTech].effectKind = 14;
        game.cityTechs[kWallTech].effectValue = 500;
        CCity& city = Chenliu();
        // Slot number and technology id are made equal, so an id given to Answer can be compared
        // directly with the slots from Owned.
        for (std::size_t i = 0; i < CCity::kTechSlots; ++i) city.techId[i] = static_cast<std::uint8_t>(i);
        city.hanei = 1;
        // Enough for the first technology but not for a second, which needs 2000. Level 1 opens
        // slots 0 to 3.
        city.bunka = 1000;
    }
    void TearDown() override {
        // The double set by Answer holds a pointer to this fixture, so it must be gone before the
        // fixture is destroyed.
        InstallCityTechDialogDouble(nullptr);
        // The option lives in the environment and not in world, so it is put back by hand or it
        // would carry over into the next test.
        GetEnvironment().playConfig[CEnvironment::kTechChoiceMode] = 0;
        RulesMessageTest::TearDown();
    }
    CCity& Chenliu() { return world.City(World::kChenliu); }
    // Slot numbers in rising order, so a result can be compared with a literal list.
    std::vector<int> Owned() {
        std::vector<int> owned;
        for (std::size_t i = 0; i < CCity::kTechSlots; ++i)
            if (Chenliu().techDone[i] != 0) owned.push_back(static_cast<int>(i));
        return owned;
    }
    // The dialog picks the technology (or none) and confirms or is left; asked_ keeps whether it
    // was opened on Chenliu.
    void Answer(int tech, bool confirms) {
        InstallCityTechDialogDouble([this, tech, confirms](CCityTechChoice& choice) {
            asked_ = choice.city;
            choice.chosen = tech;
            return confirms;
        });
    }
    int asked_ = kNotAsked;
};

// A case that opens no dialog still expects {0}: when the player is not asked, the city chooses by
// itself.
TEST_F(CityTechTest, WhoChoosesAndWhatTheCityGains) {
    struct Case {
        const char* what;
        int player;
        int option;
        int intimacy;     // of the governor toward the player
        int answer;
        bool confirms;
        bool asked;
        std::vector<int> owned;
    };
    // Leaving the dialog and confirming an unusable id differ. Closed without a choice, the city
    // falls back to its own choice, slot 0; confirmed with id 60, which no slot holds, it gains
    // nothing this month.
    const Case cases[] = {
        {"the governor chooses", World::kCaoRen, 0, 0, 2, true, true, {2}},
        {"option 3 never asks", World::kCaoRen, 3, 0, 2, true, false, {0}},
        {"closed without a choice", World::kCaoRen, 0, 0, -1, false, true, {0}},
        {"an id that no slot holds", World::kCaoRen, 0, 0, 60, true, true, {}},
        {"the head chooses", World::kCao, 0, 0, 1, true, true, {1}},
        {"option 2 asks only the governor", World::kCao, 2, 0, 1, true, false, {0}},
        {"a key retainer at relation 4", World::kLi, 0, 0, 1, true, false, {0}},
        {"a key retainer at relation 5", World::kLi, 0, 20, 1, true, true, {1}},
        {"another force's player", World::kLiu, 0, 0, 1, true, false, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.SetPlayer(c.player);
        GetEnvironment().playConfig[CEnvironment::kTechChoiceMode] = static_cast<std::uint8_t>(c.option);
        world.SetIntimacyMark(World::kCaoRen, World::kLi, c.intimacy);
        // A technology kept from the previous case would raise the count to one, and culture 1000
        // would then be too little for the next gain.
        Chenliu().techDone = {};
        asked_ = kNotAsked;
        Answer(c.answer, c.confirms);
        ProgressCityTech();
        EXPECT_EQ(asked_ == World::kChenliu, c.asked);
        EXPECT_EQ(Owned(), c.owned);
    }
}

// With option 1 the player decides only for his cities beside a hostile one.
TEST_F(CityTechTest, OptionOneAsksOnlyForACityBesideAHostileOne) {
    world.SetPlayer(World::kCao);
    GetEnvironment().playConfig[CEnvironment::kTechChoiceMode] = 1;
    // The order matters: the link made in the second round is not undone, so the round without a
    // hostile neighbour has to come first.
    for (const bool hostileBeside : {false, true}) {
        SCOPED_TRACE(hostileBeside);
        if (hostileBeside) zorel::test::LinkCities(Chenliu(), world.City(World::kXinye));
        ASSERT_EQ(HasHostileNeighbourCity(&Chenliu(), false), hostileBeside);
        Chenliu().techDone = {};
        asked_ = kNotAsked;
        Answer(1, true);
        ProgressCityTech();
        EXPECT_EQ(asked_ == World::kChenliu, hostileBeside);
        // Asked, the player answers with 1; not asked, the city takes slot 0.
        EXPECT_EQ(Owned(), (std::vector<int>{hostileBeside ? 1 : 0}));
    }
}

TEST_F(CityTechTest, ABattleHoldsBackOnlyThePlayersOwnDecisions) {
    world.SetPlayer(World::kCao);  // the ruler decides for every city of his force
    world.Game().state.sceneMode = 2;
    world.City(World::kXinye).hanei = 1;
    world.City(World::kXinye).bunka = 1000;
    // Xinye gets the same slots as Chenliu, so its own choice is slot 0 too.
    world.City(World::kXinye).techId = Chenliu().techId;
    Answer(2, true);
    ProgressCityTech();
    EXPECT_EQ(asked_, kNotAsked);
    EXPECT_TRUE(Owned().empty()) << "Chenliu waits for a month without a battle";
    EXPECT_EQ(world.City(World::kXinye).techDone[0], 1) << "another force's city goes on";
    // Under option 3 no decision belongs to the player, so the battle has nothing to hold back and
    // Chenliu now chooses slot 0, still in scene mode 2.
    GetEnvironment().playConfig[CEnvironment::kTechChoiceMode] = 3;
    ProgressCityTech();
    EXPECT_EQ(Owned(), (std::vector<int>{0})) << "option 3 leaves nothing out";
    world.Game().state.sceneMode = 0;
}

// One technology is owned at first, so the next needs 2000: at 1999 nothing is gained, at 2000
// slot 1 follows.
TEST_F(CityTechTest, CultureSetsTheStepAndSixTechnologiesEndIt) {
    Chenliu().bunka = 1999;
    Chenliu().techDone[0] = 1;
    ProgressCityTech();
    EXPECT_EQ(Owned(), (std::vector<int>{0}));
    Chenliu().bunka = 2000;
    ProgressCityTech();
    EXPECT_EQ(Owned(), (std::vector<int>{0, 1}));
    Chenliu().hanei = 3;
    Chenliu().bunka = 9999;
    // Slots 0, 1, 4, 5, 8 and 9 are done, two in each tier of four. Free slots remain in every
    // tier and the culture is high, so it is the count of six that stops the step.
    Chenliu().techDone = {1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0};
    ProgressCityTech();
    EXPECT_EQ(Owned().size(), 6u) << "six owned never qualify again";
}

TEST_F(CityTechTest, WallsGainTheirTechnologyUpToTheirCap) {
    world.Game().battleStages[kStage].stageByte[2] = 2;
    Chenliu().battleStageId = kStage;
    Chenliu().extraWord = 5000;
    // Wall 0 already stands at 5000, the value of extraWord, and must not rise. Wall 1 takes the
    // whole effect: 4000 + 500 = 4500.
    Chenliu().taikyuu = {5000, 4000, 0, 0};
    Chenliu().techId[0] = static_cast<std::uint8_t>(kWallTech);
    ProgressCityTech();
    EXPECT_EQ(Owned(), (std::vector<int>{0}));
    EXPECT_EQ(Chenliu().GetTaikyuu(0), 5000);
    EXPECT_EQ(Chenliu().GetTaikyuu(1), 4500);
}

TEST_F(CityTechTest, FillOffersTheTierOfTheCompletedCount) {
    struct Case {
        int level;
        std::array<std::uint8_t, 12> done;
        int firstSelectable;  // -1 none
    };
    // Each two completed technologies move the offer one tier of four on, up to the third: none or
    // one gives slot 0, two or three slot 4, four or more slot 8. Seven completed still get an
    // offer, so the stop at six belongs to the month step and not to the list. Levels 0 and 4
    // offer nothing.
    const Case cases[] = {
        {1, {}, 0},
        {1, {1, 0, 0, 0}, 0},
        {2, {1, 1, 0, 0}, 4},
        {3, {1, 0, 1, 0, 1, 0}, 4},
        {3, {1, 1, 1, 1}, 8},
        {3, {1, 1, 1, 1, 1, 1, 1}, 8},
        {0, {}, -1},
        {4, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " first " << c.firstSelectable);
        Chenliu().hanei = static_cast<std::uint8_t>(c.level);
        Chenliu().techDone = c.done;
        CCityTechChoice choice;
        choice.Fill(World::kChenliu);
        std::vector<int> expected;
        for (int i = 0; i < 12; ++i) {
            const std::size_t s = static_cast<std::size_t>(i);
            // Completed is tested before the tier, so a done slot stays completed wherever it
            // lies. For level 3 with slots 0, 2 and 4 done the first selectable is 4: slots 1 and
            // 3 are passed over, 5 to 7 selectable, 8 to 11 locked.
            int state = CCityTechChoice::kLocked;
            if (c.done[s] != 0) {
                state = CCityTechChoice::kCompleted;
            } else if (c.firstSelectable < 0 || i < c.firstSelectable) {
                state = CCityTechChoice::kPassedOver;
            } else if (i < c.firstSelectable + 4) {
                state = CCityTechChoice::kSelectable;
                expected.push_back(i);
            }
            EXPECT_EQ(choice.state[s], state) << "slot " << i;
        }
        // The dialog opens only with something to select: its slots are exactly the offers.
        std::vector<const CCityTech*> offers;
        (void)ListCityTechOffers(&Chenliu(), &offers);
        // The offers carry ids while expected holds slots; the two agree because SetUp gave each
        // slot its own number as id.
        std::vector<int> offered;
        for (const CCityTech* t : offers) offered.push_back(t->id);
        EXPECT_EQ(offered, expected);
    }
    // A city number without a city leaves the choice at -1 throughout, and the governor then
    // counts as someone other than the player.
    CCityTechChoice none;
    none.Fill(60);
    EXPECT_EQ(none.city, -1);
    EXPECT_EQ(none.tech[0], -1);
    EXPECT_TRUE(none.IsGovernorNotPlayer());
}

}  // namespace
