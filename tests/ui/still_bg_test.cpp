// The still backgrounds over the headless frame loop and an archive of the test's own: pushes,
// cross-fades, pops, the ids that are never shown, the bands and the mended wait.
#include <optional>
#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <string>

#include "app/data_archive.h"
#include "app/field_operate.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "data/game.h"
#include "render/render_manager.h"
#include "render/view_set.h"
#include "sound/sound_entry.h"
#include "stage/camera/map_focus.h"
#include "stage/core/play_services.h"
#include "stage/core/stage.h"
#include "stage/objects/city_object.h"
#include "tests/app/frame_test_support.h"
#include "tests/support/effect_rings.h"
#include "tests/support/manual_clock.h"
#include "tests/ui/picture_fixture.h"
#include "ui/system/still_bg_win_mgr.h"

namespace {

// Counts the frames drawn and notes the manager's picture alpha in each.
class FrameProbe : public CCmnControl {
public:
    void Draw() override {
        ++frames;
        const CStillBgWinMgr* m = GetStillBgWinMgr();
        alphas.push_back(m->slots[m->currentSlot].picture.colour >> 24);
    }
    int frames = 0;
    std::vector<std::uint32_t> alphas;
};

class StillFrame : public CPlainFrame {};

// The city the map focus is on, at prosperity 2: its ambient sound is effect 142.
constexpr int kStillBgFocusCity = 3;
constexpr const char* kStillBgCityAmbient = "Se 142";

// How often the city's ambient sound was started since the last look.
int StillBgAmbientStarts() {
    const std::vector<std::string> log = TakeSoundLog();
    return static_cast<int>(std::count(log.begin(), log.end(), kStillBgCityAmbient));
}

class StillBgTest : public zorel::test::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        rings_.emplace();
        ASSERT_TRUE(rings_->Ready());
        // The still background's effect kinds draw over the scene.
        for (const int kind : {359, 360, 397, 418}) {
            rings_->Manager().kinds[static_cast<std::size_t>(kind)].flags |= kEffectKindHighLayer;
        }
        zorel::test::ResetFrameState();
        ResetScreenSettings();
        std::map<int, std::string> entries;
        for (const int still : {0, 1, 5, 7, 30}) entries.emplace(kStillBgFirstEntry + still, databuild::StillPicture(still));
        Open(entries);
        ASSERT_EQ(PushFrame(&frame_), 0);
        ResetPlayRender();
        ResetPlayStage();
        GetMapFocus().closeUpCity = kStillBgFocusCity;
        GetGameData().cities[kStillBgFocusCity].hanei = 2;
        StartSoundLog();
        StrategyLoopMode = 0;
        ResetStillBgWinMgr();
        Manager().AttachToFrame();
        probe_.layer = 18;
        frame_.layers.AddView(&probe_);
    }
    void TearDown() override {
        frame_.layers.RemoveView(&probe_);
        ReleaseStillBgWinMgr();
        StopSoundLog();
        GetGameData().cities[kStillBgFocusCity].hanei = 0xFF;
        GetStage().cityView.cityObject = nullptr;
        StopStageAmbientSe();
        StrategyLoopMode = 0;
        frame_.layers.Clear();
        PopFrame(&frame_);
        zorel::test::ResetFrameState();
        rings_.reset();
        PictureFixture::TearDown();
    }
    std::optional<zorel::test::EffectRings> rings_;
    // The effects started since set-up, in the order they were played (freed ones included).
    std::vector<const CEffectSlot*> Started() {
        std::vector<const CEffectSlot*> started;
        CRenderManager& effects = rings_->Manager();
        for (std::uint32_t i = 0; i < effects.persistentCounter; ++i) started.push_back(effects.persistentRing[i]);
        return started;
    }
    static CStillBgWinMgr& Manager() { return *GetStillBgWinMgr(); }
    [[nodiscard]] int Frames() const { return probe_.frames; }
    std::vector<std::uint32_t> TakeAlphas() { return std::exchange(probe_.alphas, {}); }

    zorel::test::ScopedManualClock clock_{zorel::test::ManualClock::kDefaultFrequency, 1'000'000};
    StillFrame frame_;
    FrameProbe probe_;
};

TEST_F(StillBgTest, TheFirstPushShowsAtOnceAndTheSameIdAgainNeitherReloadsNorFades) {
    // The map shows the focused city close up: its sound is the city view's.
    GetStage().cityView.cityObject = &GetStage().cityObjects.pool[kStillBgFocusCity];
    StageAmbientSeHandle() = 5;
    EXPECT_EQ(Manager().PushBackground(1, 77), 0);
    EXPECT_EQ(Frames(), 0);
    EXPECT_TRUE(Manager().IsVisible());
    EXPECT_EQ(StageAmbientSeHandle(), 0u) << "the map's ambient sound stopped";
    const vhgl::CDX9TexContext* picture = Manager().slotPictures[Manager().currentSlot];
    ASSERT_NE(picture, nullptr);
    (void)RunFrame();
    EXPECT_EQ(TakeAlphas(), (std::vector<std::uint32_t>{255}));
    const std::vector<const CEffectSlot*> started = Started();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[0]->kind, 359);
    EXPECT_EQ(started[0]->layer, 11);
    EXPECT_EQ(started[1]->kind, 360);
    EXPECT_EQ(started[1]->layer, 12);

    EXPECT_EQ(Manager().PushBackground(1, 0), 0);
    EXPECT_EQ(Frames(), 1);
    EXPECT_EQ(Manager().slotPictures[Manager().currentSlot], picture);
    EXPECT_FALSE(Manager().switchPending);
    EXPECT_EQ(Manager().stack.size(), 2u);
    EXPECT_EQ(Manager().stack[0].value, 77);
}

// The front window has no render texture to show (the render-texture set holds none of its
// number): its full-screen sprite must not draw, or it would stretch whatever texture was bound
// last over the screen, the picture under it or a white page where a still is missing.
TEST_F(StillBgTest, TheFrontWindowDrawsNothingWithoutItsTextureOverAStillOrAMissingOne) {
    struct Case {
        const char* name;
        int still;
        bool picture;
    };
    const Case cases[] = {{"a still of the archive", 1, true}, {"a still the archive lacks", 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)Manager().PushBackground(c.still, 0);
        ASSERT_TRUE(Manager().IsVisible());
        EXPECT_EQ(Manager().slotPictures[Manager().currentSlot] != nullptr, c.picture);
        ASSERT_TRUE(Manager().frontWindow.IsVisible()) << "the front window is drawn with the manager";
        (void)RunFrame();
        EXPECT_TRUE(Manager().frontWindow.sprite.IsHidden());
        if (c.picture) {
            EXPECT_FALSE(Manager().slots[Manager().currentSlot].picture.IsHidden());
        }
        Manager().ClearBackgrounds();
    }
}

TEST_F(StillBgTest, ASecondIdCrossFadesOverTwentyFiveFrames) {
    (void)Manager().PushBackground(0, 0);
    (void)RunFrame();
    (void)TakeAlphas();
    const int first = Manager().currentSlot;
    EXPECT_EQ(Manager().PushBackground(1, 0), 0);
    EXPECT_EQ(Frames(), 1 + 25);
    EXPECT_NE(Manager().currentSlot, first);
    EXPECT_EQ(Manager().slotIds[first], 0);
    EXPECT_EQ(Manager().slotIds[Manager().currentSlot], 1);
    const std::vector<std::uint32_t> alphas = TakeAlphas();
    ASSERT_EQ(alphas.size(), 25u);
    EXPECT_EQ(alphas.front(), 255u - 48u * 255u / 50u);
    EXPECT_EQ(alphas.back(), 255u);
    EXPECT_FALSE(Manager().switchPending);
    // The old slot's effects went with the switch; the new slot's started.
    const std::vector<const CEffectSlot*> slots = Started();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_TRUE(slots[0]->IsFree());
    EXPECT_TRUE(slots[1]->IsFree());
    EXPECT_EQ(slots[2]->kind, 359);
    EXPECT_FALSE(slots[2]->IsFree());
    EXPECT_FALSE(slots[3]->IsFree());
}

TEST_F(StillBgTest, TheLastPopFadesOutHidesAndRestartsTheAmbientSoundUnlessLeaving) {
    // Without a sound system the restart starts the city's sound but nothing plays (false); with
    // no city in focus it only stops the sound (true).
    struct Case {
        const char* what;
        int mode;
        int focus;
        bool result;
        int restarts;
    };
    const Case cases[] = {{"a city in focus", 0, kStillBgFocusCity, false, 1},
                          {"no city in focus", 0, -1, true, 0},
                          {"leaving", kLoopLeave, kStillBgFocusCity, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPlayStage();
        GetMapFocus().closeUpCity = c.focus;
        StrategyLoopMode = c.mode;
        (void)Manager().PushBackground(0, 0);
        (void)StillBgAmbientStarts();
        const int before = Frames();
        EXPECT_EQ(Manager().PopBackground(), c.result);
        EXPECT_EQ(Frames() - before, 25);
        EXPECT_FALSE(Manager().IsVisible());
        EXPECT_FALSE(Manager().hiding);
        EXPECT_EQ(StillBgAmbientStarts(), c.restarts) << "the focused city's ambient sound";
        for (const CEffectSlot* slot : Started()) EXPECT_TRUE(slot->IsFree());
    }
}

// A pop that leaves a cross-fade running and the last pop right after it: the fade-out ends the
// switch with the manager, so the next scene's first background shows at once, as after a
// reload, rather than fading in over 25 frames.
TEST_F(StillBgTest, TheLastPopEndsAPendingSwitchAndTheNextPushShowsAtOnce) {
    (void)Manager().PushBackground(0, 0);
    (void)Manager().PushBackground(1, 0);
    EXPECT_FALSE(Manager().PopBackground());
    EXPECT_TRUE(Manager().switchPending);
    (void)Manager().PopBackground();
    EXPECT_FALSE(Manager().IsVisible());
    EXPECT_FALSE(Manager().switchPending);

    const int before = Frames();
    EXPECT_EQ(Manager().PushBackground(5, 0), 0);
    EXPECT_EQ(Frames(), before);
    EXPECT_EQ(Manager().counter, 0u);
    (void)TakeAlphas();
    (void)RunFrame();
    EXPECT_EQ(TakeAlphas(), (std::vector<std::uint32_t>{255}));
}

TEST_F(StillBgTest, AnIdAboveThirtyTwoStaysOnTheStackAndThePopFadesBackPastIt) {
    (void)Manager().PushBackground(5, 0);
    (void)Manager().PushBackground(40, 0);
    EXPECT_EQ(Manager().slotPictures[Manager().currentSlot], nullptr);
    (void)Manager().PushBackground(7, 0);
    EXPECT_EQ(Manager().slotIds[Manager().currentSlot], 7);
    const int before = Frames();
    EXPECT_FALSE(Manager().PopBackground());
    EXPECT_EQ(Frames(), before);  // nothing waits
    ASSERT_EQ(Manager().stack.size(), 2u);
    EXPECT_EQ(Manager().stack.back().id, 40);
    EXPECT_EQ(Manager().slotIds[Manager().currentSlot], 5);
    EXPECT_EQ(Manager().slotIds[1 - Manager().currentSlot], 7);
    EXPECT_TRUE(Manager().switchPending);
    EXPECT_EQ(Manager().counter, kStillBgFade);
    (void)TakeAlphas();
    for (int i = 0; i < 25; ++i) (void)RunFrame();
    const std::vector<std::uint32_t> alphas = TakeAlphas();
    EXPECT_LT(alphas.front(), 20u);
    EXPECT_EQ(alphas.back(), 255u);
    EXPECT_FALSE(Manager().switchPending);
    EXPECT_FALSE(Manager().IsBackground0To3Or28To30());
}

TEST_F(StillBgTest, ListsEventPushesAndTheBackgroundsAskedAbout) {
    Manager().SetBackgroundList({{40, 0}, {30, 0}, {41, 0}});
    EXPECT_TRUE(Manager().IsVisible());
    EXPECT_EQ(Manager().counter, 0u);
    EXPECT_TRUE(Manager().IsBackground0To3Or28To30());
    (void)RunFrame();
    ASSERT_GE(Started().size(), 1u);
    EXPECT_EQ(Started()[0]->kind, 397);  // background 30 takes 20's effect
    EXPECT_EQ(StillBgEffectKindB(30), 418);

    (void)StillBgAmbientStarts();
    Manager().SetBackgroundList({});
    EXPECT_FALSE(Manager().IsVisible());
    EXPECT_EQ(StillBgAmbientStarts(), 1) << "the focused city's ambient sound starts again";

    (void)Manager().PushEventBackground(0, false);
    (void)Manager().PushEventBackground(1, true);
    EXPECT_EQ(Manager().stack.size(), 1u);
    EXPECT_EQ(Manager().stack.back().id, 1);
    EXPECT_TRUE(Manager().IsBackground0To3Or28To30());
    (void)Manager().ReplaceTopBackground(5);
    EXPECT_EQ(Manager().stack.size(), 1u);
    EXPECT_EQ(Manager().slotIds[Manager().currentSlot], 5);
    Manager().PopEventBackground();
    EXPECT_FALSE(Manager().IsVisible());
}

TEST_F(StillBgTest, TheClearOfADetachedManagerStillReturns) {
    (void)Manager().PushBackground(0, 0);
    Manager().DetachFromFrame();
    const int before = Frames();
    Manager().ClearBackgrounds();
    EXPECT_EQ(Frames() - before, kStillBgWaitFrames);
    EXPECT_FALSE(Manager().IsVisible());
    EXPECT_TRUE(Manager().stack.empty());
}

TEST_F(StillBgTest, TheEventFrameSlidesItsBands) {
    EXPECT_FLOAT_EQ(StillBgBandHeight(720), 59.0f);
    EXPECT_FLOAT_EQ(StillBgBandHeight(1200), 99.0f);
    Manager().SetEventFrameShown(true);
    for (int i = 0; i < 25; ++i) (void)RunFrame();
    EXPECT_EQ(Manager().eventFrame.counter, 0u);
    const float height = static_cast<float>(GetScreenHeight());
    EXPECT_FLOAT_EQ(Manager().eventFrame.bands[0].tiles[0].top, height - 59.0f);
    EXPECT_FLOAT_EQ(Manager().eventFrame.bands[1].tiles[0].top, 59.0f - 120.0f);
    // Hiding while the manager is hidden waits for the slide.
    const int before = Frames();
    Manager().SetEventFrameShown(false);
    EXPECT_EQ(Frames() - before, 25);
    EXPECT_EQ(Manager().eventFrame.visible, 0);
}

}  // namespace
