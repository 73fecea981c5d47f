// The map's base and army chooser as the player sees it, on the sdl back end under SDL's
// offscreen video driver with the demo data: its back, and in each row the flag of the owner's
// force in that force's colour and the place's name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/app_main.h"
#include "app/application.h"
#include "app/data_archive.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/static_init.h"
#include "data/game.h"
#include "march/target_func.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "platform/sdl/test_events.h"
#include "screens/kyoten_butai_select_win.h"
#include "tests/rules/test_world.h"
#include "tests/ui/gl/presented_frame.h"
#include "tests/ui/gl/sdl_game_start.h"
#include "tools/tour/window_probes.h"
#include "ui/toolkit/window_layers.h"

namespace {

namespace fs = std::filesystem;

// Opens the chooser over three places in a running offscreen game and judges it by the pixels of
// one presented frame. The test puts the chooser and a countdown into a global record and runs
// frames; WatchChooserFrame, called at the presents, counts down, reads the back buffer once and
// lets ProbeChooser collect what is not drawn as expected. The misses and the path of any picture
// kept go back through the same record, which the test checks after its loop.
struct ChooserFrameCheck {
    const CKyotenButaiSelectWin* chooser = nullptr;
    int wait = -1;
    bool probed = false;
    std::string misses;
    std::string picture;
};
// Global because the watch is a plain function without arguments. As it stands, with wait at -1,
// the watch does nothing.
ChooserFrameCheck g_chooserCheck;

// The chooser's back against the screen beside it; per row, the flag against the row's face and
// the name's strokes against the face at the row's right end.
void ProbeChooser(const CKyotenButaiSelectWin& chooser, zorel::probes::SPictureProbe& probe) {
    const SViewRect at = chooser.GetAbsoluteRect();
    probe.Expect("chooser back", SViewRect{at.x, at.y, at.width, 8}, 20);
    for (std::uint32_t i = 0; i < chooser.count; ++i) {
        const SViewRect r = chooser.rows[i].GetAbsoluteRect();
        const std::string name = "row " + std::to_string(i);
        // The row's face colour is read 12 pixels in from the right end, clear of the flag and the
        // name, which are both boxed near the left end.
        const std::uint32_t face = probe.At(r.x + r.width - 12, r.y + 16);
        probe.ExpectAgainst(name + " flag", SViewRect{r.x + 16, r.y + 4, 18, 22}, face, 20);
        probe.ExpectMarks(name + " name", SViewRect{r.x + 40, r.y + 6, 60, 20}, r.x + r.width - 12, 6);
    }
    // The flags take their owners' colours: the first two rows' forces differ.
    if (chooser.count >= 2 && chooser.rows[0].flagColour != chooser.rows[1].flagColour) {
        const SViewRect a = chooser.rows[0].GetAbsoluteRect();
        const SViewRect b = chooser.rows[1].GetAbsoluteRect();
        // Both points lie inside the flag's box probed above, which spans 16 to 33 across and 4 to
        // 25 down. A distance under 60 counts as the same colour. Rows whose flagColour is equal
        // are not compared, since their flags may rightly look alike.
        if (zorel::probes::SPictureProbe::Distance(probe.At(a.x + 20, a.y + 8), probe.At(b.x + 20, b.y + 8)) < 60)
            probe.misses += "the first two rows' flags show one colour; ";
    }
}

void WatchChooserFrame() {
    // With wait at 2 the first present lowers it to 1, the second to 0, and the third finds 0 and
    // goes on to probe, so the chooser has had two presents to settle.
    if (g_chooserCheck.wait < 0 || g_chooserCheck.probed || g_chooserCheck.wait-- > 0) return;
    // Set before the read-back, so a frame that cannot be read is reported as a miss and not tried
    // again.
    g_chooserCheck.probed = true;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (device == nullptr || !tools::ReadDeviceBackBuffer(device->GetPlatformDevice(), &pixels, &width, &height)) {
        g_chooserCheck.misses = "the frame cannot be read back";
        return;
    }
    zorel::probes::SPictureProbe probe{pixels, static_cast<int>(width), static_cast<int>(height), {}};
    ProbeChooser(*g_chooserCheck.chooser, probe);
    g_chooserCheck.misses = probe.misses;
    // A picture is written when something is missing, or in any case when the variable names a
    // file. The default path lies beside the test's own folder and not in it, so TearDown does not
    // remove the picture.
    const char* keep = std::getenv("ZOREL_CHOOSER_PICTURE");
    if (g_chooserCheck.misses.empty() && keep == nullptr) return;
    g_chooserCheck.picture = keep != nullptr ? std::string(keep)
                                             : (fs::temp_directory_path() /
                                                ("zorel_chooser_" + std::to_string(::getpid()) + ".png")).string();
    if (!zorel::test::WritePresentedFrame(g_chooserCheck.picture)) g_chooserCheck.picture = "(not written)";
}

class ChooserSdlTest : public ::testing::Test {
protected:
    // The order matters: the drivers and the config folder are set before the platform starts, and
    // the archive folder before InitGame. The two driver variables give way to values already in
    // the environment, while the config folder is replaced so that the player's own is left alone.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        home_ = fs::temp_directory_path() / ("zorel_chooser_" + std::to_string(::getpid()));
        fs::create_directories(home_);
        ::setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
        // The game's frames pace themselves on the frame clock, without waiting.
        platform::sdl::SetFramesStepped(true);
        ASSERT_TRUE(platform::StartUp());
        ResetScreenSettings();
        const zorel::test::SdlGameStart start = zorel::test::StartSdlGameWindow();
        if (start == zorel::test::SdlGameStart::kNoWindow) GTEST_SKIP() << "the video driver gives no window here";
        ASSERT_EQ(start, zorel::test::SdlGameStart::kStarted);
        const std::string folder = platform::ExecutableFolder();
        SetDataArchiveFolder(folder.empty() ? std::string(".") : folder);
        ASSERT_TRUE(InitGame()) << GetInitGameFailure() << ": " << GetDataArchiveFailure();
        ScreenSettings& s = GetScreenSettings();
        s.configuredWidth = s.width = 1280;
        s.configuredHeight = s.height = 720;
        s.screenMode = kScreenModeWindow;
        ApplyScreenSettings();
        ASSERT_EQ(PushFrame(&frame_), 0);
        // Set last, so after a skip or a failed assertion above TearDown leaves out popping the
        // frame and shutting the game down, and undoes only the rest.
        started_ = true;
    }
    void TearDown() override {
        if (started_) {
            frame_.layers.Clear();
            PopFrame(&frame_);
            ShutdownGame();
        }
        SetDataArchiveFolder(".");
        zorel::test::StopSdlGameWindow();
        ResetScreenSettings();
        platform::ShutDown();
        platform::sdl::SetFramesStepped(false);
        // With an error code remove_all does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    // Declared first, so it is constructed before the frame and destroyed after it.
    CStaticObjectsScope staticObjects_;
    fs::path home_;
    CPlainFrame frame_;
    bool started_ = false;
};

TEST_F(ChooserSdlTest, EachRowShowsItsOwnersFlagAndThePlacesName) {
    // Cities of two forces in two colours and one held by nobody.
    zorel::test::TestWorld world;
    world.BuildStandardScenario();
    using W = zorel::test::World;
    // Two plain force colours: a red and a blue.
    CGame& game = world.Game();
    // The force refers to its colour by colorId, so the ids 1 and 5 set here have to match those
    // given to the two forces below.
    game.forceColors[1].id = 1;
    game.forceColors[1].color = {200, 40, 40};
    game.forceColors[5].id = 5;
    game.forceColors[5].color = {40, 80, 220};
    world.Force(W::kWei).colorId = 1;
    world.Force(W::kShu).colorId = 5;
    std::vector<STargetRef> list;
    // The order counts: only the first two rows have their flags compared with each other.
    for (int c : {W::kXuchang, W::kXinye, W::kChenliu})
        list.push_back(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(c))));

    CKyotenButaiSelectWin chooser;
    chooser.SetTargets(list);
    ASSERT_EQ(chooser.count, 3u);
    chooser.Open();
    chooser.x = 500;
    chooser.y = 260;
    g_chooserCheck = ChooserFrameCheck{};
    g_chooserCheck.chooser = &chooser;
    g_chooserCheck.wait = 2;
    {
        zorel::test::PresentWatch watch(&WatchChooserFrame);
        // Three presents are enough for the probe; the limit of 30 frames ends the loop when
        // nothing is presented, and probed then stays false.
        for (int i = 0; i < 30 && !g_chooserCheck.probed; ++i) {
            GetWindowLayers().UpdateMouse();
            (void)RunFrame();
        }
    }
    EXPECT_TRUE(g_chooserCheck.probed) << "no frame was presented";
    EXPECT_EQ(g_chooserCheck.misses, "") << "the frame in " << g_chooserCheck.picture;
    chooser.Close();
    // Drops the pointer to the local chooser before that goes out of scope.
    g_chooserCheck = ChooserFrameCheck{};
}

}  // namespace
