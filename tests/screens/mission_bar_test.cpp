// The mission-letter bar over the mission world: the ten slot records of a city-, corps- and
// force-level player, the buttons hidden and disabled, the tooltips, the tenth button of the
// privilege and the progress gauge of every kind of letter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/game.h"
#include "rules/command_state.h"
#include "screens/mission_letter_bar.h"
#include "tests/screens/mission_fixture.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

using M = Mission;

// What one button shows: its letter, icon, whether it is shown and enabled, and its tooltip.
struct SlotCase {
    int button;
    int letter;
    int icon;
    bool visible;
    bool enabled;
    const char* tooltip;
};

class MissionBarTest : public MissionWindowFixture {
protected:
    void ExpectSlots(const std::vector<SlotCase>& cases, int levelCode) {
        for (const SlotCase& c : cases) {
            const std::string tip = Hover(c.button);
            SCOPED_TRACE("button " + std::to_string(c.button));
            EXPECT_EQ(Button(c.button).IsVisible(), c.visible);
            if (!c.visible) continue;
            EXPECT_EQ(Slot(c.button).letterId, c.letter);
            EXPECT_EQ(Slot(c.button).issuerIcon, c.icon);
            EXPECT_EQ(Slot(c.button).frameKind, levelCode);
            EXPECT_EQ(Button(c.button).IsEnabled(), c.enabled);
            EXPECT_FALSE(Button(c.button).IgnoresMouse());
            EXPECT_EQ(tip, c.tooltip);
        }
    }

    void TearDown() override {
        GetWindowLayers().hovered = nullptr;
        MissionWindowFixture::TearDown();
    }

    // Rebuilds the bar with button b hovered (-1 none) and gives the tooltip shown ("" none).
    std::string Hover(int b) {
        GetWindowLayers().hovered = b < 0 ? nullptr : &bar.buttons[static_cast<std::size_t>(b)];
        bar.RefreshSlots();
        GetWindowLayers().hovered = nullptr;
        return bar.tooltipPending != 0 ? std::string(bar.tooltip.data()) : std::string();
    }
    [[nodiscard]] const SNinmujouSlotInfo& Slot(int b) const { return bar.slots[static_cast<std::size_t>(b)]; }
    [[nodiscard]] const CNinmujouButton& Button(int b) const { return bar.buttons[static_cast<std::size_t>(b)]; }

    CNinmujouWinBase bar;
};

TEST_F(MissionBarTest, ACityLevelPlayerSeesTheLettersOfHisCity) {
    const int c = M::kCityBlock;
    ExpectSlots({{0, c + 0, 0, true, true, "M13350"},   // city work in progress
                 {1, c + 3, 2, true, true, "M13350"},   // overdue, still running
                 {2, c + 5, 3, true, true, "M13350"},   // the player among its officers
                 {3, c + 7, 4, true, false, "M13355"},  // the third seat is vacant
                 {4, c + 2, 1, true, true, "M13350"},   // the slot without an issuer, in use
                 {5, c + 1, 0, true, true, "M13350"},   // achieved, another's to evaluate
                 {6, c + 4, 2, false, false, ""},       // the player's second letter: he may issue one
                 {7, c + 6, 3, true, true, "M12113"},   // goal reached while the action runs; help wanted
                 {8, c + 8, 4, false, false, ""},       // vacant seat's second letter
                 {9, -1, 9, false, false, ""}},
                0);
    EXPECT_EQ(Slot(2).mark, 2) << "the player is among the letter's officers";
    EXPECT_EQ(Slot(0).mark, 0);
    EXPECT_EQ(Slot(0).text, std::string(GetNinmuName(0)));
    EXPECT_EQ(Slot(5).achieved, 0) << "only the head or an officer of the letter evaluates it";
    EXPECT_FLOAT_EQ(Slot(5).gaugeValue, 1.0f);
    EXPECT_EQ(Slot(7).achieved, 0) << "reached, but its action still runs: in progress";
    EXPECT_EQ(Slot(7).gaugeShown, 1);
}

TEST_F(MissionBarTest, CorpsAndForceLevelPlayersSeeTheirBlocksWithTheHeadsIcons) {
    struct Level {
        int player;
        int block;
        int headIcon;
        int levelCode;
    };
    constexpr int kSlotOfButton[9] = {0, 3, 5, 7, 2, 1, 4, 6, 8};
    constexpr int kIcon[9] = {-1, 2, 3, 4, 1, -1, 2, 3, 4};
    for (const Level& level : {Level{M::kCorpsPlayer, M::kCorpsBlock, 8, 1}, Level{M::kForcePlayer, M::kForceBlock, 7, 2}}) {
        Play(level.player);
        std::vector<SlotCase> cases;
        for (int b = 0; b < 9; ++b)
            cases.push_back({b, level.block + kSlotOfButton[b], kIcon[b] < 0 ? level.headIcon : kIcon[b], true, true,
                             "M13350"});
        SCOPED_TRACE("player " + std::to_string(level.player));
        ExpectSlots(cases, level.levelCode);
    }
}

TEST_F(MissionBarTest, NoForceOrStateFiveLeavesEveryButtonDisabled) {
    const auto expectAllDisabled = [this](const char* what) {
        EXPECT_EQ(Hover(0), "") << what;
        for (int b = 0; b < kNinmujouBarButtons; ++b) {
            EXPECT_FALSE(Button(b).IsEnabled()) << what << " " << b;
            EXPECT_TRUE(Button(b).IgnoresMouse()) << what << " " << b;
            EXPECT_EQ(Slot(b).letterId, -1) << what << " " << b;
        }
    };
    world.Officer(M::kCityPlayer).state = 5;
    expectAllDisabled("state 5");
    world.Officer(M::kCityPlayer).state = 3;
    Play(World::kWander);
    SetPlayerPrivilege(1);
    expectAllDisabled("a free officer");
    Play(-1);
    expectAllDisabled("no player");
}

TEST_F(MissionBarTest, EmptySlotsOfTheHeadAndTheRetainers) {
    // The head's own empty slot is his to fill; a retainer's empty slot shows who holds it.
    Play(World::kCao);  // ruler: force level
    DropLetter(M::kForceBlock + 0);
    DropLetter(M::kForceBlock + 3);
    EXPECT_EQ(Hover(0), "M13341");
    EXPECT_EQ(Slot(0).ownTask, 1);
    EXPECT_TRUE(Button(0).IsEnabled());
    EXPECT_EQ(Hover(1), "M13344") << "the first retainer's empty slot";
    EXPECT_FALSE(Button(1).IsEnabled());
    SetPlayerNoticeFlag(3, true);
    EXPECT_EQ(Hover(1), "M13346") << "a request waits for the head";
    EXPECT_EQ(Slot(1).request, 1);
    EXPECT_TRUE(Button(1).IsEnabled());

    // A retainer sees the head's empty slot disabled and his own empty slot as his task.
    Play(M::kForcePlayer);
    EXPECT_EQ(Hover(0), "M13342");
    EXPECT_FALSE(Button(0).IsEnabled());
    EXPECT_EQ(Hover(1), "");
    EXPECT_EQ(Slot(1).ownTask, 1);
    EXPECT_TRUE(Button(1).IsEnabled());
}

TEST_F(MissionBarTest, TheSlotWithoutAnIssuerShowsOnlyInUseOrRequested) {
    DropLetter(M::kTownLetter);
    (void)Hover(-1);
    EXPECT_FALSE(Button(4).IsVisible());
    SetPlayerNoticeFlag(2, true);
    EXPECT_EQ(Hover(4), "M13348");
    EXPECT_TRUE(Button(4).IsVisible());
    EXPECT_TRUE(Button(4).IsEnabled());
    EXPECT_EQ(Slot(4).request, 1);
}

TEST_F(MissionBarTest, AnAbleRetainerKeepsHisSecondButton) {
    DropLetter(M::kCityBlock + 6);
    (void)Hover(-1);
    EXPECT_FALSE(Button(7).IsVisible()) << "the second retainer may issue one letter";
    world.Officer(M::kCityRetainerC).baseAbility.fill(95);
    world.Officer(M::kCityRetainerC).ability.fill(95);
    EXPECT_EQ(Hover(7), "M13344");
    EXPECT_TRUE(Button(7).IsVisible());
}

TEST_F(MissionBarTest, FinishedLettersByWhoLooksAtThem) {
    // The player among the officers of a finished letter reports it.
    world.Officer(M::kCityAssignees + 5).missionValue[1] = 80;
    world.Officer(M::kCityAssignees + 5).behaviorId = -1;
    world.Game().bushouBehaviors[105].Clear();
    EXPECT_EQ(Hover(2), "M13352");
    EXPECT_EQ(Slot(2).achieved, 1);
    EXPECT_EQ(Slot(2).mark, 2);
    EXPECT_EQ(Slot(2).gaugeValue, 1.0f);
    // The head evaluates it: the achieved text in place of the kind's name, no gauge.
    Play(World::kCao);
    world.Officer(M::kForceAssignees + 8).missionValue[0] = 1;  // the kind-20 letter succeeded
    world.Officer(M::kForceAssignees + 8).behaviorId = -1;
    world.Game().bushouBehaviors[118].Clear();
    EXPECT_EQ(Hover(8), "M13351");
    EXPECT_EQ(Slot(8).achieved, 1);
    EXPECT_EQ(Slot(8).gaugeShown, 0);
    EXPECT_EQ(Slot(8).text, std::string(GetSystemText(1177)));
}

TEST_F(MissionBarTest, HelpWantedLettersTellWhetherThePlayerCanJoin) {
    CBushou& p = world.Officer(M::kCityPlayer);
    EXPECT_EQ(Hover(7), "M12113") << "same city, idle";
    EXPECT_EQ(Slot(7).helpWanted, 1);
    EXPECT_EQ(Slot(7).text, nullptr);
    EXPECT_TRUE(Button(7).IsEnabled());
    world.AddAction(140, 0, 90, 120, {M::kCityPlayer});
    EXPECT_EQ(Hover(7), "M12112") << "busy";
    EXPECT_FALSE(Button(7).IsEnabled());
    p.presentCityId = World::kChenliu;
    EXPECT_EQ(Hover(7), "M12111") << "elsewhere";
    EXPECT_FALSE(Button(7).IsEnabled());
    p.presentCityId = World::kXuchang;
    world.Game().bushouBehaviors[140].Clear();
    p.behaviorId = -1;
}

TEST_F(MissionBarTest, ThePrivilegeShowsTheTenthButton) {
    SetPlayerPrivilege(1);
    EXPECT_EQ(Hover(9), "M13357");
    EXPECT_TRUE(Button(9).IsVisible());
    EXPECT_TRUE(Button(9).IsEnabled());
    EXPECT_EQ(Slot(9).issuerIcon, 9);
    EXPECT_EQ(Slot(9).mark, 2);
    EXPECT_EQ(Slot(9).ownTask, 1);
    EXPECT_EQ(Slot(9).frameKind, 3) << "city level + 3";
    Play(M::kForcePlayer);
    SetPlayerPrivilege(1);
    (void)Hover(-1);
    EXPECT_EQ(Slot(9).frameKind, 5);
}

TEST(MissionBarGauge, EveryKindMapsToItsRule) {
    struct Case {
        std::vector<int> kinds;
        int category;
    };
    CNinmujou letter;
    for (const Case& c : {Case{{0, 1, 2, 11, 12}, 0}, Case{{20, 22, 23, 24, 30}, 1}, Case{{25}, 4},
                          Case{{31, 32, 33, 34}, 5}, Case{{35, 40, 41, 42, 50, 51, 52, 53, 54, 55, 56}, 2},
                          Case{{3, 10, 13, 26, 36, 43, 57, 59}, -1}})
        for (const int kind : c.kinds) {
            letter.letterKind = static_cast<std::uint8_t>(kind);
            EXPECT_EQ(GetNinmujouGaugeCategory(&letter), c.category) << kind;
        }
    EXPECT_EQ(GetNinmujouGaugeCategory(nullptr), -1);
}

TEST_F(MissionBarTest, GaugesByCategory) {
    struct Case {
        const char* what;
        int letter;
        float value;
        float addition;
    };
    for (const Case& c : {
             Case{"overdue city work", M::kOverdueLetter, 0.0f, 0.0f},
             Case{"goal 0, action running", M::kGoalZeroLetter, 0.0f, 0.0f},
             Case{"overdue army order", M::kForceBlock + 4, 0.0f, 0.0f},
             Case{"time since start: 10 of 60 days", M::kForceBlock + 5, 0.0f, 10.0f / 60.0f},
             Case{"army order: 20 of 80 days", M::kCorpsBlock + 0, 0.0f, 0.25f},
             Case{"action time: 10 of 40 days", M::kForceBlock + 8, 0.0f, 0.25f},
             Case{"visit without a waiting day", M::kCorpsBlock + 7, 0.0f, 0.25f},
             Case{"visit 10 days before its day", M::kCorpsBlock + 8, 0.0f, 66.0f * 50.0f / 100.0f / 100.0f},
         }) {
        SNinmujouSlotInfo record;
        CalcNinmujouGauge(&record, false, &Letter(c.letter));
        EXPECT_EQ(record.gaugeShown, 1) << c.what;
        EXPECT_FLOAT_EQ(record.gaugeValue, c.value) << c.what;
        EXPECT_FLOAT_EQ(record.gaugeAddition, c.addition) << c.what;
    }
    // A visit whose day has passed fills its second half with the action.
    SetBushouVisitWaitDay(world.Officer(M::kCorpsAssignees + 8), 60);
    SNinmujouSlotInfo visit;
    CalcNinmujouGauge(&visit, false, &Letter(M::kCorpsBlock + 8));
    EXPECT_FLOAT_EQ(visit.gaugeValue, 0.5f);
    EXPECT_FLOAT_EQ(visit.gaugeAddition, 0.125f);
    // City work and winning over a town: the share of the goal and a gain still expected.
    for (const int id : {M::kWorkLetter, M::kTownLetter}) {
        SNinmujouSlotInfo record;
        CalcNinmujouGauge(&record, false, &Letter(id));
        EXPECT_FLOAT_EQ(record.gaugeValue, id == M::kWorkLetter ? 0.25f : 0.3f) << id;
        EXPECT_GE(record.gaugeAddition, 0.0f) << id;
    }
    // Achieved: full, whatever the kind.
    SNinmujouSlotInfo achieved;
    CalcNinmujouGauge(&achieved, true, &Letter(M::kOverdueLetter));
    EXPECT_FLOAT_EQ(achieved.gaugeValue, 1.0f);
}

TEST_F(MissionBarTest, AGoalOrADurationOfZeroGivesAnEmptyGauge) {
    // A city work and a town with goal 0, and with an action that starts and ends the same day.
    struct Case {
        const char* what;
        int letter;
        int goal;
        int due;
    };
    for (const Case& c : {Case{"city work, goal 0", M::kWorkLetter, 0, 110}, Case{"city work, no duration", M::kWorkLetter, 200, 90},
                          Case{"town, goal 0", M::kTownLetter, 0, 130}, Case{"town, no duration", M::kTownLetter, 100, 90}}) {
        Letter(c.letter).goalWord[0] = static_cast<std::int16_t>(c.goal);
        const int action = world.Officer(MissionAssignee(c.letter)).behaviorId;
        world.Game().bushouBehaviors[static_cast<std::size_t>(action)].dueDay = static_cast<std::uint16_t>(c.due);
        SNinmujouSlotInfo record;
        CalcNinmujouGauge(&record, false, &Letter(c.letter));
        EXPECT_FLOAT_EQ(record.gaugeAddition, 0.0f) << c.what;
        if (c.goal == 0) {
            EXPECT_FLOAT_EQ(record.gaugeValue, 0.0f) << c.what;
        }
        Letter(c.letter).goalWord[0] = static_cast<std::int16_t>(c.letter == M::kWorkLetter ? 200 : 100);
        world.Game().bushouBehaviors[static_cast<std::size_t>(action)].dueDay = static_cast<std::uint16_t>(c.letter == M::kWorkLetter ? 110 : 130);
    }
}

TEST_F(MissionBarTest, AnsweringARequestLetsTheComputerRunTheForceAndClearsTheRequests) {
    Play(World::kCao);
    DropLetter(M::kForceBlock + 3);
    SetPlayerNoticeFlag(3, true);
    SetPlayerNoticeFlag(5, true);
    (void)Hover(-1);
    ASSERT_EQ(Slot(1).request, 1);
    bar.SelectSlot(kNinmujouBarFirstId + 1);
    EXPECT_FALSE(IsAnyPlayerNoticeFlagSet());
    EXPECT_EQ(bar.answeringRequest, 0);
}

TEST_F(MissionBarTest, TheHeadEvaluatesAFinishedLetterFromTheBar) {
    // The ruler's force letter of slot 8 (button 8) succeeded and its action is over.
    Play(World::kCao);
    constexpr int kButton = 8;
    const int letter = M::kForceBlock + 8;
    const int assignee = MissionAssignee(letter);
    world.Officer(assignee).missionValue[0] = 1;
    world.Officer(assignee).behaviorId = -1;
    world.Game().bushouBehaviors[118].Clear();
    (void)Hover(-1);
    ASSERT_EQ(Slot(kButton).achieved, 1);
    ASSERT_EQ(Slot(kButton).mark, 0) << "the head is not among its officers";
    bar.SelectSlot(kNinmujouBarFirstId + kButton);
    EXPECT_EQ(world.Officer(assignee).ninmujouId, -1) << "the evaluation takes the letter back";
    EXPECT_EQ(Letter(letter).letterKind, 0xFF) << "the letter is free again";
    (void)Hover(-1);
    EXPECT_EQ(Slot(kButton).achieved, 0) << "nothing is left to evaluate";
}

// The focus moves by rows of five and falls back to the nearest shown letter before it.
TEST_F(MissionBarTest, FocusSlotSeeksTheNearestShownLetterBackwards) {
    (void)Hover(-1);  // city level: buttons 6, 8 and 9 hidden
    struct FocusCase {
        int from;
        int row;
        int focus;
        const char* what;
    };
    const FocusCase cases[] = {
        {0, 1, 5, "row 1 keeps the column"},
        {7, 0, 2, "row 0 keeps the column"},
        {8, -1, 7, "a hidden button gives way to the one before"},
        {9, -1, 7, "past two hidden buttons"},
        {4, 1, 7, "row 1 of column 4 is the hidden tenth: back to 7"},
    };
    for (const FocusCase& c : cases) {
        bar.focus = c.from;
        EXPECT_TRUE(bar.FocusSlot(c.row)) << c.what;
        EXPECT_EQ(bar.focus, c.focus) << c.what;
    }
    // From button 0 with button 0 hidden the search wraps round through 9 and 8.
    bar.buttons[0].SetVisible(false);
    bar.focus = 0;
    EXPECT_TRUE(bar.FocusSlot(-1));
    EXPECT_EQ(bar.focus, 7);
    // No shown letter at all: the focus stays.
    for (CNinmujouButton& b : bar.buttons) b.SetVisible(false);
    bar.focus = 3;
    EXPECT_TRUE(bar.FocusSlot(-1));
    EXPECT_EQ(bar.focus, 3);
    // Every button ignores the mouse: nothing moves.
    CBushou& player = world.Officer(M::kCityPlayer);
    const auto serving = player.state;
    player.state = 5;
    (void)Hover(-1);
    bar.focus = 2;
    EXPECT_FALSE(bar.FocusSlot(1));
    EXPECT_EQ(bar.focus, 2);
    player.state = serving;
}

TEST_F(MissionBarTest, AClickOutsideTheBarsIdsDoesNothing) {
    (void)Hover(-1);
    const auto before = bar.slots;
    for (const int id : {278, 289, -1, 0}) bar.SelectSlot(id);
    for (int b = 0; b < kNinmujouBarButtons; ++b) EXPECT_EQ(bar.slots[static_cast<std::size_t>(b)].letterId, before[static_cast<std::size_t>(b)].letterId);
}

}  // namespace
}  // namespace zorel::test
