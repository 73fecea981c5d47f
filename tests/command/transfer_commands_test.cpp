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
#include "events/event_runner.h"
#include "rules/bushou_relations.h"
#include "rules/gundan_rules.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "tests/rules/command_fixture.h"
#include "ui/message_win.h"
#include "ui/provisional_dialog_template.h"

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
        ClearProvisionalDialogScript();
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
            SetProvisionalDialogScript([plan](std::string_view, void* candidate) {
                plan(*static_cast<CCmdIdouMeireiParam*>(candidate));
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

    start.Restore();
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
    start.Restore();
    ASSERT_TRUE(Order({{W::kCao, W::kChenliu}}));
    log = TakeMessageLog();
    EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Speaker", 0) == 0; }));
    EXPECT_EQ(NewestHistory(), "M11403");
    StopSoundLog();

    // The player's order without the dialog records only.
    start.Restore();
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
        start.Restore();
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
        start.Restore();
        SetEventRunnerBusy(c.busy);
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
    start.Restore();
    world.SetPlayer(TestWorld::kNone);
    ASSERT_TRUE(Order({{W::kBian, W::kChenliu}, {W::kLi, W::kPuyang}}));
    EXPECT_FALSE(dialog.empty());
    EXPECT_EQ(start.Delta(), dialog);

    // Cancelled: nothing moves.
    start.Restore();
    world.SetPlayer(W::kCao);
    CCmdIdouMeireiParam p;
    p.SetActor(W::kCao);
    p.Refresh();
    SetProvisionalDialogScript([](std::string_view, void*) { return false; });
    CRecordSnapshot before;
    before.Take();
    EXPECT_FALSE(p.Run());
    EXPECT_TRUE(before.Delta().empty());
}

}  // namespace
}  // namespace zorel::test
