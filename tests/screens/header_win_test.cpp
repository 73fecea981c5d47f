// The header over the map: which of its buttons the player may press, the rank part and the
// climbing merit, the money it shows, and the clock the strategy loop listens on.
#include "screens/header_info_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/field_operate.h"
#include "data/ninmujou.h"
#include "lists/info_list.h"
#include "screens/strategy_screen.h"
#include "tests/app/frame_test_support.h"
#include "tests/rules/test_world.h"
#include "tests/support/map_screen_reset.h"
#include "tests/text/message_fixture.h"
#include "turn/quest_fields.h"
#include "ui/toolkit/window_layers.h"

namespace {

using zorel::test::TestWorld;
using W = zorel::test::World;

// Message id that SetUp loads as "top". It is expected in the remaining-merit text at rank class
// 0, where the other classes show a number.
constexpr int kTopClassText = 648;

// SetUp leaves the header open over the standard scenario with no player chosen. A test that needs
// a player's officer calls world.SetPlayer itself, and the values it then checks change only after
// a Frame or a reopening.
class HeaderWinTest : public zorel::test::MessageFixture {
protected:
    // The frame is pushed and the scenario and texts are in place before Open, because the header
    // puts its controls on window layers and reads game data and texts.
    void SetUp() override {
        MessageFixture::SetUp();
        zorel::test::ResetFrameState();
        ResetMapScreen();
        ASSERT_EQ(PushFrame(&frame_), 0);
        world.BuildStandardScenario();
        LoadTexts({}, {{kTopClassText, "top"}});
        Header().Open();
    }
    // Undoes SetUp roughly in reverse: the header closes while frame_ is still pushed, so its
    // controls leave the layers before those are cleared and the frame goes.
    void TearDown() override {
        Header().Close();
        frame_.layers.Clear();
        PopFrame(&frame_);
        ResetMapScreen();
        MessageFixture::TearDown();
    }
    // The header is a member of the one strategy window manager, so its state outlives a test;
    // that is why SetUp and TearDown both reset the map screen.
    static CHeaderInfoWinBase& Header() { return GetStrategyWinMgr().m_HeaderWin; }
    // One frame of the header: its update, then its drawing.
    static void Frame() {
        Header().Update();
        Header().Draw();
    }
    // Button returns null for an unknown id such as 266, and the result is used unchecked here, so
    // pass only 261 to 265.
    static bool Enabled(int id) { return Header().Button(id)->IsEnabled(); }

    TestWorld world;
    CPlainFrame frame_;
};

TEST_F(HeaderWinTest, WithoutAPlayerOnlyFollowAndObjectiveStayEnabled) {
    // A purse that is not empty, so that the 0 expected below can come only from the missing
    // officer.
    world.Game().player.money = 1234;
    Frame();
    EXPECT_EQ(Header().faceButton.faceId, -1);
    EXPECT_FALSE(Header().faceButton.IsEnabled());
    EXPECT_FALSE(Enabled(261));
    EXPECT_TRUE(Enabled(262));
    EXPECT_TRUE(Enabled(263)) << "no objective has type -1, which is not 0";
    EXPECT_FALSE(Enabled(264));
    EXPECT_FALSE(Enabled(265));
    EXPECT_EQ(Header().shown.money, 0) << "no money without a player's officer";
    EXPECT_EQ(Header().targetMerit, 0);
    EXPECT_EQ(Header().shownMerit, 0);
    // The handlers of the enabled buttons do nothing.
    Header().OnFollowPlayer();
    Header().OnMokuhyou();
    // With a player set, the same follow call turns this to 1, as the officer button test shows.
    EXPECT_EQ(GetGameData().player.cameraFollow, 0);
}

// One officer, one letter record and the player's quest fields are rewritten for each row, so no
// row depends on what the row before it left.
TEST_F(HeaderWinTest, TheButtonsFollowTheLetterTheQuestAndThePlace) {
    world.SetPlayer(W::kXun);
    CBushou& player = world.Officer(W::kXun);
    CPlayer& record = world.Game().player;
    CNinmujou& letter = world.Game().ninmujous[540];
    struct Case {
        const char* what;
        int letterKind;  // of the letter he holds; -1 none
        int location;
        int quest;
        int questState;
        // Expected states of buttons 262, 264 and 265, in that order.
        bool follow, letterButton, questButton;
    };
    // Location 0 is the city, 1 the streets, 2 the map. Following needs location 0, while the
    // quest button survives the streets but not the map. The last two rows hold no letter, so
    // their false for the letter button comes from that and says nothing about the place.
    const Case cases[] = {
        {"in his city with a letter and a quest", 31, 0, 5, 1, true, true, true},
        {"a letter of kind 60 counts as none", 60, 0, 5, 1, true, false, true},
        {"quest state 3 closes the quest", 31, 0, 5, 3, true, true, false},
        {"no quest", -1, 0, 255, 255, true, false, false},
        {"in the streets", -1, 1, 5, 1, false, false, true},
        {"on the map", -1, 2, 5, 1, false, false, false},
    };
    for (const Case& c : cases) {
        // Record 540 is the letter whose kind is set on the next line; -1 means that the officer
        // holds none.
        player.ninmujouId = c.letterKind < 0 ? -1 : 540;
        // The kind is stored in one byte, so a row without a letter writes 255 instead of -1.
        letter.letterKind = static_cast<std::uint8_t>(c.letterKind < 0 ? 255 : c.letterKind);
        player.locationKind = static_cast<std::uint8_t>(c.location);
        quest_fields::QuestId(record) = static_cast<std::uint8_t>(c.quest);
        quest_fields::QuestState(record) = static_cast<std::uint8_t>(c.questState);
        Frame();
        EXPECT_TRUE(Enabled(261)) << c.what;
        EXPECT_TRUE(Header().faceButton.IsEnabled()) << c.what;
        EXPECT_EQ(Enabled(262), c.follow) << c.what;
        EXPECT_EQ(Enabled(264), c.letterButton) << c.what;
        EXPECT_EQ(Enabled(265), c.questButton) << c.what;
    }
    player.ninmujouId = -1;
    letter.letterKind = 255;
    // While the header is disabled the buttons keep what they had.
    Header().SetEnabled(false);
    quest_fields::QuestState(record) = 1;
    Frame();
    EXPECT_FALSE(Enabled(265));
}

TEST_F(HeaderWinTest, RulersAndFreeOfficersShowNoRankPart) {
    struct Case {
        int officer;
        bool rankPart;
    };
    // The ruler has position 0, the free officer position 14; the force's key retainer has a rank.
    for (const Case& c : {Case{W::kCao, false}, Case{W::kWander, false}, Case{W::kXun, true}}) {
        // The player changes while the header stays open; the next Frame alone must bring the rank
        // part up to date.
        world.SetPlayer(c.officer);
        Frame();
        EXPECT_EQ(Header().shown.rankPart, c.rankPart) << c.officer;
        // The text is a character array, and a zero first character means that it is empty.
        EXPECT_EQ(Header().shown.remainingText[0] != '\0', c.rankPart) << c.officer;
        if (!c.rankPart) {
            EXPECT_TRUE(Header().prims.rankIcon.IsHidden() && Header().prims.remainingMerit.IsHidden());
        }
    }
}

// The shown merit moves towards targetMerit by at most 20 a frame when rising, but takes a lower
// value in one step.
TEST_F(HeaderWinTest, TheShownMeritClimbsTwentyAFrameAndFallsAtOnce) {
    world.SetPlayer(W::kXun);
    CBushou& player = world.Officer(W::kXun);
    player.merit = 1000;
    // SetUp opened the header before there was a player. Reopening makes it take 1000 at once,
    // which gives the climb below a known start.
    Header().Close();
    Header().Open();
    EXPECT_EQ(Header().shownMerit, 1000) << "opening shows the merit as it is";
    player.merit = 1055;
    std::vector<int> climb;
    for (int i = 0; i < 4; ++i) {
        Frame();
        climb.push_back(Header().shownMerit);
    }
    // From 1000 towards 1055 the third step is cut to 15, so the climb lands on the target and
    // then stays there.
    EXPECT_EQ(climb, (std::vector<int>{1020, 1040, 1055, 1055}));
    player.merit = 700;
    Frame();
    EXPECT_EQ(Header().shownMerit, 700) << "a fall shows at once";
    player.merit = 65000;
    Frame();
    // The target is checked rather than the shown merit, which has had one frame to climb from
    // 700.
    EXPECT_EQ(Header().targetMerit, 60000) << "merit above 60000 shows as 60000";
    // A hidden header does not climb.
    Header().SetVisible(false);
    // Still far below the target of 60000, so a header that went on climbing would change this
    // value in the next frame.
    const int before = Header().shownMerit;
    Frame();
    EXPECT_EQ(Header().shownMerit, before);
}

TEST_F(HeaderWinTest, TheRankPartReadsTheClassThresholds) {
    // The world's thresholds, class 0 first: 20000 15000 10000 7000 5000 3000 1500 500 0.
    struct Case {
        int merit;
        // Classes count downwards: 8 is the lowest and 0 the top.
        int rankClass;
        // Merit still needed for the next class, or -1 at the top, where there is none.
        int remaining;
        float fraction;
    };
    // The fraction is the part covered between two thresholds: 17500 lies 2500 above 15000 in a
    // step of 5000, which gives 0.5 with 2500 to go. A merit equal to a threshold already belongs
    // to the higher class, so 500 is class 7 with fraction 0 and 1500 - 500 = 1000 remaining.
    const Case cases[] = {
        {0, 8, 500, 0.0f},        {250, 8, 250, 0.5f},    {500, 7, 1000, 0.0f},
        {17500, 1, 2500, 0.5f},   {20000, 0, -1, 0.0f},   {60000, 0, -1, 0.0f},
    };
    for (const Case& c : cases) {
        const SHeaderRank rank = GetHeaderRank(c.merit);
        EXPECT_EQ(rank.rankClass, c.rankClass) << c.merit;
        EXPECT_EQ(rank.remaining, c.remaining) << c.merit;
        EXPECT_FLOAT_EQ(rank.fraction, c.fraction) << c.merit;
    }
}

TEST_F(HeaderWinTest, TheTopRankClassShowsItsTextAndAnEmptyGauge) {
    world.SetPlayer(W::kXun);
    world.Officer(W::kXun).merit = 30000;
    // Reopened so that 30000 shows from the first frame instead of being climbed to.
    Header().Close();
    Header().Open();
    Frame();
    ASSERT_TRUE(Header().shown.rankPart);
    EXPECT_EQ(Header().shown.rankClass, 0);
    EXPECT_EQ(Header().shown.remaining, -1);
    EXPECT_STREQ(Header().shown.remainingText.data(), "top");
    EXPECT_FLOAT_EQ(Header().shown.fraction, 0.0f);
    // A fall shows at once, so one frame is enough: 1000 is class 7, and the next threshold, 1500,
    // is 500 away.
    world.Officer(W::kXun).merit = 1000;
    Frame();
    EXPECT_STREQ(Header().shown.remainingText.data(), "500");
}

TEST_F(HeaderWinTest, MoneyIsShownWithin0And500000) {
    world.SetPlayer(W::kXun);
    struct Case {
        int money;
        int shown;
    };
    // Values outside the range are pulled to the nearer end, -5 to 0 and 700000 to 500000; 500000
    // itself passes unchanged.
    for (const Case& c : {Case{1234, 1234}, Case{-5, 0}, Case{700000, 500000}, Case{500000, 500000}}) {
        world.Game().player.money = c.money;
        Frame();
        EXPECT_EQ(Header().shown.money, c.shown) << c.money;
        // The text holds plain digits, with no separators or unit.
        EXPECT_EQ(std::string(Header().shown.moneyText.data()), std::to_string(c.shown));
    }
}

TEST_F(HeaderWinTest, TheHeaderOpensItsButtonsAndClockOnItsLayerAndClosesThemAgain) {
    const CWindowLayerSet& layers = GetWindowLayers();
    // Looks for the control by address and reads the layer afresh at each call, so it tells what
    // is open at that moment.
    const auto onLayer = [&layers](const CCmnControl* control) {
        for (const CCmnControl* c : layers.Layer(kHeaderWinLayer))
            if (c == control) return true;
        return false;
    };
    EXPECT_EQ(Header().GetId(), kHeaderWinId);
    EXPECT_FALSE(Header().IsActive()) << "the header does not block the layers below";
    EXPECT_TRUE(onLayer(&Header().faceButton));
    EXPECT_TRUE(onLayer(&Header().timeControl.button));
    for (int id = 261; id <= 265; ++id) {
        EXPECT_TRUE(onLayer(Header().Button(id))) << id;
        EXPECT_EQ(Header().Button(id)->parent, &Header()) << id;
    }
    EXPECT_EQ(Header().Button(266), nullptr);
    // Button 264 sits at (391, 49) of the header: its foot is under its centre.
    const SViewRect r = Header().Button(264)->GetAbsoluteRect();
    // The foot is the middle of the button's lower edge in absolute coordinates, with the half
    // width rounded down as integers divide.
    const SViewPoint foot = Header().ButtonFoot(264);
    EXPECT_EQ(foot.x, r.x + r.width / 2);
    EXPECT_EQ(foot.y, r.y + r.height);
    Header().Close();
    EXPECT_TRUE(layers.Layer(kHeaderWinLayer).empty());
    // Leaves the header open, as SetUp did, for TearDown to close.
    Header().Open();
}

// Filled by the free function below, so it outlives a test and has to be cleared before use.
std::vector<SInfoBrowseRequest> g_HeaderInfoRequests;
// Takes the place of the information list and only notes what was asked for.
void HeaderNoteInfoRequest(const SInfoBrowseRequest& request) { g_HeaderInfoRequests.push_back(request); }

TEST_F(HeaderWinTest, TheOfficerButtonListsThePlayersOfficerAlone) {
    const InfoBrowseDouble saved = GetInfoBrowseDouble();
    InstallInfoBrowseDouble(&HeaderNoteInfoRequest);
    g_HeaderInfoRequests.clear();
    Header().OnBushouInfo();
    EXPECT_TRUE(g_HeaderInfoRequests.empty()) << "nothing without a player's officer";
    world.SetPlayer(W::kXun);
    // Raised beforehand so that the false expected below shows that the handler lowered it.
    GetStrategyWinMgr().m_InfoPending = true;
    Header().OnBushouInfo();
    // Restored before the assertions, since a failing ASSERT leaves the test at once and would
    // keep the recorder installed for later tests.
    InstallInfoBrowseDouble(saved);
    ASSERT_EQ(g_HeaderInfoRequests.size(), 1u);
    const SInfoBrowseRequest& run = g_HeaderInfoRequests.front();
    EXPECT_EQ(run.kind, EInfoListKind::Bushou);
    EXPECT_TRUE(run.direct) << "the information list alone, with no plain list before it";
    EXPECT_EQ(run.rows, (std::vector<int>{W::kXun}));
    EXPECT_EQ(run.args.firstTab, 0) << "on its first detail page";
    EXPECT_FALSE(GetStrategyWinMgr().m_InfoPending);
    Header().OnFollowPlayer();
    EXPECT_EQ(GetGameData().player.cameraFollow, 1);
}

// The strategy loop listens on the header's clock: a speed button sets the game's clock speed, and
// the clock button holds the game and runs it again.
TEST_F(HeaderWinTest, TheClockCodesAndTheHoldReachTheGameClock) {
    Header().Close();
    CFieldOperate loop;
    StrategyLoopMode = kLoopRun;
    GetGameData().state.speed = 1;
    loop.RegisterMapScreenHandlers();
    CTimeControl& clock = Header().timeControl;
    CWindowLayerSet& layers = GetWindowLayers();
    // The code is 91 plus the speed, so speed 1 gives 92.
    EXPECT_EQ(Header().ClockCode(), 92);
    struct Case {
        int button;  // 0 slower, 1 faster
        int speed;
    };
    // Each click moves one step; the ends stay where they are.
    for (const Case& c : {Case{1, 2}, Case{1, 2}, Case{0, 1}, Case{0, 0}, Case{0, 0}}) {
        CTimeSpeedButton& button = clock.speedButtons[c.button];
        // At either end the button may be hidden or greyed. It cannot be pressed then, so the row
        // checks only that the speed already stands at the expected end.
        if (!button.IsVisible() || !button.IsEnabled()) {
            EXPECT_EQ(GetGameData().state.speed, c.speed) << "no slower or faster speed is offered";
            continue;
        }
        // A click is imitated by naming the button as the activated control, which Notify then
        // acts on.
        layers.activated = &button;
        clock.Notify();
        EXPECT_EQ(GetGameData().state.speed, c.speed);
        EXPECT_EQ(Header().ClockCode(), 91 + c.speed);
    }
    layers.activated = &clock.button;
    clock.OnClockClick();
    EXPECT_TRUE(Header().IsClockPaused());
    EXPECT_EQ(StrategyLoopMode, kLoopPaused);
    clock.OnClockClick();
    EXPECT_FALSE(Header().IsClockPaused());
    EXPECT_EQ(StrategyLoopMode, kLoopRun);
    // Drops the pointer to the clock button so that no later code takes it for a fresh click.
    layers.activated = nullptr;
    Header().Close();
}

// The officer and follow buttons tell what they do in the narration line while hovered; the follow
// button, greyed while the officer is in the streets or on the map, says why it cannot follow.
TEST_F(HeaderWinTest, TheOfficerAndFollowButtonsTellTheirTipsWhileHovered) {
    // The greyed button's tip is a message, while the tips of the enabled buttons are system
    // texts, so only this one is loaded here.
    LoadMessages({{13628, "not now"}});
    world.SetPlayer(W::kXun);
    CBushou& player = world.Officer(W::kXun);
    struct Case {
        const char* what;
        int hovered;
        int location;
        const char* tip;  // null: none asked
    };
    const Case cases[] = {
        {"the officer button", 261, 0, GetSystemText(28)},
        {"the follow button", 262, 0, GetSystemText(20)},
        {"the follow button greyed in the streets", 262, 1, "not now"},
        {"the follow button greyed on the map", 262, 2, "not now"},
        {"a quest button", 265, 0, nullptr},
    };
    CFrame& frame = GetActiveFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player.locationKind = static_cast<std::uint8_t>(c.location);
        GetWindowLayers().hovered = Header().Button(c.hovered);
        // Without this, the tip of the row before could satisfy the check, and the last row, which
        // expects none, would fail.
        frame.narration.Clear();
        // The new location and the hover take effect in the same frame: the button is greyed and
        // gives its reason at once.
        Frame();
        ASSERT_EQ(frame.narration.IsRequested(), c.tip != nullptr);
        if (c.tip != nullptr) {
            EXPECT_STREQ(frame.narration.Text(), c.tip);
        }
    }
    GetWindowLayers().hovered = nullptr;
    player.locationKind = 0;
}

}  // namespace
