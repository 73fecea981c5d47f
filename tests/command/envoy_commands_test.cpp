/*
 * Runs the envoy commands for goodwill, demand, alliance, reinforcement, truce and advice from the
 * candidate to the written letter. A parameter object gets its actor, envoy and target, a refresh
 * works out the involvement kind (mode), Init prepares the lists and the starting step, and Run
 * holds the talk and writes the letter; the order matters, as each step reads what the one before
 * has set. Scripted dialogs replace the player, while the command trace records what is said. The
 * letter is looked up by the actor, normally before Run. Cases share one world, so loops call
 * ResetRun and set the player again.
 */
#include "command/envoy_commands.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/call_log.h"
#include "command/command_frame.h"
#include "command/command_trace.h"
#include "rules/bushou_getters.h"
#include "rules/command_state.h"
#include "rules/diplomacy_demands.h"
#include "rules/diplomacy_missions.h"
#include "rules/diplomacy_records.h"
#include "rules/ninmujou_posts.h"
#include "tests/command/envoy_fixture.h"
#include "tests/rules/city_links.h"

namespace zorel::test {
namespace {

using W = World;

// The alliance with Shu through every involvement kind, run as the menu or a computer force runs
// it: the candidate filled and refreshed, copied, Init, Run.
class EnvoyCommandTest : public EnvoyTest {
protected:
    // Stops before Init, so that a test can check the mode first.
    CCmdDoumeiExec Alliance(int actor, int envoy, unsigned ongi = 0, bool privilege = false) {
        CCmdGaikouParam param;
        param.actorId = actor;
        param.envoyId = envoy;
        param.missionCommand = privilege ? 1 : 0;
        param.SetTargetForce(W::kShu);
        param.ongiUsed = ongi;
        // Comes after all the fields are set, because the mode follows from the actor, the envoy
        // and the current player. The player must therefore be chosen before Alliance is called.
        param.RefreshDoumei();
        CCmdDoumeiExec exec;
        // The cast picks the parameter part's own CopyFrom, so only the candidate's fields are
        // taken over and the rest of the command stays as constructed.
        static_cast<CCmdGaikouParam&>(exec).CopyFrom(param);
        return exec;
    }
    // What changed in the letters and the officers' letter fields.
    static std::vector<std::string> LetterDelta(const CRecordSnapshot& start) {
        // Other changed records are dropped here, so two runs compare equal when their letters and
        // the officers' links to them agree.
        std::vector<std::string> out;
        for (const std::string& line : start.Delta())
            if (line.rfind("letter ", 0) == 0 || line.find("ninmujouId") != std::string::npos) out.push_back(line);
        return out;
    }
    int AllianceDays(int envoy, unsigned ongi) {
        // The last two arguments are the demand and city words of the letter, both -1 for an
        // alliance. The result is the length of the mission, not a day on the calendar.
        return 30 + EstimateGaikouMissionDays(32, envoy, W::kShu, static_cast<int>(ongi), -1, -1);
    }
};

// One conversation per involvement kind. Kinds 1, 3, 4, 6 and 7 bring the player in; 2 and 5 write
// the letter without a word; 0 and 8 do nothing. A speaker without text is the closeness notice of
// the intimacy rule.
TEST_F(EnvoyCommandTest, EveryInvolvementKindOfTheAlliance) {
    // The answer is what the scripted dialog returns, kind is the mode expected after the refresh,
    // and letter tells whether one gets written. The rows with answer true and no letter show that
    // these two are separate matters.
    struct Case {
        const char* what;
        int player, actor, envoy;
        bool answer;
        int kind;
        std::vector<std::string> said;
        bool letter;
    };
    // In the Slots lines the o= list starts with the speaker and then the one spoken to. Where a
    // messenger speaks, as 971 does for Li, the retainer he speaks for comes second and the ruler
    // third.
    const Case cases[] = {
        {"the player's first key retainer at home is not asked", W::kXun, W::kCao, W::kDian, true, 0, {}, false},
        {"the player as ruler agrees to his key retainer", W::kCao, W::kXun, W::kPi, true, 1,
         {"Voice 120 11 10", "Slots 11095 o=11,10,-1,-1,-1 c=-1 i=0 s=\"\"", "Speaker 11 M11095",
          "Dialog CCmdDoumeiDlgBase", "Voice 128 10 11", "Slots 11107 o=10,11,-1,-1,-1 c=-1 i=0 s=\"\"",
          "Speaker 10 M11107", "Se 7", "Speaker 11 "},
         true},
        {"the player as ruler hears Chenliu's retainer through the messenger and refuses", W::kCao, W::kLi,
         W::kXiahou, false, 1,
         {"Voice 113 971 10", "Slots 11096 o=971,15,10,-1,-1 c=-1 i=0 s=\"\"", "Speaker 971 M11096",
          "Dialog CCmdDoumeiDlgBase", "Voice 129 10 971", "Slots 11110 o=10,971,15,-1,-1 c=-1 i=0 s=\"\"",
          "Speaker 10 M11110"},
         false},
        {"no player's officer", W::kGuan, W::kLi, W::kBian, true, 2, {}, true},
        {"the player proposes to his ruler in person and goes himself, approved by the flag", W::kBian, W::kBian,
         W::kBian, true, 3,
         {"Dialog CCmdDoumeiDlgBase", "Voice 120 16 10", "Slots 11111 o=16,10,-1,-1,-1 c=-1 i=0 s=\"\"",
          "Speaker 16 M11111", "Se 8", "Voice 128 10 16", "Slots 11112 o=10,16,-1,-1,-1 c=-1 i=0 s=\"\"",
          "Speaker 10 M11112 v0", "Voice 42 16 -1"},
         true},
        {"the player proposes and cancels", W::kBian, W::kBian, W::kBian, false, 3, {"Dialog CCmdDoumeiDlgBase"},
         false},
        {"the player is asked to go and accepts", W::kPi, W::kCao, W::kPi, true, 4,
         {"Voice 124 10 17", "Slots 11097 o=10,17,-1,-1,-1 c=-1 i=0 s=\"\"", "Speaker 10 M11097",
          "Dialog CCmdDoumeiDlgBase", "Voice 117 17 10", "Slots 11116 o=17,10,-1,-1,-1 c=-1 i=0 s=\"\"",
          "Speaker 17 M11116", "Voice 42 17 -1"},
         true},
        {"a computer head sends a computer envoy", W::kGuan, W::kXiahou, W::kDian, true, 5, {}, true},
        {"the player as ruler sends his key retainer", W::kCao, W::kCao, W::kXun, true, 6,
         {"Dialog CCmdDoumeiDlgBase", "Voice 120 10 11", "Slots 11121 o=10,11,-1,-1,-1 c=-1 i=0 s=\"\"",
          "Speaker 10 M11121", "Voice 117 11 10", "Slots 11122 o=11,10,-1,-1,-1 c=-1 i=0 s=\"\"", "Speaker 11 M11122"},
         true},
        {"the player as ruler goes himself", W::kCao, W::kCao, W::kCao, true, 7,
         {"Dialog CCmdDoumeiDlgBase", "Voice 117 10 10", "Slots 11127 o=10,10,-1,-1,-1 c=-1 i=0 s=\"\"",
          "Speaker 10 M11127", "Voice 42 10 -1"},
         true},
        {"the player as ruler stays back", W::kCao, W::kCao, W::kCao, false, 7,
         {"Dialog CCmdDoumeiDlgBase", "Slots 11128 o=10,10,-1,-1,-1 c=-1 i=0 s=\"\"", "Speaker 10 M11128"}, false},
        {"the player as ruler has chosen no envoy", W::kCao, W::kCao, -1, true, 8, {"Dialog CCmdDoumeiDlgBase"},
         false},
    };
    // Needed by the row in which Bian proposes in person: his approval comes from this flag.
    SetPlayerProposalApprovalOn(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.SetPlayer(c.player);
        // The letter belongs to the actor, not to the envoy, and its index is taken before Run so
        // that the same record can be checked whether or not anything was written.
        const int letter = FindBushouNinmujou(c.actor);
        ASSERT_GE(letter, 0);
        ScriptDialogs([answer = c.answer](std::string_view, void*) { return answer; });
        // One favour is offered in every row, which is the 1 expected in targetWord[1].
        CCmdDoumeiExec exec = Alliance(c.actor, c.envoy, 1);
        ASSERT_EQ(exec.mode, c.kind);
        exec.Init();
        const bool dialog = c.kind != 0 && c.kind != 2 && c.kind != 5;
        StartCommandTrace();
        // Without a dialog Run returns true even for kind 0, which writes nothing; with one it
        // returns the player's answer. Kind 8 returns true as well and still leaves no letter, so
        // the return value alone does not prove a mission.
        EXPECT_EQ(exec.Run(), dialog ? c.answer : true);
        const auto got = Conversation(TakeCommandTrace());
        EXPECT_EQ(got, c.said);
        StopCommandTrace();
        // Stays 0 when no dialog was opened, although Run returned true, so it tells a real yes
        // from a silent run.
        EXPECT_EQ(exec.dialogResult, dialog && c.answer ? 1 : 0);
        // The command layer is hidden once and shown once around a dialog. The counts must match
        // even after a no, or the layer would stay hidden.
        EXPECT_EQ(GetCommandLayerCounts().hides, dialog ? 1 : 0);
        EXPECT_EQ(GetCommandLayerCounts().shows, dialog ? 1 : 0);
        const CNinmujou& l = Letter(letter);
        EXPECT_EQ(l.letterKind == 32, c.letter);
        if (c.letter) {
            EXPECT_EQ(l.targetWord[0], W::kShu);
            EXPECT_EQ(l.targetWord[1], 1);
            EXPECT_EQ(l.GetBushouId(0), c.envoy);
            EXPECT_EQ(l.letterWordB, c.actor);
            // The link goes both ways: the letter names the envoy and the envoy's record names the
            // letter.
            EXPECT_EQ(world.Officer(c.envoy).ninmujouId, letter);
            const int days = AllianceDays(c.envoy, 1);
            // The letter holds the due day and the length separately. On day 100 the first is 100
            // plus the days, the second the days alone.
            EXPECT_EQ(l.GetLetterValue(), 100 + days);
            EXPECT_EQ(l.letterWordA, days);
        }
        // Clears the letter and the envoy's link, so that the next row finds its officers free.
        ResetRun();
    }
}

// The ruler refuses his first key retainer: proposals from that seat wait 90 days, unless the day
// would pass the counter's range.
TEST_F(EnvoyCommandTest, ARefusedFirstKeyRetainerWaitsUnlessTheDayRunsOut) {
    // 100 + 90 = 190 fits, but 65446 + 90 = 65536 is one more than sixteen bits can hold, and then
    // no wait is set at all.
    for (const int day : {100, 65446}) {
        SCOPED_TRACE(day);
        world.SetDay(day);
        // Cleared on each pass, so the 0 expected for the late day means that the refusal wrote
        // nothing, not that an old value was overwritten.
        world.SetSeatPauseDay(0, 0);
        world.SetPlayer(W::kCao);
        ScriptDialogs([](std::string_view, void*) { return false; });
        CCmdDoumeiExec exec = Alliance(W::kXun, W::kPi);
        ASSERT_EQ(exec.mode, 1);
        exec.Init();
        EXPECT_FALSE(exec.Run());
        EXPECT_EQ(GetPlayerNextLetterDay(0), day == 100 ? 190 : 0);
        ResetRun();
    }
}

// Asked to go on day 100, the player's officer declines: his own proposals wait until day 130.
TEST_F(EnvoyCommandTest, TheDeclinedEnvoyWaitsThirtyDays) {
    world.SetPlayer(W::kPi);
    ScriptDialogs([](std::string_view, void*) { return false; });
    // The envoy is the player's officer and the actor is not, which makes this kind 4, the one
    // where he is asked to go.
    CCmdDoumeiExec exec = Alliance(W::kCao, W::kPi);
    ASSERT_EQ(exec.mode, 4);
    exec.Init();
    StartCommandTrace();
    EXPECT_FALSE(exec.Run());
    EXPECT_EQ(Speakers(TakeCommandTrace()), (std::vector<std::string>{"10 M11097", "17 M11118", "10 M11119"}));
    StopCommandTrace();
    // Thirty days from day 100. This is the officer's own mission wait, a different counter from
    // the 90 days that a refused seat gets.
    EXPECT_EQ(GetPlayerNextMissionDay(), 130);
}

// With the privilege the player's proposal passes while his own wait runs: the privilege is
// spoken first, the approval carries 1 and the privilege is spent with the letter. Without it he
// is refused, the refusal carrying 1.
TEST_F(EnvoyCommandTest, ThePrivilegeCarriesAProposalThroughTheWait) {
    for (const bool privilege : {true, false}) {
        SCOPED_TRACE(privilege ? "with the privilege" : "without it");
        world.SetPlayer(W::kBian);
        // Later than the current day 100, so his wait is still running in both passes and only the
        // privilege can make a difference.
        world.SetPlayerPauseDay(150);
        SetPlayerPrivilege(privilege ? 1 : 0);
        ScriptDialogs([](std::string_view, void*) { return true; });
        const int letter = FindBushouNinmujou(W::kBian);
        // The privilege is given twice: to the player's record above, where it is spent, and to
        // the candidate, whose missionCommand asks for its use.
        CCmdDoumeiExec exec = Alliance(W::kBian, W::kPi, 0, privilege);
        ASSERT_EQ(exec.mode, 3);
        exec.Init();
        StartCommandTrace();
        // True in both passes, because it reports the dialog's yes. The ruler's refusal shows only
        // in the talk and in the missing letter.
        EXPECT_TRUE(exec.Run());
        const std::vector<std::string> trace = TakeCommandTrace();
        StopCommandTrace();
        const std::vector<std::string> said = Speakers(trace);
        if (privilege) {
            // The v1 on the approval marks a wait that was overridden; the same message carries v0
            // in the alliance table, where no wait runs.
            EXPECT_EQ(said, (std::vector<std::string>{"16 M10650", "16 M11111", "10 M11112 v1"}));
            EXPECT_EQ(Letter(letter).letterKind, 32);
            EXPECT_EQ(GetPlayerPrivilege(), 0);
        } else {
            EXPECT_EQ(said, (std::vector<std::string>{"16 M11111", "10 M11114 v1"}));
            EXPECT_NE(Letter(letter).letterKind, 32);
        }
        ResetRun();
    }
}

// The menu, its dialog answered with a choice, and a computer force making the same choice write
// the same letter.
TEST_F(EnvoyCommandTest, TheMenuAndTheComputerWriteTheSameLetter) {
    // The stock must cover the 3 favours that both runs spend.
    world.SetFavourStock(W::kWei, W::kShu, 4);
    const int letter = FindBushouNinmujou(W::kCao);
    std::vector<std::string> menu, computer;
    {
        // Only the actor is set for the menu, with envoy and target left open for the dialog to
        // fill in. Init has to offer both lists for that.
        world.SetPlayer(W::kCao);
        CCmdGaikouParam param;
        param.actorId = W::kCao;
        param.RefreshDoumei();
        CCmdDoumeiExec exec;
        static_cast<CCmdGaikouParam&>(exec).CopyFrom(param);
        exec.Init();
        ASSERT_FALSE(exec.forceList.empty());
        ASSERT_FALSE(exec.envoyList.empty());
        // The dialog receives the command as an untyped pointer, and the cast must name the type
        // it was passed as. The mode is worked out anew after the choice, since it was derived
        // without an envoy; with the key retainer Xun it becomes 6.
        ScriptDialogs([](std::string_view, void* c) {
            auto* d = static_cast<CCmdGaikouParam*>(c);
            d->envoyId = W::kXun;
            d->SetTargetForce(W::kShu);
            d->ongiUsed = 3;
            d->RefreshDoumeiMode();
            return true;
        });
        // Taken after Init, so only what Run changes enters the comparison.
        CRecordSnapshot start;
        start.Take();
        EXPECT_TRUE(exec.Run());
        EXPECT_EQ(exec.mode, 6);
        menu = LetterDelta(start);
        // Undoes the menu's letter, so that the computer's run starts from the same records and a
        // difference in the deltas can only come from Run.
        start.Restore();
    }
    // With no player's officer at all, the same actor is handled as a computer's and needs no
    // dialog.
    world.SetPlayer(-1);
    CCmdDoumeiExec exec = Alliance(W::kCao, W::kXun, 3);
    exec.Init();
    EXPECT_EQ(exec.computerActor, 1);
    EXPECT_EQ(exec.step, 3);
    CRecordSnapshot start;
    start.Take();
    EXPECT_TRUE(exec.Run());
    computer = LetterDelta(start);
    // Two empty deltas would be equal as well, so this makes sure that a letter was really
    // written.
    EXPECT_FALSE(computer.empty());
    EXPECT_EQ(menu, computer);
    EXPECT_EQ(Letter(letter).targetWord[1], 3);
}

// A proposal of the actor with the envoy to Shu, run as a computer force runs it: refreshed to the
// expected kind, Init, Run.
using ProposalRun = std::function<void(int actor, int envoy, int kind)>;

// Returns a closure, so that one table can hold commands of different types behind the same
// signature. Exec is named by the caller, while Param follows from the refresh function, which may
// belong to a base of Exec.
template <class Exec, class Param>
ProposalRun Proposal(void (Param::*refresh)(), int computerStep, std::function<void(Exec&)> prepare = {}) {
    // Everything is captured by value, because the closure is stored in a row and called long
    // after Proposal has returned.
    return [refresh, computerStep, prepare](int actor, int envoy, int kind) {
        Exec exec;
        exec.actorId = actor;
        exec.envoyId = envoy;
        exec.targetForceId = World::kShu;
        exec.targetRulerId = World::kLiu;
        // Only commands built on SFavourLead have the field, so the branch must vanish at compile
        // time for the others. Those leave -1 in the second word of the letter.
        if constexpr (std::is_base_of_v<SFavourLead, Exec>) exec.ongiUsed = 2;
        // Runs before the refresh, so that a demand or a city set here is taken into account for
        // the mode. The test is needed because calling an empty std::function throws.
        if (prepare) prepare(exec);
        (exec.*refresh)();
        // A failed assertion leaves only this closure. The calling test goes on to its own checks
        // of the letter.
        ASSERT_EQ(exec.mode, kind);
        exec.Init();
        EXPECT_EQ(exec.computerActor, 1);
        EXPECT_EQ(exec.step, computerStep);
        EXPECT_TRUE(exec.Run());
    };
}

// One row for each envoy command. words are the four target words expected in the letter. days is
// a function and not a number, because the estimate has to be made once the row's cities and
// agreement are in place.
struct SMemberRow {
    EEnvoyCommand command;
    int lockByte, lockBit;
    const char* noTarget;
    const char* noEnvoy;
    int computerStep;
    int letterKind;
    std::function<bool(int, char*)> canExecute;
    // A computer force's proposal with 2 favours.
    ProposalRun propose;
    std::vector<int> words;
    std::function<int()> days;
};

class MemberTableTest : public EnvoyTest {
protected:
    // The agreement and the city's army and food go back before the base class takes the world
    // down.
    void TearDown() override {
        AllyWithShu(false);
        EnvoyTest::TearDown();
    }
    // Shu as Wei's ally next to Puyang with an army and food to send, or back to no agreement.
    void AllyWithShu(bool on) {
        if (on) LinkCities(world.City(W::kXinye), world.City(W::kPuyang));
        world.SetAgreement(W::kWei, W::kShu, on ? 6 : 0, 0);
        world.City(W::kXinye).heiJinkou = on ? 20000 : 0;
        world.City(W::kXinye).hyourou = on ? 100000 : 0;
    }
};

// What sets each envoy command apart: its lock, the refusals of its button, the step a computer
// actor starts at, and the letter a computer force's proposal writes.
TEST_F(MemberTableTest, EachMemberItsLockRefusalsStepAndLetter) {
    // Yields a function to be called later, with the 2 favours that Proposal offers. The demand
    // and the reinforcement need their own estimates, as their last two words are not both -1.
    const auto extra = [](int kind) {
        return [kind] { return EstimateGaikouMissionDays(kind, W::kDian, W::kShu, 2, -1, -1); };
    };
    const SMemberRow rows[] = {
        {EEnvoyCommand::kGoodwill, 1, 4, "M11016", "M11017", 2, 30, CCmdShinzenExec::CanExecute,
         Proposal<CCmdShinzenExec>(&CCmdShinzenParam::RefreshShinzen, 2), {W::kShu, -1, -1, -1},
         [] { return 60; }},
        {EEnvoyCommand::kDemand, 1, 5, "M11053", "M11052", 3, 31, CCmdYoukyuuExec::CanExecute,
         Proposal<CCmdYoukyuuExec>(&CCmdYoukyuuParam::Refresh, 3,
                                      std::function<void(CCmdYoukyuuExec&)>([](CCmdYoukyuuExec& e) {
                                          e.demandKind = 0;
                                          // The letter counts in hundreds and drops the rest: 5050
                                          // becomes the 50 in this row's words.
                                          e.demandValue = 5050;
                                      })),
         {W::kShu, 2, 0, 50},
         [] { return 30 + EstimateGaikouMissionDays(31, W::kDian, W::kShu, 2, 0, 50); }},
        {EEnvoyCommand::kAlliance, 1, 6, "M11093", "M11094", 3, 32, CCmdDoumeiExec::CanExecute,
         Proposal<CCmdDoumeiExec>(&CCmdGaikouParam::RefreshDoumei, 3), {W::kShu, 2, -1, -1},
         [extra] { return 30 + extra(32)(); }},
        {EEnvoyCommand::kReinforcement, 2, 0, "M11142", "M11143", 4, 33, CCmdYouseiExec::CanExecute,
         Proposal<CCmdYouseiExec>(&CCmdYouseiParam::Refresh, 4,
                                     std::function<void(CCmdYouseiExec&)>(
                                         [](CCmdYouseiExec& e) { e.SetTargetCity(W::kPuyang); })),
         {W::kShu, 2, -1, W::kPuyang},
         [] { return 30 + EstimateGaikouMissionDays(33, W::kDian, W::kShu, 2, -1, W::kPuyang); }},
        {EEnvoyCommand::kTruce, 2, 1, "M11180", "M11181", 3, 34, CCmdTeisenExec::CanExecute,
         Proposal<CCmdTeisenExec>(&CCmdGaikouParam::RefreshTeisen, 3), {W::kShu, 2, -1, -1},
         [extra] { return 30 + extra(34)(); }},
        {EEnvoyCommand::kAdvice, 2, 2, "M11217", "M11218", 2, 35, CCmdKankokuExec::CanExecute,
         Proposal<CCmdKankokuExec>(&CCmdKankokuParam::Refresh, 2), {W::kShu, -1, -1, -1}, [] { return 30; }},
    };
    world.SetPlayer(W::kCao);
    for (const SMemberRow& r : rows) {
        world.City(W::kXinye).kin = 5000;  // something Shu can be asked for
        // Called on every pass, so the alliance made for the reinforcement row is withdrawn again
        // for the rows after it.
        AllyWithShu(r.command == EEnvoyCommand::kReinforcement);
        // Advice reaches only a neighbour.
        if (r.command == EEnvoyCommand::kAdvice) LinkCities(world.City(W::kXinye), world.City(W::kPuyang));
        const SEnvoyMember& m = GetEnvoyMember(r.command);
        SCOPED_TRACE(m.subCommand);
        // The lock is reached in two ways, by the sub-command and through the member's own entry,
        // and both must lead to the same one.
        EXPECT_EQ(FindCommandLockOfSubCommand(m.subCommand), m.lock);
        EXPECT_EQ(CommandLockByte(m.lock), r.lockByte);
        EXPECT_EQ(CommandLockBit(m.lock), r.lockBit);
        EXPECT_EQ(m.letterKind, r.letterKind);

        char reason[kCommandReasonSize] = "x";
        EXPECT_TRUE(r.canExecute(W::kCao, reason));
        EXPECT_STREQ(reason, "");
        SetCommandLock(m.lock, true);
        EXPECT_FALSE(r.canExecute(W::kCao, reason));
        EXPECT_STREQ(reason, "LOCKED");
        // Opened again before the next refusal is tried, since the lock's message would otherwise
        // hide the one for a missing target.
        SetCommandLock(m.lock, false);
        // Without Shu's ruler nobody is left to address.
        const std::uint16_t ruler = world.Force(W::kShu).rulerId;
        world.Force(W::kShu).rulerId = kNoId16;
        EXPECT_FALSE(r.canExecute(W::kCao, reason));
        EXPECT_STREQ(reason, r.noTarget);
        // Put back before the envoys are sent away, so that the next refusal is about envoys and
        // not about the target.
        world.Force(W::kShu).rulerId = ruler;
        // Every officer of Wei away on a letter of his own.
        for (CBushou& o : world.Game().bushous)
            if (GetBushouForceId(&o) == W::kWei) o.ninmujouId = 3000;
        EXPECT_FALSE(r.canExecute(W::kCao, reason));
        EXPECT_STREQ(reason, r.noEnvoy);
        // The proposal below needs Dian free to travel, so the letters just handed to all of Wei
        // must be gone first.
        ResetRun();

        // Guan has no part in this proposal, so the player is neither its actor, its envoy nor its
        // ruler, and it runs as kind 5 without a word.
        world.SetPlayer(W::kGuan);
        const int letter = FindBushouNinmujou(W::kXiahou);
        ASSERT_GE(letter, 0);
        StartCommandTrace();
        r.propose(W::kXiahou, W::kDian, 5);
        const CNinmujou& l = Letter(letter);
        EXPECT_EQ(l.letterKind, r.letterKind);
        EXPECT_EQ(std::vector<int>(l.targetWord.begin(), l.targetWord.end()), r.words);
        EXPECT_EQ(l.letterWordA, r.days());
        // The due day is today's 100 plus the row's days; for goodwill that gives 160, with 60
        // kept as the length.
        EXPECT_EQ(l.GetLetterValue(), 100 + r.days());
        EXPECT_EQ(l.GetBushouId(0), W::kDian);
        EXPECT_EQ(l.letterWordB, W::kXiahou);
        EXPECT_TRUE(Conversation(TakeCommandTrace()).empty());
        // A silent proposal must not touch the command layer either.
        EXPECT_EQ(GetCommandLayerCounts().hides, 0);
        ResetRun();

        // The ruler's proposal with the player's officer as his key retainer at home: no dialog and
        // no letter, but for the advice, which consults him.
        if (r.command != EEnvoyCommand::kAdvice) {
            world.SetPlayer(W::kXun);
            const int consulted = FindBushouNinmujou(W::kCao);
            StartCommandTrace();
            r.propose(W::kCao, W::kDian, 0);
            EXPECT_TRUE(Conversation(TakeCommandTrace()).empty());
            // The proposal ran and returned true, yet the actor's letter must not have become one
            // of this kind.
            EXPECT_NE(Letter(consulted).letterKind, r.letterKind);
            ResetRun();
        }
        world.SetPlayer(W::kCao);
    }
}

// A journey longer than the day counter can reach runs to its end rather than keeping the old due day.
TEST_F(MemberTableTest, ADueDayBeyondTheCounterIsHeldToItsEnd) {
    // Goodwill takes 60 days, and 65530 + 60 = 65590 lies past 65535. Only the due day is cut to
    // that limit; letterWordA still tells the full 60.
    world.SetDay(65530);
    world.SetPlayer(W::kGuan);
    const int letter = FindBushouNinmujou(W::kXiahou);
    Proposal<CCmdShinzenExec>(&CCmdShinzenParam::RefreshShinzen, 2)(W::kXiahou, W::kDian, 5);
    EXPECT_EQ(Letter(letter).letterKind, 30);
    EXPECT_EQ(Letter(letter).GetLetterValue(), 65535);
    EXPECT_EQ(Letter(letter).letterWordA, 60);
}

// A force whose diplomacy still waits tells how many days are left, the day itself counted.
TEST_F(MemberTableTest, TheForcesDiplomacyWaitIsCountedInDays) {
    world.SetPlayer(W::kCao);
    // On day 100 the days 100 to 104 are counted, both ends included, which makes the 5 in the
    // message.
    SetNextGaikouDay(world.Force(W::kWei), 104);
    char reason[kCommandReasonSize];
    EXPECT_FALSE(CCmdDoumeiExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "WAIT 5");
    SetNextGaikouDay(world.Force(W::kWei), 0);
}

// The demand's button follows what its dialog offers: with Shu bound too long for another
// alliance, a demand of gold is still open.
TEST_F(MemberTableTest, TheDemandIsOfferedWhileAnyKindHasATarget) {
    world.SetPlayer(W::kCao);
    // An agreement that rules out a new alliance but leaves gold to be asked for, so the two
    // buttons must disagree.
    world.SetAgreement(W::kWei, W::kShu, 7, 0);
    world.City(W::kXinye).kin = 5000;
    char reason[kCommandReasonSize];
    EXPECT_FALSE(CCmdDoumeiExec::CanExecute(W::kCao, reason));
    EXPECT_TRUE(CCmdYoukyuuExec::CanExecute(W::kCao, reason)) << reason;
    // With gold and food both gone no kind of demand has a target left, and only then does the
    // button refuse.
    world.City(W::kXinye).kin = 0;
    world.City(W::kXinye).hyourou = 0;
    EXPECT_FALSE(CCmdYoukyuuExec::CanExecute(W::kCao, reason));
    EXPECT_STREQ(reason, "M11053");
    world.SetAgreement(W::kWei, W::kShu, 0, 0);
}

// The menu's demand: each kind's targets, amounts and cities; the amount goes into the letter in
// hundreds, and every message names the demanded officer last.
TEST_F(MemberTableTest, TheDemandOffersEachKindAndWritesHundreds) {
    world.SetPlayer(W::kCao);
    world.City(W::kXinye).kin = 5000;
    world.City(W::kXinye).hyourou = 8000;
    CCmdYoukyuuParam param;
    param.actorId = W::kCao;
    param.Refresh();
    CCmdYoukyuuExec exec;
    static_cast<CCmdYoukyuuParam&>(exec).CopyFrom(param);
    exec.Init();
    // The lists are indexed by the kind of demand: 0 for gold, 1 for food, 2 for an officer. Each
    // kind has its own targets, amounts and cities.
    ASSERT_EQ(exec.forceLists[0].size(), 1u);
    EXPECT_EQ(exec.amountLists[0], std::vector<int>{GetYoukyuuKinAmount(W::kWei, W::kShu)});
    EXPECT_EQ(exec.cityLists[0].size(), 1u);
    ASSERT_EQ(exec.forceLists[1].size(), 1u);
    EXPECT_EQ(exec.amountLists[1], std::vector<int>{GetYoukyuuHyourouAmount(W::kWei, W::kShu)});
    EXPECT_TRUE(exec.forceLists[2].empty()) << "none of Wei's officers is held by Shu";
    // Shu is counted once for gold and once for food, so this is the sum over the kinds and not
    // the number of different forces.
    EXPECT_EQ(exec.forceCount, 2) << "the targets of every kind";
    const int letter = FindBushouNinmujou(W::kCao);
    ScriptDialogs([](std::string_view, void* c) {
        auto* d = static_cast<CCmdYoukyuuExec*>(c);
        d->envoyId = W::kXun;
        d->SetTargetForce(W::kShu);
        d->demandKind = 0;
        // Deliberately not a whole hundred: 3999 is written as 39, which shows that the amount is
        // cut and not rounded to 40.
        d->demandValue = 3999;
        d->RefreshYoukyuuMode();
        return true;
    });
    EXPECT_TRUE(exec.Run());
    EXPECT_EQ(Letter(letter).letterKind, 31);
    EXPECT_EQ(Letter(letter).targetWord[2], 0);
    EXPECT_EQ(Letter(letter).targetWord[3], 39);
    ResetRun();

    // Kind 2 keeps the officer; the talk names him after the two who speak.
    world.SetPlayer(W::kCao);
    CCmdYoukyuuExec ask;
    ask.actorId = W::kXun;
    ask.envoyId = W::kPi;
    ask.SetTargetForce(W::kShu);
    ask.demandKind = 2;
    // For kind 2 the value is an officer's id instead of an amount, so it goes into the letter
    // undivided.
    ask.demandValue = W::kLu;
    ask.Refresh();
    ASSERT_EQ(ask.mode, 1);
    ASSERT_EQ(ask.forceLists[2].size(), 1u);
    EXPECT_TRUE(ask.forceLists[0].empty());
    ask.Init();
    const int asked = FindBushouNinmujou(W::kXun);
    ScriptDialogs([](std::string_view, void*) { return true; });
    StartCommandTrace();
    EXPECT_TRUE(ask.Run());
    const std::vector<std::string> trace = TakeCommandTrace();
    // The third officer slot holds 31, the demanded Lu. The reply below swaps the two speakers in
    // front of him and leaves him in third place.
    EXPECT_TRUE(HasLine(trace, "Slots 11054 o=11,10,31,-1,-1 c=-1 i=2 s=\"\"")) << ::testing::PrintToString(trace);
    EXPECT_TRUE(HasLine(trace, "Slots 11070 o=10,11,31,-1,-1 c=-1 i=2 s=\"\""));
    EXPECT_EQ(Letter(asked).targetWord[2], 2);
    EXPECT_EQ(Letter(asked).targetWord[3], W::kLu);
}

// With one ally to ask, the menu's Init takes it at once; the talk names the city in its city
// slot and tells a defence by 1 in integer slot 0.
TEST_F(MemberTableTest, TheOnlyAllyIsTakenAtOnce) {
    AllyWithShu(true);
    world.SetPlayer(W::kCao);
    CCmdYouseiParam param;
    param.actorId = W::kCao;
    param.Refresh();
    // The refresh alone leaves the target open; it is Init that settles on Shu, as the only ally
    // there is.
    EXPECT_EQ(param.targetForceId, -1);
    CCmdYouseiExec exec;
    static_cast<CCmdYouseiParam&>(exec).CopyFrom(param);
    exec.Init();
    EXPECT_EQ(exec.targetForceId, W::kShu);
    EXPECT_EQ(exec.targetRulerId, W::kLiu);
    EXPECT_EQ(exec.forceCount, 1);
    EXPECT_EQ(exec.forceCityList.size(), 1u);
    EXPECT_GE(exec.step, 1);
    // The count covers both lists, the cities to attack and those to defend.
    EXPECT_EQ(exec.cityCount, static_cast<int>(exec.attackCityList.size() + exec.defendCityList.size()));

    CCmdYouseiExec ask;
    ask.actorId = W::kXun;
    ask.envoyId = W::kPi;
    ask.SetTargetForce(W::kShu);
    // Puyang is Wei's own city, so the request is for a defence: cityIsForeign stays 0 and only
    // the defence list is filled.
    ask.SetTargetCity(W::kPuyang);
    ask.Refresh();
    ASSERT_EQ(ask.mode, 1);
    EXPECT_EQ(ask.cityIsForeign, 0);
    ASSERT_EQ(ask.defendCityList.size(), 1u);
    EXPECT_TRUE(ask.attackCityList.empty());
    ask.Init();
    // Force and city are both given already, so Init starts at step 4, the same step as for a
    // computer's request.
    EXPECT_EQ(ask.step, 4);
    EXPECT_EQ(ask.listsGiven, 1);
    const int letter = FindBushouNinmujou(W::kXun);
    ScriptDialogs([](std::string_view, void*) { return true; });
    StartCommandTrace();
    EXPECT_TRUE(ask.Run());
    const std::vector<std::string> trace = TakeCommandTrace();
    EXPECT_TRUE(HasLine(trace, "Slots 11144 o=11,10,-1,-1,-1 c=2 i=1 s=\"\"")) << ::testing::PrintToString(trace);
    EXPECT_EQ(Letter(letter).letterKind, 33);
    // A reinforcement has no demand kind, so the third word stays -1 and the city goes into the
    // fourth.
    EXPECT_EQ(Letter(letter).targetWord[2], -1);
    EXPECT_EQ(Letter(letter).targetWord[3], W::kPuyang);
}

// Each member speaks its own messages; integer slot 0 tells the alliance's period for the alliance,
// the truce's for the truce, the message's value for goodwill.
TEST_F(MemberTableTest, EachMemberSpeaksItsOwnTalk) {
    world.SetPlayer(W::kCao);
    // The alliance period is 2 and the truce period 3, kept different so that a command reading
    // the wrong one shows up in its integer slot.
    world.SetAgreement(W::kWei, W::kShu, 2, 3);
    ScriptDialogs([](std::string_view, void*) { return true; });
    // A generic closure, because the three commands are unrelated in type here. Each call works on
    // its own copy of the command and always runs as kind 1, Xun proposing to the player as ruler.
    const auto run = [](auto exec, auto refresh) {
        exec.actorId = W::kXun;
        exec.envoyId = W::kPi;
        SetDiplomacyTarget(exec, W::kShu);
        (exec.*refresh)();
        EXPECT_EQ(exec.mode, 1);
        exec.Init();
        StartCommandTrace();
        EXPECT_TRUE(exec.Run());
        std::vector<std::string> slots;
        // Voices, sounds and spoken lines are left out; the slots alone show which message was
        // chosen and what was filled in.
        for (const std::string& line : TakeCommandTrace())
            if (line.rfind("Slots ", 0) == 0) slots.push_back(line);
        return slots;
    };
    struct Case {
        const char* what;
        std::function<std::vector<std::string>()> slots;
        std::vector<std::string> expected;
    };
    // The runs are wrapped in functions, so each takes place inside the loop with a fresh world
    // and not while the table is being built.
    const Case cases[] = {
        {"goodwill", [&] { return run(CCmdShinzenExec{}, &CCmdShinzenParam::RefreshShinzen); },
         {"Slots 11018 o=11,10,-1,-1,-1 c=-1 i=0 s=\"\"", "Slots 11029 o=10,11,-1,-1,-1 c=-1 i=0 s=\"\""}},
        {"alliance", [&] { return run(CCmdDoumeiExec{}, &CCmdGaikouParam::RefreshDoumei); },
         {"Slots 11095 o=11,10,-1,-1,-1 c=-1 i=2 s=\"\"", "Slots 11107 o=10,11,-1,-1,-1 c=-1 i=2 s=\"\""}},
        {"truce", [&] { return run(CCmdTeisenExec{}, &CCmdGaikouParam::RefreshTeisen); },
         {"Slots 11182 o=11,10,-1,-1,-1 c=-1 i=3 s=\"\"", "Slots 11194 o=10,11,-1,-1,-1 c=-1 i=3 s=\"\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.slots(), c.expected);
        ResetRun();
        // Set again after the reset, because the next command needs Cao as the player's officer to
        // come out as kind 1.
        world.SetPlayer(W::kCao);
    }
    world.SetAgreement(W::kWei, W::kShu, 0, 0);
}

}  // namespace
}  // namespace zorel::test
