// The debate's windows: the negotiation header's shares, gauge and slot row by who the player
// is, its share text and name cuts, the seat the match camera looks from, the back button's ids,
// and the sliding of the negotiation header and the back button (the one-on-one instances).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/ninmujou.h"
#include "events/debate/debate_manager.h"
#include "events/debate/debate_windows.h"
#include "events/match/match_camera.h"
#include "events/match/match_entry.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Checks the values the debate's windows compute and the way they slide, without looking at drawn
// pixels. The first fixture fills the global debate request and changes the one shared debate
// manager, and the header view, seat position and seat angle are then computed from those globals.
// The second fixture runs real window objects on the toolkit harness and samples the drawn offset
// step by step. Since the request and the manager outlive a test, what a case writes there has to
// be put back before the next one.
constexpr int kWindowsEnvoy = 10;
constexpr int kWindowsHost = 20;

class DebateWindowsTest : public ::testing::Test {
protected:
    // The request holds a pointer to the fixture's letter, so a test can change letterKind
    // afterwards and the next computed view sees it. Slot 0 of parties is the envoy and slot 2 the
    // host; -1 marks an empty slot.
    void SetUp() override {
        letter.letterKind = 32;
        DebateRequest r;
        r.parties = {kWindowsEnvoy, -1, kWindowsHost, -1, -1, -1, -1, -1, -1};
        r.letter = &letter;
        r.missionDebate = 1;
        g_CurrentDebateRequest = r;
        saved = zessen::GetDebateManager().mission;
    }
    void TearDown() override {
        // Only the mission part is restored here. A test that touches seats, debaters or
        // seatLookupOff has to reset them itself.
        zessen::GetDebateManager().mission = saved;
        // Drops the pointer to the letter before the fixture, and the letter with it, is
        // destroyed.
        g_CurrentDebateRequest = DebateRequest{};
    }
    static void Player(int id) { g_CurrentDebateRequest.missionValues[0] = id; }
    static void Shown(int value) { zessen::GetDebateManager().mission.shown = value; }
    CNinmujou letter;
    zessen::SMissionNegotiation saved;
};

TEST_F(DebateWindowsTest, SharesAreClampedAndMirroredWhenTheHostIsNotThePlayer) {
    struct Case {
        const char* name;
        int player;
        int shown;
        int left;
        int right;
        int leftShare;
        int gauge;
        int mark;
        bool slotsLeft;
    };
    // The shown value is the host's, out of 5000: 2000 gives the host 40. With the host as player
    // that is the left share; with the envoy as player the host moves right, so the left share is
    // 100 - 40 = 60. The gauge follows the left share, and the mark is mirrored from 70 to 30.
    const Case cases[] = {
        {"host is the player, 40 %", kWindowsHost, 2000, kWindowsHost, kWindowsEnvoy, 40, 40, 70, true},
        {"host is the player, beyond the amount", kWindowsHost, 9000, kWindowsHost, kWindowsEnvoy, 100, 100, 70, true},
        {"host is the player, below 0", kWindowsHost, -50, kWindowsHost, kWindowsEnvoy, 0, 0, 70, true},
        {"envoy is the player: mirrored", kWindowsEnvoy, 2000, kWindowsEnvoy, kWindowsHost, 60, 60, 30, false},
        {"nobody: the host on the right", -1, 5000, kWindowsEnvoy, kWindowsHost, 0, 0, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player(c.player);
        Shown(c.shown);
        const koushou::ui::SHeaderView v = koushou::ui::ComputeHeaderView();
        EXPECT_EQ(v.left, c.left);
        EXPECT_EQ(v.right, c.right);
        EXPECT_EQ(v.leftShare, c.leftShare);
        EXPECT_EQ(v.rightShare, 100 - c.leftShare);
        EXPECT_EQ(v.gauge, c.gauge);
        EXPECT_EQ(v.mark, c.mark);
        EXPECT_EQ(v.slotsLeft, c.slotsLeft);
    }
    // No letter of a mission kind: shares of 0 and an empty gauge.
    letter.letterKind = 29;
    // With a mission letter 3000 would give shares of 40 and 60, so the zeros below come from the
    // letter's kind alone. Here the two shares do not add up to 100.
    Shown(3000);
    const koushou::ui::SHeaderView none = koushou::ui::ComputeHeaderView();
    EXPECT_EQ(none.leftShare, 0);
    EXPECT_EQ(none.rightShare, 0);
    EXPECT_EQ(none.gauge, 0);
    EXPECT_EQ(none.mark, 0);
}

TEST_F(DebateWindowsTest, TheSlotRowByTheFormulaFlag) {
    zessen::CManager& m = zessen::GetDebateManager();
    m.mission.formula = true;
    // A count of 7 is expected to give 6 fills, one more than the 5 frames, so the fills are not
    // limited by the frames.
    m.mission.countCopy = 7;
    koushou::ui::SHeaderView v = koushou::ui::ComputeHeaderView();
    EXPECT_EQ(v.frames, 5);
    EXPECT_EQ(v.fills, 6);
    m.mission.formula = false;
    // countCopy is still 7, so 0 fills shows that the count now comes from joiners.
    m.mission.joiners = 0;
    v = koushou::ui::ComputeHeaderView();
    EXPECT_EQ(v.frames, 6);
    EXPECT_EQ(v.fills, 0);
}

TEST_F(DebateWindowsTest, TheShareTextTakesOneNumberAndNeverAFormat) {
    struct Case {
        const char* format;
        const char* shown;
    };
    // A format is used only when it takes exactly one %d; otherwise the bare number is shown.
    // Handed to printf, %s would read 42 as a pointer and %n would write through one.
    const Case cases[] = {
        {"%d%%", "42%"}, {"share %d", "share 42"}, {"%s", "42"}, {"%d %d", "42"}, {"%n", "42"}, {"", "42"}, {nullptr, "42"},
    };
    for (const Case& c : cases) {
        char out[32];
        koushou::ui::FormatShareText(out, sizeof out, c.format, 42);
        EXPECT_STREQ(out, c.shown) << (c.format != nullptr ? c.format : "null");
    }
    // A cut lands on a whole character: 30 bytes of text, then a pair that does not fit whole.
    std::string big(29, 'a');
    // The number 7 makes 29 + 1 = 30 bytes. The buffer holds 31 and the terminator, so only half
    // of the first pair would fit and it is dropped whole.
    big += "%d\xA4\x40\xA4\x40";
    char small[32];
    koushou::ui::FormatShareText(small, sizeof small, big.c_str(), 7);
    EXPECT_EQ(std::strlen(small), 30u);
}

TEST_F(DebateWindowsTest, TheSeatLookupFallsBackToDebaterA) {
    zessen::CManager& m = zessen::GetDebateManager();
    // Debater A and seat 4 get different values, so each result tells which of the two was used.
    m.debaters[0].position = {1.0f, 2.0f, 3.0f, 1.0f};
    m.debaters[0].angle = 0.5f;
    m.seats[4].seat = 4;
    m.seats[4].officer = kWindowsHost;
    m.seats[4].position = {9.0f, 0.0f, 9.0f, 1.0f};
    m.seats[4].angle = 1.5f;
    Player(kWindowsHost);
    EXPECT_FLOAT_EQ(m.GetPlayerSeatPosition()[0], 9.0f);
    EXPECT_FLOAT_EQ(m.GetPlayerSeatAngle(), 1.5f);
    // No seat of the player, the lookup switched off, or no mission: debater A.
    Player(kWindowsEnvoy);
    EXPECT_FLOAT_EQ(m.GetPlayerSeatPosition()[0], 1.0f);
    Player(kWindowsHost);
    m.seatLookupOff = true;
    EXPECT_FLOAT_EQ(m.GetPlayerSeatAngle(), 0.5f);
    m.seatLookupOff = false;
    // The seat and the player still match and the lookup is on again, so only the missing mission
    // can cause the fallback.
    g_CurrentDebateRequest.missionDebate = 0;
    EXPECT_FLOAT_EQ(m.GetPlayerSeatPosition()[0], 1.0f);
    // The manager is shared, and TearDown does not clear seats or debaters.
    m.seats[4] = zessen::CUnit{};
    m.debaters[0] = zessen::CUnit{};
}

class DebateMatchInstancesTest : public zorel::test::ToolkitHarness {
protected:
    // The offsets of the window's transform, one per step, until the open ends.
    template <class Window>
    std::vector<float> OpenOffsets(Window& w) {
        // The opening is started by one update on the animated layer state, which is not sampled;
        // the samples are taken with the layer steady.
        w.SetVisible(true);
        Layers().SetLayerState(w.layer, kLayerOnAnimated);
        w.setTransform.Update();
        w.Update();
        Layers().SetLayerState(w.layer, kLayerSteady);
        std::vector<float> offsets;
        // The offset is read after Draw, so it is the one used for this step. The window updates
        // last, and its busy state decides whether another step follows.
        const auto step = [&w, &offsets] {
            w.setTransform.Update();
            w.setTransform.Draw();
            offsets.push_back(w.setTransform.prim.offsetY);
            w.Update();
        };
        // One step is taken before the loop, so the result is never empty. The cap of 30, twice
        // the opening's 15, ends the loop if a window stays busy.
        step();
        while (w.IsBusy() && offsets.size() < 30) step();
        return offsets;
    }
};

TEST_F(DebateMatchInstancesTest, TheBackButtonRisesFromBelowAndTheNegotiationHeaderDropsFromAbove) {
    zessen::CBackButtonWin back;
    CCmnAnimeWindowUpper<koushou::ui::CHeaderBase> header;
    EXPECT_FLOAT_EQ(back.startOffsetY, 50.0f);
    EXPECT_FLOAT_EQ(header.startOffsetY, -50.0f);
    for (const CAnimeWindowState* s : {static_cast<const CAnimeWindowState*>(&back), static_cast<const CAnimeWindowState*>(&header)}) {
        EXPECT_EQ(s->openDuration, 15);
        EXPECT_EQ(s->closeDuration, 15);
        EXPECT_FLOAT_EQ(s->startOffsetX, 0.0f);
    }
    EXPECT_EQ(back.layer, 9);
    EXPECT_EQ(header.layer, 9);
    const std::vector<float> rising = OpenOffsets(back);
    // Two samples are needed for front and back to be different steps, and both calls are
    // undefined on an empty vector.
    ASSERT_GE(rising.size(), 2u);
    // Positive offsets lie below the resting place, so the button starts under it and the header,
    // with negative ones, above.
    EXPECT_GT(rising.front(), 0.0f);
    EXPECT_NEAR(rising.back(), 0.0f, 0.01f);
    EXPECT_EQ(back.setTransform.counter, 15);
    const std::vector<float> dropping = OpenOffsets(header);
    ASSERT_GE(dropping.size(), 2u);
    EXPECT_LT(dropping.front(), 0.0f);
    EXPECT_NEAR(dropping.back(), 0.0f, 0.01f);
    EXPECT_EQ(header.setTransform.counter, 15);
}

TEST_F(DebateMatchInstancesTest, TheBackButtonIsControlFiveOhTwoAndLeavesTheInputListsOnClose) {
    zessen::CBackButtonWin back;
    back.Open();
    EXPECT_TRUE(back.shown);
    EXPECT_EQ(back.buttons.buttons[0].GetId(), 502);
    EXPECT_FALSE(back.buttons.buttons[1].IsVisible());
    back.Close();
    EXPECT_FALSE(back.shown);
    EXPECT_FALSE(back.buttons.IsVisible());
}

TEST_F(DebateMatchInstancesTest, TheNegotiationHeaderOpensCentredAndCutsNames) {
    koushou::ui::CHeaderBase header;
    header.Open();
    EXPECT_EQ(header.width, 740);
    EXPECT_EQ(header.height, 94);
    EXPECT_EQ(header.x, (GetScreenWidth() - 740) / 2);
    // The topic is cut to 31 bytes on a whole character.
    std::string topic(30, 'a');
    // The topic is now 32 bytes. A cut at 31 would split the pair, so 30 remain.
    topic += "\xA4\x40";
    DebateRequest r;
    r.missionText = topic.c_str();
    g_CurrentDebateRequest = r;
    header.Draw();
    EXPECT_EQ(std::strlen(header.texts[0].data()), 30u);
    header.Close();
    // The request points into the local topic string, so it is cleared before that string goes.
    g_CurrentDebateRequest = DebateRequest{};
}

}  // namespace
