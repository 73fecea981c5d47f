// The timed requests of a participant's action: when they fire, how often a repeating one fires,
// a timeline chosen again, and the cross-fade's length.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "events/match/match_manager.h"
#include "events/match/match_timeline.h"

namespace {

// A request that notes the time at which it fired.
class NoteRequest : public timing_data::CRequestObject {
public:
    // Both pointers are kept for later use, so the vector and the time they point to must outlive
    // the request.
    NoteRequest(int start, bool repeats, int period, std::vector<float>* fired, const float* clock)
        : CRequestObject(0, start, repeats, period), fired_(fired), clock_(clock) {}
    void Execute(const timing_data::SRequestContext&) const override { fired_->push_back(*clock_); }

private:
    std::vector<float>* fired_;
    const float* clock_;
};

class TimelineTest : public ::testing::Test {
protected:
    void TearDown() override { g_MatchTimeScale = 1.0f; }
    // Plays one request for the given number of frames and returns the times at which it fired.
    // Its timeline is second in the table, behind an empty one with id 3, so Choose(7) has to go
    // by id and not by position.
    std::vector<float> Run(int start, bool repeats, int period, int frames) {
        std::vector<float> fired;
        STimelinePlayer player;
        const NoteRequest request(start, repeats, period, &fired, &player.time);
        const std::array<const timing_data::CRequestObject*, 1> list{&request};
        const std::array<STimeline, 2> table{STimeline{3, {}}, STimeline{7, list}};
        player.table = table;
        player.Choose(7);
        for (int n = 0; n < frames; ++n) player.Step();
        return fired;
    }
};

TEST_F(TimelineTest, OneShotsFireOnceInTheFrameThatCoversThem) {
    EXPECT_EQ(Run(0, false, 1, 10), (std::vector<float>{0.0f}));
    EXPECT_EQ(Run(5, false, 1, 10), (std::vector<float>{6.0f})) << "the first frame at or past its start";
    g_MatchTimeScale = 0.1f;  // the slowest: 0.2 a frame
    // A hundred frames of 0.2 run well past 3, so a request that fired again would show in the
    // size. The time is a sum of float steps, hence the tolerance of one frame.
    const std::vector<float> slow = Run(3, false, 1, 100);
    ASSERT_EQ(slow.size(), 1u);
    EXPECT_NEAR(slow[0], 3.0f, 0.2f);
}

TEST_F(TimelineTest, RepeatingRequestsFireEveryPeriod) {
    // Sixty frames of 2 reach times 0 to 118. Starts at 1, 49 and 97 fall between frames and fire
    // at 2, 50 and 98; the next, at 145, lies beyond the run.
    EXPECT_EQ(Run(1, true, 48, 60), (std::vector<float>{2.0f, 50.0f, 98.0f}));
    EXPECT_EQ(Run(26, true, 48, 60), (std::vector<float>{26.0f, 74.0f}));
}

TEST_F(TimelineTest, ChoosingAgainRestartsAndAnUnknownIdStopsIt) {
    std::vector<float> fired;
    STimelinePlayer player;
    const NoteRequest request(0, false, 1, &fired, &player.time);
    const std::array<const timing_data::CRequestObject*, 1> list{&request};
    const std::array<STimeline, 1> table{STimeline{0, list}};
    player.table = table;
    player.Choose(0);
    for (int n = 0; n < 5; ++n) player.Step();
    player.Choose(0);
    // Choosing the timeline already playing sets the time back to 0, so the request at 0 fires a
    // second time in the next step.
    EXPECT_EQ(player.time, 0.0f);
    player.Step();
    EXPECT_EQ(fired.size(), 2u);
    player.Choose(9);
    EXPECT_EQ(player.current, nullptr);
    player.Step();
    EXPECT_EQ(fired.size(), 2u);
}

TEST(CrossFadeTest, ThirtyUnitsLastFifteenFrames) {
    SCrossFadeClock fade;
    EXPECT_FALSE(fade.Update()) << "nothing shows before a start";
    fade.Start(30);
    EXPECT_EQ(fade.Alpha(), 255);
    int frames = 0;
    while (fade.Update()) ++frames;
    // Each update takes 2 of the 30 units, and the loop ends on the first update that returns
    // false.
    EXPECT_EQ(frames, 15);
}

}  // namespace
