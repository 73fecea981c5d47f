/*
 * Runs a farming order from its candidate to its letter, with scripted dialog answers and with
 * speech, sounds and dialog calls read back from logs. The order tests share one path: a candidate
 * is filled, copied into the executing command and run. Whether the player is the head, the worker
 * or neither decides if the order passes in silence, is reviewed, or can be refused. The last two
 * tests leave the run aside and work on the candidate alone: its refresh from an actor or a
 * letter, and the sorting of its officers.
 */
#include "command/development_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/dev_order_dlg.h"
#include "rules/city_values.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;

// The farming order in Chenliu: its governor Cao Ren is the head, Li (its first key retainer)
// proposes and works.
class FarmingOrderTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        // Each text names its own message id, so a logged line shows which message was spoken.
        // 10578 and 10580 also print their first number, the reason of a refusal.
        for (int id = 10573; id <= 10589; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        messages[10578] = "M10578 r{i0}";
        messages[10580] = "M10580 r{i0}";
        LoadMessages(messages);
        // Known starting values: the tests measure the payment as 5000 minus what is left, and
        // farming at 0 leaves room for a gain.
        world.City(W::kChenliu).kin = 5000;
        world.City(W::kChenliu).nougyou = 0;
        world.SetDay(100);
        StartCallLog();
        ResetCommandLayerCounts();
    }
    void TearDown() override {
        StopCallLog();
        InstallDevelopmentDialogDouble(nullptr);
        CommandRulesTest::TearDown();
    }
    // The candidate as the menu builds it, copied and prepared as the driver runs it.
    bool RunOrder(int actor, int worker) {
        // The actor is who starts the order: the head when he commands, the worker himself when he
        // proposes. Officer and level must be set before Refresh, which works out amount, cost and
        // duration from them.
        CCmdNougyouParam param;
        param.actor = actor;
        param.city = W::kChenliu;
        param.workCode = 7;
        param.cities.push_back(&world.City(W::kChenliu));
        param.SetChosenOfficer(worker);
        param.level = 0;
        param.Refresh();
        // The run works on a copy, as in the game, so the candidate's fields must be complete
        // before CopyFrom, and Init comes after it.
        CCmdNougyouExec copy;
        copy.CopyFrom(param);
        copy.Init();
        return copy.Run();
    }
    // Queues the player's answers, one for each dialog opened. Once the queue is empty a further
    // dialog gets false, a cancel. The queue is held by a shared pointer because the installed
    // lambda outlives this call.
    void Answer(std::vector<bool> answers) {
        auto shared = std::make_shared<std::vector<bool>>(std::move(answers));
        InstallDevelopmentDialogDouble([shared](std::string_view, CCmdDevelopmentParam&) {
            if (shared->empty()) return false;
            const bool a = shared->front();
            shared->erase(shared->begin());
            return a;
        });
    }
    // Takes the message log, so a second call in a test returns just what was said since the
    // first.
    std::vector<std::string> Speakers() {
        std::vector<std::string> out;
        for (const std::string& line : TakeMessageLog())
            if (line.rfind("Speaker", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(FarmingOrderTest, AnOrderBetweenComputerOfficersWritesItsLetterSilently) {
    // Cao Ren's letter is looked up before the order: the order is written into this same record,
    // and Li must end up pointing at it.
    const int letter = FindBushouNinmujou(W::kCaoRen);
    ASSERT_GE(letter, 0);
    EXPECT_TRUE(RunOrder(W::kCaoRen, W::kLi));
    // No player is set and neither officer is one, so no words, sounds, dialogs or layer changes
    // may appear.
    EXPECT_TRUE(TakeMessageLog().empty());
    EXPECT_TRUE(TakeSoundLog().empty());
    EXPECT_EQ(GetCommandLayerCounts().hides, 0);
    EXPECT_EQ(GetCommandLayerCounts().shows, 0);
    EXPECT_TRUE(TakeCallLog().empty());
    const CNinmujou& l = world.Game().ninmujous[static_cast<std::size_t>(letter)];
    EXPECT_EQ(l.letterKind, 1);
    EXPECT_EQ(l.targetWord[0], 7);
    EXPECT_EQ(l.targetWord[1], W::kChenliu);
    EXPECT_EQ(l.bushouId[0], W::kLi);
    EXPECT_EQ(l.letterWordB, W::kCaoRen);
    EXPECT_EQ(l.letterByte, 100);
    EXPECT_EQ(world.Officer(W::kLi).ninmujouId, letter);
    // The 100 is the current day from SetUp, and letterWordA is counted on from it.
    EXPECT_EQ(l.letterValue, 100 + l.letterWordA);
    EXPECT_EQ(5000 - world.City(W::kChenliu).kin, l.targetWord[2]) << "the letter's cost is the gold paid";
}

TEST_F(FarmingOrderTest, CancelRefusalAndSuccessHideAndShowTheLayersOnce) {
    world.SetPlayer(W::kLi);
    Answer({false});
    // Li is both actor and worker: he proposes the work to his head, Cao Ren, and first confirms
    // it in the dialog.
    EXPECT_FALSE(RunOrder(W::kLi, W::kLi)) << "cancelled in the choosing dialog";
    EXPECT_EQ(TakeCallLog(), std::vector<std::string>{"Dialog CCmdNougyouDlgBase"});
    EXPECT_TRUE(Speakers().empty());
    EXPECT_EQ(world.City(W::kChenliu).kin, 5000);
    // The counts run on through the whole test, so they rise to 1, 2 and 3 with the three runs; a
    // path that hid the layers without showing them again would part the two numbers.
    EXPECT_EQ(GetCommandLayerCounts().hides, 1);
    EXPECT_EQ(GetCommandLayerCounts().shows, 1);

    // Reason 1: his pause day lies ahead.
    SetPlayerNextMissionDay(150);
    // The player agrees this time, so the refusal comes from the head. In the logs Li is 15 and
    // Cao Ren 14, and r1 is the reason.
    Answer({true});
    EXPECT_FALSE(RunOrder(W::kLi, W::kLi));
    EXPECT_EQ(Speakers(), (std::vector<std::string>{"Speaker 15 M10573", "Speaker 14 M10578 r1"}));
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Voice 120 15 14", "Se 10", "Voice 129 14 15"}));
    EXPECT_EQ(world.City(W::kChenliu).kin, 5000) << "no payment on a refusal";
    EXPECT_EQ(GetCommandLayerCounts().hides, 2);
    EXPECT_EQ(GetCommandLayerCounts().shows, 2);

    // The event flag approves at once.
    SetPlayerProposalApprovalOn(true);
    Answer({true});
    // Read before the run, since the approval itself raises it. The pause day of 150 still lies
    // ahead here, so the flag outranks it.
    const int intimacy = world.Officer(W::kLi).GetIntimacyRaw(W::kCaoRen);
    EXPECT_TRUE(RunOrder(W::kLi, W::kLi));
    // The rise of intimacy is told to the player: the head's notice and its sound effect 7.
    EXPECT_EQ(Speakers(), (std::vector<std::string>{"Speaker 15 M10573", "Speaker 14 M10575", "Speaker 14 "}));
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Voice 120 15 14", "Se 8", "Voice 128 14 15", "Se 7"}));
    EXPECT_GT(world.Officer(W::kLi).GetIntimacyRaw(W::kCaoRen), intimacy);
    EXPECT_EQ(GetCommandLayerCounts().hides, 3);
    EXPECT_EQ(GetCommandLayerCounts().shows, 3);
    EXPECT_LT(world.City(W::kChenliu).kin, 5000);
    // The gold that leaves the city goes to the player as the worker. The two sums agree because
    // his purse was empty before.
    EXPECT_EQ(world.Game().player.money, 5000 - world.City(W::kChenliu).kin) << "the worker's purse";
    SetPlayerProposalApprovalOn(false);
}

TEST_F(FarmingOrderTest, ThePlayerAsHeadRefusesAProposalAndPausesThatPostClass) {
    world.SetPlayer(W::kCaoRen);
    Answer({false});
    // The pause days of the four seats are kept, so that the loop below can tell the one that
    // moved from those that must not.
    std::array<int, 4> before{};
    for (int seat = 0; seat < 4; ++seat) before[static_cast<std::size_t>(seat)] = GetPlayerNextLetterDay(seat);
    EXPECT_FALSE(RunOrder(W::kLi, W::kLi));
    EXPECT_EQ(TakeCallLog(), std::vector<std::string>{"Dialog CCmdNougyouDlgBase"}) << "the review";
    EXPECT_EQ(Speakers(), (std::vector<std::string>{"Speaker 15 M10573", "Speaker 14 M10578 r0"}));
    int paused = 0;
    for (int seat = 0; seat < 4; ++seat)
        if (GetPlayerNextLetterDay(seat) != before[static_cast<std::size_t>(seat)]) {
            // Day 100 plus a pause of 90 days.
            EXPECT_EQ(GetPlayerNextLetterDay(seat), 190);
            ++paused;
        }
    EXPECT_EQ(paused, 1) << "only the proposer's post class";
    EXPECT_EQ(GetCommandLayerCounts().hides, 1);
    EXPECT_EQ(GetCommandLayerCounts().shows, 1);
}

TEST_F(FarmingOrderTest, AProposalFromAfarReachesThePlayersHeadByMessenger) {
    world.SetPlayer(W::kCaoRen);
    world.Officer(W::kCaoRen).locationKind = 0;  // not at home: the messenger 971 carries it
    world.Officer(W::kLi).SetPresentCityId(W::kXuchang);
    Answer({true});
    EXPECT_TRUE(RunOrder(W::kLi, W::kLi));
    EXPECT_EQ(TakeCallLog().front(), "Dialog CCmdNougyouDlgBase") << "the head's review";
    const std::vector<std::string> said = Speakers();
    ASSERT_GE(said.size(), 2u);
    // The messenger speaks 10574 where Li in person would speak 10573, and the head's answer is
    // voiced to 971 as well. Only the opening lines are compared, since more may follow.
    EXPECT_EQ(said[0], "Speaker 971 M10574");
    EXPECT_EQ(said[1], "Speaker 14 M10576");
    const std::vector<std::string> sounds = TakeSoundLog();
    ASSERT_GE(sounds.size(), 3u);
    EXPECT_EQ(sounds[0], "Voice 113 971 14");
    EXPECT_EQ(sounds[1], "Se 8");
    EXPECT_EQ(sounds[2], "Voice 128 14 971");
    // Puts both officers back where the fixture had them.
    world.Officer(W::kLi).SetPresentCityId(W::kChenliu);
    world.Officer(W::kCaoRen).locationKind = 1;
}

TEST_F(FarmingOrderTest, ThePlayerAsWorkerRefusesTheHeadsOrder) {
    world.SetPlayer(W::kLi);
    Answer({false});
    // This is the head's feeling towards the worker, the other direction from the one that rises
    // when a proposal is approved.
    const int intimacy = world.Officer(W::kCaoRen).GetIntimacyRaw(W::kLi);
    EXPECT_FALSE(RunOrder(W::kCaoRen, W::kLi));
    EXPECT_EQ(Speakers(), (std::vector<std::string>{"Speaker 14 M10581", "Speaker 15 M10586", "Speaker 14 M10589",
                                                    "Speaker 14 "}))
        << "the fall of the head's intimacy is told";
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Voice 120 14 15", "Voice 129 15 14", "Se 9"}));
    EXPECT_LT(world.Officer(W::kCaoRen).GetIntimacyRaw(W::kLi), intimacy);
    // Day 100 plus 30.
    EXPECT_EQ(GetPlayerNextMissionDay(), 130);
    EXPECT_EQ(world.City(W::kChenliu).kin, 5000);

    Answer({true});
    // The pause until day 130 is still running, yet the head's order goes through: it holds back
    // the player's own proposals, not orders given to him.
    EXPECT_TRUE(RunOrder(W::kCaoRen, W::kLi));
    EXPECT_EQ(Speakers(), (std::vector<std::string>{"Speaker 14 M10581", "Speaker 15 M10583"}));
    EXPECT_EQ(TakeSoundLog(), (std::vector<std::string>{"Voice 120 14 15", "Voice 117 15 14"}));
}

TEST_F(FarmingOrderTest, CandidateEdgeCases) {
    CCmdNougyouParam param;
    param.actor = W::kCaoRen;
    param.city = W::kChenliu;
    param.SetChosenOfficer(W::kLi);
    param.level = 2;
    const int ceiling = GetCityNougyouLimitById(W::kChenliu);
    // Leaves room for exactly 100, less than level 2 would bring, so the amount must be cut to the
    // room.
    world.City(W::kChenliu).nougyou = static_cast<std::uint16_t>(ceiling - 100);
    param.Refresh();
    EXPECT_EQ(param.amount, 100) << "not 120";
    EXPECT_EQ(param.room, 100);
    EXPECT_EQ(param.superior, W::kCaoRen);
    EXPECT_EQ(param.postKind, 1);

    world.City(W::kChenliu).nougyou = static_cast<std::uint16_t>(ceiling);
    param.level = 0;
    param.Refresh();
    // Even with nothing to gain, the work keeps one step, with its cost of 100 and duration of 50,
    // and does not fall to zero.
    EXPECT_EQ(param.steps, 1) << "a gain of 0";
    EXPECT_EQ(param.cost, 100);
    EXPECT_EQ(param.duration, 50);
    EXPECT_EQ(param.totalGain, 0);

    // Without an actor, Refresh clears the candidate, so the values from the steps above must not
    // survive.
    param.actor = -1;
    param.Refresh();
    EXPECT_EQ(param.postKind, 2) << "reset";
    EXPECT_EQ(param.city, -1);
    EXPECT_TRUE(param.chosen.empty());

    CNinmujou& letter = world.GiveLetter(600, 1, {W::kLi, W::kCaoRen, W::kXun});
    letter.letterWordB = W::kCaoRen;
    letter.targetWord = {7, W::kChenliu, 100, 1};
    letter.goalWord = {40, 0};
    // With a letter set, Refresh reads the candidate from it: the three officers from its slots,
    // the actor from letterWordB and the amount from goalWord[0]. The actor was -1 just before, so
    // Cao Ren can only come from the letter.
    param.letterId = 600;
    param.Refresh();
    EXPECT_EQ(param.chosen.size(), 3u);
    EXPECT_EQ(param.eligible.size(), 3u);
    EXPECT_EQ(param.chosen[2], Rec(W::kXun));
    EXPECT_EQ(param.dialogStep, 3);
    EXPECT_EQ(param.fixed, 1);
    EXPECT_EQ(param.postKind, -1);
    EXPECT_EQ(param.amount, 40);
    EXPECT_EQ(param.actor, W::kCaoRen);
    // The officers are freed from the letter before it is cleared, so none is left pointing at an
    // empty record.
    for (int id : {W::kLi, W::kCaoRen, W::kXun}) world.Officer(id).ninmujouId = -1;
    letter.Clear();
}

// The open dialog that answers the cost and total-gain columns for the sort.
class FiguresDlg : public CCmdDlgBase {
public:
    std::map<int, std::pair<int, int>> figures;  // officer: cost, total gain
    // Column 152 is the cost and 154 the total gain. The number goes to key for sorting when the
    // caller passes one; for other columns, or an officer without figures, key is left untouched.
    // The returned text lives in text_ and is overwritten by the next call.
    const char* GetParamText(int column, const CBushou* officer, int* key) override {
        // A null officer is looked up as -1, which the test's figures do not hold.
        const auto it = figures.find(officer != nullptr ? static_cast<int>(officer->id) : -1);
        if (it == figures.end() || (column != 152 && column != 154)) return GetEmptyText();
        const int value = column == 152 ? it->second.first : it->second.second;
        if (key != nullptr) *key = value;
        std::snprintf(text_, sizeof text_, "%d", value);
        return text_;
    }

private:
    char text_[16] = {};
};

TEST_F(FarmingOrderTest, TheEligibleComeByCostThenTotalGainThenReading) {
    const std::vector<int> officers = {W::kCao, W::kLi, W::kCaoRen, W::kXun};
    // The officers in the order of their readings, as the list's last key orders them.
    std::vector<int> byReading = officers;
    std::stable_sort(byReading.begin(), byReading.end(), [this](int a, int b) {
        return std::strcmp(world.Officer(a).GetFullReading(), world.Officer(b).GetFullReading()) < 0;
    });
    // If the two orders were the same, a sort that did nothing would pass.
    ASSERT_NE(byReading, officers) << "the fixture's officers must not already stand in reading order";
    CCmdNougyouParam param;
    // Refills the list in the same starting order before each sort, so the second result owes
    // nothing to the first.
    const auto sorted = [&param, &officers, this] {
        param.eligible.clear();
        for (const int id : officers) param.eligible.push_back(&world.Officer(id));
        param.SortCandidates();
        std::vector<int> ids;
        for (const CBushou* officer : param.eligible) ids.push_back(static_cast<int>(officer->id));
        return ids;
    };
    // With no dialog open the dialog's columns compare equal: the readings alone order the list.
    ASSERT_EQ(g_CmdDlgTop, nullptr);
    EXPECT_EQ(sorted(), byReading);

    // The cheapest first; at equal cost the larger total gain; equal in both, the reading.
    FiguresDlg dialog;
    // The first by reading costs 200 and comes last despite its gain of 90. Of the three at 100,
    // the gain of 30 falls behind the two of 50, and those two keep their reading order.
    dialog.figures = {{byReading[0], {200, 90}}, {byReading[1], {100, 30}}, {byReading[2], {100, 50}},
                      {byReading[3], {100, 50}}};
    g_CmdDlgTop = &dialog;
    const std::vector<int> got = sorted();
    // The dialog is a local object, so the global pointer is cleared before the test can end.
    g_CmdDlgTop = nullptr;
    EXPECT_EQ(got, (std::vector<int>{byReading[2], byReading[3], byReading[1], byReading[0]}));
}

}  // namespace
}  // namespace zorel::test
