// The officer information list as a player sees it, on SDL's offscreen driver: the tour's scripted
// player starts a plain new game; on the map a click on the header's officer button opens the
// information list of the player's own officer. Its detail pane is read back on page 0 and, after
// a click on the second tab, on page 1, each against its reference (ZOREL_WRITE_GOLDEN=1 writes
// them anew); a right click closes the list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "lists/info_bushou_list.h"
#include "lists/info_list.h"
#include "screens/strategy_screen.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::info_lists_scene {
namespace {

constexpr int kIlFrameLimit = 20000;
constexpr int kIlSettleFrames = 40;
constexpr int kIlWaitFrames = 300;
constexpr int kIlGridColumns = 32;
constexpr int kIlGridRows = 18;
constexpr int kIlGridTolerance = 8;
constexpr int kIlOfficerButton = 261;

struct IlShot {
    std::string name;
    int page = -1;
    int rows = 0;
    bool portrait = false;
    int off = -1;
    std::string seen;
    std::string picture;
};

struct IlScene {
    bool onMap = false;
    bool done = false;
    int frames = 0;
    std::vector<IlShot> shots;
    bool closed = false;
    std::string failure;
};
IlScene g_il;

void IlFail(const std::string& why) {
    if (g_il.failure.empty()) g_il.failure = why;
    g_il.done = true;
    RequestQuit();
}

CInfoIchiranBushouList* IlList() {
    for (CCmnControl* control : GetWindowLayers().Layer(kIchiranWindowLayer))
        if (auto* list = dynamic_cast<CInfoIchiranBushouList*>(control); list != nullptr) return list;
    return nullptr;
}

void IlWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_il.done) return true;
        if (condition()) {
            g_il.frames = 0;
            return true;
        }
        if (++g_il.frames > kIlWaitFrames) {
            g_il.frames = 0;
            IlFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    player.QueueFrames(kIlSettleFrames);
}

void IlThen(void (*next)()) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_il.done) next();
        return true;
    });
}

// The list window read back once shown, with what its pane painted.
void IlShoot(const std::string& name) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([name] {
        if (g_il.done) return true;
        if (!mapgl::FrameRead() && ++g_il.frames <= kIlWaitFrames) return false;
        g_il.frames = 0;
        const CInfoIchiranBushouList* list = IlList();
        if (list == nullptr) {
            IlFail(name + ": the list is gone");
            return true;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        IlShot shot;
        shot.name = name;
        shot.page = list->GetSelectedTabId();
        shot.rows = static_cast<int>(list->pane.rows.used);
        shot.portrait = !list->pane.head.portrait.IsHidden();
        const SViewRect r = list->GetAbsoluteRect();
        const SViewRect area{r.x, r.y, r.width, std::min(r.height, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kIlGridColumns, kIlGridRows), kIlGridTolerance);
        shot.off = check.off;
        shot.seen = check.seen;
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_il.shots.push_back(shot);
        return true;
    });
}

void IlPhaseClose() {
    tour::GetScriptedPlayer().QueueClickAt(640, 40, 1);
    IlWaitFor([] { return IlList() == nullptr; }, "the list to close");
    tour::GetScriptedPlayer().Queue([] {
        g_il.closed = true;
        g_il.done = true;
        RequestQuit();
        return true;
    });
}

void IlPhaseFamily() {
    CInfoIchiranBushouList* list = IlList();
    if (list == nullptr) {
        IlFail("the list closed by itself");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(list->tab.tabButtons[1]);
    IlWaitFor([] { return IlList() != nullptr && IlList()->GetSelectedTabId() == 1; }, "the family page");
    IlShoot("info_bushou_page1");
    IlThen(&IlPhaseClose);
}

void IlAfterPass() {
    if (g_il.done || g_il.onMap) return;
    g_il.onMap = true;
    CImageButton* button = GetStrategyWinMgr().m_HeaderWin.Button(kIlOfficerButton);
    if (button == nullptr) {
        IlFail("the header has no officer button");
        return;
    }
    tour::GetScriptedPlayer().QueueFrames(kIlSettleFrames);
    tour::GetScriptedPlayer().QueueClick(*button);
    IlWaitFor([] { return IlList() != nullptr; }, "the officer information list");
    IlShoot("info_bushou_page0");
    IlThen(&IlPhaseFamily);
}

void IlCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kIlFrameLimit || g_il.done) return;
    IlFail("the scene did not come to its end");
}

class InfoListsGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_il = IlScene{};
        saved_ = GetInfoBrowseDouble();
        mapgl::MapGameOptions options;
        options.home = "info_lists_home";
        options.clockSpeed = 0;
        options.afterPass = &IlAfterPass;
        options.everyFrame = &IlCheckFrameLimit;
        ASSERT_TRUE(run_.Start(options));
        // The real lists run, not a standing answer.
        InstallInfoBrowseDouble(nullptr);
    }
    void TearDown() override {
        run_.Stop();
        InstallInfoBrowseDouble(saved_);
    }
    InfoBrowseDouble saved_ = nullptr;
    mapgl::MapGameRun run_;
};

TEST_F(InfoListsGlTest, TheHeadersOfficerButtonShowsHisPaneOnItsFirstTwoPages) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_il.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_il.failure.empty()) << g_il.failure;
    ASSERT_EQ(g_il.shots.size(), 2u);
    EXPECT_EQ(g_il.shots[0].page, 0);
    EXPECT_EQ(g_il.shots[1].page, 1);
    // The common part's eleven rows, then the page's own.
    EXPECT_EQ(g_il.shots[0].rows, 11 + 12);
    EXPECT_EQ(g_il.shots[1].rows, 11 + 20);
    // The demo has no large portraits yet: the portrait's sprite stays hidden rather than show
    // another's (IlShot::portrait is kept for when it has them).
    for (const IlShot& s : g_il.shots) {
        EXPECT_EQ(s.off, 0) << s.off << " cells of " << s.name << " off the reference in " << s.picture
                            << "; the grid seen:\n"
                            << s.seen;
    }
    EXPECT_TRUE(g_il.closed) << "the right click did not close the list";
}

}  // namespace
}  // namespace zorel::test::info_lists_scene
