// The plate over an officer who travels alone, as a player sees it on SDL's offscreen driver at
// 1280 x 720: a new game is played onto the map, its clock held; on the map's first pass an
// officer of a city sets off alone for a neighbouring city and the camera stands over him at zoom
// level 3. His plate shows his force's flag and his name over the map: the plate's area of the
// presented frame matches its reference (ZOREL_WRITE_GOLDEN=1 writes it anew; on a mismatch the
// frame is written beside the test's output), the name leaves marks against the ground beside it,
// and with the plate held hidden the same area shows the map alone.
//
// The case runs the whole game once: a process of its own (as ctest runs it).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/run_frame.h"
#include "data/bushou.h"
#include "data/city.h"
#include "data/game.h"
#include "data/gunzei.h"
#include "rules/army_split.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tools/tour/scripted_player.h"
#include "tools/tour/window_probes.h"

namespace zorel::test::journey_plate_scene {
namespace {

constexpr int kJpFrameLimit = 20000;
constexpr int kJpSettleFrames = 40;
constexpr int kJpReadFrames = 60;
constexpr int kJpGridColumns = 8;
constexpr int kJpGridRows = 2;
constexpr int kJpTolerance = 8;

struct JpScene {
    bool onMap = false;
    bool done = false;
    bool read = false;
    int officer = -1;
    int army = -1;
    SViewRect plateRect;
    SViewRect flagRect;
    SViewRect nameRect;
    std::string name;
    std::string fullName;
    std::vector<std::uint32_t> shown;
    std::vector<std::uint32_t> hidden;
    std::vector<std::uint32_t> flagShown;
    std::vector<std::uint32_t> flagHidden;
    std::string nameMiss;
    mapgl::ReferenceCheck plate;
    std::string picture;
    std::string failure;
};
JpScene g_jp;

bool JpSettle() {
    return still::RunFramesUntilStill(kJpSettleFrames);
}

bool JpReadFrame() {
    mapgl::AskForFrame();
    for (int i = 0; i < kJpReadFrames && !mapgl::FrameRead(); ++i)
        if (RunFrame() != 0) return false;
    return mapgl::FrameRead();
}

// A serving officer of a city, not the player's, and a neighbouring city for him to go to.
bool JpChooseTraveller(int* officer, int* city) {
    const int player = GetPlayerBushouId();
    const CGame& game = GetGameData();
    for (int id = 0; id < static_cast<int>(CBushou::kCount); ++id) {
        const CBushou& b = game.bushous[static_cast<std::size_t>(id)];
        const int home = b.GetPresentCityId();
        if (id == player || !b.IsServing() || home < 0 || home >= CCity::kCount) continue;
        for (std::uint8_t n : game.cities[static_cast<std::size_t>(home)].neighbourCityId) {
            if (n >= CCity::kCount) continue;
            *officer = id;
            *city = n;
            return true;
        }
    }
    return false;
}

COnMapBushouInfoWinBase* JpPlate() {
    CStrategyWinMgr& s = GetStrategyWinMgr();
    for (int i = 0; i < s.m_ShownBushouCount; ++i) {
        COnMapBushouInfoWinBase& plate = s.m_BushouInfoWins[static_cast<std::size_t>(i)];
        if (plate.ArmyId() == g_jp.army && plate.IsVisible()) return &plate;
    }
    return nullptr;
}

void JpLook() {
    int city = -1;
    if (!JpChooseTraveller(&g_jp.officer, &city)) {
        g_jp.failure = "no officer with a neighbouring city";
        return;
    }
    g_jp.army = FormGunzeiAtBushou(g_jp.officer, city, false, -1);
    const CGunzei* record = FindGunzei(g_jp.army);
    if (record == nullptr || record->mode == 0 || !mapgl::LookDownOnArmy(g_jp.army, 3)) {
        g_jp.failure = "the officer did not set off alone";
        return;
    }
    if (!JpSettle()) return;
    COnMapBushouInfoWinBase* plate = JpPlate();
    if (plate == nullptr) {
        g_jp.failure = "the journey shows no plate";
        return;
    }
    g_jp.plateRect = plate->GetAbsoluteRect();
    g_jp.flagRect = plate->flag.GetAbsoluteRect();
    g_jp.nameRect = plate->name.GetAbsoluteRect();
    g_jp.name = plate->name.GetText() != nullptr ? plate->name.GetText() : "";
    g_jp.fullName = FindBushou(g_jp.officer)->GetFullName();
    if (!JpReadFrame()) return;
    const mapgl::MapFrame& frame = mapgl::ShownFrame();
    g_jp.shown = mapgl::PixelsOf(frame, g_jp.plateRect);
    g_jp.flagShown = mapgl::PixelsOf(frame, g_jp.flagRect);
    g_jp.plate = mapgl::CheckAgainstReference("journey_plate", mapgl::GridOf(frame, g_jp.plateRect, kJpGridColumns, kJpGridRows),
                                              kJpTolerance);
    zorel::probes::SPictureProbe probe = frame.Probe();
    // The ground just right of the plate, where nothing of it is drawn.
    probe.ExpectMarks("the officer's name", g_jp.nameRect, g_jp.plateRect.x + g_jp.plateRect.width + 4, 3);
    g_jp.nameMiss = probe.misses;
    if (g_jp.plate.off != 0 || !g_jp.nameMiss.empty() || mapgl::WritingReferences())
        g_jp.picture = mapgl::KeepFrame(frame, "journey_plate");
    // Held hidden, the plate leaves the map alone in its place.
    COnMapBushouInfoWinBase& held = *plate;
    held.visibilityHold = 1;
    held.SetVisible(false);
    if (!JpSettle() || !JpReadFrame()) return;
    g_jp.hidden = mapgl::PixelsOf(mapgl::ShownFrame(), g_jp.plateRect);
    g_jp.flagHidden = mapgl::PixelsOf(mapgl::ShownFrame(), g_jp.flagRect);
    held.visibilityHold = 0;
    g_jp.read = true;
}

void JpAfterPass() {
    if (g_jp.onMap) return;
    g_jp.onMap = true;
    JpLook();
    g_jp.done = true;
    RequestQuit();
}

void JpCheckFrameLimit() {
    if (tour::GetScriptedPlayer().Frames() <= kJpFrameLimit || g_jp.done) return;
    g_jp.failure = "the scene did not come to its end";
    g_jp.done = true;
    RequestQuit();
}

class JourneyPlateSceneGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_jp = JpScene{};
        mapgl::MapGameOptions options;
        options.home = "journey_plate_home";
        options.clockSpeed = 0;
        options.afterPass = &JpAfterPass;
        options.everyFrame = &JpCheckFrameLimit;
        options.desktopWidth = 1280;
        options.desktopHeight = 720;
        ASSERT_TRUE(run_.Start(options));
    }
    void TearDown() override { run_.Stop(); }
    mapgl::MapGameRun run_;
};

TEST_F(JourneyPlateSceneGlTest, ATravellingOfficersPlateShowsHisFlagAndNameOverTheMap) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_jp.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_jp.failure.empty()) << g_jp.failure;
    ASSERT_TRUE(g_jp.read) << "the frames were not read";
    EXPECT_FALSE(g_jp.fullName.empty());
    EXPECT_EQ(g_jp.name, g_jp.fullName) << "the leader's full name";
    EXPECT_EQ(g_jp.plate.off, 0) << g_jp.plate.off << " cells of the plate off the reference in " << g_jp.picture
                                 << "; the grid seen:\n"
                                 << g_jp.plate.seen;
    EXPECT_TRUE(g_jp.nameMiss.empty()) << g_jp.nameMiss << " in " << g_jp.picture;
    EXPECT_GT(mapgl::ChangedShare(g_jp.flagShown, g_jp.flagHidden), 0.5) << "the flag is not drawn, in " << g_jp.picture;
    EXPECT_GT(mapgl::ChangedShare(g_jp.shown, g_jp.hidden), 0.15) << "the plate hardly shows, in " << g_jp.picture;
}

}  // namespace
}  // namespace zorel::test::journey_plate_scene
