// The transfer order: who may give it, the plan's moves with the key retainers they separate, the
// words of the player's order, of the order that moves the player's officer and of the report to
// a player's officer whose city or corps the order touches.
#include "command/transfer_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "command/command_frame.h"
#include "command/command_trace.h"
#include "dialogs/idou_meirei_dlg.h"
#include "dialogs/idou_teian_dlg.h"
#include "events/story/event_runner.h"
#include "rules/bushou_relations.h"
#include "rules/gundan_rules.h"
#include "rules/transfer_rules.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "tests/rules/command_fixture.h"
#include "ui/system/message_win.h"

namespace zorel::test {
namespace {

using W = World;

class TransferOrderTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages{{12528, "LOCKED"}};
        for (int id = 11385; id <= 11427; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        LoadMessages(messages);
        world.AddReservedSpeakers();
        for (const int corps : {W::kWeiMain, W::kWeiEast}) (void)world.Force(W::kWei).gundanList.Add(corps);
        (void)world.Force(W::kShu).gundanList.Add(W::kShuMain);
        MarkBushouPairAcquainted(W::kCao, W::kXun);
        ResetEventRunner();
        StartMessageLog();
        StartCommandTrace();
    }
    void TearDown() override {
        StopCommandTrace();
        StopMessageLog();
        InstallIdouMeireiDialogDouble(nullptr);
        ResetEventRunner();
        CommandRulesTest::TearDown();
    }

    struct Move {
        int officer, city;
    };
    // Cao's order with the moves planned, by the dialog when he is the player's officer, else by
    // the computer's own assignment.
    bool Order(std::vector<Move> moves, std::uint8_t silent = 0) {
        CCmdIdouMeireiParam a;
        a.SetActor(W::kCao);
        a.Refresh();
        const auto plan = [this, moves](CCmdIdouMeireiParam& p) {
            for (const Move& m : moves) {
                std::vector<CBushou*> together{&world.Officer(m.officer)};
                for (const Move& other : moves)
                    if (other.city == m.city && other.officer != m.officer) together.push_back(&world.Officer(other.officer));
                p.AssignToCity(together, m.city);
            }
        };
        if (a.mode == 0) {
            InstallIdouMeireiDialogDouble([plan](CCmdIdouMeireiParam& candidate) {
                plan(candidate);
                return true;
            });
        } else {
            plan(a);
        }
        a.silent = silent;
        CCmdIdouMeireiExec b;
        b.CopyFrom(a);
        const bool ran = b.Run();
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
        return ran;
    }
    [[nodiscard]] std::vector<std::string> Transfers() {
        std::vector<std::string> out;
        for (const std::string& line : TakeCommandTrace())
            if (line.rfind("Transfer", 0) == 0) out.push_back(line);
        return out;
    }
    [[nodiscard]] static bool Logged(const std::vector<std::string>& log, const std::string& line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    [[nodiscard]] std::string NewestHistory() {
        const CGame& g = world.Game();
        return g.state.jishouCount == 0 ? "" : g.jishous[static_cast<std::size_t>(g.state.jishouNewest)].text.data();
    }
};

TEST_F(TransferOrderTest, WhoMayOrderTransfers) {
    char reason[kCommandReasonSize];
    EXPECT_TRUE(CCmdIdouMeireiExec::CanExecute(W::kCao, reason));
    RebuildGundanCityList(&world.Corps(W::kWeiMain));
    const struct {
        int officer;
        const char* reason;
    } refused[] = {
        {W::kLiu, "M11385"},  // Shu has one city
        {W::kXun, "M11386"},  // neither ruler nor corps leader: nobody to move
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(CCmdIdouMeireiExec::CanExecute(r.officer, reason)) << r.officer;
        EXPECT_STREQ(reason, r.reason);
    }
    world.SetLock(command_lock::kTransferOrder, true);
    EXPECT_FALSE(CCmdIdouMeireiExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "LOCKED");
}

// Xun, a key retainer of the force, and Li, Chenliu's key retainer, sent away from their
// superiors lose their posts before anyone moves; Xun going along with Cao keeps his. The movers
// go in ascending post, not in the plan's order.
TEST_F(TransferOrderTest, SeparatedKeyRetainersLoseTheirPostFirst) {
    world.SetPlayer(TestWorld::kNone);
    CRecordSnapshot start;
    start.Take();
    ASSERT_TRUE(Order({{W::kXun, W::kChenliu}, {W::kLi, W::kXuchang}}));
    EXPECT_EQ(world.Officer(W::kXun).GetPost(), 12);
    EXPECT_EQ(world.Officer(W::kLi).GetPost(), 12);
    EXPECT_EQ(world.Officer(W::kLi).GetCityId(), W::kXuchang);
    EXPECT_EQ(world.Force(W::kWei).juushinId[0], kNoId16);
    // Both of post 12 by then: the plan's order, Xuchang's officers first.
    EXPECT_EQ(Transfers(), (std::vector<std::string>{"Transfer 11 1", "Transfer 15 0"}));

    start.RestoreWithCorps();
    ASSERT_TRUE(Order({{W::kCao, W::kChenliu}, {W::kXun, W::kChenliu}, {W::kBian, W::kChenliu}, {W::kCaoRen, W::kXuchang}}));
    EXPECT_EQ(world.Officer(W::kXun).GetPost(), 1) << "his superior went along";
    EXPECT_EQ(Transfers(),
              (std::vector<std::string>{"Transfer 10 1", "Transfer 11 1", "Transfer 14 0", "Transfer 16 1"}));
}

TEST_F(TransferOrderTest, TheHighestPlacedOtherMoverAnswersThePlayer) {
    world.SetPlayer(W::kCao);
    CRecordSnapshot start;
    start.Take();
    StartSoundLog();
    ASSERT_TRUE(Order({{W::kCao, W::kChenliu}, {W::kBian, W::kChenliu}, {W::kXun, W::kChenliu}}));
    const std::vector<std::string> sound = TakeSoundLog();
    std::vector<std::string> log = TakeMessageLog();
    EXPECT_TRUE(Logged(sound, "Voice 117 11 10")) << "Xun, post 1, answers; the ruler himself goes last";
    EXPECT_TRUE(Logged(log, "Speaker 11 M11401"));
    EXPECT_EQ(NewestHistory(), "M11404");

    // Alone: nobody answers, the history still tells of it.
    start.RestoreWithCorps();
    ASSERT_TRUE(Order({{W::kCao, W::kChenliu}}));
    log = TakeMessageLog();
    EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Speaker", 0) == 0; }));
    EXPECT_EQ(NewestHistory(), "M11403");
    StopSoundLog();

    // The player's order without the dialog records only.
    start.RestoreWithCorps();
    CCmdIdouMeireiParam quiet;
    quiet.noDialog = 1;
    quiet.SetActor(W::kCao);
    quiet.Refresh();
    EXPECT_EQ(quiet.mode, 2);
}

TEST_F(TransferOrderTest, TheOrderThatMovesThePlayersOfficerIsToldHim) {
    world.SetPlayer(W::kBian);
    CRecordSnapshot start;
    start.Take();
    const struct {
        bool apart;
        const char* first;
        const char* answer;
    } cases[] = {{false, "Speaker 10 M11387", "Speaker 16 M11388"}, {true, "Speaker 971 M11389", "Speaker 16 M11390"}};
    for (const auto& c : cases) {
        start.RestoreWithCorps();
        if (c.apart) world.Officer(W::kCao).SetPresentCityId(W::kPuyang);
        ASSERT_TRUE(Order({{W::kBian, W::kChenliu}}));
        const std::vector<std::string> log = TakeMessageLog();
        EXPECT_TRUE(Logged(log, c.first) && Logged(log, c.answer)) << c.first;
        EXPECT_EQ(NewestHistory(), "M11391");
        EXPECT_EQ(world.Officer(W::kBian).GetCityId(), W::kChenliu);
    }
}

// Cao Ren, the player's officer, governs Chenliu: a computer order that moves Li out of it is
// reported, unless the story events are busy or the order is silent.
TEST_F(TransferOrderTest, TheGovernorHearsOfMovesOutOfHisCity) {
    world.SetPlayer(W::kCaoRen);
    CRecordSnapshot start;
    start.Take();
    const struct {
        const char* name;
        bool busy;
        std::uint8_t silent;
        bool reported;
    } cases[] = {{"reported", false, 0, true}, {"busy", true, 0, false}, {"silent", false, 1, false}};
    for (const auto& c : cases) {
        start.RestoreWithCorps();
        HoldEventRunning(c.busy);
        const int before = world.Game().state.jishouCount;
        ASSERT_TRUE(Order({{W::kLi, W::kXuchang}}, c.silent)) << c.name;
        const std::vector<std::string> log = TakeMessageLog();
        EXPECT_EQ(Logged(log, "Message M11405"), c.reported) << c.name;
        EXPECT_EQ(world.Game().state.jishouCount, before + (c.reported ? 1 : 0)) << c.name;
        EXPECT_EQ(world.Officer(W::kLi).GetCityId(), W::kXuchang) << "the move is made all the same";
    }
}

// The same plan by the player's dialog and by the computer's assignment moves the same officers.
TEST_F(TransferOrderTest, TheDialogAndTheComputerMoveAlike) {
    CRecordSnapshot start;
    start.Take();
    world.SetPlayer(W::kCao);
    ASSERT_TRUE(Order({{W::kBian, W::kChenliu}, {W::kLi, W::kPuyang}}));
    std::vector<std::string> dialog;
    for (const std::string& line : start.Delta())
        if (line.find("jishou") == std::string::npos) dialog.push_back(line);
    start.RestoreWithCorps();
    world.SetPlayer(TestWorld::kNone);
    ASSERT_TRUE(Order({{W::kBian, W::kChenliu}, {W::kLi, W::kPuyang}}));
    EXPECT_FALSE(dialog.empty());
    EXPECT_EQ(start.Delta(), dialog);

    // Cancelled: nothing moves.
    start.RestoreWithCorps();
    world.SetPlayer(W::kCao);
    CCmdIdouMeireiParam p;
    p.SetActor(W::kCao);
    p.Refresh();
    InstallIdouMeireiDialogDouble([](CCmdIdouMeireiParam&) { return false; });
    CRecordSnapshot before;
    before.Take();
    EXPECT_FALSE(p.Run());
    EXPECT_TRUE(before.Delta().empty());
}

}  // namespace
}  // namespace zorel::test

namespace zorel::test {
namespace {

class TransferProposalTest : public TransferOrderTest {
protected:
    void TearDown() override {
        InstallIdouTeianDialogDouble(nullptr);
        TransferOrderTest::TearDown();
    }
    // By default Li, Chenliu's key retainer, proposes his own move to Xuchang, whose corps is his
    // own: Cao, its leader, decides.
    [[nodiscard]] CCmdIdouTeianExec Proposal(int officer = W::kLi, int city = W::kXuchang) {
        CCmdIdouTeianParam a;
        a.actorId = officer;
        a.targetCityId = city;
        a.targetBushouId = officer;
        std::vector<CCity*> cities;
        ListBushouCommandCities(cities, officer);
        a.cityList.AssignFrom(cities);
        a.Refresh();
        CCmdIdouTeianExec b;
        b.CopyFrom(a);
        b.Init();
        return b;
    }
    [[nodiscard]] int Intimacy(int a, int b) { return world.Officer(a).intimacy[static_cast<std::size_t>(b)]; }
    [[nodiscard]] int HistoryHolds(const std::string& text) {
        const auto& entries = world.Game().jishous;
        return static_cast<int>(
            std::count_if(entries.begin(), entries.end(), [&text](const CJishou& e) { return text == e.text.data(); }));
    }
};

TEST_F(TransferProposalTest, WhoMayPropose) {
    char reason[kCommandReasonSize];
    EXPECT_TRUE(CCmdIdouTeianExec::CanExecute(W::kLi, reason)) << "an officer proposes his own move";
    EXPECT_TRUE(CCmdIdouTeianExec::CanExecute(W::kXiahou, reason)) << "a corps leader pulls officers in";
    // Cao Ren governs Chenliu: his corps' other cities are the sources, and none is listed in the
    // corps until its city list is built.
    EXPECT_FALSE(CCmdIdouTeianExec::CanExecute(W::kCaoRen, reason));
    EXPECT_STREQ(reason, "M11409");
    world.SetLock(command_lock::kTransferProposal, true);
    EXPECT_FALSE(CCmdIdouTeianExec::CanExecute(W::kLi, reason));
    EXPECT_STREQ(reason, "LOCKED");
}

// Who decides another officer's proposal, and whether the player's officer is asked: a corps
// leader asks the ruler, a governor his corps' leader; Dian is made Puyang's governor under the
// corps leader Xiahou, and proposes a move to Xuchang of the ruler's own corps.
TEST_F(TransferProposalTest, TheApproverAndTheModeFollowThePosts) {
    world.MakeTaishu(W::kPuyang, W::kDian);
    const struct {
        const char* what;
        int actor, city, player;
        int mode, approver;
    } cases[] = {
        {"a corps leader asks the player's ruler", W::kXiahou, W::kXuchang, W::kCao, 1, W::kCao},
        {"a corps leader asks a computer ruler", W::kXiahou, W::kXuchang, W::kDian, 2, W::kCao},
        {"a governor asks the player's corps leader", W::kDian, W::kXuchang, W::kXiahou, 1, W::kXiahou},
        {"a governor's move into the ruler's corps reaches the player's ruler", W::kDian, W::kXuchang, W::kCao, 1,
         W::kXiahou},
        {"a governor's move within his corps leaves the player's ruler out", W::kDian, W::kPuyang, W::kCao, 2, W::kXiahou},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world.SetPlayer(c.player);
        CCmdIdouTeianParam p;
        p.actorId = c.actor;
        p.targetCityId = c.city;
        p.Refresh();
        EXPECT_EQ(p.mode, c.mode);
        EXPECT_EQ(p.approverId, c.approver);
    }
}

// The player's proposal decided by the computer superior Cao: Pi, his son, may come to Chenliu;
// Li may not leave Chenliu, which has fewer officers than the corps' cities on average.
TEST_F(TransferProposalTest, TheSuperiorAcceptsOrRefusesThePlayersProposal) {
    InstallIdouTeianDialogDouble([](CCmdIdouTeianParam&) { return true; });
    const struct {
        int officer, from, to;
        bool accepted;
        const char* said;
    } cases[] = {
        {W::kPi, W::kXuchang, W::kChenliu, true, "Speaker 10 M11418"},  // with Cao: face to face
        {W::kLi, W::kChenliu, W::kXuchang, false, "Speaker 971 M11422"},
    };
    for (const auto& c : cases) {
        world.SetPlayer(c.officer);
        CCmdIdouTeianExec p = Proposal(c.officer, c.to);
        ASSERT_EQ(p.mode, 0);
        ASSERT_EQ(p.approverId, W::kCao);
        const int intimacy = Intimacy(c.officer, W::kCao);
        const int told = HistoryHolds("M11420");
        StartSoundLog();
        EXPECT_EQ(p.Run(), c.accepted) << c.officer;
        const std::vector<std::string> sound = TakeSoundLog();
        StopSoundLog();
        EXPECT_EQ(Intimacy(c.officer, W::kCao) > intimacy, c.accepted);
        EXPECT_EQ(Intimacy(c.officer, W::kCao) < intimacy, !c.accepted);
        EXPECT_EQ(Intimacy(W::kCao, c.officer), 0) << "one way only";
        EXPECT_EQ(HistoryHolds("M11420"), told + (c.accepted ? 1 : 0)) << "a refusal leaves no history";
        EXPECT_EQ(world.Officer(c.officer).GetCityId(), c.accepted ? c.to : c.from);
        EXPECT_TRUE(Logged(TakeMessageLog(), c.said)) << c.said;
        EXPECT_TRUE(Logged(sound, c.accepted ? "Se 8" : "Se 10"));
    }
}

TEST_F(TransferProposalTest, ThePlayerDecidesAsSuperiorOrTakesNoPart) {
    CRecordSnapshot start;
    start.Take();
    const struct {
        int player;
        bool ok;
        int mode;
        bool moved;
        const char* said;
    } cases[] = {
        {W::kCao, true, 1, true, "Speaker 10 M11424"},
        {W::kCao, false, 1, false, "Speaker 10 M11427"},
        {TestWorld::kNone, true, 2, false, nullptr},
    };
    for (const auto& c : cases) {
        start.RestoreWithCorps();
        world.SetPlayer(c.player);
        const bool ok = c.ok;
        InstallIdouTeianDialogDouble([ok](CCmdIdouTeianParam&) { return ok; });
        CCmdIdouTeianExec p = Proposal();
        ASSERT_EQ(p.mode, c.mode);
        EXPECT_EQ(p.fixedBushou, 1) << "a computer proposer's officer is fixed";
        CRecordSnapshot before;
        before.Take();
        const int told = HistoryHolds("M11425");
        EXPECT_EQ(p.Run(), c.moved);
        const std::vector<std::string> log = TakeMessageLog();
        if (c.said != nullptr) {
            EXPECT_TRUE(Logged(log, c.said)) << c.said;
        }
        EXPECT_EQ(world.Officer(W::kLi).GetCityId(), c.moved ? W::kXuchang : W::kChenliu);
        EXPECT_EQ(HistoryHolds("M11425"), told + (c.moved ? 1 : 0));
        if (c.moved) {
            EXPECT_GT(Intimacy(W::kCao, W::kLi), 0) << "approved: both ways";
        }
        if (c.mode == 2) {
            EXPECT_TRUE(before.Delta().empty()) << "mode 2 changes nothing";
        }
    }

    // A mode outside 0-2 moves him without a word.
    start.RestoreWithCorps();
    world.SetPlayer(TestWorld::kNone);
    CCmdIdouTeianExec p = Proposal();
    p.mode = 3;
    EXPECT_TRUE(p.Run());
    EXPECT_EQ(world.Officer(W::kLi).GetCityId(), W::kXuchang);
    EXPECT_TRUE(TakeMessageLog().empty());
}

}  // namespace
}  // namespace zorel::test
