// The game clock control: the speed buttons, the button's texts, the look that follows the clock,
// the counters, the clicks and the Space key, the guide line, and the strategic-map screen's
// notify handler; and the clock painters.
#include "ui/toolkit/time_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/call_log.h"
#include "app/game_heap.h"
#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/game.h"
#include "screens/strategy_screen.h"
#include "tests/ui/bare_stations.h"
#include "tests/ui/toolkit_harness.h"
#include "text/text_tables.h"
#include "tools/databuild/text_writer.h"
#include "ui/sprites/clock_painters.h"
#include "ui/sprites/image_buttons.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace time_control_test {

// System and game texts "s<n>" and "g<n>", with the year's words and the season names.
void AttachClockTexts() {
    std::vector<std::string> game(kGameTextCount);
    std::vector<std::string> system(kSystemTextCount);
    // Each system text carries its own index, so an expected "s14" proves that entry 14 was read
    // and not a neighbour.
    for (int i = 0; i < kSystemTextCount; ++i) system[static_cast<std::size_t>(i)] = "s" + std::to_string(i);
    // Only the four season names get game text; the other entries stay empty.
    for (int i = 0; i < 4; ++i) game[static_cast<std::size_t>(i)] = "g" + std::to_string(i);
    // These two overwrite "s528" and "s529", so they must come after the loop. "Y" follows a
    // positive year, as in "215Y", and "B" precedes a negative one, as in "B  3".
    system[528] = "Y";
    system[529] = "B";
    std::string image;
    // A failed ASSERT leaves only this helper, not the SetUp that called it.
    ASSERT_TRUE(databuild::TextContainerImage(game, system, std::vector<std::string>(kMapScreenTextCount), &image));
    ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
}

// Gives the tests a game heap, fresh game data and the clock texts on top of the harness's frame.
// The control is a member, so it is built before SetUp runs and destroyed after TearDown; for that
// reason TearDown takes it off the frame by hand.
class TimeControlTest : public ToolkitHarness {
protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        ResetGameData();
        AttachClockTexts();
        StrategyLoopMode = kLoopRun;
        StartCallLog();
    }
    void TearDown() override {
        // Comes first, while the harness's frame is still on the stack and its layers still exist.
        control.RemoveFromFrame();
        (void)TakeCallLog();
        ReleaseTextTables();
        // The loop mode is a global that several tests set to paused, so it is put back for
        // whichever test runs next.
        StrategyLoopMode = kLoopRun;
        ResetGameData();
        // The heap lets go of the region before the region is freed.
        GetGameHeap().Detach();
        std::free(region_);
        ToolkitHarness::TearDown();
    }
    // A reference into the game data: what a test writes here is what the control reads at its
    // next update.
    GameStateBlock& Clock() { return GetGameData().state; }
    // The control's update then the button's, as the layers run them.
    void Tick() {
        // The order matters. The control decides the look and may set the counter to 0, then the
        // button advances the counter, so a fresh stop reads 2 after one Tick.
        control.Update();
        control.button.Update();
    }

    // 4 MiB, a multiple of the 4096 alignment, as aligned_alloc requires.
    static constexpr std::size_t kHeapRegion = 4u << 20;
    void* region_ = nullptr;
    ScopedBareStations stations;
    CTimeControl control;
};

// One speed and the two buttons expected for it. At either end of the range the button that has
// nowhere to go keeps the end code and is disabled: at speed 0 the slower one stays at 91, at
// speed 2 the faster one stays at 93.
struct SpeedCase {
    int speed;
    int slowerId, slowerKind;
    bool slowerOn;
    int fasterId, fasterKind;
    bool fasterOn;
};

TEST_F(TimeControlTest, TheSpeedButtonsShowTheNextSlowerAndFasterSpeeds) {
    const SpeedCase cases[] = {
        {0, 91, 139, false, 92, 140, true},
        {1, 91, 139, true, 93, 141, true},
        {2, 92, 140, true, 93, 141, false},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.speed);
        Clock().speed = static_cast<std::uint8_t>(c.speed);
        // Adding reads the speed from the game data, so the control is taken off and added again
        // for each case. In the first round it is removed without having been added.
        control.RemoveFromFrame();
        control.AddToFrame();
        // Speeds 0 to 2 map to codes 91 to 93, the same numbers the buttons use as their ids.
        EXPECT_EQ(control.speedCode, 91 + c.speed);
        const CTimeSpeedButton& slower = control.speedButtons[0];
        const CTimeSpeedButton& faster = control.speedButtons[1];
        EXPECT_EQ(slower.GetId(), c.slowerId);
        EXPECT_EQ(slower.imageKind, c.slowerKind);
        EXPECT_EQ(slower.IsEnabled(), c.slowerOn);
        EXPECT_EQ(faster.GetId(), c.fasterId);
        EXPECT_EQ(faster.imageKind, c.fasterKind);
        EXPECT_EQ(faster.IsEnabled(), c.fasterOn);
        EXPECT_EQ(slower.x, 3);
        EXPECT_EQ(faster.x, 41);
        EXPECT_EQ(faster.y, 77);
        EXPECT_EQ(slower.width, static_cast<int>(GetSpriteSize(GetImageButtonSprite(c.slowerKind, 0)).x));
    }
    EXPECT_EQ(control.button.GetId(), kTimeButtonId);
    // Three rounds of adding have run by now, so an entry left behind by a removal would push the
    // count above 4.
    EXPECT_EQ(Layers().Layer(control.layer).size(), 4u) << "added once, with its three buttons";
    control.SetEnabledAll(false);
    EXPECT_FALSE(control.speedButtons[0].IsEnabled());
    EXPECT_FALSE(control.speedButtons[1].IsEnabled());
    EXPECT_FALSE(control.button.IsEnabled());
    // Enabling everything still respects the speed limit: the last case left speed 2, so the
    // faster button stays off.
    control.SetEnabledAll(true);
    EXPECT_TRUE(control.speedButtons[0].IsEnabled());
    EXPECT_FALSE(control.speedButtons[1].IsEnabled()) << "speed 2 again";
}

struct DateCase {
    int startYear;
    int startMonth;
    int day;
    const char* year;
    const char* date;
    const char* season;
};

// The start month counts from 0 and the cases fit months of 30 days. Day 44 is one month and 14
// days, so from month 0 it gives " 2/15". From month 11, day 40 passes the year's end and gives "
// 1/11" of 191.
TEST_F(TimeControlTest, TheButtonWritesTheYearDateAndSeason) {
    const DateCase cases[] = {
        {-3, 0, 0, "B  3", " 1/ 1", "g0"},
        {215, 0, 0, "215Y", " 1/ 1", "g0"},
        {190, 0, 44, "190Y", " 2/15", "g0"},
        {190, 7, 44, "190Y", " 9/15", "g2"},  // day 15 whatever the start month
        {190, 11, 40, "191Y", " 1/11", "g0"},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.day);
        // The signed 16-bit cast keeps -3 negative, which selects the "B" form.
        Clock().startYear = static_cast<std::int16_t>(c.startYear);
        Clock().startMonth = static_cast<std::uint8_t>(c.startMonth);
        Clock().dayCount = static_cast<std::uint16_t>(c.day);
        // Drawing fills the three text buffers; the control need not be on the frame for it.
        control.button.Draw();
        EXPECT_STREQ(control.button.yearText, c.year);
        EXPECT_STREQ(control.button.dateText, c.date);
        EXPECT_STREQ(control.button.seasonText, c.season);
    }
}

// The control compares the clock with what it saw at its previous update: a change means running,
// no change means stopped. A switch between the two restarts the button's counter.
TEST_F(TimeControlTest, TheButtonsLookFollowsTheClock) {
    control.AddToFrame();
    CTimeButton& b = control.button;
    ASSERT_EQ(b.stopped, 1);
    Clock().tick = 5;
    Tick();  // the day and hour differ from the start values: running
    EXPECT_EQ(b.stopped, 0);
    // A value other than 0, so that the restart shows: without it the next Tick would leave 12.
    b.counter = 10;
    Tick();  // nothing moved: stopped, counter from 0
    EXPECT_EQ(b.stopped, 1);
    EXPECT_EQ(b.counter, 2) << "set to 0, then advanced";
    Tick();
    EXPECT_EQ(b.stopped, 1) << "stays stopped";
    Clock().tick = 6;
    // Only the control updates here, so the counter is seen at 0 before the button advances it.
    control.Update();
    EXPECT_EQ(b.stopped, 0);
    EXPECT_EQ(b.counter, 0);
    Clock().tick = 90;  // read as 39
    control.Update();
    Clock().tick = 39;
    // The previous update took 90 as 39, so a real 39 counts as no movement.
    control.Update();
    EXPECT_EQ(b.stopped, 1);

    // Paused, the look does not change whatever the clock does; nor at the first run after it.
    StrategyLoopMode = kLoopPaused;
    // Both changes and a repeat are fed, and neither may alter the look.
    for (int t : {1, 2, 2, 3}) {
        Clock().tick = static_cast<std::uint16_t>(t);
        control.Update();
        EXPECT_EQ(b.stopped, 1);
    }
    StrategyLoopMode = kLoopRun;
    // The clock now reads 3 and read 39 before the pause, yet this does not count as movement.
    control.Update();
    EXPECT_EQ(b.stopped, 1);

    control.SetEnabledAll(false);
    Tick();
    EXPECT_EQ(b.counter, -1) << "no animation while disabled";
}

// The counter moves by 2 per update and returns to 0 at 360 when stopped and at 60 when running.
// With 60 that takes 30 updates, the last two leaving 58 and 0.
TEST_F(TimeControlTest, TheCountersWrap) {
    CTimeButton& b = control.button;
    for (const bool stopped : {true, false}) {
        b.stopped = stopped ? 1 : 0;
        b.counter = 0;
        std::vector<int> seen;
        const int wrap = stopped ? 360 : 60;
        for (int i = 0; i < wrap / 2; ++i) {
            b.Update();
            seen.push_back(b.counter);
        }
        EXPECT_EQ(seen[seen.size() - 2], wrap - 2);
        EXPECT_EQ(seen.back(), 0);
    }
    // -1 marks an animation that is off; advancing must leave it there and not carry it to 1.
    b.counter = -1;
    b.Update();
    EXPECT_EQ(b.counter, -1);
}

// The owner's side of the notify: the activated id it read.
struct Owner {
    // The id is read during the call, while the clicked control is still the activated one.
    void OnNotify() { ids.push_back(GetWindowLayers().GetActivatedControlId()); }
    std::vector<int> ids;
};

TEST_F(TimeControlTest, ClicksAndSpaceReachTheOwner) {
    Owner owner;
    control.SetNotifyHandler(&owner, &Owner::OnNotify);
    StrategyLoopMode = kLoopPaused;  // the look stays as the clicks leave it
    Clock().speed = 1;
    control.AddToFrame();
    // The faster button (93 at speed 1) clicked: the code becomes 93 and the buttons follow.
    const CTimeSpeedButton& faster = control.speedButtons[1];
    // The middle of the button is used for three passes, hover, hold and release, which together
    // must notify the owner once.
    const SViewRect r = faster.GetAbsoluteRect();
    const int fx = r.x + r.width / 2;
    const int fy = r.y + r.height / 2;
    (void)RunScript({{fx, fy, 0}, {fx, fy, 1}, {fx, fy, 0}});
    EXPECT_EQ(owner.ids, std::vector<int>{93});
    EXPECT_EQ(control.speedCode, 93);
    // 93 is the fastest code, so the button that was just clicked switches itself off.
    EXPECT_FALSE(control.speedButtons[1].IsEnabled());
    // The clock button: the help topic once, the stopped look toggled.
    ASSERT_EQ(control.button.stopped, 1);
    (void)TakeCallLog();
    (void)RunScript({{20, 20, 0}, {20, 20, 0}, {20, 20, 1}, {20, 20, 0}, {20, 20, 0}});
    EXPECT_EQ(owner.ids, (std::vector<int>{93, 94}));
    // The toggle survives the later passes only because the loop is paused; a running loop would
    // set the look from the clock again.
    EXPECT_EQ(control.button.stopped, 0);
    EXPECT_FALSE(control.button.IsPressed());
    const std::vector<std::string> calls = TakeCallLog();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowHelpOnce 54"), calls.end());
    // Space presses it as a click would.
    (void)RunScript({{600, 600, 0, {{platform::kKeySpace, true}}}, {600, 600, 0, {{platform::kKeySpace, false}}}});
    // No mouse button is held in these passes, so the third id can only come from the key.
    EXPECT_EQ(owner.ids, (std::vector<int>{93, 94, 94}));
    EXPECT_EQ(control.button.stopped, 1);
    // Not while disabled.
    control.SetEnabledAll(false);
    (void)RunScript({{600, 600, 0, {{platform::kKeySpace, true}}}, {600, 600, 0, {{platform::kKeySpace, false}}}});
    EXPECT_EQ(owner.ids.size(), 3u);
}

TEST_F(TimeControlTest, TheHoveredButtonSetsTheGuideLine) {
    // At speed 0 the slower button is disabled, yet hovering it must still give its guide line.
    Clock().speed = 0;
    control.AddToFrame();
    struct Case {
        CCmnControl* hovered;
        int stopped;
        const char* text;
    } cases[] = {{&control.speedButtons[0], 1, "s14"},
                 {&control.speedButtons[1], 1, "s15"},
                 {&control.button, 1, "s32"},
                 {&control.button, 0, "s17"}};
    CFrame& frame = GetActiveFrame();
    for (const Case& c : cases) {
        // Cleared for each case, so that the text found afterwards comes from this update and not
        // from the case before.
        frame.narration.Clear();
        control.button.stopped = static_cast<std::uint8_t>(c.stopped);
        StrategyLoopMode = kLoopPaused;  // keep the look
        // The hovered control is set directly, without moving the cursor or running a pass.
        Layers().hovered = c.hovered;
        control.Update();
        ASSERT_NE(frame.narration.Text(), nullptr) << c.text;
        EXPECT_STREQ(frame.narration.Text(), c.text);
        EXPECT_TRUE(frame.narration.IsRequested());
    }
    frame.narration.Clear();
    // Disables the control alone. The clock button is still the hovered one, so the control's own
    // state is what silences the guide.
    control.SetEnabled(false);
    control.Update();
    EXPECT_EQ(frame.narration.Text(), nullptr) << "no guide while disabled";
    // The layers hold a plain pointer to the button, set by hand above, so it is cleared by hand
    // too.
    Layers().hovered = nullptr;
}

TEST_F(TimeControlTest, TheMapScreenStopsAndSpeedsTheClock) {
    // The screen is shared between tests, so it is reset before use and again at the end.
    ResetMapScreen();
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    // The strategy loop listens on the header's clock; here a counter stands in for it.
    struct Listener {
        void Heard() { ++calls; }
        int calls = 0;
    } listener;
    screen.Open();
    CTimeControl& clock = screen.m_HeaderWin.timeControl;
    clock.SetNotifyHandler(&listener, &Listener::Heard);
    EXPECT_EQ(clock.layer, screen.m_HeaderWin.layer) << "the clock joins the header's layer";
    // The faster button shows 92; once clicked it shows 93, and the clock's code is 92.
    clock.SetSpeedMode(91);
    // Stands in for a mouse click: Notify looks up the activated control, takes its id 92 as the
    // new code and then moves the buttons on.
    Layers().activated = &clock.speedButtons[1];
    clock.Notify();
    EXPECT_EQ(screen.m_HeaderWin.ClockCode(), 92);
    EXPECT_EQ(clock.speedButtons[1].GetId(), 93);
    Layers().activated = &clock.button;
    clock.Notify();
    EXPECT_EQ(listener.calls, 2) << "every click on the clock reaches its listener";
    Layers().activated = nullptr;
    // 94 is the clock button's id. Passed as a speed it pauses the clock, while 93 below both ends
    // the pause and sets the speed.
    screen.SetClockSpeed(94);
    EXPECT_TRUE(screen.m_HeaderWin.IsClockPaused());
    screen.SetClockSpeed(93);
    EXPECT_FALSE(screen.m_HeaderWin.IsClockPaused());
    EXPECT_EQ(screen.m_HeaderWin.ClockCode(), 93);
    screen.SetClockSpeed(40);
    EXPECT_EQ(screen.m_HeaderWin.ClockCode(), 93) << "other codes change nothing";
    // The listener is a local and the screen outlives it, so the handler is removed first. The
    // type is spelled out because two null pointers give the template nothing to deduce it from.
    clock.SetNotifyHandler<Listener>(nullptr, nullptr);
    screen.Close();
    EXPECT_TRUE(Layers().Layer(screen.m_HeaderWin.layer).empty());
    ResetMapScreen();
}

// ---------------------------------------------------------------------------------------------
// The clock painters

float Alpha(const CPrimSprt& p) { return static_cast<float>(p.colour >> 24); }
// The width as drawn; divided by the sprite's own width it gives the scale.
float SpriteWidth(const CPrimSprt& p) { return p.right - p.left; }

TEST(ClockPainters, TheBurstGrowsAndItsSparksPartWithTheCounter) {
    ScopedBareStations stations;
    STimeBurstPrims p;
    const SPrimPoint at{100.0f, 200.0f};
    const RSC_SPRITE_ID image = GetImageButtonSprite(148, 0);
    const float w = GetSpriteSize(image).x;
    DrawTimeSpeedBurst(&p, at, 0, 148);
    EXPECT_TRUE(ShowsSprite(p.image, image));
    EXPECT_FLOAT_EQ(SpriteWidth(p.image), w);
    // The image is centred 42 to the right of the anchor's x of 100.
    EXPECT_FLOAT_EQ((p.image.left + p.image.right) / 2.0f, 142.0f);
    EXPECT_EQ(Alpha(p.image), 255.0f);
    EXPECT_TRUE(ShowsSprite(p.right, 878));
    EXPECT_TRUE(ShowsSprite(p.left, 877));
    EXPECT_FLOAT_EQ(p.right.left, 109.0f);
    EXPECT_FLOAT_EQ(p.left.left, 119.0f);
    EXPECT_EQ(Alpha(p.right), 0.0f);
    EXPECT_EQ(p.image.BlendIndex(), kBlendAdditive);
    DrawTimeSpeedBurst(&p, at, 38, 148);
    // Counter 38 is 38/39 of the way: the scale is 1 + 0.5 * 38/39 = 1.487, and each spark has
    // moved 30 * 38/39 = 29.23 outwards.
    EXPECT_NEAR(SpriteWidth(p.image) / w, 1.487f, 0.001f);
    EXPECT_NEAR(p.right.left - 109.0f, 29.23f, 0.01f);
    EXPECT_NEAR(119.0f - p.left.left, 29.23f, 0.01f);
    // Past the end, switched off, and a kind that has no burst. The sprites were showing from the
    // draw before, so the painter must actively hide them.
    for (const auto& [counter, kind] : std::vector<std::pair<int, int>>{{40, 148}, {-1, 148}, {0, 210}}) {
        DrawTimeSpeedBurst(&p, at, counter, kind);
        EXPECT_TRUE(p.image.IsHidden() && p.right.IsHidden() && p.left.IsHidden()) << counter << " " << kind;
    }
}

TEST(ClockPainters, TheStoppedClockFlashesAndPulses) {
    ScopedBareStations stations;
    // The pulse repeats every 120. The values fit a rise of 59 steps that counter 0 enters at step
    // 40: 255 * 40 / 59 = 172, and 119 is one step lower at 168. The peak is at 20 and the low
    // point at 79.
    const int pulse[][2] = {{0, 172}, {20, 255}, {79, 0}, {119, 168}, {120, 172}, {239, 168}};
    for (const auto& [m, alpha] : pulse) EXPECT_EQ(GetTimeAlertPulseAlpha(m), alpha) << m;
    CPrimSprt flash;
    CPrimSprt glow;
    DrawTimeAlertPulse(&glow, {0.0f, 0.0f}, 20);
    EXPECT_TRUE(ShowsSprite(glow, 813));
    EXPECT_FLOAT_EQ((glow.left + glow.right) / 2.0f, 40.0f);
    DrawTimeAlertPulse(&glow, {0.0f, 0.0f}, -1);
    EXPECT_TRUE(glow.IsHidden());
    // The flash shows for only part of the counter's range; 30 below lies inside it.
    for (int c : {20, 60, -2}) {
        DrawTimeAlertFlash(&flash, {0.0f, 0.0f}, c);
        EXPECT_TRUE(flash.IsHidden()) << c;
    }
    DrawTimeAlertFlash(&flash, {0.0f, 0.0f}, 30);
    EXPECT_TRUE(ShowsSprite(flash, 879));
    EXPECT_EQ(Alpha(flash), 255.0f);
    // The growth is taken from the counter itself: at 30 the scale is 1 + 0.5 * 30/59, about
    // 1.254.
    EXPECT_NEAR(SpriteWidth(flash) / GetSpriteSize(879).x, 30.0f / 59.0f * 0.5f + 1.0f, 1e-5f);
}

// At 30 the ring has faded out at 2.5 times its size while the marker is still transparent at 4
// times its own. By 32 the ring is gone and the marker rests at normal size, fully opaque.
TEST(ClockPainters, TheNavigationMarkerPopsAndComesToRest) {
    ScopedBareStations stations;
    SMainLineNaviPrims p;
    const SPrimPoint marker{50.0f, 10.0f};
    const SPrimPoint size = GetSpriteSize(894);
    DrawMainLineNavi(&p, {0.0f, 0.0f}, marker, 30);
    EXPECT_FALSE(p.bar.IsHidden());
    EXPECT_TRUE(ShowsSprite(p.ring, 756));
    EXPECT_NEAR(SpriteWidth(p.ring) / GetSpriteSize(756).x, 2.5f, 1e-5f);
    EXPECT_EQ(Alpha(p.ring), 0.0f);
    EXPECT_NEAR(SpriteWidth(p.marker) / size.x, 4.0f, 1e-5f);
    // The enlarged marker is scaled about its resting centre, so it shrinks into place without
    // sliding.
    EXPECT_FLOAT_EQ((p.marker.left + p.marker.right) / 2.0f, marker.x + size.x / 2.0f);
    EXPECT_EQ(Alpha(p.marker), 0.0f);
    DrawMainLineNavi(&p, {0.0f, 0.0f}, marker, 32);
    EXPECT_TRUE(p.ring.IsHidden());
    EXPECT_FLOAT_EQ(p.marker.left, marker.x);
    EXPECT_FLOAT_EQ(SpriteWidth(p.marker), size.x);
    EXPECT_EQ(Alpha(p.marker), 255.0f);
    DrawMainLineNavi(&p, {0.0f, 0.0f}, marker, -1);
    EXPECT_TRUE(p.ring.IsHidden());
}

// No stations are set up here, unlike in the tests above. The burst gets the counter and kind that
// show it there, so the absence of stations is what hides it.
TEST(ClockPainters, NothingShowsWithoutStations) {
    STimeBurstPrims burst;
    CPrimSprt one;
    SMainLineNaviPrims navi;
    CPrimStretch9 plate;
    DrawTimeSpeedBurst(&burst, {0.0f, 0.0f}, 0, 148);
    DrawTimeAlertPulse(&one, {0.0f, 0.0f}, 0);
    DrawMainLineNavi(&navi, {0.0f, 0.0f}, {0.0f, 0.0f}, 0);
    SetSerifuPlateBack(&plate, {0.0f, 0.0f}, {141.0f, 32.0f});
    EXPECT_TRUE(burst.image.IsHidden() && one.IsHidden() && navi.bar.IsHidden() && navi.marker.IsHidden() &&
                plate.IsHidden());
}

}  // namespace time_control_test
}  // namespace zorel::test
