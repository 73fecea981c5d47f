// The governor and the viceroy: who may appoint, how the player's officer hears of a computer
// appointer's choice, and the post given whether or not the story events let the words through.
#include "command/head_appointments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "command/command_frame.h"
#include "command/command_trace.h"
#include "events/story/event_runner.h"
#include "rules/gundan_rules.h"
#include "sound/jingle.h"
#include "tests/rules/command_fixture.h"
#include "ui/system/message_win.h"
#include "dialogs/taishu_ninmei_dlg.h"
#include "dialogs/totoku_ninmei_dlg.h"
#include "tests/support/still_watch.h"
#include "ui/system/still_bg_win_mgr.h"

namespace zorel::test {
namespace {

using W = World;
constexpr int kNone = TestWorld::kNone;

// Governor runs one whole appointment, and the other helpers read what it left in the history and
// the logs. Tests with several rows rewind the world themselves with a CRecordSnapshot.
class HeadAppointmentTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages{{12528, "LOCKED"}};
        // Each text is its own id, so a log or history line names the message used; the lock's
        // text stands apart as LOCKED.
        for (int id = 11290; id <= 11340; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.AddReservedSpeakers();
        // Wei gets two corps and Shu one, and the viceroy's refusals depend on this: Liu has no
        // corps besides his own to give away.
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        (void)world.Force(W::kShu).gundanList.Add(W::kShuMain);
        for (const int corps : {W::kWeiMain, W::kWeiEast, W::kShuMain}) RebuildGundanCityList(&world.Corps(corps));
        // Of rank to govern.
        for (const int id : {W::kXun, W::kLi}) world.Officer(id).merit = 20000;
        zorel::test::BeginStillWatchCase();
        GetJingleLog().clear();
        ResetEventRunner();
        StartMessageLog();
    }
    void TearDown() override {
        StopMessageLog();
        // The doubles installed by a test or by Governor stay in place until they are taken out
        // here.
        InstallTaishuNinmeiDialogDouble(nullptr);
        InstallTotokuNinmeiDialogDouble(nullptr);
        zorel::test::EndStillWatchCase();
        // The last row of the governor's modes leaves the story events held as running, which
        // would silence the words of a later test.
        ResetEventRunner();
        CommandRulesTest::TearDown();
    }

    // Cao makes the officer governor of the city, as the computer's choice (or the player's with
    // his dialog answered OK).
    bool Governor(int officer, int city, std::uint8_t noDialog = 0) {
        CCmdTaishuNinmeiParam a;
        a.actorId = W::kCao;
        a.targetBushouId = officer;
        a.targetCityId = city;
        a.noDialog = noDialog;
        // Refresh works out the mode from the actor, officer, city and current player, so the
        // fields are filled first and the player must be set before Governor is called.
        a.Refresh();
        CCmdTaishuNinmeiExec b;
        b.CopyFrom(a);
        b.Init();
        // The double answers OK without touching the choice, so the officer and city given above
        // stand even if the dialog is asked.
        InstallTaishuNinmeiDialogDouble([](CCmdTaishuNinmeiParam&) { return true; });
        const bool ran = b.Run();
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
        return ran;
    }
    [[nodiscard]] std::string NewestHistory() {
        const CGame& g = world.Game();
        // With an empty history there is no newest entry to read, so the answer is an empty text.
        return g.state.jishouCount == 0 ? "" : g.jishous[static_cast<std::size_t>(g.state.jishouNewest)].text.data();
    }
    // Whether an entry with the text was written since the count.
    [[nodiscard]] bool WroteSince(int count, const std::string& text) {
        const CGame& g = world.Game();
        // Goes from the oldest new entry to the newest. With a count of 5 before and 7 now, n runs
        // 1, 0; with nothing written it starts at -1 and the loop is skipped. This relies on
        // jishouCount growing by one with each entry.
        for (int n = g.state.jishouCount - count - 1; n >= 0; --n) {
            // The history is a ring of 2000 entries, and adding 2000 keeps the dividend from going
            // negative: with the newest at 0 and n = 1 the index is 1999.
            const int at = (g.state.jishouNewest - n + 2000) % 2000;
            if (text == g.jishous[static_cast<std::size_t>(at)].text.data()) return true;
        }
        return false;
    }
    // Compares whole lines, so the speaker's id has to be right as well as the message.
    [[nodiscard]] static bool Logged(const std::vector<std::string>& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

TEST_F(HeadAppointmentTest, WhoMayAppoint) {
    char reason[kCommandReasonSize];
    // Wei East holds Puyang alone, Xiahou its governor and Dian: one candidate.
    EXPECT_FALSE(CCmdTaishuNinmeiExec::CanExecute(W::kXiahou, reason));
    EXPECT_STREQ(reason, "M11314");
    EXPECT_TRUE(CCmdTaishuNinmeiExec::CanExecute(W::kCao, reason));

    EXPECT_FALSE(CCmdTotokuNinmeiExec::CanExecute(W::kLiu, reason)) << "Shu has only its ruler's corps";
    EXPECT_STREQ(reason, "M11290");
    // Wei has a second corps, so this refusal gives a different reason from Shu's: there a corps
    // was lacking, here an officer of rank to lead it.
    EXPECT_FALSE(CCmdTotokuNinmeiExec::CanExecute(W::kCao, reason)) << "nobody of rank in Wei East";
    EXPECT_STREQ(reason, "M11291");
    world.Officer(W::kDian).merit = 20000;
    EXPECT_TRUE(CCmdTotokuNinmeiExec::CanExecute(W::kCao, reason));
    // Set after a check that passed, so the refusal that follows can come from the lock alone.
    world.SetLock(command_lock::kViceroy, true);
    EXPECT_FALSE(CCmdTotokuNinmeiExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "LOCKED");
}

// The computer's Cao names governors; each row is how the player's officer is concerned.
TEST_F(HeadAppointmentTest, TheGovernorsModesForThePlayersOfficer) {
    CRecordSnapshot start;
    start.Take();
    // The mode follows the player's part: 1 when he is appointed, 2 when he already governs a city
    // and gets another, 3 when he loses his post to someone else, 4 when he is none of these. The
    // last row repeats the first during story events: the mode stays 1, but no words or history
    // come.
    const struct {
        const char* name;
        int player, officer, city, mode;
        bool busy;
        std::vector<std::string> said;
        const char* history;
    } cases[] = {
        {"made governor, in person", W::kBian, W::kBian, W::kChenliu, 1, false,
         {"Speaker 10 M11316", "Speaker 10 M11317", "Speaker 16 M11318", "Wait M11340"}, "M11322"},
        {"a governor given another city, apart", W::kCaoRen, W::kCaoRen, W::kXuchang, 2, false,
         {"Speaker 987 M11325", "Speaker 14 M11326", "Wait M11340"}, "M11327"},
        {"the governor replaced", W::kCaoRen, W::kLi, W::kChenliu, 3, false, {"Speaker 987 M11329"}, "M11330"},
        {"not concerned", W::kXiahou, W::kLi, W::kChenliu, 4, false, {}, nullptr},
        {"made governor while the story events run", W::kBian, W::kBian, W::kChenliu, 1, true, {}, nullptr},
    };
    for (const auto& c : cases) {
        // Undoes the appointment of the row before. Without it the second row would start with
        // Bian governing Chenliu instead of Cao Ren.
        start.RestoreWithCorps();
        world.SetPlayer(c.player);
        HoldEventRunning(c.busy);
        // A separate parameter block to look at the mode, since Governor keeps its own to itself.
        CCmdTaishuNinmeiParam probe;
        probe.actorId = W::kCao;
        probe.targetBushouId = c.officer;
        probe.targetCityId = c.city;
        probe.Refresh();
        EXPECT_EQ(probe.mode, c.mode) << c.name;
        const int before = world.Game().state.jishouCount;
        ASSERT_TRUE(Governor(c.officer, c.city)) << c.name;
        const std::vector<std::string> log = TakeMessageLog();
        // The listed lines must be present, though others may stand between them; a row with an
        // empty list demands an empty log instead.
        for (const std::string& line : c.said) EXPECT_TRUE(Logged(log, line)) << c.name << ": " << line;
        if (c.said.empty()) {
            EXPECT_TRUE(log.empty()) << c.name;
        }
        if (c.history != nullptr) {
            EXPECT_EQ(NewestHistory(), c.history) << c.name;
        } else {
            // A null history means that nothing may be written, which the unchanged count shows.
            EXPECT_EQ(world.Game().state.jishouCount, before) << c.name;
        }
        EXPECT_EQ(world.City(c.city).taishuId, c.officer) << c.name << ": the post is given all the same";
        // Post 8 is the governor's, whereas the viceroy in the last test holds post 4.
        EXPECT_EQ(world.Officer(c.officer).GetPost(), 8) << c.name;
    }
    // The jingle log was last emptied in SetUp, so it gathers the sounds of all the rows.
    EXPECT_TRUE(Logged(GetJingleLog(), "EndJingle")) << "the governor given another city";
}

// Another's appointment told to the player's officer: (a) an officer of his city, (b) the new
// governor of the city he lives in, (c) a key retainer of his corps; the no-dialog flag silences
// (a) and (c).
TEST_F(HeadAppointmentTest, TheAppointmentReportedToThePlayersOfficer) {
    // Moved before the snapshot is taken, so that every restore keeps Dian in Puyang.
    world.Officer(W::kDian).SetPresentCityId(W::kPuyang);
    CRecordSnapshot start;
    start.Take();
    // The rows come in pairs that differ in the no-dialog flag alone: it silences the report in
    // (a) and (c), while Bian in (b) hears of the new governor of his city either way.
    const struct {
        const char* name;
        int player, officer, city;
        std::uint8_t noDialog;
        bool told;
    } cases[] = {
        {"(a) Li of Cao Ren's Chenliu", W::kCaoRen, W::kLi, W::kXuchang, 0, true},
        {"(a) without dialog", W::kCaoRen, W::kLi, W::kXuchang, 1, false},
        {"(b) Bian of Xuchang", W::kBian, W::kPi, W::kXuchang, 0, true},
        {"(b) without dialog", W::kBian, W::kPi, W::kXuchang, 1, true},
        {"(c) Dian of Xiahou's corps", W::kXiahou, W::kDian, W::kChenliu, 0, true},
        {"(c) without dialog", W::kXiahou, W::kDian, W::kChenliu, 1, false},
    };
    for (const auto& c : cases) {
        start.RestoreWithCorps();
        world.SetPlayer(c.player);
        ASSERT_TRUE(Governor(c.officer, c.city, c.noDialog)) << c.name;
        const std::vector<std::string> log = TakeMessageLog();
        EXPECT_EQ(Logged(log, "Speaker 971 M11338"), c.told) << c.name;
        // The rewind at the top of the loop matters here: the entry of a row that was told would
        // otherwise still be the newest in the silent row after it.
        EXPECT_EQ(NewestHistory() == "M11339", c.told) << c.name;
        EXPECT_EQ(world.City(c.city).taishuId, c.officer) << c.name;
    }
}

// The player's Cao names Li governor of Chenliu in his dialog; the computer's choice of the same
// changes the same records.
TEST_F(HeadAppointmentTest, ThePlayersDialogAndTheComputerAppointAlike) {
    CRecordSnapshot start;
    start.Take();
    world.SetPlayer(W::kCao);
    CCmdTaishuNinmeiParam a;
    a.actorId = W::kCao;
    a.Refresh();
    CCmdTaishuNinmeiExec b;
    b.CopyFrom(a);
    b.Init();
    // Mode 0 is the player making the appointment himself, the one case here that takes its
    // officer and city from the dialog.
    EXPECT_EQ(b.mode, 0);
    EXPECT_GT(b.bushouList.size(), 1u);
    // Fills in the choice as a player would: neither officer nor city was set before Run, so the
    // appointment rests on these two values.
    InstallTaishuNinmeiDialogDouble([](CCmdTaishuNinmeiParam& p) {
        p.targetCityId = W::kChenliu;
        p.targetBushouId = W::kLi;
        return true;
    });
    ASSERT_TRUE(b.Run());
    EXPECT_TRUE(Logged(TakeMessageLog(), "Speaker 971 M11336")) << "Li stands in Chenliu";
    EXPECT_EQ(NewestHistory(), "M11337");
    std::vector<std::string> dialog;
    // History lines are left out of the comparison, because the player's appointment writes M11337
    // while one that doesn't concern any player writes nothing.
    for (const std::string& line : start.Delta())
        if (line.find("jishou") == std::string::npos) dialog.push_back(line);
    // Both appointments must start from the same records, or the second delta would also hold the
    // changes of the first.
    start.RestoreWithCorps();
    world.SetPlayer(kNone);
    ASSERT_TRUE(Governor(W::kLi, W::kChenliu));
    // Two empty deltas would also be equal, so this makes sure that the appointment changed
    // something.
    EXPECT_FALSE(dialog.empty());
    EXPECT_EQ(start.Delta(), dialog);
}

// The governor's candidates: those with a key-retainer skill first (one of class 3 counts as
// none), then the higher ability sum.
TEST_F(HeadAppointmentTest, TheGovernorsCandidatesWithAKeyRetainerSkillComeFirstThenTheAbler) {
    // Skill 0 gets a class that counts and skill 1 the class 3 that does not, so two officers with
    // a skill end up in different groups.
    world.Game().juushinSkills[0].value = 2;
    world.Game().juushinSkills[1].value = 3;
    const struct {
        int officer;
        int skill;  // the key-retainer skill id (255 none)
        int ability;
    } officers[] = {
        {W::kCaoRen, 0, 50},  // a skill, less able
        {W::kXun, 255, 50},   // no skill, less able
        {W::kDian, 255, 90},  // no skill, able
        {W::kXiahou, 1, 91},  // a skill of class 3: none, ablest
    };
    CCmdTaishuNinmeiParam p;
    for (const auto& o : officers) {
        CBushou& b = world.Officer(o.officer);
        b.juushinSkillId = static_cast<std::uint8_t>(o.skill);
        // All abilities get the same number, so the order of the sums is the order of the numbers
        // in the table.
        b.ability.fill(static_cast<std::uint8_t>(o.ability));
        b.baseAbility = b.ability;
        (void)p.bushouList.push_back(&b);
    }
    p.SortCandidates();
    std::vector<int> order;
    for (const CBushou* b : p.bushouList) order.push_back(b->id);
    // Cao Ren leads with 50 because his skill counts. The rest go by ability, 91, 90 and 50, so
    // Xiahou moves from last place in the input to second.
    EXPECT_EQ(order, (std::vector<int>{W::kCaoRen, W::kXiahou, W::kDian, W::kXun}));
}

TEST_F(HeadAppointmentTest, TheViceroyTakesTheCorps) {
    // Without this merit nobody in Wei East has the rank, as the first test shows. It is set
    // before the snapshot so that the restores keep it.
    world.Officer(W::kDian).merit = 20000;
    world.Officer(W::kDian).SetPresentCityId(W::kPuyang);
    CRecordSnapshot start;
    start.Take();
    const struct {
        const char* name;
        int player;
        std::vector<std::string> said;
        const char* history;
    } cases[] = {
        {"the player's ruler", W::kCao, {"Speaker 971 M11297"}, "M11298"},
        {"the leader replaced", W::kXiahou, {"Speaker 987 M11301"}, "M11310"},
        {"the player's officer appointed", W::kDian, {"Speaker 987 M11306", "Speaker 987 M11307", "Wait M11313"}, "M11311"},
        {"not concerned", W::kLiu, {}, nullptr},
    };
    for (const auto& c : cases) {
        start.RestoreWithCorps();
        world.SetPlayer(c.player);
        CCmdTotokuNinmeiParam a;
        a.actorId = W::kCao;
        a.Refresh();
        CCmdTotokuNinmeiExec b;
        b.CopyFrom(a);
        b.Init();
        if (b.mode == 0) {
            EXPECT_EQ(b.targetGundanId, W::kWeiEast) << "the one corps offered is preset";
            // The double picks the officer alone; the corps stays the one that was preset.
            InstallTotokuNinmeiDialogDouble([](CCmdTotokuNinmeiParam& p) {
                p.targetBushouId = W::kDian;
                return true;
            });
        } else {
            // For the computer's choice no dialog runs, so corps and officer are filled in
            // directly, after Init and before Run.
            b.targetGundanId = W::kWeiEast;
            b.targetBushouId = W::kDian;
        }
        const int before = world.Game().state.jishouCount;
        ASSERT_TRUE(b.Run()) << c.name;
        const std::vector<std::string> log = TakeMessageLog();
        for (const std::string& line : c.said) EXPECT_TRUE(Logged(log, line)) << c.name << ": " << line;
        if (c.history != nullptr) {
            // Looks through all entries written since the count, as the expected one need not be
            // the newest.
            EXPECT_TRUE(WroteSince(before, c.history)) << c.name;
        } else {
            EXPECT_EQ(world.Game().state.jishouCount, before) << c.name;
        }
        EXPECT_EQ(world.Officer(W::kDian).GetPost(), 4) << c.name;
        // The corps changes hands in every row, whether or not the player was told.
        EXPECT_EQ(world.Corps(W::kWeiEast).GetLeaderId(), W::kDian) << c.name;
        EXPECT_TRUE(WorldIsConsistent(world.Game())) << c.name;
    }
}

}  // namespace
}  // namespace zorel::test
