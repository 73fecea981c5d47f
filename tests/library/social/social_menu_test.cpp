// The context menu: the normal and the short menu's entries and rows, the reasons its rules give
// (the table of the refusals that a small world reaches), and what its actions change: a visit
// in the player's own city asks nothing, one elsewhere asks the way's question with its length,
// the shortcut entry puts the officer on the bar and takes him off again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/game.h"
#include "library/social/social_controls.h"
#include "library/social/social_menu.h"
#include "library/social/social_wnd.h"
#include "rules/command_state.h"
#include "text/text_tables.h"
#include "tests/library/social/social_fixture.h"
#include "tests/support/standing_doubles.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {
namespace {

// The menu and the actions behind it run in small worlds, and the cases check the rows, the reason
// codes and the state left behind. Yes/no questions go to SocialMenuAnswerNo, which adds each text
// to this list and declines, so a case can count what was asked. The list, the installed double
// and the menu are all global: SetUp empties the first and installs the second, and TearDown
// removes the double and closes the menu. Among the reasons, 0 means the entry is offered and -1
// that it is disabled without a text.
std::vector<std::string> g_socialMenuAsked;

// A null text is recorded as an empty string, since a std::string cannot be built from null and
// the question still has to count.
bool SocialMenuAnswerNo(const char* text) {
    g_socialMenuAsked.emplace_back(text != nullptr ? text : "");
    return false;
}

// The doubles' guard is a member, so it is destroyed after TearDown, even when a case stops early
// at a failed assertion.
class SocialMenuTest : public SocialTestBase {
    // The standing doubles come back after every case, whichever this one took off.
    zorel::test::ScopedStandingDoubles standing_;

protected:
    void SetUp() override {
        SocialTestBase::SetUp();
        g_socialMenuAsked.clear();
        InstallYesNoBoxDouble(&SocialMenuAnswerNo);
    }
    void TearDown() override {
        InstallYesNoBoxDouble(nullptr);
        GetSocialContextMenu().Close();
        SocialTestBase::TearDown();
    }
    // A negative id stands for no target and is turned into a null pointer before the array is
    // indexed, where -1 would become a huge index. The icon is an output of the call that these
    // cases do not look at.
    int Reason(int entry, int target) {
        int icon = -1;
        return GetSocialMenuReason(entry, target < 0 ? nullptr : &GetGameData().bushous[static_cast<std::size_t>(target)],
                                   &icon);
    }
};

TEST_F(SocialMenuTest, TheNormalMenuOffersFiveEntriesAndTheShortOneTheVisitAndTheInformation) {
    struct Case {
        const char* what;
        int listMode;
        int height;
        std::vector<int> shown;  // the entries, in their rows
    };
    for (const Case& c : {Case{"normal", 0, kSocialMenuHeight, {0, 1, 2, 3, 4}}, Case{"short", 1, kSocialMenuShortHeight, {2, 4}}}) {
        SCOPED_TRACE(c.what);
        wnd.state.listMode = static_cast<std::uint8_t>(c.listMode);
        CSocialContextMenu& menu = GetSocialContextMenu();
        // The mode is set first and the menu closed and opened again, so that the rows are built
        // for this mode.
        menu.Close();
        menu.Open();
        EXPECT_EQ(menu.height, c.height);
        EXPECT_EQ(menu.width, kSocialMenuWidth);
        std::vector<int> shown;
        for (int i = 0; i < kSocialMenuEntryCount; ++i)
            if (menu.Entry(i).IsVisible()) shown.push_back(i);
        EXPECT_EQ(shown, c.shown);
        for (std::size_t row = 0; row < shown.size(); ++row) {
            const CSocialMenuButton& entry = menu.Entry(shown[row]);
            // Hidden entries leave no hole: entry 4 stands at 1 + 32 x 4 = 129 in the normal menu
            // and at 33 in the short one. Its id still follows the entry number and not the row,
            // so commands mean the same in both.
            EXPECT_EQ(entry.y, 1 + 32 * static_cast<int>(row));
            EXPECT_EQ(entry.GetId(), kSocialMenuFirstEntryId + shown[row]);
        }
        menu.Close();
    }
}

TEST_F(SocialMenuTest, TheRulesGiveTheirReasons) {
    Serving(700, kWeiCorps);  // the player, in the Wei city
    Serving(701, kWeiCorps);  // of his own force
    Ruler(702, kWuForce);
    Free(703, kWuCity);
    world.SetPlayer(700);
    GetGameData().bushous[700].SetKnowsBushou(701, true);
    // Officer 703 becomes the pending introduction, which is reported ahead of the missing
    // introducer that 702 gets.
    SetPlayerIntroducedId(0, 703);
    struct Case {
        const char* what;
        // Entry 1 is the introduction, 2 the visit and 3 the recruiting.
        int entry;
        int target;
        int reason;
    };
    const std::vector<Case> cases = {
        {"no target: disabled without a reason", 1, -1, -1},
        {"no target (visit)", 2, -1, -1},
        {"no target (recruit)", 3, -1, -1},
        {"the player himself (introduction)", 1, 700, 13463},
        {"the player himself (visit)", 2, 700, 13473},
        {"the player himself (recruit)", 3, 700, 13463},
        {"an officer he knows", 1, 701, 13482},
        {"a pending introduction", 1, 703, 13483},
        {"nobody on the screen to introduce him", 1, 702, 13484},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Reason(c.entry, c.target), c.reason);
    }
    // The locks and the dialogs' openings come before anything else.
    GetGameData().state.commandLockBits[0] |= 0x04;
    EXPECT_EQ(Reason(2, 701), 12528) << "the visit is locked";
    // Each lock or opening is undone before the next check, because it would otherwise decide the
    // answer in place of the one being tried.
    GetGameData().state.commandLockBits[0] = 0;
    // The two locks sit in different bytes: the visit is bit 0x04 of the first, recruiting bit
    // 0x40 of the second.
    GetGameData().state.commandLockBits[1] |= 0x40;
    EXPECT_EQ(Reason(3, 701), 12528) << "recruiting is locked";
    GetGameData().state.commandLockBits[1] = 0;
    wnd.state.fromDialog = 1;
    EXPECT_EQ(Reason(2, 701), 13630);
    wnd.state.fromDialog = 0;
    // The set-up refuses as the dialog does, but with -1 in place of a text.
    wnd.state.fromSetup = 1;
    EXPECT_EQ(Reason(2, 701), -1) << "the new game's set-up offers nothing and says nothing";
}

// The introduction is offered when an officer on the screen can introduce the target to the
// player: the introducer knows the target, the two are close both ways, and the target is not
// cold toward the player and may call on him.
TEST_F(SocialMenuTest, AnIntroductionIsOfferedOnlyWhereTheOfficerOnTheScreenCanMakeIt) {
    constexpr int kPlayer = 700;
    constexpr int kIntroducer = 701;
    constexpr int kTarget = 703;
    struct Case {
        const char* what;
        bool introducerKnowsTarget;
        bool targetKnowsIntroducer;
        int targetTowardPlayer;
        int introducerTowardPlayer;
        bool introducerShown;
        int reason;
    };
    // The first row is the one that works, and the others change one or two things in it. The
    // third shows that knowing is one-sided: the target knows the introducer, but not the other
    // way round, and that is not enough.
    const std::vector<Case> cases = {
        {"a close introducer who knows him", true, false, 0, 0, true, 0},
        {"an introducer cold toward the player can still introduce him", true, false, 0, -60, true, 0},
        {"the introducer does not know him", false, true, 0, 0, true, 13484},
        {"the target is cold toward the player", true, true, -60, 0, true, 13484},
        {"the introducer is not shown", true, false, 0, 0, false, 13484},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetSocialWndForTest();
        Serving(kPlayer, kWeiCorps);
        Serving(kIntroducer, kWeiCorps);
        Free(kTarget, kWuCity);
        world.SetPlayer(kPlayer);
        CBushou& introducer = GetGameData().bushous[kIntroducer];
        CBushou& target = GetGameData().bushous[kTarget];
        // Both directions are written in every row, false included, so that no knowledge is
        // carried over from the row before.
        introducer.SetKnowsBushou(kTarget, c.introducerKnowsTarget);
        target.SetKnowsBushou(kIntroducer, c.targetKnowsIntroducer);
        Close(kIntroducer, kTarget, 30);
        Close(kTarget, kIntroducer, 30);
        Close(kTarget, kPlayer, c.targetTowardPlayer);
        Close(kIntroducer, kPlayer, c.introducerTowardPlayer);
        wnd.SetVisible(true);
        // The introducer is put in the shown list in every row. The last row hides only his node,
        // so being in the list is not enough: the node must be visible too.
        Node(kIntroducer).SetVisible(c.introducerShown);
        SocialState().shown = {&Node(kIntroducer)};
        EXPECT_EQ(Reason(1, kTarget), c.reason);
        // The list holds pointers to nodes, so it is emptied before the next row resets the
        // window.
        SocialState().shown.clear();
    }
}

TEST_F(SocialMenuTest, AVisitInTheSameCityAsksNothingAndOneElsewhereAsksTheWay) {
    Serving(700, kWeiCorps);
    Serving(701, kWeiCorps);
    Free(702, kWuCity);
    world.SetPlayer(700);
    // In his city (the visit waits for the command bar), and a handler that takes the decision.
    GetGameData().bushous[700].SetLocationKind(1);
    wnd.state.hasHandler = 1;
    wnd.menuBushou = 701;
    // Officers 700 and 701 both serve in the Wei corps' city, so the visit is decided at once: the
    // target is stored and the screen is left for the map.
    wnd.GoToBushou();
    EXPECT_TRUE(g_socialMenuAsked.empty()) << "the same city asks nothing";
    EXPECT_EQ(GetPlayerVisitTargetId(), 701);
    EXPECT_EQ(wnd.state.leftForMap, 1);
    // Both results are put back to their resting values, so what is read after the second call
    // comes from that call.
    SetPlayerVisitTargetId(-1);
    wnd.state.leftForMap = 0;
    wnd.menuBushou = 702;
    wnd.GoToBushou();
    ASSERT_EQ(g_socialMenuAsked.size(), 1u) << "elsewhere the way's question";
    EXPECT_EQ(GetPlayerVisitTargetId(), -1) << "a no leaves the visit as it was";
}

TEST_F(SocialMenuTest, TheShortcutEntryPutsTheOfficerOnTheBarAndTakesHimOff) {
    Serving(700, kWeiCorps);
    Serving(701, kWeiCorps);
    world.SetPlayer(700);
    SocialControls& controls = GetSocialControls();
    // This case never opens the controls, so the shortcut buttons get their ids by hand, counted
    // up from the first.
    for (int i = 0; i < kSocialShortcutButtonCount; ++i) controls.shortcuts[static_cast<std::size_t>(i)].control.SetId(kSocialShortcutPlayerId + i);
    // Slot 1 is taken beforehand. Officer 701 must go into slot 0 without disturbing 555, and when
    // he leaves, 555 stays where it is and is not moved up.
    wnd.state.shortcuts = {-1, 555, -1, -1, -1};
    wnd.menuBushou = 701;
    CSocialContextMenu& menu = GetSocialContextMenu();
    menu.Open();
    CWindowLayerSet& layers = GetWindowLayers();
    // Marking the entry as activated plays the click that OnMenuCommand looks for. It is set again
    // before the second call, so that the case does not depend on the mark surviving the first.
    layers.activated = &menu.Entry(5);
    wnd.OnMenuCommand();
    EXPECT_EQ(wnd.state.shortcuts, (std::array<int, 5>{701, 555, -1, -1, -1})) << "the first free slot takes him";
    layers.activated = &menu.Entry(5);
    wnd.OnMenuCommand();
    EXPECT_EQ(wnd.state.shortcuts, (std::array<int, 5>{-1, 555, -1, -1, -1})) << "a second time he leaves it";
    // The layer set is global, so the mark is removed and no later case finds this click still
    // waiting.
    layers.activated = nullptr;
}

TEST_F(SocialMenuTest, ListModeLabelsItsSecondViewButtonAndOpensNoShortcuts) {
    struct Case {
        const char* what;
        int listMode;
        int secondLabel;
        bool shortcuts;
    };
    for (const Case& c : {Case{"browsing", 0, 9, true}, Case{"list mode", 1, 22, false}}) {
        SCOPED_TRACE(c.what);
        // The mode is set before OpenControls, which chooses the second view button's label and
        // decides on the shortcuts from it.
        wnd.state.listMode = static_cast<std::uint8_t>(c.listMode);
        wnd.OpenControls();
        SocialControls& controls = GetSocialControls();
        EXPECT_STREQ(controls.view[1].control.GetText(), GetSystemText(c.secondLabel));
        EXPECT_EQ(controls.view[3].control.GetId(), kSocialViewRingId);
        EXPECT_EQ(controls.shortcutsOpen, c.shortcuts);
        // Index 5 lies past the five officer slots of the window's state, so this covers the
        // further button behind them.
        EXPECT_EQ(controls.shortcuts[5].IsVisible(), c.shortcuts);
        EXPECT_TRUE(controls.back.IsVisible());
        EXPECT_EQ(controls.back.control.GetId(), kSocialBackId);
        // Closing after each row lets the next one open from nothing, and shows that the back
        // button goes away with the rest.
        wnd.CloseControls();
        EXPECT_FALSE(controls.back.IsVisible());
    }
}

}  // namespace
}  // namespace zorel::test
