// The mission-letter details window over the mission world: its size and layout by kind, the
// rows of a rulerless diplomacy letter and of an overdue one, report against release, who may
// release whose letter, and a format text of the data that does not match its argument.
#include <gtest/gtest.h>

#include <string>

#include "data/game.h"
#include "screens/mission_detail_win.h"
#include "tests/screens/mission_fixture.h"
#include "text/text_tables.h"

namespace zorel::test {
namespace {

using M = Mission;
using A = ENinmujouDetailAction;

// Tests that check one letter use the shared window through OpenOn; tests that compare several
// letters open local windows beside it and close those themselves.
class MissionDetailTest : public MissionWindowFixture {
protected:
    // The window opened on the letter (and closed at the end of the test).
    CDetailNinmujouInfoWinBase& OpenOn(int letterId) {
        // The id has to be set before Resolve, and Open comes last because it lays the window out
        // for the resolved letter.
        window.ref.id = letterId;
        window.ref.Resolve();
        window.Open();
        opened_ = true;
        return window;
    }
    // The window is closed before the base TearDown, which releases the texts and detaches the
    // heap that an open window may still be using.
    void TearDown() override {
        if (opened_) window.Close();
        MissionWindowFixture::TearDown();
    }
    [[nodiscard]] static std::string Sys(int id) { return GetSystemText(id); }

    CDetailNinmujouInfoWinBase window;

private:
    // Stays false in tests that open just local windows, so TearDown does not close a window that
    // was never opened.
    bool opened_ = false;
};

TEST(MissionDetailLayout, SizeByKind) {
    struct Case {
        int kind;
        int width;
        int height;
    };
    // Kinds that share a layout are listed side by side, such as 31 and 33 at 256 x 200. Kinds 3
    // and 255 have no layout and give 0 x 0.
    for (const Case& c : {Case{0, 328, 152}, Case{11, 328, 152}, Case{20, 256, 152}, Case{25, 256, 152},
                          Case{30, 256, 152}, Case{31, 256, 200}, Case{33, 256, 200}, Case{32, 256, 176},
                          Case{35, 256, 176}, Case{41, 266, 152}, Case{50, 276, 104}, Case{56, 276, 104},
                          Case{3, 0, 0}, Case{255, 0, 0}}) {
        const SNinmujouDetailSize size = GetNinmujouDetailSize(c.kind);
        EXPECT_EQ(size.width, c.width) << c.kind;
        EXPECT_EQ(size.height, c.height) << c.kind;
    }
}

TEST_F(MissionDetailTest, ArmyOrdersShowThreeRowsAndOnlyAClose) {
    Play(M::kCorpsPlayer);
    // Each pass builds and closes its own window, so no button or row state carries over from one
    // kind to the next.
    for (int k = 0; k < 7; ++k) {
        CDetailNinmujouInfoWinBase w;
        w.ref.id = M::kCorpsBlock + k;
        w.ref.Resolve();
        w.Open();
        SCOPED_TRACE("kind " + std::to_string(50 + k));
        EXPECT_EQ(w.width, 276);
        EXPECT_EQ(w.height, 104);
        EXPECT_EQ(w.actions.count, 1);
        EXPECT_EQ(w.actionKinds[0], A::kClose);
        EXPECT_EQ(w.actions.buttons[0].x, 8 + 90) << "one button centred in the row at (8, 68)";
        EXPECT_EQ(w.actions.buttons[0].y, 68);
        EXPECT_FALSE(w.images[0].IsVisible());
        EXPECT_FALSE(w.images[1].IsVisible());
        // Rows 0 to 2 must be visible and every later row hidden, so a leftover row fails as well
        // as a missing one.
        for (int r = 0; r < kNinmujouDetailRows; ++r) EXPECT_EQ(w.rows[static_cast<std::size_t>(r)].IsVisible(), r < 3) << r;
        w.Close();
    }
}

TEST_F(MissionDetailTest, RulerlessDiplomacyShowsNobody) {
    Play(M::kForcePlayer);
    // 0xFFFF in the 16-bit ruler field stands for no officer. It must be written before OpenOn,
    // since the rows are checked right after opening.
    world.Force(M::kTargetForce).rulerId = 0xFFFF;
    OpenOn(M::kForceBlock + 1);  // kind 32
    // Both rows that would describe the ruler fall back to the same text, 648.
    EXPECT_EQ(window.RowValue(2), Sys(648));
    EXPECT_EQ(window.RowValue(3), Sys(648));
    EXPECT_FALSE(window.images[0].IsEnabled()) << "no move without a ruler to meet";
    EXPECT_FALSE(window.rows[6].IsVisible());
    world.Force(M::kTargetForce).rulerId = static_cast<std::uint16_t>(World::kLiu);
}

TEST_F(MissionDetailTest, AnOverdueDeadlineReadsLateInStyleTwo) {
    // The fixture gives this letter deadline 50. Today is day 100, so it is 50 days late and row 3
    // shows text 1521 in place of a day count.
    OpenOn(M::kOverdueLetter);
    EXPECT_EQ(window.RowValue(3), Sys(1521));
    EXPECT_EQ(window.rowStyle[3], 2);
    CDetailNinmujouInfoWinBase onTime;
    onTime.ref.id = M::kWorkLetter;
    onTime.ref.Resolve();
    onTime.Open();
    // Deadline 130 is still 30 days ahead, so the row keeps the normal style 0.
    EXPECT_EQ(onTime.rowStyle[3], 0);
    EXPECT_EQ(std::string(onTime.RowValue(3)), Sys(974)) << "the days-left text as the data gives it";
    onTime.Close();
}

TEST_F(MissionDetailTest, AFormatTextOfTheWrongConversionIsShownUnformatted) {
    // Every other system row becomes "t" plus its number, so these two formats are the only ones
    // under test.
    UseSystemTexts({{974, "%d days"}, {549, "%s%%"}});
    Play(M::kForcePlayer);
    OpenOn(M::kForceBlock + 0);  // kind 31: deadline and diplomacy progress
    // The letter's deadline is 150 and today is day 100, which leaves 50.
    EXPECT_EQ(std::string(window.RowValue(5)), "50 days");
    // The %s has no text to take and stays, while the escaped %% still collapses to one percent
    // sign. "%s%%" therefore reads "%s%", not the raw format.
    EXPECT_EQ(std::string(window.RowValue(6)), "%s%") << "a text directive meets a number: left as it stands";
    // This replaces the tables while the first window is still open, so the new text is checked
    // through a second window. With a matching %d the row would have read 30 days.
    UseSystemTexts({{974, "%s days"}});
    CDetailNinmujouInfoWinBase other;
    other.ref.id = M::kWorkLetter;
    other.ref.Resolve();
    other.Open();
    EXPECT_EQ(std::string(other.RowValue(3)), "%s days");
    other.Close();
}

TEST_F(MissionDetailTest, ThePlayersFinishedLetterIsReportedOtherwiseReleased) {
    // Among its officers, still running: release; finished with its action over: report.
    {
        CDetailNinmujouInfoWinBase w;
        // This letter has two officers: the assignee at kCityAssignees + 5 first, and the city
        // player second.
        w.ref.id = M::kJoinedLetter;
        w.ref.Resolve();
        w.Open();
        EXPECT_EQ(w.actions.count, 2);
        EXPECT_EQ(w.actionKinds[0], A::kRelease);
        EXPECT_EQ(w.actionKinds[1], A::kClose);
        w.Close();
    }
    // The fixture sets goal 80 and progress 10 for this letter; raising the assignee's value to 80
    // meets the goal exactly.
    world.Officer(M::kCityAssignees + 5).missionValue[1] = 80;
    // The action is ended on both sides, in the officer's link and in record 105 itself, so
    // neither shows it as still running.
    world.Officer(M::kCityAssignees + 5).behaviorId = -1;
    world.Game().bushouBehaviors[105].Clear();
    OpenOn(M::kJoinedLetter);
    EXPECT_EQ(window.actionKinds[0], A::kReport);
    EXPECT_TRUE(window.actions.buttons[0].IsEnabled());
    // Not among a city work's officers: join, release and close.
    CDetailNinmujouInfoWinBase other;
    // The fixture sets this letter's flag to 1, which is the help wanted that enables the join
    // button.
    other.ref.id = M::kGoalZeroLetter;
    other.ref.Resolve();
    other.Open();
    EXPECT_EQ(other.actions.count, 3);
    EXPECT_EQ(other.actionKinds[0], A::kJoin);
    EXPECT_TRUE(other.actions.buttons[0].IsEnabled()) << "help wanted and the player is idle";
    EXPECT_EQ(other.actionKinds[1], A::kRelease);
    other.Close();
}

TEST_F(MissionDetailTest, WhoMayReleaseWhichLetter) {
    struct Case {
        const char* who;
        int player;
        int letter;
        bool allowed;
    };
    const int f = M::kForceBlock;
    const int g = M::kCorpsBlock;
    // Several letters appear under more than one player to show that the post decides: f + 5 is
    // allowed to the ruler but refused to the first force retainer, and g + 7 is allowed to the
    // first corps retainer but refused to the city retainer.
    for (const Case& c : {
             Case{"ruler: his force's officer", World::kCao, M::kWorkLetter, true},
             Case{"ruler: an army order too", World::kCao, f + 5, true},
             Case{"first force retainer: a force letter", M::kForcePlayer, f + 8, true},
             Case{"first force retainer: not kinds 40-42", M::kForcePlayer, f + 5, false},
             Case{"first force retainer: not a city letter", M::kForcePlayer, M::kWorkLetter, false},
             Case{"second force retainer: slot 2", M::kForceRetainerC, f + 2, true},
             Case{"second force retainer: not slot 3", M::kForceRetainerC, f + 3, false},
             Case{"third force retainer: slot 8", M::kForceRetainerD, f + 8, true},
             Case{"third force retainer: not slot 1", M::kForceRetainerD, f + 1, false},
             Case{"corps leader: his corps' officer", World::kXiahou, g + 0, true},
             Case{"corps leader: not another corps'", World::kXiahou, M::kWorkLetter, false},
             Case{"first corps retainer: a corps letter", M::kCorpsPlayer, g + 7, true},
             Case{"first city retainer: same home city", M::kCityPlayer, M::kWorkLetter, true},
             Case{"first city retainer: not another city's", M::kCityPlayer, g + 7, false},
             Case{"second city retainer: slot 2", M::kCityRetainerC, M::kTownLetter, true},
             Case{"second city retainer: not slot 3", M::kCityRetainerC, M::kOverdueLetter, false},
             Case{"no post: not another's", World::kPi, M::kWorkLetter, false},
         }) {
        // Play also resets the privilege and the order notices, so no case depends on the one
        // before it.
        Play(c.player);
        EXPECT_EQ(CanReleaseNinmujou(&Letter(c.letter)), c.allowed) << c.who;
    }
    // His own letter he may always give up.
    Play(M::kCityAssignees + 0);
    // The player is now the letter's own first officer, who holds no seat in the fixture.
    EXPECT_TRUE(CanReleaseNinmujou(&Letter(M::kWorkLetter)));
    // The release locked, or the player away: nobody.
    Play(World::kCao);
    world.SetLock(5, true);
    EXPECT_FALSE(CanReleaseNinmujou(&Letter(M::kWorkLetter))) << "locked";
    // The lock is lifted before the next check so that the refusal there can come from the
    // location alone.
    world.SetLock(5, false);
    world.Officer(World::kCao).locationKind = 2;
    EXPECT_FALSE(CanReleaseNinmujou(&Letter(M::kWorkLetter))) << "away";
    world.Officer(World::kCao).locationKind = 0;
    // The ruler is unlocked and present again, so the unused letter is the only reason left to
    // refuse.
    EXPECT_FALSE(CanReleaseNinmujou(&Letter(M::kCityBlock + 4))) << "a letter not in use";
}

TEST_F(MissionDetailTest, PlacementBelowAboveAndCentred) {
    OpenOn(M::kWorkLetter);
    // With true the window is centred across the point and starts 16 below it: x is 400 - 164 =
    // 236 and y is 300 + 16 = 316. The letter is of kind 0, hence 328 x 152.
    window.SetPosition(true, 400, 300);
    EXPECT_EQ(window.x, 400 - 328 / 2);
    EXPECT_EQ(window.y, 316);
    // With false the left edge sits at the point and the bottom edge ends 16 above it: y is 300 -
    // 152 - 16 = 132.
    window.SetPosition(false, 400, 300);
    EXPECT_EQ(window.x, 400);
    EXPECT_EQ(window.y, 300 - 152 - 16);
    window.CentreOn(0, 400, 300);
    EXPECT_EQ(window.x, 400 - 164);
    EXPECT_EQ(window.y, 300 - 76);
}

TEST_F(MissionDetailTest, NoWindowForALetterNotInUse) {
    // An unused letter, and ids such as -1 that name none, must all return 0.
    EXPECT_EQ(RunNinmujouDetail(M::kCityBlock + 4, false, false, 0, 0), 0);
    EXPECT_EQ(RunNinmujouDetail(3160, false, false, 0, 0), 0);
    EXPECT_EQ(RunNinmujouDetail(-1, false, false, 0, 0), 0);
}

// The move, visit and join buttons wait on a free player's officer: his own, with no scheduled
// action and not away; a move to a city needs him elsewhere, a visit (kinds 21-23) there, and a
// town's letter (kind 25) moves him unless his army already stands at the town.
TEST_F(MissionDetailTest, TheMoveVisitAndJoinButtonsWaitOnAFreePlayer) {
    Play(World::kPi);
    CBushou& p = world.Officer(World::kPi);
    p.behaviorId = -1;
    p.locationKind = 0;
    // Standing in kXuchang makes kChenliu "elsewhere" in the cases below.
    p.SetPresentCityId(World::kXuchang);
    const int me = World::kPi;
    struct Case {
        const char* what;
        int officer, kind, city;
        bool move, visit;
    };
    // No case expects both: moving needs him away from the place, visiting needs him at it.
    for (const Case& c : {
             Case{"city work elsewhere", me, 0, World::kChenliu, true, false},
             Case{"city work where he stands", me, 0, World::kXuchang, false, false},
             Case{"a visit elsewhere", me, 21, World::kChenliu, true, false},
             Case{"a visit where he stands", me, 23, World::kXuchang, false, true},
             Case{"a kind-24 letter where he stands: no visit", me, 24, World::kXuchang, false, false},
             Case{"an army order elsewhere", me, 40, World::kChenliu, true, false},
             Case{"a kind with no place", me, 50, World::kChenliu, false, false},
             Case{"another's officer", World::kCao, 21, World::kXuchang, false, false},
         }) {
        EXPECT_EQ(CanMoveForNinmujou(c.officer, c.kind, c.city, -1, -1), c.move) << c.what;
        EXPECT_EQ(CanVisitForNinmujou(c.officer, c.kind, c.city), c.visit) << c.what;
    }
    // There is no city here (-1); the town 0 goes in the fourth argument instead.
    EXPECT_TRUE(CanMoveForNinmujou(me, 25, -1, 0, -1)) << "a town's letter, not with an army";
    CNinmujou& letter = Letter(M::kWorkLetter);
    const std::uint8_t help = letter.letterFlag;
    letter.letterFlag = 1;
    EXPECT_TRUE(CanJoinNinmujou(&letter)) << "help wanted";
    letter.letterFlag = 0;
    EXPECT_FALSE(CanJoinNinmujou(&letter)) << "no help wanted";
    // Help is wanted again, so the refusals in the loop below come from the player's state and not
    // from the flag.
    letter.letterFlag = 1;
    // Busy or away: no button at all.
    for (const int location : {0, 2}) {
        p.locationKind = static_cast<std::uint8_t>(location);
        // One condition is tested at a time: location 0 comes with an action, location 2 with
        // none. The action id is borrowed from kCao.
        p.behaviorId = static_cast<std::int16_t>(location == 0 ? world.Officer(World::kCao).behaviorId : -1);
        // If kCao has no action, 0 is used, because a negative id would leave the player free and
        // the busy case would test nothing.
        if (location == 0 && p.behaviorId < 0) p.behaviorId = 0;
        SCOPED_TRACE(location == 0 ? "busy" : "away");
        // The move and visit calls repeat arguments that were accepted above, so busy or away is
        // the sole difference.
        EXPECT_FALSE(CanMoveForNinmujou(me, 0, World::kChenliu, -1, -1));
        EXPECT_FALSE(CanVisitForNinmujou(me, 23, World::kXuchang));
        EXPECT_FALSE(CanJoinNinmujou(&letter));
    }
    letter.letterFlag = help;
    p.locationKind = 0;
    p.behaviorId = -1;
}

}  // namespace
}  // namespace zorel::test
