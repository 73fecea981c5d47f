// The relationship screen without a window, as its scene on a real window plays it: the demo
// archive's plain new game (key 7, the first officer in play as the player), the screen opened as
// the map's relationship button opens it, and the scene's script
// (tests/library/social/social_screen_script.h) moved and clicked through the headless input, a
// move each time the windows have stood still for a while. Where the nodes stand, whom the balloon
// and the menu show and what the leave hands back must be what the scene meets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "app/data_archive.h"
#include "app/game_heap.h"
#include "data/save_slot.h"
#include "engine/system/system.h"
#include "library/social/social_run.h"
#include "library/social/social_wnd.h"
#include "lists/info_list.h"
#include "setup/new_game_setup.h"
#include "setup/setup_flow.h"
#include "tests/library/social/social_fixture.h"
#include "tests/library/social/social_screen_script.h"
#include "tests/support/demo_archive.h"
#include "tests/support/golden_file.h"
#include "tests/support/reading_player.h"
#include "tests/support/test_env.h"
#include "tests/ui/popup_harness.h"
#include "text/message_manager.h"
#include "text/text_tables.h"

namespace zorel::test {
namespace {

class SocialScreenFlowTest : public PopupHarness {
protected:
    static constexpr std::size_t kSystemBlock = 16 << 20;
    static constexpr std::size_t kHeapRegion = 24 << 20;
    static constexpr int kFrameLimit = 6000;
    static constexpr int kStill = 12;
    static constexpr std::uint16_t kSceneWidth = 1024;
    static constexpr std::uint16_t kSceneHeight = 768;

    void SetUp() override {
        // The system object with its file system first: the harness's input devices share it.
        block_ = std::aligned_alloc(64, kSystemBlock);
        ASSERT_NE(block_, nullptr);
        vhgl::S_SYSTEM_PARAMS params;
        params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
        system_ = vhgl::CreateSystem(block_, kSystemBlock, &params);
        ASSERT_NE(system_, nullptr);
        PopupHarness::SetUp();
        popup_.onUpdate = [this] { Step(); };
        // The size the scene's offscreen display gives the game.
        GetScreenSettings().width = kSceneWidth;
        GetScreenSettings().height = kSceneHeight;
        Window().SetPlacement({0, 0, kSceneWidth, kSceneHeight}, false);
        ResetSocialWndForTest();
        // Without a device the screen's cameras are not set at its making: set as the device sets them.
        GetSocialWnd().graphPrim1.SetScreenCamera(GetScreenWidth(), GetScreenHeight());
        GetSocialWnd().graphPrim2.SetScreenCamera(GetScreenWidth(), GetScreenHeight());
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        SetDataArchiveFolder(TestPath("game"));
        ResetGameData();
        std::string error;
        ASSERT_TRUE(CopyDemoArchive(TestPath("game"), &error)) << error;
        ASSERT_TRUE(InitDataArchive()) << GetDataArchiveFailure();
        ASSERT_TRUE(LoadTextTables());
        ASSERT_TRUE(LoadMessageSet());
        ASSERT_TRUE(SetNewGameKey(7));
        ASSERT_TRUE(RunPlainNewGame());
        savedSocial_ = GetSocialWndDouble();
        savedInfo_ = GetInfoBrowseDouble();
        InstallSocialWndDouble(nullptr);
        InstallInfoBrowseDouble(nullptr);
    }
    void TearDown() override {
        InstallSocialWndDouble(savedSocial_);
        InstallInfoBrowseDouble(savedInfo_);
        if (IsSocialWndShown()) GetSocialWnd().CloseScreen();
        ResetSocialWndForTest();
        ResetNewGameSetup();
        ReleasePendingLoad();
        ResetGameData();
        ReleaseMessageSet();
        ReleaseTextTables();
        ShutdownDataArchive();
        GetDataArchive().ClearSlots();
        SetDataArchiveFolder(".");
        if (GetGameHeap().HasRegion()) GetGameHeap().Detach();
        std::free(region_);
        PopupHarness::TearDown();
        if (system_ != nullptr) system_->Release();
        std::free(block_);
    }

    // A move fed pass by pass; otherwise, once the windows have stood still for a while, the
    // script's next move.
    void Step() {
        if (++frames_ > kFrameLimit) popup_.state = kFrameQuit;
        if (!pending_.empty()) {
            Feed(pending_.front().input);
            pending_.pop_front();
            return;
        }
        settled_ = Settled() ? settled_ + 1 : 0;
        if (settled_ < kStill || play_.Finished()) return;
        const SSocialMove move = play_.Next();
        if (!move.Ready()) return;
        int x = move.x;
        int y = move.y;
        if (move.control != nullptr) {
            const SViewRect r = move.control->GetAbsoluteRect();
            x = r.x + r.width / 2;
            y = r.y + r.height / 2;
        }
        pending_.push_back({{x, y, 0}});
        if (move.kind != SSocialMove::kMove) {
            const int button = move.kind == SSocialMove::kLeft ? kMouseLeft : kMouseRight;
            pending_.push_back({{x, y, button}});
            pending_.push_back({{x, y, 0}});
            pending_.push_back({{x, y, 0}});
        }
        play_.Taken();
        settled_ = 0;
    }

    SSocialScreenScript play_;
    std::deque<PopupPass> pending_;
    int frames_ = 0;
    int settled_ = 0;
    void* block_ = nullptr;
    vhgl::CDX9System* system_ = nullptr;
    void* region_ = nullptr;
    SocialWndDouble savedSocial_ = nullptr;
    InfoBrowseDouble savedInfo_ = nullptr;
    ScopedReadingPlayer reader_;
};

TEST_F(SocialScreenFlowTest, TheScenesScriptMeetsTheSameNodesAndTheSameHandBack) {
    play_.Begin();
    // What the map's relationship button does.
    OpenSocialWnd(-1);
    RunSocialWnd();
    // The last step is taken on the map again: the leave has happened by then.
    for (int i = 0; i < kStill + 2 && !play_.Finished(); ++i) Step();
    EXPECT_TRUE(play_.Finished()) << "the script stopped at step " << play_.step << " after\n" << play_.seen;
    ExpectMatchesGolden(play_.seen, kSocialScreenGolden);
    EXPECT_FALSE(IsSocialWndShown());
}

}  // namespace
}  // namespace zorel::test
