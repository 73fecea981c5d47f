// The development orders over who the player's officer is (the proposer, the head who rules, the
// worker who is ordered), whether he meets the other officer in person, and the ruling: the
// conversation he is shown, the sound effects, the intimacy and the pause days that follow. The
// farming order has the whole grid; the other three orders one row each, for their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/command_trace.h"
#include "command/development_commands.h"
#include "dialogs/dev_order_dlg.h"
#include "rules/bushou_identity.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;

enum class Role { kProposer, kHead, kWorker };
// How the proposal or the order is ruled: by the rules (the proposer's case), or by the player's
// answer in the dialog (the head's and the worker's).
enum class Ruling { kApproved, kEventFlag, kPauseAhead, kObjective, kYes, kNo };

struct GridCase {
    const char* name;
    EDevelopmentOrder order;
    Role role;
    bool apart;
    Ruling ruling;
    bool carriedOut;
    // The trace's speakers, voices, sound effects and dialogs, in order.
    std::vector<std::string> said;
    int intimacy;  // +1 both ways between proposer and head, -1 the head toward the worker, 0 none
    int seatPause;  // the seat whose proposals pause (today + 90), -1 none
    bool ownPause;  // the player's own proposals pause (today + 30)
};

constexpr int kToday = 100;
const char* const kDialog = "Dialog CCmdNougyouDlgBase";

class DevelopmentGridTest : public CommandRulesTest, public ::testing::WithParamInterface<GridCase> {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        std::map<std::uint32_t, std::string> messages;
        for (const int first : {10543, 10573, 10603, 10762})
            for (int id = first; id <= first + 16; ++id) messages[static_cast<std::uint32_t>(id)] = "M" + std::to_string(id);
        for (const int first : {10543, 10573, 10603, 10762})
            for (const int withReason : {first + 5, first + 7})
                messages[static_cast<std::uint32_t>(withReason)] = "M" + std::to_string(withReason) + " r{i0}";
        LoadMessages(messages);
        world.AddReservedSpeakers();
        // Li moves to Chenliu's third key-retainer seat, which an objective can hold back.
        world.City(W::kChenliu).juushinId[0] = -1;
        world.City(W::kChenliu).juushinId[2] = W::kLi;
        world.Officer(W::kLi).post = kPostCityJuushin2;
        world.City(W::kChenliu).kin = 5000;
        world.SetDay(kToday);
        StartCommandTrace();
    }
    void TearDown() override {
        StopCommandTrace();
        InstallDevelopmentDialogDouble(nullptr);
        SetPlayerProposalApprovalOn(false);
        CommandRulesTest::TearDown();
    }
};

TEST_P(DevelopmentGridTest, Row) {
    const GridCase& c = GetParam();
    // Cao Ren governs Chenliu and is the head; Li, its third key retainer, proposes and works,
    // unless the head gives the order himself to Li.
    const int head = W::kCaoRen;
    const int worker = W::kLi;
    const int actor = c.role == Role::kWorker ? head : W::kLi;
    world.SetPlayer(c.role == Role::kHead ? head : W::kLi);
    if (c.apart) world.Officer(c.role == Role::kHead ? W::kLi : head).presentCityId = W::kXuchang;
    switch (c.ruling) {
    case Ruling::kEventFlag: SetPlayerProposalApprovalOn(true); break;
    case Ruling::kPauseAhead: world.SetPlayerPauseDay(kToday + 50); break;
    case Ruling::kObjective:
        // The city's armament objective, with cavalry training short, holds its third key
        // retainer back from the development works.
        world.City(W::kChenliu).policyKind = 3;
        world.City(W::kChenliu).policyTarget = {0, 500, 0, 0, 0};
        break;
    default: break;
    }
    // The choosing dialog of the proposer is answered OK; the review of the head and the worker
    // as the row says.
    const bool answer = c.ruling != Ruling::kNo;
    InstallDevelopmentDialogDouble([answer](std::string_view, CCmdDevelopmentParam&) { return answer; });

    CCmdDevelopmentParam param(c.order);
    param.actor = actor;
    param.city = W::kChenliu;
    param.workCode = GetDevelopmentOrder(c.order).workCode;
    param.cities.push_back(&world.City(W::kChenliu));
    param.SetChosenOfficer(worker);
    param.level = 0;
    param.Refresh();
    CCmdDevelopmentParam copy(c.order);
    copy.CopyFrom(param);
    copy.Init();
    const int toHead = world.Officer(W::kLi).GetIntimacyRaw(head);
    const int fromHead = world.Officer(head).GetIntimacyRaw(W::kLi);
    CRecordSnapshot before;
    before.Take();
    EXPECT_EQ(copy.Run(), c.carriedOut);

    std::vector<std::string> said;
    int hides = 0;
    int shows = 0;
    for (const std::string& line : TakeCommandTrace()) {
        if (line == "Layers hidden") ++hides;
        if (line == "Layers shown") ++shows;
        for (const char* kind : {"Speaker ", "Voice ", "Se ", "Dialog "})
            if (line.rfind(kind, 0) == 0) said.push_back(line);
    }
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(shows, 1);

    const int nowToHead = world.Officer(W::kLi).GetIntimacyRaw(head);
    const int nowFromHead = world.Officer(head).GetIntimacyRaw(W::kLi);
    EXPECT_EQ(nowToHead > toHead && nowFromHead > fromHead, c.intimacy > 0) << "raised both ways";
    EXPECT_EQ(nowFromHead < fromHead && nowToHead == toHead, c.intimacy < 0) << "lowered one way";
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_EQ(GetPlayerNextLetterDay(seat), seat == c.seatPause ? kToday + 90 : 0) << "seat " << seat;
    if (c.ruling != Ruling::kPauseAhead) {
        EXPECT_EQ(GetPlayerNextMissionDay(), c.ownPause ? kToday + 30 : 0);
    }

    // A letter and a payment only for an order carried out.
    bool letter = false;
    bool paid = false;
    for (const std::string& line : before.Delta()) {
        if (line.rfind("letter ", 0) == 0) letter = true;
        if (line.rfind("city 1 kin", 0) == 0) paid = true;
    }
    EXPECT_EQ(letter, c.carriedOut);
    EXPECT_EQ(paid, c.carriedOut);
}

// Voices and speakers as the trace writes them: "Voice <kind> <speaker> <second>",
// "Speaker <speaker> <text>". Cao Ren is 14, Li 15, the messenger 971. A speaker without text is
// the intimacy notice that the player hears, with its sound effect 7 (a rise) or 9 (a fall).
const GridCase kGrid[] = {
    // The player's officer proposes to his head.
    {"proposer_together_approved", EDevelopmentOrder::kFarming, Role::kProposer, false, Ruling::kApproved, true,
     {kDialog, "Voice 120 15 14", "Speaker 15 M10573", "Se 8", "Voice 128 14 15", "Speaker 14 M10575",
      "Se 7", "Speaker 14 "}, 1, -1, false},
    {"proposer_together_event_flag", EDevelopmentOrder::kFarming, Role::kProposer, false, Ruling::kEventFlag, true,
     {kDialog, "Voice 120 15 14", "Speaker 15 M10573", "Se 8", "Voice 128 14 15", "Speaker 14 M10575",
      "Se 7", "Speaker 14 "}, 1, -1, false},
    {"proposer_together_pause_ahead", EDevelopmentOrder::kFarming, Role::kProposer, false, Ruling::kPauseAhead, false,
     {kDialog, "Voice 120 15 14", "Speaker 15 M10573", "Se 10", "Voice 129 14 15", "Speaker 14 M10578 r1"}, 0, -1,
     false},
    {"proposer_together_objective", EDevelopmentOrder::kFarming, Role::kProposer, false, Ruling::kObjective, false,
     {kDialog, "Voice 120 15 14", "Speaker 15 M10573", "Se 10", "Voice 129 14 15", "Speaker 14 M10578 r2"}, 0, -1,
     false},
    {"proposer_apart_approved", EDevelopmentOrder::kFarming, Role::kProposer, true, Ruling::kApproved, true,
     {kDialog, "Se 8", "Speaker 971 M10577", "Se 7", "Speaker 14 "}, 1, -1, false},
    {"proposer_apart_event_flag", EDevelopmentOrder::kFarming, Role::kProposer, true, Ruling::kEventFlag, true,
     {kDialog, "Se 8", "Speaker 971 M10577", "Se 7", "Speaker 14 "}, 1, -1, false},
    {"proposer_apart_pause_ahead", EDevelopmentOrder::kFarming, Role::kProposer, true, Ruling::kPauseAhead, false,
     {kDialog, "Se 10", "Speaker 971 M10580 r1"}, 0, -1, false},
    {"proposer_apart_objective", EDevelopmentOrder::kFarming, Role::kProposer, true, Ruling::kObjective, false,
     {kDialog, "Se 10", "Speaker 971 M10580 r2"}, 0, -1, false},
    // The player's officer is the head who rules on his first key retainer's proposal.
    {"head_together_yes", EDevelopmentOrder::kFarming, Role::kHead, false, Ruling::kYes, true,
     {"Voice 120 15 14", "Speaker 15 M10573", kDialog, "Se 8", "Voice 128 14 15", "Speaker 14 M10575",
      "Se 7", "Speaker 15 "}, 1, -1, false},
    {"head_together_no", EDevelopmentOrder::kFarming, Role::kHead, false, Ruling::kNo, false,
     {"Voice 120 15 14", "Speaker 15 M10573", kDialog, "Se 10", "Voice 129 14 15", "Speaker 14 M10578 r0"}, 0, 2,
     false},
    {"head_apart_yes", EDevelopmentOrder::kFarming, Role::kHead, true, Ruling::kYes, true,
     {"Voice 113 971 14", "Speaker 971 M10574", kDialog, "Se 8", "Voice 128 14 971", "Speaker 14 M10576",
      "Se 7", "Speaker 15 "}, 1, -1, false},
    {"head_apart_no", EDevelopmentOrder::kFarming, Role::kHead, true, Ruling::kNo, false,
     {"Voice 113 971 14", "Speaker 971 M10574", kDialog, "Se 10", "Voice 129 14 971", "Speaker 14 M10579"}, 0, 2,
     false},
    // The player's officer is the worker whom his head orders.
    {"worker_together_yes", EDevelopmentOrder::kFarming, Role::kWorker, false, Ruling::kYes, true,
     {"Voice 120 14 15", "Speaker 14 M10581", kDialog, "Voice 117 15 14", "Speaker 15 M10583"}, 0, -1, false},
    {"worker_together_no", EDevelopmentOrder::kFarming, Role::kWorker, false, Ruling::kNo, false,
     {"Voice 120 14 15", "Speaker 14 M10581", kDialog, "Voice 129 15 14", "Speaker 15 M10586",
      "Speaker 14 M10589", "Se 9", "Speaker 14 "}, -1, -1, true},
    {"worker_apart_yes", EDevelopmentOrder::kFarming, Role::kWorker, true, Ruling::kYes, true,
     {"Voice 115 971 15", "Speaker 971 M10582", kDialog, "Voice 117 15 971", "Speaker 15 M10585"}, 0, -1, false},
    {"worker_apart_no", EDevelopmentOrder::kFarming, Role::kWorker, true, Ruling::kNo, false,
     {"Voice 115 971 15", "Speaker 971 M10582", kDialog, "Voice 129 15 971", "Speaker 15 M10588",
      "Se 9", "Speaker 14 "}, -1, -1, true},
    // One row of each other order: its messages follow the farming order's one for one.
    {"commerce_head_together_yes", EDevelopmentOrder::kCommerce, Role::kHead, false, Ruling::kYes, true,
     {"Voice 120 15 14", "Speaker 15 M10543", "Dialog CCmdShougyouDlgBase", "Se 8", "Voice 128 14 15",
      "Speaker 14 M10545", "Se 7", "Speaker 15 "}, 1, -1, false},
    {"culture_worker_apart_no", EDevelopmentOrder::kCulture, Role::kWorker, true, Ruling::kNo, false,
     {"Voice 115 971 15", "Speaker 971 M10612", "Dialog CCmdBunkaDlgBase", "Voice 129 15 971", "Speaker 15 M10618",
      "Se 9", "Speaker 14 "}, -1, -1, true},
    {"support_proposer_apart_objective", EDevelopmentOrder::kPopularSupport, Role::kProposer, true,
     Ruling::kObjective, false, {"Dialog CCmdForceMinshinDlgBase", "Se 10", "Speaker 971 M10769 r2"}, 0, -1, false},
};

INSTANTIATE_TEST_SUITE_P(Orders, DevelopmentGridTest, ::testing::ValuesIn(kGrid),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zorel::test
