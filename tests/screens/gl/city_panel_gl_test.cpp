// The main city panel as a player sees it, on SDL's offscreen driver at 1280 x 720: a new game is
// played onto the map and the panel shows the player's city, first its general page, then its
// officer page; the panel's part of each presented frame matches its reference
// (ZOREL_WRITE_GOLDEN=1 writes them anew; on a mismatch the frame is written beside the test's
// output).
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "app/app_main.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "march/target_func.h"
#include "rules/bushou_getters.h"
#include "rules/player.h"
#include "screens/mapinfo/main_city_panel.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tools/tour/scripted_player.h"

namespace zorel::test::city_panel_scene {
namespace {

constexpr int kPanelGlFrameLimit = 20000;
constexpr int kPanelGlSettleFrames = 40;
constexpr int kPanelGlReadFrames = 60;
constexpr int kPanelGlColumns = 10;
constexpr int kPanelGlRows = 24;
constexpr int kPanelGlTolerance = 8;

struct PanelGlPage {
    int page = 0;
    const char* reference = "";
    bool read = false;
    int shownRows = 0;
    mapgl::ReferenceCheck check;
    std::string picture;
    // The officer rows' faces (small cached portraits) read at two points of their picture: the
    // head and the shoulders, each against the picture's own colour there.
    int facesRead = 0;
    int facesAsLight = 0;
    std::string facesSeen;
};

struct PanelGlScene {
    bool onMap = false;
    bool done = false;
    int city = -1;
    PanelGlPage pages[2];
    std::string failure;
};
PanelGlScene g_panelGl;

bool PanelGlFrames(int count) {
    for (int i = 0; i < count; ++i)
        if (RunFrame() != 0) return false;
    return true;
}

// The demo's busts (tools/databuild/picture_entries.cpp): the head in one flesh colour over the
// middle of the picture, the shoulders below it in the face's own hue (eight hues by face id).
constexpr std::uint32_t kPanelGlHead = 0xE0B890u;
constexpr std::uint32_t kPanelGlHues[] = {0xB04030u, 0x3060B0u, 0x40A050u, 0xC09030u,
                                          0x8040A0u, 0x30A0A0u, 0xA05070u, 0x707070u};
// The demo's small-portrait pack pictures faces 0-7; a face beyond it shows face 0.
constexpr int kPanelGlPackFaces = 8;

// Each shown row's face as light as its picture: at the middle of the face's box the head's colour
// and at 85 percent down its middle the shoulders' hue, within a few levels.
void PanelGlReadFaces(PanelGlPage& page, const CMainCityInfoWinBase& panel, const mapgl::MapFrame& frame) {
    const zorel::probes::SPictureProbe probe = frame.Probe();
    for (const CInfoBushouList& row : panel.rows) {
        if (!row.IsVisible() || row.prims.face.IsHidden()) continue;
        const int face = GetBushouKaoIdById(static_cast<std::uint32_t>(row.officerId), 1);
        if (face < 0) continue;
        const CPrimSprt& prim = row.prims.face;
        const int x = static_cast<int>((prim.left + prim.right) * 0.5f);
        const int head = static_cast<int>(prim.top + (prim.bottom - prim.top) * 0.5f);
        const int shoulders = static_cast<int>(prim.top + (prim.bottom - prim.top) * 0.85f);
        const int pictured = face < kPanelGlPackFaces ? face : 0;
        const std::uint32_t hue = kPanelGlHues[static_cast<std::size_t>(pictured) % std::size(kPanelGlHues)];
        const std::uint32_t seenHead = probe.At(x, head) & 0xFFFFFFu;
        const std::uint32_t seenShoulders = probe.At(x, shoulders) & 0xFFFFFFu;
        ++page.facesRead;
        if (zorel::probes::SPictureProbe::Distance(seenHead, kPanelGlHead) <= 8 &&
            zorel::probes::SPictureProbe::Distance(seenShoulders, hue) <= 8) {
            ++page.facesAsLight;
        } else {
            char line[128];
            std::snprintf(line, sizeof line, " face %d: head %06x for %06x, shoulders %06x for %06x;", face, seenHead,
                          kPanelGlHead, seenShoulders, hue);
            page.facesSeen += line;
        }
    }
}

void PanelGlPicture(PanelGlPage& page) {
    CMainCityInfoWinBase& panel = GetStrategyWinMgr().m_CityInfoWin;
    panel.SelectPage(page.page);
    if (!PanelGlFrames(kPanelGlSettleFrames)) return;
    mapgl::AskForFrame();
    for (int i = 0; i < kPanelGlReadFrames && !mapgl::FrameRead(); ++i)
        if (RunFrame() != 0) return;
    page.read = mapgl::FrameRead();
    for (const CInfoBushouList& row : panel.rows) page.shownRows += row.IsVisible() ? 1 : 0;
    if (!page.read) return;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    if (page.page == kCityPanelPageOfficers) PanelGlReadFaces(page, panel, frame);
    const SViewRect r = panel.GetAbsoluteRect();
    page.check = mapgl::CheckAgainstReference(page.reference, mapgl::GridOf(frame, r, kPanelGlColumns, kPanelGlRows),
                                              kPanelGlTolerance);
    if (page.check.off != 0 || mapgl::WritingReferences())
        page.picture = mapgl::KeepFrame(frame, std::string(page.reference) + "_scene");
}

void PanelGlShow() {
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) {
        g_panelGl.failure = "no player officer";
        return;
    }
    g_panelGl.city = player->GetPresentCityId();
    float cx = 0.0f;
    float cy = 0.0f;
    float cz = 0.0f;
    if (const CPlaceFunc* place = GetPlaceFunc(static_cast<std::uint32_t>(g_panelGl.city)))
        place->GetWorldPosition(&cx, &cy, &cz);
    GetStage().cameraCtrl.MoveToNow(vhgl::S_VECTOR4{cx, 0.0f, cz, 1.0f}, GetZoomLevelDistance(3), 0.0);
    if (!PanelGlFrames(kPanelGlSettleFrames)) return;
    CMainCityInfoWinBase& panel = GetStrategyWinMgr().m_CityInfoWin;
    panel.SetCity(g_panelGl.city);
    panel.Open();
    for (PanelGlPage& page : g_panelGl.pages) PanelGlPicture(page);
}

void PanelGlAfterPass() {
    if (g_panelGl.onMap) return;
    g_panelGl.onMap = true;
    PanelGlShow();
    g_panelGl.done = true;
    RequestQuit();
}

void PanelGlCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kPanelGlFrameLimit || g_panelGl.done) return;
    g_panelGl.failure = "the scene did not come to its end";
    g_panelGl.done = true;
    RequestQuit();
}

class CityPanelSceneGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_panelGl = PanelGlScene{};
        g_panelGl.pages[0].page = kCityPanelPageGeneral;
        g_panelGl.pages[0].reference = "city_panel_general";
        g_panelGl.pages[1].page = kCityPanelPageOfficers;
        g_panelGl.pages[1].reference = "city_panel_officers";
        mapgl::MapGameOptions options;
        options.home = "city_panel_scene_home";
        options.afterPass = &PanelGlAfterPass;
        options.everyFrame = &PanelGlCheckFrameLimit;
        options.desktopWidth = 1280;
        options.desktopHeight = 720;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(CityPanelSceneGlTest, ThePanelShowsThePlayersCityOnItsGeneralAndOfficerPages) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_panelGl.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_panelGl.failure.empty()) << g_panelGl.failure;
    ASSERT_GE(g_panelGl.city, 0);
    for (const PanelGlPage& page : g_panelGl.pages) {
        SCOPED_TRACE(page.reference);
        ASSERT_TRUE(page.read) << "the frame was not read";
        if (page.page == kCityPanelPageOfficers) {
            EXPECT_GT(page.shownRows, 0) << "the officer rows are up";
            EXPECT_GT(page.facesRead, 0) << "the officer rows' faces are shown";
            EXPECT_EQ(page.facesAsLight, page.facesRead) << page.facesSeen;
        }
        EXPECT_EQ(page.check.off, 0) << page.check.off << " cells of the panel off the reference in " << page.picture
                                     << "; the grid seen:\n"
                                     << page.check.seen;
    }
}

}  // namespace
}  // namespace zorel::test::city_panel_scene
