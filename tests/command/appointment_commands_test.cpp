// The appointments: a head's key retainers (their history, the swap of two retainers, the answer
// to the player's choice, the news to the player's officer), the governor and the viceroy.
#include "command/appointment_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "command/command_frame.h"
#include "command/command_trace.h"
#include "dialogs/juushin_ninmei_dlg.h"
#include "events/story/event_runner.h"
#include "tests/rules/command_fixture.h"
#include "ui/system/message_win.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"

namespace zorel::test {
namespace {

using W = World;

// Seats key retainers through the candidate and executor and reads the result from the force's
// seats, the officers' posts, the history and the message log. Seat is the usual way in and picks
// the player's or the computer's path by itself, so a case has to set the player before calling
// it.
class AppointmentTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages{{12528, "LOCKED"}};
        for (int id = 11290; id <= 11384; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.AddReservedSpeakers();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        (void)world.Force(W::kShu).gundanList.Add(W::kShuMain);
        zorel::test::BeginStillWatchCase();
        ResetEventRunner();
        StartMessageLog();
    }
    void TearDown() override {
        // The dialog double is removed here because Seat leaves its own installed when it returns.
        StopMessageLog();
        InstallJuushinNinmeiDialogDouble(nullptr);
        zorel::test::EndStillWatchCase();
        ResetEventRunner();
        CommandRulesTest::TearDown();
    }

    // Cao's three force seats set to the given officers, by his dialog when he is the player's
    // officer, else as the computer's choice.
    bool Seat(std::array<int, 3> seats) {
        // This candidate first finds out the mode. Refresh gives mode 0 when the head is the
        // player's officer; in the other modes the wanted seats simply stay in it as the
        // computer's choice.
        CCmdJuushinNinmeiParam a;
        a.actorId = W::kCao;
        a.newJuushinIds = seats;
        a.Refresh();
        if (a.mode == 0) {
            // The player's candidate goes back to the present seats, so that the change comes from
            // the dialog as it would in play. The double captures the seats by value because it
            // outlives this call.
            a.newJuushinIds = a.curJuushinIds;
            InstallJuushinNinmeiDialogDouble([seats](CCmdJuushinNinmeiParam& p) {
                p.newJuushinIds = seats;
                p.Refresh();
                return true;
            });
        }
        CCmdJuushinNinmeiExec b;
        b.CopyFrom(a);
        const bool ran = b.Run();
        // Checked after each run, whether it succeeded or not, so a change that breaks the links
        // between records shows up in the case that caused it.
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
        return ran;
    }
    // The history texts written since the count.
    [[nodiscard]] std::vector<std::string> HistorySince(int count) {
        const CGame& g = world.Game();
        std::vector<std::string> out;
        // The history is a ring of 2000 entries, walked from the oldest new one to the newest.
        // With three new entries and the newest at 1, n runs 2, 1, 0 and reads places 1999, 0 and
        // 1; adding 2000 keeps the index from going negative. Nothing new means n starts at -1 and
        // the list stays empty.
        for (int n = g.state.jishouCount - count - 1; n >= 0; --n) {
            const int at = (g.state.jishouNewest - n + 2000) % 2000;
            out.emplace_back(g.jishous[static_cast<std::size_t>(at)].text.data());
        }
        return out;
    }
    [[nodiscard]] static bool Logged(const std::vector<std::string>& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

constexpr int kNone = TestWorld::kNone;

// Xun holds the first seat of Wei; each row is one change and the history it writes.
TEST_F(AppointmentTest, TheHistoryOfTheSeatsByKind) {
    CRecordSnapshot start;
    start.Take();
    // The trailing sums are offsets from 11365, with s counted from 0. Filling seat 2 has s = 1,
    // so 3s = 3 gives M11368; the player's officer taking seat 3 has s = 2, so 9 + 6 = 15 gives
    // M11380. The last row moves Xun from seat 1 to seat 2 and expects no M11367 for the seat he
    // left.
    const struct {
        const char* name;
        int player;
        std::array<int, 3> seats;
        std::vector<std::string> history;
    } cases[] = {
        {"the player fills seat 2", W::kCao, {W::kXun, W::kBian, kNone}, {"M11368"}},        // 3s
        {"the player replaces seat 1", W::kCao, {W::kPi, kNone, kNone}, {"M11366"}},          // 3s + 1
        {"the player empties seat 1", W::kCao, {kNone, kNone, kNone}, {"M11367"}},            // 3s + 2
        {"the player's officer takes seat 3", W::kBian, {W::kXun, kNone, W::kBian}, {"M11380"}},  // 9 + 3s
        {"the player's officer moves to seat 2", W::kXun, {kNone, W::kXun, kNone}, {"M11378"}},   // 10 + 3s
        {"the player's officer loses seat 1", W::kXun, {kNone, kNone, kNone}, {"M11376"}},         // 11 + 3s
        {"a move between seats loses nobody", W::kCao, {kNone, W::kXun, kNone}, {"M11368"}},
    };
    for (const auto& c : cases) {
        // Each row starts again from Xun alone in the first seat. Without the restore a row would
        // be measured against the seats of the row before.
        start.RestoreWithCorps();
        world.SetPlayer(c.player);
        const int before = world.Game().state.jishouCount;
        ASSERT_TRUE(Seat(c.seats)) << c.name;
        std::vector<std::string> seatHistory;
        // Keeps only texts that start with "M113", so other history written by the same change
        // does not disturb the comparison.
        for (const std::string& text : HistorySince(before))
            if (text.rfind("M113", 0) == 0) seatHistory.push_back(text);
        EXPECT_EQ(seatHistory, c.history) << c.name;
        for (std::size_t s = 0; s < 3; ++s) {
            // An empty seat is a negative id in the table but kNoId16 in the force record, hence
            // the translation. A seat's post is its index plus one, so index 2 means post 3.
            EXPECT_EQ(world.Force(W::kWei).juushinId[s], c.seats[s] < 0 ? kNoId16 : c.seats[s]) << c.name << " seat " << s;
            if (c.seats[s] >= 0) {
                EXPECT_EQ(world.Officer(c.seats[s]).GetPost(), 1 + static_cast<int>(s)) << c.name;
            }
        }
        (void)TakeMessageLog();
    }
}

// Xun and Pi change seats: each ends with one post, the other's.
TEST_F(AppointmentTest, TwoRetainersSwappingSeatsKeepOnePostEach) {
    // Xun already holds index 0, so Pi at index 1 completes the pair to be swapped. With no
    // player, Seat takes the computer's path and needs no dialog.
    world.MakeForceJuushin(W::kWei, 1, W::kPi);
    world.SetPlayer(kNone);
    ASSERT_TRUE(Seat({W::kPi, W::kXun, kNone}));
    EXPECT_EQ(world.Force(W::kWei).juushinId[0], W::kPi);
    EXPECT_EQ(world.Force(W::kWei).juushinId[1], W::kXun);
    // Both posts are checked because a swap done seat by seat could take away a post it had just
    // given: Pi goes from 2 to 1 while Xun goes from 1 to 2.
    EXPECT_EQ(world.Officer(W::kPi).GetPost(), 1);
    EXPECT_EQ(world.Officer(W::kXun).GetPost(), 2);
}

TEST_F(AppointmentTest, OnlyTheFirstChangedSeatIsAnswered) {
    world.SetPlayer(W::kCao);
    // Xun keeps his seat, so the changed ones are seat 2 with Bian and seat 3 with Pi. Both are
    // filled, but one answer is spoken.
    ASSERT_TRUE(Seat({W::kXun, W::kBian, W::kPi}));
    const std::vector<std::string> log = TakeMessageLog();
    EXPECT_TRUE(Logged(log, "Speaker 16 M11360")) << "Bian, of the first changed seat, answers";
    EXPECT_FALSE(Logged(log, "Speaker 17 M11360"));
    EXPECT_EQ(world.Officer(W::kPi).GetPost(), 3) << "every changed seat is filled";

    // Cancelled: nothing.
    InstallJuushinNinmeiDialogDouble([](CCmdJuushinNinmeiParam&) { return false; });
    // Runs the candidate itself and not the executor. The snapshot is taken after Refresh, so an
    // empty delta shows that the cancelled dialog changed no record.
    CCmdJuushinNinmeiParam p;
    p.actorId = W::kCao;
    p.Refresh();
    CRecordSnapshot before;
    before.Take();
    EXPECT_FALSE(p.Run());
    EXPECT_TRUE(before.Delta().empty());
}

// The computer's Cao seats Li, the player's officer, who stands in Chenliu: 987 brings the news and
// the fanfare plays.
TEST_F(AppointmentTest, TheNewsOfAComputerHeadsChoiceIsBrought) {
    world.SetPlayer(W::kLi);
    ASSERT_TRUE(Seat({W::kXun, W::kLi, kNone}));
    const std::vector<std::string> log = TakeMessageLog();
    EXPECT_TRUE(Logged(log, "Speaker 987 M11346") && Logged(log, "Speaker 987 M11348"));
    EXPECT_TRUE(Logged(log, "Wait M11384"));
    // The still list is compared as a whole, so an additional, missing or reordered picture fails.
    // The checks through Logged allow other lines in between.
    EXPECT_EQ(TakeStillWatch(), (std::vector<std::string>{"still 21 x3", "still 36 x1", "still 21 x1", "none x2"}));
    EXPECT_EQ(world.Officer(W::kLi).GetPost(), 2);
}

TEST_F(AppointmentTest, WhoMayChooseKeyRetainers) {
    char reason[kCommandReasonSize];
    EXPECT_FALSE(CCmdJuushinNinmeiExec::CanExecute(W::kCao, reason)) << "nobody of rank";
    EXPECT_STREQ(reason, "M11342");
    // This merit makes Bian eligible, and the same question for Cao turns from refused to allowed.
    // Bian himself is refused with an empty text, so a refusal does not always bring an
    // explanation. The lock then wins although an eligible officer exists.
    world.Officer(W::kBian).merit = 20000;
    EXPECT_TRUE(CCmdJuushinNinmeiExec::CanExecute(W::kCao, reason));
    EXPECT_FALSE(CCmdJuushinNinmeiExec::CanExecute(W::kBian, reason)) << "no head";
    EXPECT_STREQ(reason, "");
    world.SetLock(command_lock::kSeniorRetainer, true);
    EXPECT_FALSE(CCmdJuushinNinmeiExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "LOCKED");
}

}  // namespace
}  // namespace zorel::test
