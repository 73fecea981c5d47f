// The title film: its tint, its place on the screen, its batches in the two slots, and the pack's
// checks; the start menu's and the title's animations and effects; the flow's end states.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/background_jobs.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "setup/setup_frame.h"
#include "setup/start_menu.h"
#include "setup/title_film.h"
#include "tests/app/play_fixture.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/setup_entries.h"

namespace {

using zorel::test::PlayFixture;

// The counter holds what is left of a tint change: it is set when the change starts, and the
// target colour is reached once it has run out. Sixteen steps must use up the 30 set by
// DimForChoice, so it has to fall by more than one a step; at one a step 14 would still be left.
TEST(TitleFilmTintTest, DimsFadesAndDarkens) {
    STitleFilm film;
    film.SetDark();
    film.Step();
    EXPECT_EQ(film.tintCurrent, kTintDark);
    film.DimForChoice();
    EXPECT_EQ(film.tintCounter, 30);
    film.Step();
    EXPECT_EQ(film.tintCurrent, kTintDark) << "the first step still shows the start colour";
    film.Step();
    EXPECT_NE(film.tintCurrent, kTintDark);
    for (int i = 0; i < 14; ++i) film.Step();
    EXPECT_EQ(film.tintCurrent, kTintDimmed);
    EXPECT_EQ(film.tintCounter, 0);
    film.DimForChoice();
    EXPECT_EQ(film.tintCounter, 0) << "already dimmed";
    // With true the fade gets a count of 60. With false the count is cleared, and the next step
    // shows white at once.
    film.FadeToWhite(true);
    EXPECT_EQ(film.tintCounter, 60);
    film.FadeToWhite(false);
    EXPECT_EQ(film.tintCounter, 0);
    film.Step();
    EXPECT_EQ(film.tintCurrent, kTintWhite);
    film.FadeToWhite(true);
    EXPECT_EQ(film.tintCounter, 0) << "already white";
    // Eighteen steps have run by now, 1 + 1 + 1 + 14 + 1, so 36 means that the frame counter gains
    // two per step.
    EXPECT_EQ(film.frameCounter, 36u);
}

TEST(TitleFilmPlaceTest, FullHeightSixteenByNineAndCentred) {
    struct Case {
        int w, h, x, width;
    };
    // The expected widths follow from the height in whole ninths: 1200 / 9 = 133, times 16 is 2128
    // and not 2133. The difference to the screen is split between both sides, so a screen narrower
    // than the film gives a negative x: (1024 - 1280) / 2 = -128.
    for (const Case& c : {Case{1024, 720, -128, 1280}, Case{1280, 720, 0, 1280}, Case{1920, 1200, -104, 2128}}) {
        const STitleFilmPlace place = PlaceTitleFilm(c.w, c.h);
        EXPECT_EQ(place.x, c.x) << c.w;
        EXPECT_EQ(place.width, c.width) << c.w;
        EXPECT_EQ(place.height, c.h);
    }
    EXPECT_EQ(TitleItemCapacity(100), 144u);
    EXPECT_EQ(TitleItemCapacity(0), 0u);
    // Zero stands both for an empty batch and for one past the limit, so the result alone does not
    // tell them apart.
    EXPECT_EQ(TitleItemCapacity(static_cast<std::uint32_t>(kTitleWorkBytes) + 1), 0u) << "a batch larger than it can inflate";
}

TEST(SetupFlowStatesTest, TheNextFlowOfEachEndState) {
    struct Case {
        int state;
        bool loaded;
        int next;
    };
    // The loaded flag turns the 3 of kSetupStarted into 2. State 0 and kFrameQuit both give 5, the
    // latter even with the flag set.
    const Case cases[] = {{kSetupStarted, false, 3}, {kSetupStarted, true, 2}, {kSetupAgain, false, 1},
                          {kSetupToOpening, false, 0}, {0, false, 5},         {kFrameQuit, true, 5}};
    for (const Case& c : cases) EXPECT_EQ(NextFlowOfSetupState(c.state, c.loaded), c.next) << c.state;
}

TEST(StartMenuAnimationTest, SlidesInAndOutAndScalesItsEffect) {
    CStartMenuBase menu;
    menu.PlaceOpening(0);
    EXPECT_EQ(menu.alpha, 0);
    EXPECT_EQ(menu.buttons[0].x, 0);
    EXPECT_EQ(menu.buttons[0].alpha, 0);
    menu.PlaceOpening(20);
    EXPECT_EQ(menu.buttons[0].x, 128) << "button 0 has arrived after ten passes";
    // 229 is 255 * 9 / 10 rounded down: button 1 has made nine of its ten steps when button 0 has
    // made them all.
    EXPECT_EQ(menu.buttons[1].alpha, 229) << "each button starts one pass after the one above";
    menu.PlaceOpening(54);
    for (const CStartMenuButton& b : menu.buttons) {
        EXPECT_EQ(b.x, 128);
        EXPECT_EQ(b.alpha, 255);
    }
    menu.PlaceClosing(54);
    for (const CStartMenuButton& b : menu.buttons) {
        EXPECT_EQ(b.x, 0);
        EXPECT_EQ(b.alpha, 0);
    }
    // The x values fit -0.018 per pixel from a width of 1280: 640 * -0.018 = -11.52, and a width
    // clamped to 1024 gives -256 * -0.018 = 4.608. The y values fit 0.0188 per pixel from 720: 480
    // * 0.0188 = 9.024.
    const SEffectOffsets big = StartMenuEffectOffsets(1920, 1200);
    EXPECT_NEAR(big.x, -11.52f, 1e-4);
    EXPECT_NEAR(big.y, 9.024f, 1e-4);
    const SEffectOffsets small = StartMenuEffectOffsets(800, 600);
    EXPECT_NEAR(small.x, 4.608f, 1e-4) << "clamped to 1024";
    EXPECT_NEAR(small.y, 0.0f, 1e-4) << "clamped to 720";
    EXPECT_NEAR(TitleEffectOffset(1200), 1.92f, 1e-4);
}

// The scripted menu dims the film for every choice the menu itself dims for: all but the end of
// the frame (7).
TEST(StartMenuScriptTest, DimsTheFilmForEveryChoiceButTheFramesEnd) {
    // Static, so that the script can read it without a capture.
    static int s_choice = 0;
    SetStartMenuScript([] { return s_choice; });
    for (int choice = kStartChoiceHeroStory; choice <= kStartChoiceEnded; ++choice) {
        // A new frame for each choice, set dark first, keeps the dimmed target of one choice from
        // hiding a missing dim in the next.
        CSetupFrame frame;
        frame.film.SetDark();
        CurrentSetupFrame = &frame;
        s_choice = choice;
        EXPECT_EQ(RunStartMenu(), choice);
        const bool dimmed = frame.film.tintTarget == kTintDimmed;
        EXPECT_EQ(dimmed, choice != kStartChoiceEnded) << "choice " << choice;
        // The frame dies at the end of this pass, so the global pointer must not keep its address.
        CurrentSetupFrame = nullptr;
    }
    SetStartMenuScript(nullptr);
}

// In phase 5 the cover comes back over 30 counts: at 15 it is 255 * 15 / 30 = 127, rounded down.
// Phase 6 starts fully covered.
TEST(TitleControlTest, ThePromptBlinksAndTheCoverFades) {
    EXPECT_EQ(CTitleControl::PromptAlpha(4, 0), 0);
    EXPECT_EQ(CTitleControl::PromptAlpha(4, 60), 255);
    EXPECT_EQ(CTitleControl::PromptAlpha(4, 120), 0);
    EXPECT_EQ(CTitleControl::PromptAlpha(3, 60), 0);
    EXPECT_EQ(CTitleControl::PhaseAlpha(3, 0), 255);
    EXPECT_EQ(CTitleControl::PhaseAlpha(3, 30), 0);
    EXPECT_EQ(CTitleControl::PhaseAlpha(4, 10), 0);
    EXPECT_EQ(CTitleControl::PhaseAlpha(5, 15), 127);
    EXPECT_EQ(CTitleControl::PhaseAlpha(6, 0), 255);
}

// A film over a pack of the test's own, with the job worker running.
class TitleFilmPackTest : public PlayFixture {
protected:
    void SetUp() override { SetUpPlay(false); }
    void TearDown() override {
        // The film stops before the base class tears the play down, since its load job may still
        // be registered.
        film_.Stop();
        PlayFixture::TearDown();
    }
    // Writes an archive that holds only entry 13 and opens it. A failed ASSERT leaves just this
    // helper; the calling test goes on.
    void Open(const std::string& entry13) {
        databuild::ArchiveWriter writer;
        ASSERT_TRUE(writer.AddStored(13, entry13));
        ASSERT_TRUE(writer.Write(ArchiveFolder()));
        ASSERT_TRUE(InitDataArchive());
    }
    STitleFilm film_;
};

TEST_F(TitleFilmPackTest, TwoBatchesAlternateSlotsAndThePictureWrapsAfter216) {
    Open(databuild::TitleFilmPackImage(2, 8, 4));
    film_.Start();
    EXPECT_EQ(film_.batchesShown, 1) << "the first batch is in before the film shows";
    EXPECT_EQ(TitleFilmPack.LoadedBatch, 1) << "the second loads at once";
    std::vector<int> loads;  // the batch of every load that came in, in order
    // -1 lies below every picture number, so the first frame cannot count as a wrap.
    int last = -1;
    int highest = 0;
    bool wrapped = false;
    // The batches load on the job thread: on a busy machine the frames go on until three are in.
    for (int frame = 0; frame < 100000 && (frame < 600 || loads.size() < 3); ++frame) {
        // A change of batchesShown across Step is the sign that a load came in.
        const int before = film_.batchesShown;
        film_.Step();
        if (film_.batchesShown != before) loads.push_back(TitleFilmPack.LoadedBatch);
        film_.Draw();
        highest = std::max(highest, film_.currentPicture);
        if (film_.currentPicture < last) wrapped = true;
        last = film_.currentPicture;
        (void)RunFrame();
    }
    EXPECT_EQ(highest, 215);
    EXPECT_TRUE(wrapped);
    ASSERT_GE(loads.size(), 3u);
    // Start already brought in batch 0, so the recorded loads run 1, 0, 1 and so on.
    for (std::size_t i = 0; i < loads.size(); ++i) EXPECT_EQ(loads[i], (i + 1) % 2) << "load " << i;
    EXPECT_EQ(film_.batchesSkipped, 0);
}

TEST_F(TitleFilmPackTest, ABatchThatDoesNotReadIsSkipped) {
    Open(databuild::PackImage({databuild::TitleFilmBatch(0, 8, 4), std::string(64, 'x')}));
    film_.Start();
    EXPECT_EQ(film_.batchesShown, 1);
    // The bad batch is found at a time that depends on the job thread, so the loop waits for the
    // count; the limit ends it if the count never moves.
    for (int frame = 0; frame < 100000 && film_.batchesSkipped == 0; ++frame) {
        film_.Step();
        film_.Draw();
        (void)RunFrame();
    }
    EXPECT_EQ(film_.batchesSkipped, 1);
}

TEST_F(TitleFilmPackTest, AnIndexThatDoesNotCheckLeavesTheFilmEmpty) {
    // A count far beyond the entry.
    std::string bad(16, '\0');
    // Read as a little-endian count this is 65535, while the whole entry has 16 bytes.
    bad[0] = '\xff';
    bad[1] = '\xff';
    Open(bad);
    film_.Start();
    EXPECT_EQ(TitleFilmPack.pack.GetCount(), 0u);
    EXPECT_EQ(TitleFilmPack.workBuffer, nullptr);
    EXPECT_FALSE(IsBackgroundJobRegistered(&STitleFilm::LoadBatchJob));
    // Draw has to cope with a film that has no pack and no work buffer.
    film_.Draw();
    EXPECT_EQ(film_.currentPicture, 0);
}

TEST_F(TitleFilmPackTest, ACancelledImageJobEndsTheFrameForAnotherSetup) {
    CPlainFrame frame;
    ASSERT_EQ(PushFrame(&frame), 0);
    ASSERT_TRUE(RegisterBackgroundJob(&PrepareSetupImagesJob, &OnSetupImagesJobState));
    // The handler is called by hand, so the result does not hang on the worker's timing.
    OnSetupImagesJobState(kJobCancelled, 0);
    EXPECT_EQ(frame.state, kSetupAgain);
    EXPECT_FALSE(IsBackgroundJobRegistered(&PrepareSetupImagesJob));
    // The frame is a local object and must leave the stack before it goes out of scope.
    PopFrame(&frame);
}

}  // namespace
