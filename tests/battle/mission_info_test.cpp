// The battle's mission window: the lines' own animations and stamps, the speech plate's timing,
// and the window's stacking, room, sounds and rebuild at battle begin.
#include "battle/screen/mission_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/ai/war_missions.h"
#include "battle/war_unit.h"
#include "data/game.h"
#include "sound/sound_entry.h"
#include "tests/battle/war_grid_fixture.h"

namespace zorel::test {
namespace {

int CountSound(const std::vector<std::string>& log, const std::string& entry) {
    // Entries are compared whole, so counting "Se 8" does not pick up "Se 280".
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// Runs updates until the predicate holds; the updates it took, -1 after the limit.
template <class Step, class Done>
int StepsUntil(Step step, Done done, int limit = 400) {
    // The step runs before the check, so the result includes the update that made the predicate
    // true, and a predicate that already held still gives 1.
    for (int n = 1; n <= limit; ++n) {
        step();
        if (done()) return n;
    }
    // No test expects -1, so a state that is never reached fails the comparison instead of looping
    // forever.
    return -1;
}

// The line of mission 0 of kind 0 shown at once.
CBattlePutSimplifiedNinmuInfo ShownLine() {
    CBattlePutSimplifiedNinmuInfo line;
    line.mission = 0;
    line.kind = 0;
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
    // line cannot do.
    EXPECT_TRUE(line.ShowAtOnce());
    return line;
}

TEST(MissionLinesTest, LinesSlideInStampAndSlideOutInTheirSteps) {
    CBattlePutSimplifiedNinmuInfo line;
    line.mission = 1;
    line.kind = 3;
    ASSERT_TRUE(line.SlideIn());
    EXPECT_EQ(line.alpha, 0);
    EXPECT_EQ(StepsUntil([&] { line.Update(); }, [&] { return line.lineState == kMissionLineShown; }), 9);
    EXPECT_EQ(line.alpha, 255);
    EXPECT_EQ(line.slideX, 0.0f);

    struct Case {
        bool success;
        int steps;
    };
    // Each case stamps a fresh line, because a line that already has a stamp ignores the next one.
    for (const Case c : {Case{true, 46}, Case{false, 39}}) {
        CBattlePutSimplifiedNinmuInfo l = ShownLine();
        c.success ? l.StartSuccessStamp() : l.StartFailureStamp();
        EXPECT_EQ(StepsUntil([&] { l.Update(); }, [&] { return l.lineState == kMissionLineStamped; }), c.steps) << c.success;
    }

    CBattlePutSimplifiedNinmuInfo out = ShownLine();
    // The state is set by hand to test the slide-out alone, without running a stamp first.
    out.lineState = kMissionLineSlidingOut;
    EXPECT_EQ(StepsUntil([&] { out.Update(); }, [&] { return out.lineState == kMissionLineFinished; }), 9);
    // The update that finishes the slide-out also clears mission and kind, so the line no longer
    // names a mission when the window finds it finished.
    EXPECT_EQ(out.mission, -1);
    EXPECT_EQ(out.kind, kMissionLineNoKind);
    EXPECT_FALSE(out.IsVisible());
}

TEST(MissionLinesTest, AStampIsIgnoredOnceTheLineHasItsLookOrLeaves) {
    for (const int state : {kMissionLineSuccess, kMissionLineFailure, kMissionLineStamped, kMissionLineSlidingOut}) {
        CBattlePutSimplifiedNinmuInfo line = ShownLine();
        line.lineState = state;
        // An arbitrary mid-animation value: a stamp that started over would show in the step even
        // where the state stayed the same.
        line.step = 4.0f;
        line.StartSuccessStamp();
        line.StartFailureStamp();
        EXPECT_EQ(line.lineState, state);
        EXPECT_EQ(line.step, 4.0f) << state;
    }
}

TEST(MissionLinesTest, OnlyAMissionOfAShownKindSlidesIn) {
    struct Case {
        int mission;
        int kind;
        bool shown;
    };
    // Kinds 0 to 9 have a line, so 9 is the last one shown and 10 the first refused. A negative
    // mission is refused whatever its kind.
    for (const Case c : {Case{0, 9, true}, Case{-1, 0, false}, Case{0, 10, false}, Case{2, kMissionLineNoKind, false}}) {
        CBattlePutSimplifiedNinmuInfo line;
        line.mission = c.mission;
        line.kind = c.kind;
        EXPECT_EQ(line.SlideIn(), c.shown) << c.mission << " " << c.kind;
        EXPECT_EQ(line.ShowAtOnce(), c.shown);
        // ShowAtOnce ran after SlideIn, so an accepted line ends as shown, not sliding in. A
        // refused one is left free by both calls.
        EXPECT_EQ(line.lineState, c.shown ? kMissionLineShown : kMissionLineFree);
    }
}

TEST(MissionLinesTest, TheSpeechHoldsSixtyStepsForTheResultAndAHundredFiftyForTheMission) {
    CBattlePutNinmuSerihu speech;
    speech.Clear();
    speech.SetResultLine(1, 1, 2, -1, 12645);
    speech.SetMissionLine(2, 2, 1, 12600);
    speech.Start();
    EXPECT_EQ(speech.speechState, kMissionSpeechBoth);
    // With both lines set the result speaks first: 8 + 60 + 9 + 1 = 78 updates until the mission
    // line takes over. That one holds 150 instead of 60, so it needs 168 to hide.
    EXPECT_EQ(StepsUntil([&] { speech.Update(); }, [&] { return speech.speechState == kMissionSpeechMissionLine; }), 8 + 60 + 9 + 1);
    EXPECT_EQ(StepsUntil([&] { speech.Update(); }, [&] { return speech.speechState == kMissionSpeechHidden; }), 8 + 150 + 9 + 1);
    EXPECT_FALSE(speech.IsVisible());

    // The result line set before the first run is still there and can be shown again without being
    // set. Alone it takes the same 78 updates, but then hides instead of passing on to the mission
    // line.
    speech.ShowResultLine();
    EXPECT_EQ(speech.speechState, kMissionSpeechResultOnly);
    EXPECT_EQ(StepsUntil([&] { speech.Update(); }, [&] { return speech.speechState == kMissionSpeechHidden; }), 78);

    // A line naming an officer without a record is not set.
    speech.Clear();
    speech.SetMissionLine(1300, 1, 2, 12600);
    speech.Start();
    EXPECT_EQ(speech.speechState, kMissionSpeechHidden);
}

// Xun (the player's officer) and Cao on side 0, Liu and Guan on side 1; missions are written
// straight into the battle record.
class MissionInfoTest : public WarGridTest {
protected:
    void SetUp() override {
        WarGridTest::SetUp();
        world_.SetPlayer(W::kXun);
        world_.SetDay(100);
        Unit(0, W::kXun, 0, 10000.0f, 10000.0f);
        Unit(1, W::kCao, 0, 11000.0f, 10000.0f);
        Unit(2, W::kLiu, 1, 20000.0f, 10000.0f);
        Unit(3, W::kGuan, 1, 21000.0f, 10000.0f);
        // The mission records live outside the window, so every slot is emptied to keep missions
        // of an earlier test out of this one.
        for (int s = 0; s < kWarMissionSlots; ++s) ClearMissionRecord(s);
        win_.ResetLines();
        // Started last, so the log holds only what the test itself causes.
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        WarGridTest::TearDown();
    }
    // The defaults fit SetUp: unit 2 is led by Liu, and deadline 110 on day 100 leaves ten days.
    // The key is stored as elapsedFrames, by which Rebuild orders the lines.
    static void Mission(int slot, int kind, int targetUnit = 2, std::uint32_t key = 0, int deadline = 110) {
        SWarMission m;
        m.giver = W::kCao;
        m.state = MISSION_ACTIVE;
        m.kind = kind;
        m.targetUnit = targetUnit;
        m.elapsedFrames = key;
        m.deadlineDay = deadline;
        SetWarMission(slot, m);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The window goes before its lines, so it sees a line that finishes in this frame only
            // in the next one. The tests' frame counts rest on this order.
            win_.Update();
            for (int l = 0; l < kMissionInfoLines; ++l) win_.Line(l).Update();
            win_.Speech().Update();
        }
    }

    CBattlePutSimplifiedNinmuInfoManager win_;
};

TEST_F(MissionInfoTest, ANewMissionSlidesInWithItsSpeechSoundAndTarget) {
    Mission(0, 0);
    CBattlePutSimplifiedNinmuInfo* line = win_.AddMission(0);
    ASSERT_NE(line, nullptr);
    // AddMission only fills the line. The slide, the sound and the speech start with the window's
    // next update.
    EXPECT_EQ(line->lineState, kMissionLineNew);
    EXPECT_EQ(line->officer, W::kLiu) << "the leader of the target unit";
    EXPECT_EQ(win_.Speech().missionLine.message, 12600);
    Frames(1);
    EXPECT_EQ(line->lineState, kMissionLineSlidingIn);
    const std::vector<std::string> log = TakeSoundLog();
    EXPECT_EQ(CountSound(log, "Se 280"), 1);
    EXPECT_EQ(win_.Speech().speechState, kMissionSpeechMissionLine);
    EXPECT_EQ(line->DaysLeft(), 10);

    EXPECT_EQ(win_.AddMission(0), line) << "a second add keeps the line";
    Frames(1);
    // Taking the log also empties it, so this counts only sounds made since the last take.
    EXPECT_EQ(CountSound(TakeSoundLog(), "Se 280"), 0);

    // Unit 255 stands for no target. Deadline 90 on day 100 would give -10 days, which is shown as
    // 0.
    Mission(1, 4, 255, 0, 90);
    CBattlePutSimplifiedNinmuInfo* late = win_.AddMission(1);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->officer, -1) << "no target unit: the plain plate";
    EXPECT_EQ(late->DaysLeft(), 0) << "a passed deadline shows no days";
}

TEST_F(MissionInfoTest, AFourthMissionGetsNoLineAndIsNotQueued) {
    for (int s = 0; s < 3; ++s) {
        Mission(s, s);
        ASSERT_NE(win_.AddMission(s), nullptr);
        Frames(1);
    }
    EXPECT_FALSE(win_.HasRoom());
    EXPECT_EQ(win_.AddMission(3), nullptr);
    Frames(20);
    int lines = 0;
    for (int l = 0; l < kMissionInfoLines; ++l) lines += win_.Line(l).mission >= 0 ? 1 : 0;
    EXPECT_EQ(lines, 3);
}

TEST_F(MissionInfoTest, AMissionOfKindTenShowsNothingAndSpeaksNothingButItsSoundPlaysOnce) {
    Mission(0, 10);
    // AddMission still hands out a line for kind 10, though the line refuses to slide in; within
    // three frames it is empty again.
    ASSERT_NE(win_.AddMission(0), nullptr);
    Frames(3);
    for (int l = 0; l < kMissionInfoLines; ++l) {
        EXPECT_EQ(win_.Line(l).mission, -1) << l;
        EXPECT_EQ(win_.Line(l).visible, 0) << l;
    }
    EXPECT_EQ(win_.Speech().speechState, kMissionSpeechHidden);
    const std::vector<std::string> log = TakeSoundLog();
    EXPECT_EQ(CountSound(log, "Se 280"), 1);
    // rfind from position 0 can match only at the start, so this tests for the prefix "Voice".
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& e) { return e.rfind("Voice", 0) == 0; }));
}

TEST_F(MissionInfoTest, TheLinesAboveARemovedOneSlideDownThirtyAtSixAFrame) {
    std::array<CBattlePutSimplifiedNinmuInfo*, 3> lines{};
    for (int s = 0; s < 3; ++s) {
        Mission(s, s);
        lines[static_cast<std::size_t>(s)] = win_.AddMission(s);
        Frames(1);
    }
    // Lets the last line finish its nine-step slide before the result arrives.
    Frames(10);
    // The first mission sits lowest: y is 120 - 30 * order, giving 120, 90 and 60.
    EXPECT_EQ(lines[0]->y, 120);
    EXPECT_EQ(lines[1]->y, 90);
    EXPECT_EQ(lines[2]->y, 60);
    win_.ShowMissionResult(0, false);
    // The stamp (39 steps), then the slide-out (9), then the window frees the line.
    const int steps = StepsUntil([&] { Frames(1); }, [&] { return lines[0]->order < 0; });
    ASSERT_GT(steps, 0);
    EXPECT_EQ(lines[1]->order, 0);
    EXPECT_EQ(lines[2]->order, 1);
    // The frame that frees the line moves the others the first 6.
    std::vector<int> ys{lines[1]->y};
    for (int f = 0; f < 5; ++f) {
        Frames(1);
        ys.push_back(lines[1]->y);
    }
    // From 90 in steps of 6: 96 up to 120 takes five frames, and the repeated 120 shows that the
    // line stops there.
    EXPECT_EQ(ys, (std::vector<int>{96, 102, 108, 114, 120, 120}));
    EXPECT_EQ(lines[2]->y, 90);
}

TEST_F(MissionInfoTest, AResultOnAStampedLineKeepsItsLookButSoundsAndAnswersAgain) {
    Mission(0, 2);
    CBattlePutSimplifiedNinmuInfo* line = win_.AddMission(0);
    ASSERT_NE(line, nullptr);
    Frames(12);
    (void)TakeSoundLog();
    win_.ShowMissionResult(0, true);
    EXPECT_EQ(line->lineState, kMissionLineSuccess);
    EXPECT_EQ(win_.Speech().speechState, kMissionSpeechResultOnly);
    EXPECT_EQ(win_.Speech().resultLine.message, 12647);
    // Three updates into a 46-step stamp the step is under way, so a restart would change it.
    Frames(3);
    const float step = line->step;
    // Hidden first, so that the speech state afterwards shows whether the next result started an
    // answer.
    win_.Speech().Hide();
    win_.ShowMissionResult(0, false);
    EXPECT_EQ(line->lineState, kMissionLineSuccess) << "the failure stamp is ignored";
    EXPECT_FLOAT_EQ(line->step, step);
    EXPECT_EQ(win_.Speech().speechState, kMissionSpeechHidden) << "a failure brings no answer";
    win_.ShowMissionResult(0, true);
    EXPECT_EQ(line->lineState, kMissionLineSuccess);
    EXPECT_FLOAT_EQ(line->step, step) << "the stamp does not start again";
    EXPECT_EQ(win_.Speech().speechState, kMissionSpeechResultOnly) << "the answer comes again";
    const std::vector<std::string> log = TakeSoundLog();
    // Both successes and the one failure sound, even where the stamp was ignored.
    EXPECT_EQ(CountSound(log, "Se 8"), 2);
    EXPECT_EQ(CountSound(log, "Se 10"), 1);
}

TEST_F(MissionInfoTest, RebuildShowsTheOpenMissionsNewestKeyFirstInPlaceAndSilently) {
    Mission(0, 0, 2, 50);
    Mission(1, 5, 3, 300);
    Mission(2, 1, 255, 120);
    win_.Rebuild();
    const std::vector<std::string> log = TakeSoundLog();
    EXPECT_TRUE(log.empty());
    std::array<int, 3> orderOf{};
    for (int l = 0; l < kMissionInfoLines; ++l) {
        const CBattlePutSimplifiedNinmuInfo& line = win_.Line(l);
        // A free line has mission -1, which would index outside orderOf.
        if (line.mission < 0) continue;
        EXPECT_EQ(line.lineState, kMissionLineShown);
        EXPECT_EQ(line.alpha, 255);
        // No frame has run since Rebuild, so the lines must already stand at their final places.
        EXPECT_EQ(line.y, 120 - 30 * line.order);
        orderOf[static_cast<std::size_t>(line.mission)] = line.order;
    }
    // Keys 50, 300 and 120 put mission 1 first, mission 2 second and mission 0 last; the array is
    // indexed by mission, hence 2, 0, 1.
    EXPECT_EQ(orderOf, (std::array<int, 3>{2, 0, 1}));
    EXPECT_EQ(win_.Speech().speechState, kMissionSpeechHidden);
}

}  // namespace
}  // namespace zorel::test
