// Help with city work: the chance that an officer helps, the assistant candidates, and the
// request of a mission letter's member with the player asked and told.
#include "rules/naisei_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/rules/command_fixture.h"

namespace zorel::test {
namespace {

using W = World;
using HelpTest = CommandRulesTest;

// Checks who helps with city work and how a request for help plays out. The chance test runs a
// table of relations, each on a fresh world, and the candidate test changes what the actors know
// and where they stand. The request tests give out one letter, script the player's answer before
// the call and then look for exact lines in the sound log, where a voice line holds a number, the
// speaker and the listener. The log is emptied before a call where earlier lines could be mistaken
// for its result.
bool Logged(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

TEST_F(HelpTest, HelpChances) {
    EXPECT_EQ(GetNaiseiHelpChance(1300, W::kQing, W::kXuchang, nullptr), 0);
    // The best chance among several requesters counts: Cao is Bian's husband, which gives 100.
    // With no requester it is 0.
    EXPECT_EQ(GetBestNaiseiHelpChance({Rec(W::kXun), Rec(W::kCao)}, W::kBian, W::kXuchang), 100);
    EXPECT_EQ(GetBestNaiseiHelpChance({}, W::kBian, W::kXuchang), 0);
    struct Case {
        const char* name;
        int requester;
        int asked;
        int city;
        std::function<void(TestWorld&)> setUp;
        int chance;
        // The availability is -1 when nothing bars the officer and 0 when place, letter or action
        // does. Closeness -30 shows why both are checked: the chance is 0 though he is available.
        int available;
    };
    // The mark that counts is the asked officer's towards the requester, so Qing comes first in
    // the calls that set it. The marks 0, 100 and -30 give 50, 90 and 0.
    const Case cases[] = {
        {"spouses", W::kCao, W::kBian, W::kXuchang, {}, 100, -1},
        {"parent and child", W::kPi, W::kRui, W::kXuchang, {}, 100, -1},
        {"sworn brothers", W::kXiahou, W::kCaoRen, W::kChenliu, {}, 100, -1},
        {"his superior asks", W::kCao, W::kXun, W::kXuchang, {}, 100, -1},
        {"bond partners", W::kXun, W::kQing, W::kXuchang, [](TestWorld& w) { w.SetBond(W::kXun, 0, W::kQing, 7); },
         100, -1},
        {"a stranger at closeness 0", W::kXun, W::kQing, W::kXuchang, {}, 50, -1},
        {"closeness 100", W::kXun, W::kQing, W::kXuchang, [](TestWorld& w) { w.SetIntimacyMark(W::kQing, W::kXun, 100); },
         90, -1},
        {"closeness -30", W::kXun, W::kQing, W::kXuchang, [](TestWorld& w) { w.SetIntimacyMark(W::kQing, W::kXun, -30); },
         0, -1},
        {"another city's free officer", W::kXun, W::kWander, W::kXuchang, {}, 0, 0},
        {"an officer with a letter", W::kXun, W::kQing, W::kXuchang,
         [](TestWorld& w) { w.GiveLetter(2300, 1, {W::kQing}); }, 0, 0},
        {"an officer with a scheduled action", W::kXun, W::kQing, W::kXuchang,
         [](TestWorld& w) { w.Officer(W::kQing).behaviorId = 3; }, 0, 0},
    };
    for (const Case& c : cases) {
        TestWorld fresh;
        fresh.BuildStandardScenario();
        // Rows without a change hold an empty std::function, and calling one throws.
        if (c.setUp) c.setUp(fresh);
        // 9 is neither of the expected values, so the check proves that the call wrote its result.
        int available = 9;
        EXPECT_EQ(GetNaiseiHelpChance(c.requester, c.asked, c.city, &available), c.chance) << c.name;
        EXPECT_EQ(available, c.available) << c.name;
    }
}

TEST_F(HelpTest, AssistantCandidatesKnownToTheActors) {
    const std::vector<CBushou*> actors = {Rec(W::kCao), Rec(W::kXun)};
    Rec(W::kXun)->SetKnowsBushou(W::kPi, true);
    Rec(W::kCao)->SetKnowsBushou(W::kQing, true);
    (void)world.AddAction(4, 0, 0, 30, {W::kQing});  // busy
    std::vector<CBushou*> out;
    ListNaiseiHelperCandidates(out, actors, 60);  // the first actor's home city stands in
    // Qing is known to Cao but tied up in an action, which leaves Pi.
    EXPECT_EQ(out, std::vector<CBushou*>{Rec(W::kPi)});
    EXPECT_FALSE(IsNaiseiHelperCandidate(W::kXun, actors)) << "an actor himself";
    // Moving one actor away is enough to rule out Pi, who was listed just before.
    Rec(W::kXun)->SetPresentCityId(W::kChenliu);
    EXPECT_FALSE(IsNaiseiHelperCandidate(W::kPi, actors)) << "the actors stand apart";
    EXPECT_FALSE(IsNaiseiHelperCandidate(W::kPi, {}));
    // The list still holds Pi here, so an empty result shows that old entries are cleared.
    ListNaiseiHelperCandidates(out, {}, W::kXuchang);
    EXPECT_TRUE(out.empty());
}

// Two serving officers share the player's city, so a letter can be given to members other than the
// player. Their ids 60 and 61 are the ones seen in the voice lines, next to 22 for the player.
class HelpRequestTest : public CommandRulesTest {
protected:
    void SetUp() override {
        CommandRulesTest::SetUp();
        world.AddServing(kA, W::kShuMain, W::kXinye);
        world.AddServing(kB, W::kShuMain, W::kXinye);
        world.SetPlayer(W::kZhang);
    }
    // The target words change places with the kind: kind 11 has the city in word 0, the others
    // used here have it in word 1. Each call reuses letter 2400.
    CNinmujou& Letter(int kind, std::initializer_list<int> members) {
        CNinmujou& n = world.GiveLetter(2400, kind, members);
        n.SetTargetWord(0, kind == 11 ? W::kXinye : 2);
        n.SetTargetWord(1, kind == 11 ? 1 : W::kXinye);
        return n;
    }
    static constexpr int kA = 60;
    static constexpr int kB = 61;
};

TEST_F(HelpRequestTest, LetterKindsWithoutAQuestionNeverAskThePlayer) {
    for (int kind = 3; kind <= 10; ++kind) {
        Letter(kind, {kA});
        (void)TakeMessageLog();
        EXPECT_FALSE(RequestNaiseiHelpForNinmujou(W::kZhang, 2400)) << kind;
        // rfind with position 0 matches at the start of the line only, so this rejects lines that
        // begin with Ask and lets other messages pass.
        for (const std::string& line : TakeMessageLog()) EXPECT_NE(line.rfind("Ask", 0), 0u) << kind << " " << line;
    }
}

TEST_F(HelpRequestTest, ThePlayerAnswersAndIsTold) {
    Letter(0, {kA});
    // The answer must be queued before the request, which asks its question during the call.
    SetQuestionAnswers({true});
    (void)TakeSoundLog();
    EXPECT_TRUE(RequestNaiseiHelpForNinmujou(W::kZhang, 2400));
    const std::vector<std::string> sounds = TakeSoundLog();
    EXPECT_TRUE(Logged(sounds, "Voice 125 60 22")) << "the member asks the player";
    EXPECT_TRUE(Logged(sounds, "Voice 128 22 60")) << "the player's acceptance";
    Letter(11, {kA});
    // A refusal makes the request fail, and voice 129 takes the place of 128.
    SetQuestionAnswers({false});
    EXPECT_FALSE(RequestNaiseiHelpForNinmujou(W::kZhang, 2400));
    EXPECT_TRUE(Logged(TakeSoundLog(), "Voice 129 22 60"));
    EXPECT_FALSE(RequestNaiseiHelpForNinmujou(W::kZhang, 3160));
}

TEST_F(HelpRequestTest, ThePlayerAmongTheMembersAlwaysAsks) {
    // The player stands between the other two, so his being first in the letter cannot explain why
    // he asks.
    Letter(1, {kA, W::kZhang, kB});
    (void)RequestNaiseiHelpForNinmujou(W::kGuan, 2400);
    const std::vector<std::string> sounds = TakeSoundLog();
    // Officer 21 answers the player by chance, so acceptance (128) and refusal (129) are both
    // right; what matters is that he was the one asked.
    EXPECT_TRUE(Logged(sounds, "Voice 128 21 22") || Logged(sounds, "Voice 129 21 22"));
}

TEST_F(HelpRequestTest, AMemberWithANegativeScoreAsksLast) {
    // A would help with chance 0 and dislikes the player; B is a stranger with chance 50.
    world.SetIntimacyMark(W::kZhang, kA, -30);
    world.SetIntimacyMark(kA, W::kZhang, -100);
    Letter(2, {kA, kB});
    SetQuestionAnswers({true});
    (void)TakeSoundLog();
    EXPECT_TRUE(RequestNaiseiHelpForNinmujou(W::kZhang, 2400));
    // B speaks although A comes first in the letter, so the order follows the score and not the
    // slot.
    EXPECT_TRUE(Logged(TakeSoundLog(), "Voice 125 61 22"));
}

}  // namespace
}  // namespace zorel::test
