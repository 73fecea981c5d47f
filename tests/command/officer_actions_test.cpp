// The drivers of investigation, recruiting, scouting and rumour: what each member does apart
// (locks, refusals, message bases, letter kinds, due days), the consultation of the player's
// officer, the answer-no messages, the recruiting approach and the computer's silent path, which
// writes the letter the dialog's path writes for the same choice.
#include "command/officer_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/command_frame.h"
#include "data/ninmujou.h"
#include "rules/bushou_intimacy.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "tests/command/stratagem_fixture.h"
#include "dialogs/envoy_dlg.h"

namespace zorel::test {
namespace {

// The stratagem dialogs answer through the envoy dialogs' double.
void ScriptOfficerDialogs(const EnvoyDialogDouble& script) {
    // The script receives its candidate as a void pointer and has to cast it to the type the
    // running driver uses: CCmdForceChousaParam for investigation, CCmdForceOfficerParam for the
    // other three.
    InstallEnvoyDialogDouble(script);
}

using W = World;
using A = EOfficerAction;

// The tests also use the enumerators as numbers, for the letter kind (20 plus the value) and as an
// index into the dialog names, so the order of the enum matters here.
constexpr A kActions[] = {A::kChousa, A::kTouyou, A::kSakuteki, A::kRyuugen};

const char* Name(A a) {
    switch (a) {
    case A::kChousa: return "investigation";
    case A::kTouyou: return "recruiting";
    case A::kSakuteki: return "scouting";
    default: return "rumour";
    }
}

// The letter a run wrote, field by field.
struct SLetter {
    // LetterOf fills these by position and they are all int, so a changed order here would still
    // compile and mix up the fields.
    int kind, word0, due, duration, draw, actor, slot0;
    // Memberwise equality lets the letters of two separate runs be compared in one step.
    bool operator==(const SLetter&) const = default;
};

// RunAction leaves two modes behind: mode is what the refresh chose, finalMode is what the driver
// held after Run. They can differ, since a choice made in the dialog may move the driver to
// another mode.
class OfficerActionTest : public StratagemTest {
protected:
    void TearDown() override {
        // Removes the script so that it can't answer the dialogs of a later test.
        InstallEnvoyDialogDouble(nullptr);
        StratagemTest::TearDown();
    }
protected:
    void SetUp() override {
        StratagemTest::SetUp();
        world.Officer(W::kLu).SetGauge(50);
    }
    // One run of the member: the actor, the target (an officer, or a city for investigation) and
    // the envoy set, refreshed, copied into the driver and run; the dialog answers as told.
    bool RunAction(A action, int actor, int target, int envoy, bool answer = true, bool script = true) {
        // Pass script as false when the test has installed a script of its own that fills the
        // candidate; otherwise this plain yes or no would replace it.
        if (script) ScriptOfficerDialogs([answer](std::string_view, void*) { return answer; });
        // Investigation is handled apart because its candidate is of another type and aims at a
        // city instead of an officer.
        if (action == A::kChousa) {
            CCmdForceChousaParam c;
            c.actorId = actor;
            c.targetCityId = target;
            c.envoyId = envoy;
            c.Refresh();
            CCmdForceChousaExec run;
            run.CopyFrom(c);
            run.dialogResult = 0;
            // Read before Run, which may change the driver's mode.
            mode = run.mode;
            const bool result = run.Run();
            finalMode = run.mode;
            return result;
        }
        CCmdForceOfficerParam c;
        c.actorId = actor;
        c.targetBushouId = target;
        c.envoyId = envoy;
        // The three officer actions share one candidate type, so the refresh called here has to
        // belong to the same action as the driver picked below.
        if (action == A::kTouyou) c.RefreshTouyou();
        else if (action == A::kSakuteki) c.RefreshSakuteki();
        else c.RefreshRyuugen();
        mode = c.mode;
        // The three drivers are separate types that take the same steps, so a generic lambda runs
        // whichever one it is given.
        const auto go = [&c, this](auto& run) {
            run.CopyFrom(c);
            run.dialogResult = 0;
            const bool result = run.Run();
            finalMode = run.mode;
            return result;
        };
        if (action == A::kTouyou) {
            CCmdForceTouyouExec run;
            return go(run);
        }
        if (action == A::kSakuteki) {
            CCmdForceSakutekiExec run;
            return go(run);
        }
        CCmdForceRyuugenExec run;
        return go(run);
    }
    SLetter LetterOf(int letterId) {
        const CNinmujou& n = Letter(letterId);
        // Gives the letter's general fields their meaning for these actions: letterValue is the
        // due day, letterWordA the duration, letterWordB the actor who proposed it and the first
        // officer slot the envoy.
        return {n.letterKind, n.targetWord[0], n.letterValue, n.letterWordA, n.letterByte, n.letterWordB, n.bushouId[0]};
    }
    int mode = -1;
    int finalMode = -1;
};

TEST_F(OfficerActionTest, TheMemberTable) {
    world.SetPlayer(W::kCao);
    for (const A action : kActions) {
        const SOfficerActionMember& m = GetOfficerActionMember(action);
        // The lock is looked up from the subcommand and must agree with the one in the member's
        // own row.
        EXPECT_EQ(FindCommandLockOfSubCommand(m.subCommand), m.lock) << Name(action);
        EXPECT_EQ(m.letterKind, 20 + static_cast<int>(action)) << Name(action);
        char reason[kCommandReasonSize];
        // The same command is tried with its lock on, to get the common refusal, and the lock is
        // taken off again before the run below.
        world.SetLock(m.lock, true);
        EXPECT_FALSE(CanExecuteOfficerAction(action, W::kCao, reason)) << Name(action);
        EXPECT_STREQ(reason, "M12528") << Name(action);
        world.SetLock(m.lock, false);

        // Xun proposes to the player as his ruler in person: the announce base + 1, the
        // approval at the apply base + 4, and the letter of the member's kind.
        const int target = action == A::kChousa ? W::kPuyang : W::kLu;
        // The letter is looked up before the run and must exist. The same id then serves to check
        // what the run wrote and which letter the envoy carries.
        const int letter = FindBushouNinmujou(W::kXun);
        ASSERT_GE(letter, 0);
        StartCommandTrace();
        EXPECT_TRUE(RunAction(action, W::kXun, target, W::kBian)) << Name(action);
        EXPECT_EQ(mode, 1) << Name(action);
        const std::vector<std::string> said = Said(TakeCommandTrace());
        StopCommandTrace();
        const char* const names[4] = {"CCmdForceChousaDlgBase", "CCmdForceTouyouDlgBase", "CCmdForceSakutekiDlgBase",
                                      "CCmdForceRyuugenDlgBase"};
        const std::string dialog = std::string("Dialog ") + names[static_cast<int>(action)];
        // The trace names speakers by officer: 11 is Xun, who proposes, and 10 is Cao, who
        // approves.
        const std::string announce = "Speaker 11 M" + std::to_string(m.announceBase + 1);
        const std::string approve = "Speaker 10 M" + std::to_string(m.applyBase + 4);
        // The whole list is compared, so a missing, added or misplaced step fails, including the
        // hiding and showing of the layers around the scene.
        EXPECT_EQ(said, (std::vector<std::string>{"Layers hidden", "Voice 120 11 10", announce, dialog,
                                                  "Voice 128 10 11", approve, "Se 7", "Speaker 11 ", "Layers shown"}))
            << Name(action);
        EXPECT_EQ(Letter(letter).letterKind, m.letterKind) << Name(action);
        EXPECT_EQ(Letter(letter).targetWord[0], target) << Name(action);
        EXPECT_EQ(world.Officer(W::kBian).ninmujouId, letter) << Name(action);
        // Bian is freed and the letter emptied so that the next action finds the same envoy and
        // letter available.
        world.Officer(W::kBian).ninmujouId = -1;
        Letter(letter).Clear();
    }
}

// The conditions are changed step by step on one world, so each expectation depends on the changes
// above it.
TEST_F(OfficerActionTest, TheRefusalsOfTheChecks) {
    world.SetPlayer(W::kCao);
    char reason[kCommandReasonSize];
    EXPECT_FALSE(CanExecuteOfficerAction(A::kChousa, W::kCao, reason));
    EXPECT_STREQ(reason, "M10781") << "nobody foreseen to find anything";
    EXPECT_FALSE(CanExecuteOfficerAction(A::kSakuteki, W::kCao, reason));
    EXPECT_STREQ(reason, "M10885") << "no city with a facility of kind 2";
    EXPECT_TRUE(CanExecuteOfficerAction(A::kTouyou, W::kCao, reason));
    EXPECT_TRUE(CanExecuteOfficerAction(A::kRyuugen, W::kCao, reason));
    // One facility of kind 2 in a city of Cao's is enough to lift the refusal M10885.
    world.City(W::kXuchang).extraHouseId[0] = 2;
    EXPECT_TRUE(CanExecuteOfficerAction(A::kSakuteki, W::kCao, reason)) << "Shu's Guan and Zhang next door";
    // The facility still stands, so the refusal now comes from the relation with Shu and carries a
    // different message.
    world.Force(W::kWei).diploValue2[W::kShu] = 6;  // a truce
    EXPECT_FALSE(CanExecuteOfficerAction(A::kSakuteki, W::kCao, reason));
    EXPECT_STREQ(reason, "M10886");
    // With every neighbour slot set to 0xFF no city borders another, and recruiting and rumour,
    // which passed above, are refused too.
    for (CCity& c : world.Game().cities) c.neighbourCityId.fill(0xFF);
    EXPECT_FALSE(CanExecuteOfficerAction(A::kTouyou, W::kCao, reason));
    EXPECT_STREQ(reason, "M10824");
    EXPECT_FALSE(CanExecuteOfficerAction(A::kRyuugen, W::kCao, reason));
    EXPECT_STREQ(reason, "M10933");
    // Without commanded cities: refused with an empty reason before any test.
    EXPECT_FALSE(CanExecuteOfficerAction(A::kRyuugen, W::kCaoSong, reason));
    EXPECT_STREQ(reason, "");
}

// Guan is the player, so Xiahou acts as a computer officer and each run goes through without his
// order being put to the player.
TEST_F(OfficerActionTest, DueDaysAndDurationsPerMember) {
    world.SetPlayer(W::kGuan);
    struct Case {
        A action;
        bool knows;  // recruiting and rumour: the envoy knows the target; scouting: the other way
        bool skill8;
        int due, duration;
    };
    // Dian stands in Puyang: two days from Lu's Xuchang, three from Xinye.
    const int toLu = GetStratagemRouteLength(W::kLu, W::kDian);
    // Investigation measures the way to a city, the other actions the way to the target officer,
    // hence the two route functions.
    const int toXinye = GetChousaRouteLength(W::kXinye, W::kDian);
    ASSERT_EQ(toLu, 2);
    ASSERT_EQ(toXinye, 3);
    // The envoy travels there and back, which makes 4 days for Lu.
    const int r = 2 * toLu;
    // Acquaintance or skill 8 saves 30 days. A recruiting envoy with neither is due at kToday + 4
    // + 150, yet the letter's duration stays 120. Scouting counts the journey in its duration, so
    // the same lack gives 154 there instead of 124. Investigation ignores both and is due after 2
    // * 3 + 40 = 46 days.
    const Case cases[] = {
        {A::kChousa, false, false, kToday + 2 * toXinye + 40, 40},
        {A::kChousa, true, true, kToday + 2 * toXinye + 40, 40},
        {A::kTouyou, true, false, kToday + r + 120, 120},
        {A::kTouyou, false, true, kToday + r + 120, 120},
        {A::kTouyou, false, false, kToday + r + 150, 120},
        {A::kRyuugen, true, false, kToday + r + 120, 120},
        {A::kRyuugen, false, false, kToday + r + 150, 120},
        {A::kSakuteki, true, false, kToday + r + 120, r + 120},
        {A::kSakuteki, false, true, kToday + r + 120, r + 120},
        {A::kSakuteki, false, false, kToday + r + 150, r + 150},
    };
    for (const Case& c : cases) {
        CBushou& dian = world.Officer(W::kDian);
        CBushou& lu = world.Officer(W::kLu);
        // Acquaintances set for the previous case would otherwise carry over and shorten this one.
        dian.acquaintance = {};
        lu.acquaintance = {};
        // For scouting it is Lu who must know Dian; for the others Dian must know Lu.
        if (c.knows) (c.action == A::kSakuteki ? lu : dian).SetKnowsBushou(c.action == A::kSakuteki ? W::kDian : W::kLu, true);
        // Knowing the other way round does not hurry the envoy.
        if (!c.knows) (c.action == A::kSakuteki ? dian : lu).SetKnowsBushou(c.action == A::kSakuteki ? W::kLu : W::kDian, true);
        // Set in both directions, since the skill given to Dian in one case must be gone in the
        // next.
        SetSkill8(W::kDian, c.skill8 ? 1 : 0);
        const int letter = FindBushouNinmujou(W::kXiahou);
        ASSERT_GE(letter, 0);
        const int target = c.action == A::kChousa ? W::kXinye : W::kLu;
        EXPECT_TRUE(RunAction(c.action, W::kXiahou, target, W::kDian));
        // Mode 5 is the computer's own path, taken here because Xiahou is not the player.
        EXPECT_EQ(mode, 5);
        const SLetter l = LetterOf(letter);
        EXPECT_EQ(l.due, c.due) << Name(c.action) << c.knows << c.skill8;
        EXPECT_EQ(l.duration, c.duration) << Name(c.action) << c.knows << c.skill8;
        EXPECT_EQ(l.actor, W::kXiahou);
        EXPECT_EQ(l.slot0, W::kDian);
        EXPECT_GE(l.draw, 0);
        // An envoy still on a mission or a letter still in use would spoil the next case.
        dian.ninmujouId = -1;
        Letter(letter).Clear();
    }
    // Near the end of the calendar the due day is written at its limit, not left as it was.
    world.SetDay(65500);
    const int letter = FindBushouNinmujou(W::kXiahou);
    // The 7 is a mark: if the run skipped the field, it would still be there.
    Letter(letter).letterValue = 7;
    EXPECT_TRUE(RunAction(A::kTouyou, W::kXiahou, W::kLu, W::kDian));
    // 65500 + 4 + 120 is 65624, past the largest unsigned 16-bit value, so the day stops at 65535
    // instead of wrapping round to a small one.
    EXPECT_EQ(Letter(letter).letterValue, 65535);
}

TEST_F(OfficerActionTest, AHeadConsultsThePlayersOfficer) {
    // Cao consults Xun, his first key retainer, who stands with him at home.
    world.SetPlayer(W::kXun);
    // The no comes first because it leaves the letter unwritten and the intimacy unchanged, so the
    // yes starts from the same ground. The waiting day set by the no does not block the second
    // run.
    for (const bool yes : {false, true}) {
        const int letter = FindBushouNinmujou(W::kCao);
        // Both directions are read before the run, since agreeing must raise Cao's regard for Xun
        // and Xun's for Cao.
        const int toXun = world.Officer(W::kCao).GetIntimacyRaw(W::kXun);
        const int toCao = world.Officer(W::kXun).GetIntimacyRaw(W::kCao);
        StartCommandTrace();
        EXPECT_EQ(RunAction(A::kTouyou, W::kCao, W::kLu, W::kBian, yes), yes);
        EXPECT_EQ(mode, 0);
        const std::vector<std::string> said = Said(TakeCommandTrace());
        StopCommandTrace();
        if (!yes) {
            EXPECT_EQ(said, (std::vector<std::string>{"Layers hidden", "Voice 120 10 11", "Speaker 10 M10826",
                                                      "Dialog CCmdForceTouyouDlgBase", "Speaker 11 M10843",
                                                      "Speaker 10 M10844", "Layers shown"}));
            // A refused consultation makes the head wait 90 days, a count kept apart from the
            // pause of the officer's own proposals.
            EXPECT_EQ(GetPlayerConsultationWaitDay(), kToday + 90);
            EXPECT_EQ(world.Officer(W::kBian).ninmujouId, -1) << "no letter";
            EXPECT_EQ(world.Officer(W::kCao).GetIntimacyRaw(W::kXun), toXun);
        } else {
            EXPECT_GT(world.Officer(W::kCao).GetIntimacyRaw(W::kXun), toXun);
            EXPECT_GT(world.Officer(W::kXun).GetIntimacyRaw(W::kCao), toCao);
            EXPECT_EQ(world.Officer(W::kBian).ninmujouId, letter);
            EXPECT_EQ(Letter(letter).letterKind, 21);
        }
    }
}

TEST_F(OfficerActionTest, TheAnswerNoIsSpokenOnlyForAValidEnvoy) {
    world.SetPlayer(W::kCao);
    for (const A action : {A::kTouyou, A::kSakuteki, A::kRyuugen}) {
        const int base = GetOfficerActionMember(action).applyBase;
        // The second envoy, -1, means that no one was chosen when the dialog closed.
        for (const int envoy : {W::kBian, -1}) {
            // The pause left by the previous run is cleared, so the day found below must come from
            // this one.
            world.SetSeatPauseDay(0, 0);
            StartCommandTrace();
            EXPECT_FALSE(RunAction(action, W::kXun, W::kLu, envoy, false));
            EXPECT_EQ(mode, 1);
            const std::vector<std::string> said = Said(TakeCommandTrace());
            StopCommandTrace();
            // Just this one line is looked for, because the rest of the scene is not what differs
            // between the two envoys.
            const bool spoken = std::find(said.begin(), said.end(), "Speaker 10 M" + std::to_string(base + 6)) != said.end();
            EXPECT_EQ(spoken, envoy >= 0) << Name(action) << " envoy " << envoy;
            EXPECT_EQ(GetPlayerNextLetterDay(0), kToday + 90) << "the proposals pause all the same";
        }
        // The player heads and sends himself, then declines: kind 7's no.
        ScriptOfficerDialogs([](std::string_view, void* candidate) {
            auto* c = static_cast<CCmdForceOfficerParam*>(candidate);
            c->targetBushouId = W::kLu;
            // Naming the actor himself as envoy is what leads to mode 7; choosing another officer
            // leads to mode 6.
            c->envoyId = W::kCao;
            return false;
        });
        StartCommandTrace();
        // The last argument keeps the script above in place; its false is the answer that counts.
        EXPECT_FALSE(RunAction(action, W::kCao, W::kLu, W::kCao, false, false));
        EXPECT_EQ(finalMode, 7);
        const std::vector<std::string> said = Said(TakeCommandTrace());
        StopCommandTrace();
        // The refusal sits at a different offset for each action, and recruiting's is given as a
        // fixed message number.
        const int no = action == A::kSakuteki ? base + 25 : action == A::kTouyou ? 10878 : base + 21;
        EXPECT_NE(std::find(said.begin(), said.end(), "Speaker 10 M" + std::to_string(no)), said.end()) << Name(action);
    }
}

// Two questions are tested apart: which approaches the target and the head leave open, and which
// of them the chooser takes.
TEST_F(OfficerActionTest, TheRecruitingApproach) {
    struct Case {
        const char* what;
        std::array<int, 4> targetAbilities;
        int targetAppraisal0;
        // The head's appraisals help to open approaches, the chooser's rank the open ones. An
        // appraisal of 255 counts as a score of -1.
        std::array<int, 3> head, chooser;
        // Listed in the order tried, 1, 2, 0; approach 3 appears when none of these is open.
        std::vector<int> open;
        int chosen;
    };
    // In the third case the chooser rates approach 2 at 4 and approach 1 at 3, so 2 wins. In the
    // fourth both rate 3 and the ability of 90 beats the 80. In the fifth the abilities are equal
    // too, and 1 wins as the earlier in order. With every score at -1 the result is 3, although
    // the open list holds 1 and 2.
    const Case cases[] = {
        {"nothing open", {50, 50, 50, 50}, 0, {4, 4, 4}, {4, 4, 4}, {3}, 3},
        {"one open", {80, 50, 50, 50}, 0, {0, 3, 0}, {0, 0, 0}, {1}, 1},
        {"the better appraisal", {80, 50, 80, 50}, 0, {0, 3, 4}, {0, 3, 4}, {1, 2}, 2},
        {"ties by the second score", {80, 50, 50, 90}, 0, {0, 3, 3}, {0, 3, 3}, {1, 2}, 2},
        {"full ties by the order 1, 2, 0", {80, 50, 80, 50}, 0, {0, 3, 3}, {0, 3, 3}, {1, 2}, 1},
        {"a score of -1 is never chosen", {90, 50, 70, 50}, 0, {0, 3, 3}, {0, 255, 3}, {1, 2}, 2},
        {"every score -1 leaves approach 3", {80, 50, 80, 50}, 0, {0, 3, 3}, {255, 255, 255}, {1, 2}, 3},
        {"the first approach", {80, 50, 50, 50}, 3, {4, 3, 0}, {4, 2, 0}, {1, 0}, 0},
    };
    for (const Case& c : cases) {
        SetAbilities(W::kLu, c.targetAbilities[0], c.targetAbilities[1], c.targetAbilities[2], c.targetAbilities[3]);
        SetAppraisal(W::kLu, c.targetAppraisal0, 0, 0);
        SetAppraisal(W::kCao, c.head[0], c.head[1], c.head[2]);
        SetAppraisal(W::kXun, c.chooser[0], c.chooser[1], c.chooser[2]);
        EXPECT_EQ(ListTouyouApproaches(W::kLu, W::kCao), c.open) << c.what;
        EXPECT_EQ(ChooseTouyouApproach(W::kLu, W::kCao, W::kXun), c.chosen) << c.what;
    }

    // The player as ruler orders Xun, at his side, with the approach Xun chooses: the order, then
    // the acceptance of the approach's group (3, 1, 2, 0 from 10868) with its mark.
    world.SetPlayer(W::kCao);
    struct Order {
        std::array<int, 3> chooser;
        int message;
        const char* marks;
    };
    // With these abilities and appraisals the approaches 0, 1 and 2 are all open, so the outcome
    // of each order depends on Xun's appraisals alone.
    SetAbilities(W::kLu, 80, 50, 80, 50);
    SetAppraisal(W::kLu, 3, 0, 0);
    SetAppraisal(W::kCao, 3, 3, 3);
    // Xun's {0, 3, 1} rates approach 1 highest, which gives the second message, 10869, and the
    // middle mark. {0, 1, 3} leads to approach 2 and 10870, {4, 1, 1} to approach 0 and 10871.
    for (const Order o : {Order{{0, 3, 1}, 10869, "Approach marks 0 1 0"}, Order{{0, 1, 3}, 10870, "Approach marks 0 0 1"},
                          Order{{4, 1, 1}, 10871, "Approach marks 1 0 0"}}) {
        SetAppraisal(W::kXun, o.chooser[0], o.chooser[1], o.chooser[2]);
        ScriptOfficerDialogs([](std::string_view, void* candidate) {
            auto* c = static_cast<CCmdForceOfficerParam*>(candidate);
            c->targetBushouId = W::kLu;
            // The prediction takes no arguments and works on the candidate, so the target has to
            // be set before it.
            c->PredictTouyouEnvoys();
            c->envoyId = W::kXun;
            return true;
        });
        CCmdForceOfficerParam c;
        // The candidate starts with the actor alone; target and envoy arrive through the dialog,
        // as they do when a player chooses them.
        c.actorId = W::kCao;
        c.RefreshTouyou();
        CCmdForceTouyouExec run;
        run.CopyFrom(c);
        StartCommandTrace();
        EXPECT_TRUE(run.Run());
        EXPECT_EQ(run.mode, 6);
        const std::vector<std::string> said = Said(TakeCommandTrace());
        StopCommandTrace();
        const std::vector<std::string> expected = {"Voice 120 10 11",
                                                   "Speaker 10 M10867",
                                                   "Voice 117 11 10",
                                                   o.marks,
                                                   "Speaker 11 M" + std::to_string(o.message),
                                                   "Layers shown"};
        // The asserted size keeps the subtraction below inside the vector. Just the end of the
        // trace is compared, as the order and its acceptance close the scene.
        ASSERT_GE(said.size(), expected.size());
        EXPECT_EQ(std::vector<std::string>(said.end() - static_cast<long>(expected.size()), said.end()), expected);
        // Xun must be free again to be sent by the next order.
        world.Officer(W::kXun).ninmujouId = -1;
    }
}

TEST_F(OfficerActionTest, TheComputersPathIsSilentAndWritesTheLetterOfTheMenusPath) {
    for (const A action : {A::kTouyou, A::kChousa}) {
        const int target = action == A::kChousa ? W::kPuyang : W::kLu;
        const int letter = FindBushouNinmujou(W::kXiahou);
        // Taken before either run and restored after each, so both paths start from the same
        // records and look for the same letter.
        CRecordSnapshot before;
        before.Take();
        // With Guan as the player, Xiahou's action runs without a dialog scene, and the trace must
        // stay empty.
        world.SetPlayer(W::kGuan);
        StartCommandTrace();
        EXPECT_TRUE(RunAction(action, W::kXiahou, target, W::kDian));
        EXPECT_EQ(mode, 5);
        EXPECT_TRUE(Said(TakeCommandTrace()).empty()) << Name(action);
        StopCommandTrace();
        // A copy of the values, so it outlives the restore that puts the letter back.
        const SLetter computer = LetterOf(letter);
        EXPECT_EQ(computer.kind, 20 + static_cast<int>(action));
        before.Restore();

        // Xiahou is the player's officer and chooses the same target and envoy in the dialog.
        world.SetPlayer(W::kXiahou);
        ScriptOfficerDialogs([action, target](std::string_view, void* candidate) {
            if (action == A::kChousa) {
                auto* c = static_cast<CCmdForceChousaParam*>(candidate);
                c->targetCityId = target;
                // As in the menu, the advice and the forecast are made for the city just chosen,
                // before the envoy is picked.
                c->AdviseAndPredict();
                c->envoyId = W::kDian;
            } else {
                auto* c = static_cast<CCmdForceOfficerParam*>(candidate);
                c->targetBushouId = target;
                c->PredictTouyouEnvoys();
                c->envoyId = W::kDian;
            }
            return true;
        });
        bool ran = false;
        if (action == A::kChousa) {
            CCmdForceChousaParam c;
            // Unlike the computer's run, nothing but the actor is given beforehand; the script
            // supplies the rest.
            c.actorId = W::kXiahou;
            c.Refresh();
            CCmdForceChousaExec run;
            run.CopyFrom(c);
            ran = run.Run();
            // The player's choice ends in mode 6 where the computer's run had mode 5, so the equal
            // letters below come from two different paths.
            EXPECT_EQ(run.mode, 6);
        } else {
            CCmdForceOfficerParam c;
            c.actorId = W::kXiahou;
            c.RefreshTouyou();
            CCmdForceTouyouExec run;
            run.CopyFrom(c);
            ran = run.Run();
            EXPECT_EQ(run.mode, 6);
        }
        EXPECT_TRUE(ran);
        // The comparison covers the draw and the envoy's slot as well as the kind, target and
        // days.
        EXPECT_EQ(LetterOf(letter), computer) << Name(action);
        before.Restore();
    }
}

}  // namespace
}  // namespace zorel::test
