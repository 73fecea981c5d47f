// The match windows: the header's name cut, pips and previews, its pip effects and sound, the
// round icon, the player's command click reaching the duel, and the animated instances' slides;
// the screen effects on their effect layers at the screen's scale.
#include "events/duel/duel_ui_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "events/duel/duel_frame.h"
#include "events/duel/duel_manager.h"
#include "app/screen_settings.h"
#include "engine/scene/camera.h"
#include "events/match/match_effects.h"
#include "events/match/match_entry.h"
#include "render/effect_kind_table.h"
#include "render/effect_slot.h"
#include "sound/sound_entry.h"
#include "tests/events/match_world.h"
#include "tests/support/effect_rings.h"
#include "ui/toolkit/window_layers.h"

namespace {

using W = zorel::test::World;
using event_match::ui::SPipPreview;

class MatchWindowsTest : public zorel::test::MatchWorldTest {
protected:
    void SetUp() override {
        MatchWorldTest::SetUp();
        StartSoundLog();
        // Cao comes first in the request and so is side 0, the player's side in these tests; Xun
        // is side 1. Tests that change an officer's ability or the request's second officer rely
        // on this order.
        g_CurrentDuelRequest.Init(W::kCao, W::kXun, 0, 0, 0, 0, -1, nullptr);
        ikkiuchi::GetDuelManager().Begin();
    }
    void TearDown() override {
        // The window layers are global while the buttons they point to are locals of a test, so
        // both pointers are cleared before another test can follow them.
        GetWindowLayers().hovered = nullptr;
        GetWindowLayers().activated = nullptr;
        ikkiuchi::GetDuelManager().End();
        StopSoundLog();
    }
    // Counts the header's running pip effects of one kind. A holder without an effect has kind -1
    // and so does not match.
    static int Effects(const ikkiuchi::ui::CHeaderBase& header, int kind) {
        return static_cast<int>(std::count_if(header.pipGains.begin(), header.pipGains.end(),
                                              [kind](const SEffectAttachment& a) { return a.kind == kind; }));
    }
    // A player command button under the mouse.
    static CCmnControl& Hover(CCmnControl& button, int id, bool enabled) {
        // The layers keep a plain pointer to the button, so the caller's button has to live for as
        // long as it is hovered.
        button.SetId(id);
        button.SetEnabled(enabled);
        GetWindowLayers().hovered = &button;
        return button;
    }
};

TEST_F(MatchWindowsTest, ANameIsCutToFifteenBytesOnAWholeCharacter) {
    struct Case {
        const char* name;
        std::size_t kept;
    };
    // Eight two-byte characters are sixteen bytes: the eighth does not fit whole.
    const std::string big5 = "\xb1\x69\xb1\x69\xb1\x69\xb1\x69\xb1\x69\xb1\x69\xb1\x69\xb1\x69";
    // The buffer of 16 leaves 15 bytes for the name and one for the terminator. Seven two-byte
    // characters take 14, and a fifteenth byte would be half of the eighth. Plain letters fill all
    // 15, and a letter followed by one two-byte character keeps its 3.
    for (const Case c : {Case{big5.c_str(), 14}, Case{"ABCDEFGHIJKLMNOPQRST", 15}, Case{"A\xb1\x69", 3}, Case{"", 0}}) {
        SCOPED_TRACE(c.name);
        char out[16];
        // Filled with a visible byte, so that the end strlen finds is a terminator written by the
        // cut and not a zero left on the stack.
        std::memset(out, 'x', sizeof(out));
        event_match::ui::CutHeaderName(out, sizeof(out), c.name);
        EXPECT_EQ(std::strlen(out), c.kept);
        EXPECT_EQ(std::memcmp(out, c.name, c.kept), 0);
    }
}

TEST_F(MatchWindowsTest, TheHoveredCommandPreviewsItsPips) {
    CCmnButton button;
    struct Case {
        int id;
        bool enabled;
        int cost;
        int gain;
    };
    // The command is the id less 1480: command 0 gains two pips, command 3 costs one and command 4
    // costs two. A disabled button previews nothing, and neither does 1485, which lies past the
    // five commands.
    for (const Case c : {Case{1480, true, 0, 2}, Case{1484, true, 2, 0}, Case{1483, true, 1, 0}, Case{1484, false, 0, 0},
                         Case{1485, true, 0, 0}}) {
        SCOPED_TRACE(c.id);
        Hover(button, c.id, c.enabled);
        const SPipPreview p = event_match::ui::HoveredCommandPreview();
        EXPECT_EQ(p.cost, c.cost);
        EXPECT_EQ(p.gain, c.gain);
    }
    // Five pips shown: command 4 marks the last two as spent, command 0 two more as gained.
    const std::vector<int> spend{1871, 1871, 1871, 1872, 1872, 0, 0};
    const std::vector<int> gain{1871, 1871, 1871, 1871, 1871, 1870, 1870, 0};
    // The preview is given as cost, then gain. With five pips shown, a cost of 2 turns indices 3
    // and 4 to 1872, while a gain of 2 puts 1870 on indices 5 and 6, just past the held ones. The
    // position after those has no overlay, 0.
    for (std::size_t k = 0; k < spend.size(); ++k)
        EXPECT_EQ(event_match::ui::HeaderPipOverlay(static_cast<int>(k), 5, {2, 0}), spend[k]) << k;
    for (std::size_t k = 0; k < gain.size(); ++k)
        EXPECT_EQ(event_match::ui::HeaderPipOverlay(static_cast<int>(k), 5, {0, 2}), gain[k]) << k;
}

TEST_F(MatchWindowsTest, PipsGainedInOneFrameStartAnEffectEachAndOneSound) {
    CCmnAnimeWindowUpper<ikkiuchi::ui::CHeaderBase> header;
    ikkiuchi::GetDuelManager().Side(0).spiritShown = 3;
    ikkiuchi::GetDuelManager().Side(1).spiritShown = 0;
    (void)TakeSoundLog();
    // The qualified name runs the base header's own update, whatever the animated window around it
    // may override.
    header.ikkiuchi::ui::CHeaderBase::Update();
    // The new header has shown no pips yet, so a count of 3 for side 0 is a gain of three: three
    // effects of kind 282, but a single sound for the frame.
    EXPECT_EQ(Effects(header, 282), 3);
    const std::vector<std::string> log = TakeSoundLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("Se 397")), 1);
    // Nothing new: no effect, no sound.
    header.ikkiuchi::ui::CHeaderBase::Update();
    // The log was emptied when it was last taken, so anything found here would come from the
    // second update, which saw the same counts.
    EXPECT_TRUE(TakeSoundLog().empty());

    // The preview of command 4 over five pips runs two spend effects.
    ikkiuchi::GetDuelManager().Side(0).spiritShown = 5;
    CCmnButton button;
    Hover(button, 1484, true);
    header.ikkiuchi::ui::CHeaderBase::Update();
    for (int k = 0; k < event_match::ui::kHeaderPips; ++k) {
        const auto n = static_cast<std::size_t>(k);
        // Five pips less a cost of 2 leaves indices 0 to 2 untouched. The spend effect, kind 271,
        // runs on 3 and 4, and the other holders stay at -1.
        EXPECT_EQ(header.previewStates[n], k == 3 || k == 4 ? 1 : 0) << k;
        EXPECT_EQ(header.previews[n].kind, k == 3 || k == 4 ? 271 : -1) << k;
    }
    GetWindowLayers().hovered = nullptr;
    // The preview is worked out anew in the update, so clearing the hover ends the spend effects
    // here and not at the moment the mouse leaves.
    header.ikkiuchi::ui::CHeaderBase::Update();
    EXPECT_EQ(header.previews[3].kind, -1);
    header.ikkiuchi::ui::CHeaderBase::Close();
}

TEST_F(MatchWindowsTest, TheRoundIconHidesAfterTheLastRoundAndDuringTheOpening) {
    ikkiuchi::ui::CHeaderBase header;
    ikkiuchi::CManager& m = ikkiuchi::GetDuelManager();
    struct Case {
        int round;
        bool opening;
        bool hidden;
    };
    // Rounds count from 0, so 5 is past the last and -1 comes before the first. Round 2 would show
    // its icon, and is hidden because the opening is still running.
    for (const Case c : {Case{5, false, true}, Case{2, true, true}, Case{-1, false, true}}) {
        SCOPED_TRACE(c.round);
        m.round = c.round;
        m.opening = c.opening;
        // Shown by hand before the draw, so that a hidden icon afterwards is the work of this Draw
        // and not left from the case before.
        header.prims.round.SetHidden(false);
        header.Draw();
        EXPECT_TRUE(header.prims.round.IsHidden());
    }
    // An officer beyond the records shows no name and gives ability 0.
    g_CurrentDuelRequest.second = 1300;
    header.Draw();
    EXPECT_STREQ(header.ShownName(1), "");
    EXPECT_EQ(header.GetAbility(1), 0);
}

TEST_F(MatchWindowsTest, AClickedCommandBecomesTheDuelsChoiceOfTheRound) {
    event_match::ui::CPlayerButtonWinGroup group;
    group.SetupButtons(ikkiuchi::ui::kDuelPlayerButtons);
    ikkiuchi::CManager& m = ikkiuchi::GetDuelManager();
    m.round = 1;
    for (const auto& record : ikkiuchi::ui::kDuelPlayerButtons) {
        // The group keeps its buttons by command number, so the id less 1480 is the index here and
        // also the choice expected from the duel. The round stays 1 throughout, so a later click
        // replaces the choice of the one before.
        GetWindowLayers().activated = &group.buttons[static_cast<std::size_t>(record.id - 1480)].button;
        group.OnCommandClicked();
        EXPECT_EQ(m.Command(0), record.id - 1480);
    }
    // The rows stand as the column is laid out: command 2 on top, command 0 at the bottom.
    EXPECT_EQ(group.buttons[2].y, 0);
    EXPECT_EQ(group.buttons[0].y, 180);
    // Between matches a click reaches nobody.
    m.End();
    // With the duel ended there is no current match manager, and the click handler has to cope
    // with that. TearDown ends the duel once more, so End must also bear being called twice.
    GetWindowLayers().activated = &group.buttons[3].button;
    group.OnCommandClicked();
    EXPECT_EQ(event_match::GetCurrentMatchManager(), nullptr);
}

class MatchInstancesTest : public MatchWindowsTest {};

// The transform the window's set control gives after n updates of an open.
template <class Win>
CPrimVSTrans2D OpenedAfter(Win& w, int updates) {
    // Starts the opening afresh on each call, so one window can be sampled at several moments.
    // Draw comes before the transform is read, and the result is a copy that a later opening does
    // not change.
    w.StartAnimation(CCmnSetVSTrans2D::kOpen, w.openDuration);
    for (int i = 0; i < updates; ++i) w.setTransform.Update();
    w.setTransform.Draw();
    return w.setTransform.prim;
}

TEST_F(MatchInstancesTest, TheHeaderDropsFromAboveAndTheCommandLineOpensInPlace) {
    CCmnAnimeWindowUpper<ikkiuchi::ui::CHeaderBase> header;
    EXPECT_EQ(header.layer, 9);
    EXPECT_EQ(header.openDuration, 15);
    const CPrimVSTrans2D start = OpenedAfter(header, 0);
    EXPECT_FLOAT_EQ(start.offsetY, -50.0f);
    EXPECT_FLOAT_EQ(start.offsetX, 0.0f);
    // Its counter reaches the 15 steps: in place at full size.
    const CPrimVSTrans2D end = OpenedAfter(header, 8);
    // At 2 ticks an update, eight updates would make 16; the counter stops at the duration of 15
    // instead of running past it.
    EXPECT_EQ(header.setTransform.counter, 15);
    EXPECT_FLOAT_EQ(end.offsetY, 0.0f);
    EXPECT_FLOAT_EQ(end.scale, 1.0f);

    CCmnAnimeWindow<event_match::ui::CCommandLineBase> line;
    EXPECT_EQ(line.layer, 15);
    // The beginning, a point on the way and the end of the opening: the command line has no offset
    // at any of them, unlike the header, which starts 50 above its place, and the player's button,
    // which starts 50 to the left.
    for (int updates : {0, 3, 8}) {
        const CPrimVSTrans2D t = OpenedAfter(line, updates);
        EXPECT_FLOAT_EQ(t.offsetX, 0.0f) << updates;
        EXPECT_FLOAT_EQ(t.offsetY, 0.0f) << updates;
    }

    CCmnAnimeWindowLeft<event_match::ui::CPlayerButtonWinBase> button;
    EXPECT_EQ(button.layer, 15);
    EXPECT_FLOAT_EQ(OpenedAfter(button, 0).offsetX, -50.0f);
}

}  // namespace

namespace {

using event_match::ui::CCommandResultWindow;
using event_match::ui::CEnemyButton;

TEST_F(MatchWindowsTest, TheOpponentsMarkFollowsTheHoverAndTheButtonsState) {
    CEnemyButton b;
    b.SetId(1487);
    b.SetEnabled(true);
    b.compare = 2;
    // The mark needs both an enabled button and a comparison of 2. Setting either does nothing by
    // itself; the update compares them with what is running and starts or stops the effect.
    b.Update();
    EXPECT_TRUE(b.markRunning);
    EXPECT_EQ(b.mark.kind, 316);
    EXPECT_FLOAT_EQ(b.mark.offset.y, 7.0f);
    // Disabled it loses the mark at once and regains it when enabled again.
    b.SetEnabled(false);
    b.Update();
    EXPECT_FALSE(b.markRunning);
    EXPECT_EQ(b.mark.kind, -1);
    b.SetEnabled(true);
    b.Update();
    EXPECT_TRUE(b.markRunning);
    // Another comparison, or none, takes it away.
    for (int compare : {1, -1}) {
        b.compare = compare;
        b.Update();
        EXPECT_FALSE(b.markRunning) << compare;
    }
}

TEST_F(MatchWindowsTest, TheHintMarksTheOpponentsRestrictedCommands) {
    event_match::ui::CEnemyButtonWinGroup group;
    group.SetupButtons(ikkiuchi::ui::kDuelEnemyButtons);
    struct Case {
        int mode;
        std::array<bool, 5> hinted;
    };
    // Mode 0 marks commands 2 to 4, mode 1 marks commands 0 and 1, and mode 2 marks none. A marked
    // button carries effect 280.
    for (const Case c : {Case{0, {false, false, true, true, true}}, Case{1, {true, true, false, false, false}},
                         Case{2, {false, false, false, false, false}}}) {
        // Hints of the case before are stopped by hand, so what is found afterwards was started by
        // this ShowHint alone.
        for (auto& w : group.buttons) StopMatchUiEffect(w.button.hint);
        group.ShowHint(c.mode);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(group.buttons[i].button.hint.kind == 280, c.hinted[i]) << c.mode << " " << i;
    }
    for (auto& w : group.buttons) StopMatchUiEffect(w.button.hint);
}

TEST_F(MatchWindowsTest, TheRevealHidesOrClosesThePlaceholderByTheTimePassed) {
    struct Case {
        int updates;  // 2 ticks each
        bool placeholderShown;
        int openDuration;
    };
    // Nine updates are 18 ticks and ten are 20. At 18 the placeholder is hidden outright and the
    // result opens over 20 ticks; at 20 it stays visible while it closes, and the result opens
    // over 16.
    for (const Case c : {Case{9, false, 20}, Case{10, true, 16}}) {
        SCOPED_TRACE(c.updates);
        CCommandResultWindow w;
        for (auto& b : w.buttons) b.SetVisible(false);  // as the window opens
        w.SetResults(194, 37, 197, 40, false);
        w.ShowFirst();
        // Button 0 is side A's result, button 1 is the result still held back and button 2 the
        // placeholder standing in for it. Reveal then swaps 2 for 1.
        EXPECT_TRUE(w.buttons[0].IsVisible());
        EXPECT_TRUE(w.buttons[2].IsVisible());
        EXPECT_FALSE(w.buttons[1].IsVisible());
        for (int i = 0; i < c.updates; ++i) w.Update();
        w.Reveal();
        EXPECT_EQ(w.state, CCommandResultWindow::kRevealed);
        EXPECT_TRUE(w.buttons[1].IsVisible());
        EXPECT_EQ(w.buttons[2].IsVisible(), c.placeholderShown);
        EXPECT_EQ(w.sets[1].duration, c.openDuration);
        EXPECT_EQ(w.sets[2].kind, c.placeholderShown ? CCmnSetVSTrans2D::kClose : CCmnSetVSTrans2D::kOpen);
        // A second reveal before the next showing does nothing.
        w.sets[1].duration = 0;
        // The duration was set to 0 as a marker: a reveal that ran again would write 20 or 16 over
        // it.
        w.Reveal();
        EXPECT_EQ(w.sets[1].duration, 0);
        // Side B won (no left win): side A's button closes.
        w.ShowWinner();
        EXPECT_EQ(w.sets[0].kind, CCmnSetVSTrans2D::kClose);
        EXPECT_EQ(w.state, CCommandResultWindow::kWinnerShown);
        w.HideResults();
        EXPECT_FALSE(w.buttons[0].IsVisible());
        EXPECT_EQ(w.state, CCommandResultWindow::kHidden);
    }
}

}  // namespace

namespace {

TEST_F(MatchWindowsTest, TheDuelsWindowsFollowItsEnabledCommandsAndTheHover) {
    ikkiuchi::CFrame frame;
    frame.ui.player.SetupButtons(ikkiuchi::ui::kDuelPlayerButtons);
    ikkiuchi::CManager& m = ikkiuchi::GetDuelManager();
    // The two sides differ at commands 0, 1 and 3, so a frame that gave one side's flags to the
    // other's buttons would fail.
    m.enabled[0] = {true, false, true, false, true};
    m.enabled[1] = {false, true, true, true, true};
    frame.layers.hovered = &frame.ui.player.buttons[4].button;
    frame.FollowWindows();
    for (std::size_t c = 0; c < 5; ++c) {
        EXPECT_EQ(frame.ui.player.buttons[c].button.IsEnabled(), m.enabled[0][c]) << c;
        EXPECT_EQ(frame.ui.enemy.buttons[c].button.IsEnabled(), m.enabled[1][c]) << c;
        EXPECT_EQ(frame.ui.enemy.buttons[c].button.compare, m.compareMarks[c]) << c;
        // Guards the comparison above it: if the manager's marks were all still -1, the two would
        // be equal without the hover having done anything.
        EXPECT_NE(frame.ui.enemy.buttons[c].button.compare, -1) << c;
    }
    frame.layers.hovered = nullptr;
    frame.FollowWindows();
    for (std::size_t c = 0; c < 5; ++c) EXPECT_EQ(frame.ui.enemy.buttons[c].button.compare, -1) << c;
}

}  // namespace

namespace {

TEST_F(MatchWindowsTest, TheAdvantageMarksTheAblerSideAndNoneWhenEven) {
    struct Case {
        int cao;
        int xun;
        int kind;  // -1 no mark
        float x;
    };
    // A single point of difference is enough for a mark, as 60 against 61 shows. The sign of x
    // tells the side, negative for Cao and positive for Xun, while the height is the same for
    // both; equal abilities start no effect.
    for (const Case c : {Case{70, 60, 270, -10.75f}, Case{60, 61, 270, 10.75f}, Case{60, 60, -1, 0.0f}}) {
        SCOPED_TRACE(c.cao * 1000 + c.xun);
        world.Officer(W::kCao).ability[1] = static_cast<std::uint8_t>(c.cao);
        world.Officer(W::kXun).ability[1] = static_cast<std::uint8_t>(c.xun);
        CCmnAnimeWindowUpper<ikkiuchi::ui::CHeaderBase> header;
        header.ShowAdvantage();
        EXPECT_EQ(header.advantage.kind, c.kind);
        if (c.kind >= 0) {
            EXPECT_FLOAT_EQ(header.advantage.offset.x, c.x);
            EXPECT_FLOAT_EQ(header.advantage.offset.y, 9.9f);
        }
        header.HideAdvantage();
        EXPECT_EQ(header.advantage.kind, -1);
    }
}

}  // namespace

namespace {

TEST_F(MatchWindowsTest, TheHintFollowsTheOpponentsStanceAndGoesWithIt) {
    event_match::ui::CEnemyButtonWinGroup group;
    group.SetupButtons(ikkiuchi::ui::kDuelEnemyButtons);
    struct Step {
        int stance;
        std::array<bool, 5> hinted;
    };
    // Attack declared, kept, turned to holding, then over.
    for (const Step s : {Step{0, {false, false, true, true, true}}, Step{0, {false, false, true, true, true}},
                         Step{1, {true, true, false, false, false}}, Step{-1, {false, false, false, false, false}}}) {
        // The steps share one group and nothing is cleared between them. The repeated stance must
        // leave the hints standing, the turn to 1 must take them off commands 2 to 4 as it marks 0
        // and 1, and -1 must remove the rest.
        group.FollowHint(s.stance);
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(group.buttons[i].button.hint.kind == 280, s.hinted[i]) << s.stance << " " << i;
    }
}

}  // namespace

namespace {

// The length of a row of the matrix's upper three by three: the scale along that axis.
float RowLength(const vhgl::S_MATRIX& m, int row) {
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}

// A screen effect plays on the effect layer it is started on, across the screen at 720 / the
// screen's height unless it is unscaled, and keeps that scale when it is placed before the camera
// each frame; the header's advantage mark is such an effect of the windows' layer.
TEST_F(MatchWindowsTest, AScreenEffectPlaysOnItsLayerAtTheScreensScale) {
    zorel::test::EffectRings rings;
    ASSERT_TRUE(rings.Ready());
    // As the demo's kind table gives the one-on-one scenes' screen effects: high-layer kinds.
    for (const int kind : {223, 251, 252, 270, 273}) rings.Manager().kinds[static_cast<std::size_t>(kind)].flags = kEffectKindHighLayer;
    // The screen settings are global, so the height is kept here and put back at the end of the
    // test.
    const std::uint16_t savedHeight = GetScreenSettings().height;
    vhgl::CCamera camera;
    camera.SetLookAt({275120, 180, 274650, 1}, {275000, 60, 275000, 1}, {0, 1, 0, 0}, 0.0f, 0.7f, 1.0f, 5000.0f, 1.78f,
                     1.0f);
    struct Case {
        int kind;
        int layer;
        bool unscaled;
        int height;
        float scale;
    };
    // The scale is 720 over the height: 900 gives 0.8, 720 gives 1, and 1080 gives two thirds. The
    // unscaled effect stays at 1 although its screen is 1080 high.
    const Case cases[] = {{223, kMatchIntroEffectLayer, false, 1080, 720.0f / 1080.0f},
                          {252, kMatchUiEffectLayer, true, 1080, 1.0f},
                          {251, kMatchResultEffectLayer, false, 900, 0.8f},
                          {251, kMatchResultEffectLayer, false, 720, 1.0f}};
    const auto expectPlayed = [&](const SEffectAttachment& h, int layer, float scale, int height) {
        // A failed ASSERT leaves only this lambda, so the caller still goes on to stop its effect.
        ASSERT_NE(h.slot, nullptr);
        EXPECT_EQ(static_cast<int>(h.slot->layer), layer);
        // The first pass looks at the matrix as the start left it, the second after it was placed
        // before the camera. Rows 0 and 1 carry the screen scale in both, and row 2, the depth,
        // stays at 1.
        for (const bool placed : {false, true}) {
            SCOPED_TRACE(placed ? "placed before the camera" : "as started");
            if (placed) PlaceMatchScreenEffects(camera, height);
            EXPECT_NEAR(RowLength(h.slot->worldMatrix, 0), scale, 1e-4f);
            EXPECT_NEAR(RowLength(h.slot->worldMatrix, 1), scale, 1e-4f);
            EXPECT_NEAR(RowLength(h.slot->worldMatrix, 2), 1.0f, 1e-4f);
        }
        const vhgl::S_MATRIX at = MatchScreenEffectMatrix(camera, height, h.offset.x, h.offset.y);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(h.slot->worldMatrix.m[3][i], at.m[3][i]) << i;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at height " << c.height);
        // The start call is given no height, so the setting must be in place before it for the
        // scale to be right from the first frame.
        GetScreenSettings().height = static_cast<std::uint16_t>(c.height);
        SEffectAttachment holder;
        // The offsets are not zero, so the position check also shows that they reach the matrix.
        StartMatchUiEffect(holder, c.kind, c.layer, c.unscaled, 3.0f, -2.0f);
        expectPlayed(holder, c.layer, c.scale, c.height);
        StopMatchUiEffect(holder);
    }
    {
        SCOPED_TRACE("the advantage mark");
        GetScreenSettings().height = 1080;
        world.Officer(W::kCao).ability[1] = 70;
        world.Officer(W::kXun).ability[1] = 60;
        CCmnAnimeWindowUpper<ikkiuchi::ui::CHeaderBase> header;
        header.ShowAdvantage();
        expectPlayed(header.advantage, kMatchUiEffectLayer, 720.0f / 1080.0f, 1080);
        header.HideAdvantage();
    }
    GetScreenSettings().height = savedHeight;
}

// The header's advantage mark ends at once when a new mark takes its holder (the other side now
// the abler) and when the header closes: its slot, once retired, is free again; hidden, it fades
// out and plays on until its fade has run.
TEST_F(MatchWindowsTest, TheAdvantageMarkEndsAtOnceWhenReplacedOrClosedAndFadesWhenHidden) {
    zorel::test::EffectRings rings;
    ASSERT_TRUE(rings.Ready());
    rings.Manager().kinds[270].flags = kEffectKindHighLayer;
    ASSERT_TRUE(rings.GiveTemplate(270));
    enum class End { kReplaced, kClosed, kHidden };
    struct Case {
        const char* what;
        End end;
        bool atOnce;
    };
    const Case cases[] = {{"the other side abler", End::kReplaced, true},
                          {"the header closed", End::kClosed, true},
                          {"the mark hidden", End::kHidden, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each case, because the replaced case raises Xun to 80 and would otherwise
        // turn the next case's mark round.
        world.Officer(W::kCao).ability[1] = 70;
        world.Officer(W::kXun).ability[1] = 60;
        CCmnAnimeWindowUpper<ikkiuchi::ui::CHeaderBase> header;
        header.ShowAdvantage();
        // The holder lets go of this slot when the mark ends, so the pointer is kept apart to
        // follow the slot afterwards.
        CEffectSlot* first = header.advantage.slot;
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(rings.StartInstance(first));
        if (c.end == End::kReplaced) {
            // At 80 against 70 the advantage passes to Xun, and showing it again puts a new effect
            // into the holder that still has the old one.
            world.Officer(W::kXun).ability[1] = 80;
            header.ShowAdvantage();
        } else if (c.end == End::kClosed) {
            header.Close();
        } else {
            header.HideAdvantage();
        }
        EXPECT_NE(header.advantage.slot, first);
        // Release is requested in all three cases; what differs is the fade. Without it Retire
        // frees the slot straight away, while the hidden mark is still fading and keeps its slot.
        EXPECT_EQ(first->fading, !c.atOnce);
        EXPECT_TRUE(first->IsReleaseRequested());
        first->Retire(kMatchUiEffectLayer);
        EXPECT_EQ(first->IsFree(), c.atOnce);
        // After a replacement the holder still has the second mark, which is ended here. The reset
        // below then clears the first slot, which the fading case would otherwise leave occupied
        // for whatever follows.
        StopMatchUiEffectAtOnce(header.advantage);
        first->Reset(true);
    }
}

}  // namespace
