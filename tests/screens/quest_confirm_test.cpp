// The quest confirmation window over the mission world's quest: the target line by quest type,
// the image buttons by quest state, and the window's modal run (close, a click outside, Escape,
// and giving the quest up or thinking better of it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <string>

#include "data/game.h"
#include "screens/quest_confirm_win.h"
#include "tests/screens/mission_fixture.h"
#include "tests/ui/settings_harness.h"
#include "text/text_getters.h"
#include "turn/quest_fields.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/input_state.h"

namespace zorel::test {
namespace {

using M = Mission;

// Cases here set the quest's state and type, then read either the target text or an opened
// window's controls directly. No modal loop runs, so each window is opened and closed by hand.
class QuestConfirmTest : public MissionWindowFixture {
protected:
    // State goes to the player, but type goes to the record of M::kQuest whatever quest the player
    // holds. A case that changes the player's quest id must set that record's type itself.
    void SetQuest(int state, int type) {
        CPlayer& p = world.Game().player;
        quest_fields::QuestState(p) = static_cast<std::uint8_t>(state);
        world.Game().quests[static_cast<std::size_t>(M::kQuest)].bytesA[1] = static_cast<std::uint8_t>(type);
    }
    std::string Target() {
        char out[kQuestTargetTextBytes];
        return GetQuestTargetText(out, sizeof out);
    }
};

TEST_F(QuestConfirmTest, TheTargetLineByTypeAndState) {
    struct Case {
        int type;
        std::string text;
    };
    // Types 1 and 4 read the same number, kQuestPlace, once as a place and once as a city. Type 3
    // gives an empty line, while type 10 gives a dash.
    for (const Case& c : {Case{0, std::string(GetBushouFamilyName(M::kQuestOfficer)) + GetBushouGivenName(M::kQuestOfficer)},
                          Case{1, GetPlaceName(M::kQuestPlace)}, Case{3, ""}, Case{4, GetCityName(M::kQuestPlace)},
                          Case{6, GetItemName(3)}, Case{8, "1200"}, Case{10, "-"}}) {
        SetQuest(1, c.type);
        EXPECT_EQ(Target(), c.text) << c.type;
    }
    quest_fields::QuestAmount(world.Game().player) = 9000000;
    SetQuest(0, 8);
    EXPECT_EQ(Target(), "5000000") << "the amount clamped";
    // Type 0 in state 1 gave the officer's name above, so the dash here comes from the state
    // alone.
    for (const int state : {2, 3, 4}) {
        SetQuest(state, 0);
        EXPECT_EQ(Target(), "-") << state;
    }
    // State and type repeat the first case, so only the id of 100 can turn the name into a dash.
    quest_fields::QuestId(world.Game().player) = 100;
    SetQuest(1, 0);
    EXPECT_EQ(Target(), "-") << "no quest";
}

TEST_F(QuestConfirmTest, TheTargetIsWrittenIntoTheCallersBuffer) {
    SetQuest(1, 8);
    char first[kQuestTargetTextBytes];
    const char* a = GetQuestTargetText(first, sizeof first);
    EXPECT_EQ(a, first);
    quest_fields::QuestAmount(world.Game().player) = 77;
    char second[kQuestTargetTextBytes];
    (void)GetQuestTargetText(second, sizeof second);
    EXPECT_STREQ(first, "1200") << "an earlier line is left as it was";
    EXPECT_STREQ(second, "77");
    // Three bytes hold two digits and the terminator, so 123456 comes out as "12".
    char small[3];
    quest_fields::QuestAmount(world.Game().player) = 123456;
    EXPECT_STREQ(GetQuestTargetText(small, sizeof small), "12") << "cut to the buffer";
}

TEST_F(QuestConfirmTest, ReportingStatesLeadToTheSecondOfficerWithoutRelations) {
    for (const int state : {2, 4}) {
        SetQuest(state, 0);
        CIraiKakuninWinBase w;
        w.Open();
        EXPECT_FALSE(w.relations.IsVisible()) << state;
        EXPECT_TRUE(w.moveOrVisit.IsVisible()) << state;
        // With the relations button hidden, this one sits 22 pixels further right and 24 higher
        // than its place in state 1, which is 180, 62.
        EXPECT_EQ(w.moveOrVisit.x, 202) << state;
        EXPECT_EQ(w.moveOrVisit.y, 38) << state;
        EXPECT_TRUE(w.visits) << "the giver lives where the player stands";
        w.Close();
    }
    SetQuest(1, 0);
    CIraiKakuninWinBase w;
    w.Open();
    EXPECT_TRUE(w.relations.IsVisible());
    EXPECT_EQ(w.moveOrVisit.x, 180);
    EXPECT_EQ(w.moveOrVisit.y, 62);
    EXPECT_FALSE(w.visits) << "the quest officer lives elsewhere";
    w.Close();
}

TEST_F(QuestConfirmTest, QuestThirtyThreeHasNoPlace) {
    CPlayer& p = world.Game().player;
    // The whole record is copied, so the id has to be set to 33 afterwards.
    world.Game().quests[33] = world.Game().quests[static_cast<std::size_t>(M::kQuest)];
    world.Game().quests[33].id = 33;
    quest_fields::QuestId(p) = 33;
    quest_fields::QuestTargetOfficer(p) = 0xFFFF;
    SetQuest(1, 1);
    // SetQuest wrote the type to the record of kQuest after the copy was taken, so the copy needs
    // its own.
    world.Game().quests[33].bytesA[1] = 1;
    CIraiKakuninWinBase w;
    w.Open();
    EXPECT_FALSE(w.relations.IsVisible());
    EXPECT_FALSE(w.moveOrVisit.IsVisible());
    w.Close();
}

// The window's run over a popup frame.
class QuestConfirmRunTest : public SettingsHarness {
protected:
    void SetUp() override {
        SettingsHarness::SetUp();
        world.BuildStandardScenario();
        BuildMissionWorld(world);
    }
    // What is left after a run: the window's result, whether the player's quest id is still below
    // CQuest::kCount, and whether the script was used up.
    struct SRun {
        std::uint8_t result;
        bool questRuns;
        bool scriptDone;
    };
    SRun Run(const std::vector<PopupPass>& script) {
        CIraiKakuninWin window;
        // ClickAction's screen points count on this origin of 100, 100: give up is clicked at 233,
        // 206 and close at 333, 206.
        window.x = 100;
        window.y = 100;
        window.Open();
        // A quiet pass first: the pass after an earlier run's click dispatches nothing.
        Script(Then({{{5, 5, 0}}}, script));
        (void)window.RunModal();
        window.Close();
        return {window.result, quest_fields::QuestId(world.Game().player) < CQuest::kCount, ScriptDone()};
    }
    // The centre of action button i (give up 0, close 1) on the screen.
    static std::vector<PopupPass> ClickAction(int i) { return LeftClick(100 + 93 + 100 * i + 40, 100 + 92 + 14); }

    TestWorld world;
};

TEST_F(QuestConfirmRunTest, HowTheWindowEnds) {
    // The four runs share one world, so a quest lost in one would still be missing in the next.
    const SRun close = Run(ClickAction(1));
    EXPECT_EQ(close.result, 0) << "the close button";
    EXPECT_TRUE(close.questRuns);
    // This point is 10 pixels in from the window's corner, well away from both action buttons.
    const SRun outside = Run(LeftClick(110, 110));
    EXPECT_EQ(outside.result, 1) << "a click on the window's body";
    const SRun right = Run(RightClick());
    EXPECT_TRUE(right.questRuns);
    const SRun escape = Run(Keys({kKeyUsageEscape}));
    EXPECT_TRUE(escape.questRuns) << "Escape ends the loop";
    EXPECT_TRUE(escape.scriptDone);
}

TEST_F(QuestConfirmRunTest, GivingUpAsksAndNoReturnsToTheWindow) {
    // No: back to the window, which the close button then ends; the quest still runs.
    SetQuestionAnswers({false});
    const SRun no = Run(Then(ClickAction(0), ClickAction(1)));
    EXPECT_TRUE(no.questRuns);
    EXPECT_EQ(no.result, 0);
    // Had the first click ended the window, the click on close would remain in the script.
    EXPECT_TRUE(no.scriptDone);
}

TEST_F(QuestConfirmRunTest, GivingUpEndsTheQuestOnYes) {
    // The answer must be set before the run, since the question comes up inside the modal loop.
    SetQuestionAnswers({true});
    StartMessageLog();
    const SRun yes = Run(ClickAction(0));
    const std::vector<std::string> log = TakeMessageLog();
    StopMessageLog();
    // rfind with position 0 matches only at the start, so this looks for an entry that begins with
    // "Ask".
    EXPECT_NE(std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("Ask", 0) == 0; }), log.end())
        << "the player is asked first";
    EXPECT_FALSE(yes.questRuns);
    EXPECT_TRUE(yes.scriptDone);
}

}  // namespace
}  // namespace zorel::test
