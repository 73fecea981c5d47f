// The city information list as a player sees it, on SDL's offscreen driver: the tour's scripted
// player starts a plain new game; on the map the information menu's button opens the menu, whose
// city entry starts the city browse. The map choice is answered with its button back to the list
// (the map's own pick is the map-target selection's, not this list's), a click on the first line
// of the plain city list opens the information list of that city, and its four pages are walked
// by their tabs; then, from the menu's force entry, the first force's information list. Each pane is
// read back from the presented frame against its reference (ZOREL_WRITE_GOLDEN=1 writes them
// anew); right clicks leave the lists and the menu. The lists on top, frame by frame, are those
// of the stored log that the headless walk through the same lists also gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/app_main.h"
#include "lists/city_list.h"
#include "lists/force_list.h"
#include "lists/info_city_list.h"
#include "lists/info_force_list.h"
#include "lists/info_list.h"
#include "screens/mapinfo/house_balloon.h"
#include "lists/map_city_choice.h"
#include "screens/strategy_screen.h"
#include "tests/screens/gl/map_game_fixture.h"
#include "tests/screens/gl/still_screen.h"
#include "tests/support/info_browse_log.h"
#include "tools/tour/scripted_player.h"
#include "ui/system/info_menu.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test::info_city_scene {
namespace {

constexpr int kIcFrameLimit = 24000;
constexpr int kIcSettleFrames = 40;
constexpr int kIcWaitFrames = 400;
constexpr int kIcGridColumns = 32;
constexpr int kIcGridRows = 18;
constexpr int kIcGridTolerance = 8;
constexpr int kIcInfoMenuButton = 268;
constexpr int kIcCityEntry = 3;
constexpr int kIcForceEntry = 0;
constexpr int kIcBalloonColumns = 22;
constexpr int kIcBalloonRows = 3;

struct IcShot {
    std::string name;
    int page = -1;
    int cityId = -1;
    int rows = 0;
    int towns = 0;
    std::array<int, 12> techIcons{};
    std::array<float, 8> fills{};
    int off = -1;
    std::string seen;
    std::string picture;
};

struct IcScene {
    bool onMap = false;
    bool done = false;
    int frames = 0;
    int mapChoices = 0;
    std::vector<IcShot> shots;
    bool menuClosed = false;
    // The force information list's pane as the frame showed it.
    int forceId = -1;
    int forceOff = -1;
    std::string forceSeen;
    std::string forcePicture;
    // The building balloon over the first named building of the building page: its kind, its
    // area against its reference, and how many of those cells changed once it hid again.
    int balloonKind = -1;
    int balloonOff = -1;
    int balloonGone = -1;
    bool balloonHid = false;
    SViewRect balloonArea{};
    std::string balloonGrid;
    std::string balloonSeen;
    std::string balloonPicture;
    // The lists on top, frame by frame, each change once.
    std::vector<std::string> log;
    std::string failure;
};
IcScene g_ic;

void IcFail(const std::string& why) {
    if (g_ic.failure.empty()) g_ic.failure = why;
    g_ic.done = true;
    RequestQuit();
}

template <class T>
T* IcFind() {
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (CCmnControl* control : GetWindowLayers().Layer(layer))
            if (auto* found = dynamic_cast<T*>(control); found != nullptr) return found;
    return nullptr;
}

// The player asks for the list instead of picking on the map.
SMapCityPick IcBackToTheList(const std::vector<CCity*>& /*candidates*/, int /*selectionKind*/) {
    ++g_ic.mapChoices;
    return SMapCityPick{EMapCityChoice::BackToList, -1};
}

void IcWaitFor(std::function<bool()> condition, const std::string& what) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([condition, what] {
        if (g_ic.done) return true;
        if (condition()) {
            g_ic.frames = 0;
            return true;
        }
        if (++g_ic.frames > kIcWaitFrames) {
            g_ic.frames = 0;
            IcFail("waited in vain for " + what);
            return true;
        }
        return false;
    });
    still::QueueUntilStill(player, kIcSettleFrames);
}

void IcThen(std::function<void()> next) {
    tour::GetScriptedPlayer().Queue([next] {
        if (!g_ic.done) next();
        return true;
    });
}

// The next presented frame asked for; once it is read (or the wait is over) the step runs.
void IcQueueFrame(std::function<void()> step) {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.Queue([] {
        mapgl::AskForFrame();
        return true;
    });
    player.Queue([step] {
        if (g_ic.done) return true;
        if (!mapgl::FrameRead() && ++g_ic.frames <= kIcWaitFrames) return false;
        g_ic.frames = 0;
        step();
        return true;
    });
}

void IcShoot(const std::string& name) {
    IcQueueFrame([name] {
        const CInfoIchiranCityList* list = IcFind<CInfoIchiranCityList>();
        if (list == nullptr) {
            IcFail(name + ": the list is gone");
            return;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        IcShot shot;
        shot.name = name;
        shot.page = list->GetSelectedTabId();
        shot.cityId = list->GetCheckedCityId();
        shot.rows = static_cast<int>(list->pane.rows.used);
        shot.towns = list->pane.shownTownCount;
        shot.techIcons = list->pane.shownTechIcons;
        shot.fills = list->pane.firstFills;
        const SViewRect r = list->GetAbsoluteRect();
        const SViewRect area{r.x, r.y, r.width, std::min(r.height, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference(name, mapgl::GridOf(frame, area, kIcGridColumns, kIcGridRows), kIcGridTolerance);
        shot.off = check.off;
        shot.seen = check.seen;
        if (check.off != 0 || mapgl::WritingReferences()) shot.picture = mapgl::KeepFrame(frame, name);
        g_ic.shots.push_back(shot);
    });
}

void IcCloseMenu() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.QueueClickAt(640, 40, 1);
    IcWaitFor([] { return IcFind<CIchiranForceList>() == nullptr; }, "the plain force list to close");
    player.QueueClickAt(640, 40, 1);
    IcWaitFor([] { return IcFind<CInfoMenuSelectWinBase>() == nullptr; }, "the menu to close");
    player.Queue([] {
        g_ic.menuClosed = true;
        g_ic.done = true;
        RequestQuit();
        return true;
    });
}

void IcShootForce() {
    IcQueueFrame([] {
        const CInfoIchiranForceList* list = IcFind<CInfoIchiranForceList>();
        if (list == nullptr) {
            IcFail("the force information list is gone");
            return;
        }
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        g_ic.forceId = list->GetCheckedForceId();
        const SViewRect r = list->GetAbsoluteRect();
        const SViewRect area{r.x, r.y, r.width, std::min(r.height, static_cast<int>(frame.height) - r.y)};
        const mapgl::ReferenceCheck check = mapgl::CheckAgainstReference(
            "info_force_pane", mapgl::GridOf(frame, area, kIcGridColumns, kIcGridRows), kIcGridTolerance);
        g_ic.forceOff = check.off;
        g_ic.forceSeen = check.seen;
        if (check.off != 0 || mapgl::WritingReferences()) g_ic.forcePicture = mapgl::KeepFrame(frame, "info_force_pane");
    });
}

void IcPickFirstForce() {
    CIchiranForceList* plain = IcFind<CIchiranForceList>();
    if (plain == nullptr) {
        IcFail("no plain force list");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(plain->lineObjects[0]);
    IcWaitFor([] { return IcFind<CInfoIchiranForceList>() != nullptr; }, "the force information list");
    IcShootForce();
    tour::GetScriptedPlayer().QueueClickAt(640, 40, 1);
    IcWaitFor([] { return IcFind<CInfoIchiranForceList>() == nullptr; }, "the force information list to close");
    IcThen(&IcCloseMenu);
}

// The city lists left, the menu's force entry: the plain force list, then the first force's pane.
void IcLeave() {
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    player.QueueClickAt(640, 40, 1);
    IcWaitFor([] { return IcFind<CInfoIchiranCityList>() == nullptr; }, "the information list to close");
    player.QueueClickAt(640, 40, 1);
    IcWaitFor([] { return IcFind<CIchiranCityList>() == nullptr; }, "the plain city list to close");
    IcThen([] {
        CInfoMenuSelectWinBase* menu = IcFind<CInfoMenuSelectWinBase>();
        if (menu == nullptr) {
            IcFail("the menu did not come back");
            return;
        }
        tour::GetScriptedPlayer().QueueClick(menu->entries[kIcForceEntry]);
        IcWaitFor(
            [] {
                const CIchiranForceList* plain = IcFind<CIchiranForceList>();
                return plain != nullptr && plain->IsVisible() && IcFind<CInfoIchiranForceList>() == nullptr;
            },
            "the plain force list");
        IcThen(&IcPickFirstForce);
    });
}

// The pointer over the first building with a name on the building page: its balloon shows above
// it and is read back from the frame; the pointer leaves and the balloon hides again.
void IcBuildingBalloon() {
    CInfoIchiranCityList* list = IcFind<CInfoIchiranCityList>();
    if (list == nullptr) {
        IcFail("the list closed before the building balloon");
        return;
    }
    const CCmnMarkerString* named = nullptr;
    for (const CCmnMarkerString& m : list->markers)
        if (m.IsVisible() && m.GetText() != nullptr && m.GetText()[0] != '\0') {
            named = &m;
            break;
        }
    if (named == nullptr) {
        IcFail("the building page shows no building");
        return;
    }
    tour::ScriptedPlayer& player = tour::GetScriptedPlayer();
    const SViewRect r = named->GetAbsoluteRect();
    player.QueueMove(r.x + r.width / 2, r.y + r.height / 2);
    IcWaitFor(
        [] {
            const CInfoIchiranCityList* shown = IcFind<CInfoIchiranCityList>();
            return shown != nullptr && shown->buildingBalloon.IsVisible();
        },
        "the building balloon");
    IcQueueFrame([] {
        const CInfoIchiranCityList* shown = IcFind<CInfoIchiranCityList>();
        if (shown == nullptr) {
            IcFail("the list closed under the building balloon");
            return;
        }
        const CListHouseBalloon& balloon = shown->buildingBalloon;
        g_ic.balloonKind = balloon.houseKind;
        const mapgl::MapFrame& frame = mapgl::ShownFrame();
        const SViewPoint abs = GetAbsolutePosition(balloon);
        const SViewPoint at = PlaceHouseBalloon(abs.x, abs.y, static_cast<int>(frame.width), static_cast<int>(frame.height));
        g_ic.balloonArea = SViewRect{at.x, at.y, CListHouseBalloon::kBackWidth, CListHouseBalloon::kHeight};
        g_ic.balloonGrid = mapgl::GridOf(frame, g_ic.balloonArea, kIcBalloonColumns, kIcBalloonRows);
        const mapgl::ReferenceCheck check =
            mapgl::CheckAgainstReference("info_city_building_balloon", g_ic.balloonGrid, kIcGridTolerance);
        g_ic.balloonOff = check.off;
        g_ic.balloonSeen = check.seen;
        if (check.off != 0 || mapgl::WritingReferences())
            g_ic.balloonPicture = mapgl::KeepFrame(frame, "info_city_building_balloon");
    });
    // Off the building names, onto the list's head.
    player.QueueMove(r.x + r.width / 2, list->GetAbsoluteRect().y + 8);
    IcWaitFor(
        [] {
            const CInfoIchiranCityList* shown = IcFind<CInfoIchiranCityList>();
            return shown != nullptr && !shown->buildingBalloon.IsVisible();
        },
        "the building balloon to hide");
    IcQueueFrame([] {
        g_ic.balloonHid = true;
        const std::string after = mapgl::GridOf(mapgl::ShownFrame(), g_ic.balloonArea, kIcBalloonColumns, kIcBalloonRows);
        g_ic.balloonGone = mapgl::CellsOff(g_ic.balloonGrid, after, kIcGridTolerance);
    });
    IcThen(&IcLeave);
}

void IcPage(int page) {
    CInfoIchiranCityList* list = IcFind<CInfoIchiranCityList>();
    if (list == nullptr) {
        IcFail("the list closed by itself");
        return;
    }
    if (page > 0) tour::GetScriptedPlayer().QueueClick(list->tab.tabButtons[static_cast<std::size_t>(page)]);
    IcWaitFor(
        [page] {
            const CInfoIchiranCityList* shown = IcFind<CInfoIchiranCityList>();
            return shown != nullptr && shown->GetSelectedTabId() == page;
        },
        "page " + std::to_string(page));
    IcShoot("info_city_page" + std::to_string(page));
    if (page < 3) IcThen([page] { IcPage(page + 1); });
    else IcThen(&IcBuildingBalloon);
}

void IcPickFirstCity() {
    CIchiranCityList* plain = IcFind<CIchiranCityList>();
    if (plain == nullptr) {
        IcFail("no plain city list");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(plain->lineObjects[0]);
    IcWaitFor([] { return IcFind<CInfoIchiranCityList>() != nullptr; }, "the city information list");
    IcThen([] { IcPage(0); });
}

void IcOpenCities() {
    CInfoMenuSelectWinBase* menu = IcFind<CInfoMenuSelectWinBase>();
    if (menu == nullptr) {
        IcFail("no information menu");
        return;
    }
    tour::GetScriptedPlayer().QueueClick(menu->entries[kIcCityEntry]);
    IcWaitFor(
        [] {
            const CIchiranCityList* plain = IcFind<CIchiranCityList>();
            return plain != nullptr && plain->IsVisible() && IcFind<CInfoIchiranCityList>() == nullptr;
        },
        "the plain city list");
    IcThen(&IcPickFirstCity);
}

void IcAfterPass() {
    if (g_ic.done || g_ic.onMap) return;
    g_ic.onMap = true;
    still::QueueUntilStill(tour::GetScriptedPlayer(), kIcSettleFrames);
    tour::GetScriptedPlayer().QueueClick(GetStrategyWinMgr().m_SystemButtonWin.Button(kIcInfoMenuButton));
    IcWaitFor([] { return IcFind<CInfoMenuSelectWinBase>() != nullptr; }, "the information menu");
    IcThen(&IcOpenCities);
}

void IcCheckFrameLimit() {
    if (g_ic.onMap) NoteCityForceBrowseTop(&g_ic.log);
    if (tour::GetScriptedPlayer().Frames() <= kIcFrameLimit || g_ic.done) return;
    IcFail("the scene did not come to its end");
}

class InfoCityGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_ic = IcScene{};
        savedBrowse_ = GetInfoBrowseDouble();
        savedMap_ = GetMapCitySelectionRunner();
        mapgl::MapGameOptions options;
        options.home = "info_city_home";
        options.clockSpeed = 0;
        options.afterPass = &IcAfterPass;
        options.everyFrame = &IcCheckFrameLimit;
        ASSERT_TRUE(run_.Start(options));
        // The real lists run, not a standing answer.
        InstallInfoBrowseDouble(nullptr);
        InstallMapCitySelectionRunner(&IcBackToTheList);
    }
    void TearDown() override {
        run_.Stop();
        InstallInfoBrowseDouble(savedBrowse_);
        InstallMapCitySelectionRunner(savedMap_);
    }
    InfoBrowseDouble savedBrowse_ = nullptr;
    MapCitySelectionRunner savedMap_ = nullptr;
    mapgl::MapGameRun run_;
};

TEST_F(InfoCityGlTest, TheMenuShowsTheFourPagesOfACityThenTheFirstForcesPane) {
    mapgl::MapGameRun::Play();
    ASSERT_TRUE(g_ic.onMap) << "the new game never reached the map";
    ASSERT_TRUE(g_ic.failure.empty()) << g_ic.failure;
    EXPECT_EQ(g_ic.mapChoices, 2) << "each browse offers the map once, then keeps the list";
    ASSERT_EQ(g_ic.shots.size(), 4u);
    for (int page = 0; page < 4; ++page) {
        const IcShot& s = g_ic.shots[static_cast<std::size_t>(page)];
        SCOPED_TRACE(s.name);
        EXPECT_EQ(s.page, page);
        EXPECT_GE(s.cityId, 0);
        EXPECT_EQ(s.off, 0) << s.off << " cells off the reference in " << s.picture << "; the grid seen:\n" << s.seen;
    }
    // The values page filled its gauges; the technology page found an icon for each slot in use.
    const IcShot& values = g_ic.shots[0];
    EXPECT_TRUE(std::any_of(values.fills.begin(), values.fills.end(), [](float f) { return f > 0.0f; }));
    const IcShot& techs = g_ic.shots[1];
    EXPECT_TRUE(std::any_of(techs.techIcons.begin(), techs.techIcons.end(), [](int icon) { return icon >= 2035; }));
    // The building balloon over the first building, read back, and gone again off the names.
    EXPECT_GE(g_ic.balloonKind, 0);
    EXPECT_LT(g_ic.balloonKind, 40);
    EXPECT_EQ(g_ic.balloonOff, 0) << g_ic.balloonOff << " cells off the reference in " << g_ic.balloonPicture
                                  << "; the grid seen:\n"
                                  << g_ic.balloonSeen;
    EXPECT_TRUE(g_ic.balloonHid);
    EXPECT_GT(g_ic.balloonGone, kIcBalloonColumns * kIcBalloonRows / 3) << "the balloon's cells hardly changed when it hid";
    // The force information list of the first force.
    EXPECT_GE(g_ic.forceId, 0);
    EXPECT_EQ(g_ic.forceOff, 0) << g_ic.forceOff << " cells off the reference in " << g_ic.forcePicture
                                << "; the grid seen:\n"
                                << g_ic.forceSeen;
    EXPECT_TRUE(g_ic.menuClosed) << "the right clicks did not leave the lists and the menu";
    // The lists the walk showed, as the headless walk through the same lists shows them.
    EXPECT_EQ(g_ic.log, CityForceBrowseLog());
}

}  // namespace
}  // namespace zorel::test::info_city_scene
