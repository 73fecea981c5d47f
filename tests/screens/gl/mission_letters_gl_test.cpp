// The mission-letter bar with three letters, a letter's details and the mission command column as
// the player sees them, on
// the sdl back end under SDL's offscreen video driver with the demo data: the presented frame is
// read back and each letter's button, each family of the column, the details' back and rows are
// probed
// against the screen behind them (the frame is written as a PNG when a probe misses).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/application.h"
#include "app/data_archive.h"
#include "app/frame.h"
#include "app/frame_stack.h"
#include "app/run_frame.h"
#include "app/screen_settings.h"
#include "app/static_init.h"
#include "data/game.h"
#include "platform/backend.h"
#include "platform/process.h"
#include "rules/command_state.h"
#include "screens/mission_detail_win.h"
#include "screens/mission_letter_bar.h"
#include "tests/rules/test_world.h"
#include "tests/ui/gl/presented_frame.h"
#include "tests/ui/gl/sdl_game_start.h"
#include "tools/tour/window_probes.h"
#include "tools/windowed_tool.h"
#include "ui/toolkit/window_layers.h"

namespace {

namespace fs = std::filesystem;

struct LettersFrameCheck {
    const CNinmujouWinBase* bar = nullptr;
    const CDetailNinmujouInfoWinBase* details = nullptr;
    const CNinmujouSeichouMainWinBase* column = nullptr;
    std::vector<int> letterButtons;
    int wait = -1;
    bool probed = false;
    std::string misses;
    std::string picture;
};
LettersFrameCheck g_lettersCheck;

// A point of the plain screen, away from the bar and the details.
constexpr int kLettersBackdropX = 1200;
constexpr int kLettersBackdropY = 40;

void ProbeLetters(zorel::probes::SPictureProbe& probe) {
    const std::uint32_t screen = probe.At(kLettersBackdropX, kLettersBackdropY);
    for (const int b : g_lettersCheck.letterButtons) {
        const CNinmujouButton& button = g_lettersCheck.bar->buttons[static_cast<std::size_t>(b)];
        probe.ExpectAgainst("letter button " + std::to_string(b), button.GetAbsoluteRect(), screen, 20);
    }
    for (const CMainCmdButton& family : g_lettersCheck.column->families)
        if (family.IsVisible())
            probe.ExpectAgainst("family " + std::to_string(family.GetId()), family.GetAbsoluteRect(), screen, 20);
    const SViewRect at = g_lettersCheck.details->GetAbsoluteRect();
    probe.ExpectAgainst("details back", SViewRect{at.x + 2, at.y + 2, at.width - 4, 6}, screen, 20);
    for (int r = 0; r < 3; ++r) {
        const SViewRect row = g_lettersCheck.details->rows[static_cast<std::size_t>(r)].GetAbsoluteRect();
        probe.ExpectMarks("details row " + std::to_string(r), row, row.x + row.width - 2, 4);
    }
}

void WatchLettersFrame() {
    if (g_lettersCheck.wait < 0 || g_lettersCheck.probed || g_lettersCheck.wait-- > 0) return;
    g_lettersCheck.probed = true;
    vhgl::CDX9GraphicsDevice* device = vhgl::GetGraphicsDevice();
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (device == nullptr || !tools::ReadDeviceBackBuffer(device->GetPlatformDevice(), &pixels, &width, &height)) {
        g_lettersCheck.misses = "the frame cannot be read back";
        return;
    }
    zorel::probes::SPictureProbe probe{pixels, static_cast<int>(width), static_cast<int>(height), {}};
    ProbeLetters(probe);
    g_lettersCheck.misses = probe.misses;
    const char* keep = std::getenv("ZOREL_LETTERS_PICTURE");
    if (g_lettersCheck.misses.empty() && keep == nullptr) return;
    g_lettersCheck.picture = keep != nullptr ? std::string(keep)
                                             : (fs::temp_directory_path() /
                                                ("zorel_letters_" + std::to_string(::getpid()) + ".png")).string();
    if (!zorel::test::WritePresentedFrame(g_lettersCheck.picture)) g_lettersCheck.picture = "(not written)";
}

class MissionLettersGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        home_ = fs::temp_directory_path() / ("zorel_letters_" + std::to_string(::getpid()));
        fs::create_directories(home_);
        ::setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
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
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    CStaticObjectsScope staticObjects_;
    fs::path home_;
    CPlainFrame frame_;
    bool started_ = false;
};

TEST_F(MissionLettersGlTest, TheBarShowsThreeLettersAndTheDetailsOfOne) {
    using W = zorel::test::World;
    zorel::test::TestWorld world;
    world.BuildStandardScenario();
    world.SetDay(100);
    world.SetPlayer(W::kXun);  // first key retainer of the force: its block of nine
    SetPlayerPrivilege(0);
    ClearPlayerOrderNotices();
    constexpr int kBlock = 540 + W::kWei * 9;
    struct Letter {
        int slot;
        int kind;
        int officer;
    };
    // Slots 0, 1 and 3: buttons 0, 5 and 1.
    for (const Letter& l : {Letter{0, 0, W::kBian}, Letter{1, 20, W::kPi}, Letter{3, 40, W::kQing}}) {
        CNinmujou& letter = world.GiveLetter(kBlock + l.slot, l.kind, {l.officer});
        letter.letterValue = 140;
        letter.letterWordA = 60;
        letter.goalWord[0] = 100;
        letter.targetWord[1] = static_cast<std::int16_t>(W::kXuchang);
        world.Officer(l.officer).missionValue[1] = 40;
    }
    CNinmujouWinBase bar;
    bar.Open();
    CDetailNinmujouInfoWinBase details;
    details.ref.id = kBlock;
    details.ref.Resolve();
    details.Open();
    const SViewPoint foot = bar.ButtonPosition(0);
    details.SetPosition(false, foot.x, foot.y);
    // The command column beside the player's own empty slot (button 6, issuer slot 4).
    CNinmujouSeichouMainWinBase column;
    const SViewPoint slot = bar.ButtonPosition(6);
    column.anchorX = static_cast<float>(slot.x + 400);
    column.anchorY = static_cast<float>(slot.y);
    column.Open();

    g_lettersCheck = LettersFrameCheck{};
    g_lettersCheck.bar = &bar;
    g_lettersCheck.details = &details;
    g_lettersCheck.column = &column;
    g_lettersCheck.letterButtons = {0, 5, 1};
    g_lettersCheck.wait = 2;
    {
        zorel::test::PresentWatch watch(&WatchLettersFrame);
        for (int i = 0; i < 30 && !g_lettersCheck.probed; ++i) {
            GetWindowLayers().UpdateMouse();
            (void)RunFrame();
        }
    }
    EXPECT_TRUE(g_lettersCheck.probed) << "no frame was presented";
    EXPECT_EQ(g_lettersCheck.misses, "") << "the frame in " << g_lettersCheck.picture;
    EXPECT_EQ(bar.slots[0].letterId, kBlock);
    EXPECT_EQ(bar.slots[5].letterId, kBlock + 1);
    EXPECT_EQ(bar.slots[1].letterId, kBlock + 3);
    column.Close();
    details.Close();
    bar.Close();
    g_lettersCheck = LettersFrameCheck{};
}

}  // namespace
