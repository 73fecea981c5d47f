// What a left click on the map resolves to, on the map fixture: the candidates gathered round
// the clicked object and their order, the search square by zoom level, the chooser's answer and
// its cancel, the towns a click may offer, the locks and screen mode that keep candidates out, the
// armies standing on the clicked place's node, and where popups are placed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screen_settings.h"
#include "march/gunzei_func.h"
#include "march/road_graph.h"
#include "march/target_func.h"
#include "screens/kyoten_butai_select_win.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "stage/overlay/balloon_manager.h"
#include "tests/screens/map_fixture.h"
#include "tests/ui/popup_harness.h"
#include "tests/support/map_screen_reset.h"

namespace zorel::test {
namespace {

// The map fixture as a member of the pop-up harness's test.
class TargetClickMap : public MapFixture {
public:
    using MapFixture::SetUp;
    using MapFixture::TearDown;
    void TestBody() override {}
};

// Where the pointer stands when a click is resolved, and where the chooser then opens.
constexpr int kTargetPointerX = 600;
constexpr int kTargetPointerY = 200;
constexpr int kTargetChooserX = kTargetPointerX + 32;

class ClickTargetTest : public PopupHarness {
protected:
    void SetUp() override {
        PopupHarness::SetUp();
        map_.SetUp();
        ResetMapScreen();
        ResetBalloonManager();
        UpdateInput({kTargetPointerX, kTargetPointerY, 0});
        // The armies stand on the roads between nodes: none shares the clicked object's node
        // unless a test puts it there.
        for (int a = 0; a < Map::kArmyCount; ++a) MapFixture::Army(a)->SetCurrentNode(nullptr);
    }
    void TearDown() override {
        ResetBalloonManager();
        ResetMapScreen();
        map_.TearDown();
        ResetScreenSettings();
        PopupHarness::TearDown();
    }

    static CStrategyWinMgr& Screen() { return GetStrategyWinMgr(); }
    static void ShowCityPlate(int city) {
        CStrategyWinMgr& s = Screen();
        s.m_CityInfoWins[static_cast<std::size_t>(city)].SetCity(city);
        s.m_ShownCityWins[static_cast<std::size_t>(s.m_ShownCityCount++)] = &s.m_CityInfoWins[static_cast<std::size_t>(city)];
    }
    static void ShowTownPlate(int town) {
        CStrategyWinMgr& s = Screen();
        s.m_TownInfoWins[static_cast<std::size_t>(town)].SetRecord(town);
        s.m_ShownTownWins[static_cast<std::size_t>(s.m_ShownTownCount++)] = &s.m_TownInfoWins[static_cast<std::size_t>(town)];
    }
    static void ShowArmyPlate(int army) {
        CStrategyWinMgr& s = Screen();
        s.m_GunzeiInfoWins[static_cast<std::size_t>(army)].SetRecord(army);
        s.m_ShownGunzeiWins[static_cast<std::size_t>(s.m_ShownGunzeiCount++)] =
            &s.m_GunzeiInfoWins[static_cast<std::size_t>(army)];
    }
    // An army with its plate shown, standing on the pixel.
    static void ArmyAt(int army, MapPixel pixel) {
        MapFixture::MoveArmyTo(army, pixel);
        ShowArmyPlate(army);
    }

    static STargetRef Place(int place) { return STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(place))); }
    static STargetRef ArmyRef(int army) { return STargetRef::Army(MapFixture::Army(army)); }

    // The script of a chooser run: note its rows as it opens, then click row `row` (or, for -1,
    // right-click to cancel).
    std::vector<PopupPass> Answer(int row) {
        PopupPass look{{kTargetPointerX, kTargetPointerY, 0}};
        look.action = [this] {
            const auto* chooser = static_cast<const CKyotenButaiSelectWin*>(Screen().m_ChooserWin);
            if (chooser == nullptr) return;
            shownAt_ = {chooser->x, chooser->y};
            for (std::uint32_t i = 0; i < chooser->count; ++i) rows_.push_back(chooser->rows[i].target);
        };
        std::vector<PopupPass> script{look};
        const auto answer = row < 0 ? RightClick() : LeftClick(kTargetChooserX + 75, kTargetPointerY + 1 + 32 * row + 16);
        script.insert(script.end(), answer.begin(), answer.end());
        return script;
    }
    // Resolves the overlap of the target with the script answering the chooser; the rows the
    // chooser showed are in rows_ (none when it did not open).
    bool Choose(STargetRef* target, int row, CTargetFunc** place = nullptr) {
        rows_.clear();
        UpdateInput({pointerX_, pointerY_, 0});
        Script(Answer(row));
        const bool result = Screen().ChooseOverlappingTarget(target, place);
        EXPECT_EQ(Screen().m_ChooserWin, nullptr);
        return result;
    }

    TargetClickMap map_;
    // Where the pointer stands as the click is resolved.
    int pointerX_ = kTargetPointerX;
    int pointerY_ = kTargetPointerY;
    std::vector<int> rows_;
    SViewPoint shownAt_{-1, -1};
};

TEST_F(ClickTargetTest, CandidatesComeAsPartiesLastFoundFirstThenPlacesThenArmies) {
    // Round Chenliu: the travelling party, a second party launched after it, an army with its
    // plate shown and one without.
    ShowCityPlate(World::kChenliu);
    MapFixture::MoveArmyTo(Map::kTravellingParty, {710.0f, 405.0f});
    ASSERT_NE(map_.AddArmyAt(8, Map::kFriendlyForce, {690.0f, 395.0f}), nullptr);
    MapFixture::ArmyRecord(8).mode = 1;
    ArmyAt(Map::kFriendlyArmyB, {705.0f, 395.0f});
    MapFixture::MoveArmyTo(Map::kFriendlyArmyA, {695.0f, 405.0f});

    STargetRef target = Place(World::kChenliu);
    CTargetFunc* place = nullptr;
    ASSERT_TRUE(Choose(&target, 2, &place));
    EXPECT_EQ(rows_, (std::vector<int>{8, Map::kTravellingParty, World::kChenliu, Map::kFriendlyArmyB}));
    EXPECT_EQ(target, Place(World::kChenliu)) << "the third row is the city";
    EXPECT_EQ(place, GetPlaceFunc(World::kChenliu));
    const std::vector<std::string> sounds = Sounds();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front(), "Se 0");
}

TEST_F(ClickTargetTest, TheSearchSquareGrowsWithTheZoomLevel) {
    struct Case {
        int level;
        float half;
    };
    const std::vector<Case> cases = {{0, 300.0f}, {1, 500.0f}, {2, 700.0f}, {3, 1000.0f}, {4, 1000.0f},
                                     {5, 1000.0f}, {6, 1000.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ResetMapScreen();
        if (c.level <= 5) {
            MapFixture::SetZoom(c.level);
        } else {
            GetStage().cameraCtrl.distance = 600000.0;  // beyond the farthest level
        }
        ASSERT_EQ(GetZoomLevel(GetStage().cameraCtrl.distance), c.level);
        // The clicked army, one just inside the square and one just outside, in x and in z.
        const MapPixel at{700.0f, 300.0f};
        const float inside = (c.half - 40.0f) / Map::kWorldPerPixel;
        const float outside = (c.half + 40.0f) / Map::kWorldPerPixel;
        ArmyAt(Map::kFriendlyArmyA, at);
        ArmyAt(Map::kFriendlyArmyB, {at.x + inside, at.y});
        ArmyAt(Map::kFriendlyArmyC, {at.x - outside, at.y});
        ArmyAt(Map::kHostileArmyA, {at.x, at.y - inside});
        ArmyAt(Map::kHostileArmyB, {at.x, at.y + outside});
        STargetRef target = ArmyRef(Map::kFriendlyArmyA);
        EXPECT_FALSE(Choose(&target, -1));
        EXPECT_EQ(rows_, (std::vector<int>{Map::kFriendlyArmyA, Map::kFriendlyArmyB, Map::kHostileArmyA}));
    }
}

TEST_F(ClickTargetTest, TheChoiceReplacesTheTargetAndACancelFailsTheClick) {
    ArmyAt(Map::kFriendlyArmyA, {700.0f, 300.0f});
    ArmyAt(Map::kFriendlyArmyB, {705.0f, 300.0f});
    ArmyAt(Map::kFriendlyArmyC, {710.0f, 300.0f});
    struct Case {
        const char* what;
        int row;
        bool result;
        int army;
    };
    const std::vector<Case> cases = {
        {"the third of three rows", 2, true, Map::kFriendlyArmyC},
        {"the first row", 0, true, Map::kFriendlyArmyA},
        {"cancelled", -1, false, Map::kFriendlyArmyB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        STargetRef target = ArmyRef(Map::kFriendlyArmyB);
        EXPECT_EQ(Choose(&target, c.row), c.result);
        EXPECT_EQ(rows_.size(), 3u);
        EXPECT_EQ(target, ArmyRef(c.army));
        EXPECT_TRUE(ScriptDone());
    }
    // The whole click: the pointed army, cancelled in the chooser, resolves to nothing.
    CBalloonManager& balloons = GetMapBalloonSet();
    balloons.current = ArmyRef(Map::kFriendlyArmyA);
    rows_.clear();
    UpdateInput({kTargetPointerX, kTargetPointerY, 0});
    Script(Answer(-1));
    STargetRef clicked;
    EXPECT_FALSE(Screen().ResolveClickTarget(&clicked));
    EXPECT_EQ(rows_.size(), 3u);
    UpdateInput({kTargetPointerX, kTargetPointerY, 0});
    Script(Answer(1));
    EXPECT_TRUE(Screen().ResolveClickTarget(&clicked));
    EXPECT_EQ(clicked, ArmyRef(Map::kFriendlyArmyB));
    EXPECT_TRUE(balloons.selected.IsNone()) << "the chooser's end clears the chosen target";
}

TEST_F(ClickTargetTest, ElevenCandidatesGiveTenRows) {
    std::vector<int> armies = {Map::kFriendlyArmyA, Map::kFriendlyArmyB, Map::kFriendlyArmyC,
                               Map::kHostileArmyA,  Map::kHostileArmyB,  Map::kHostileArmyC};
    for (int a = 8; a < 13; ++a) {
        ASSERT_NE(map_.AddArmyAt(a, Map::kFriendlyForce, {700.0f, 300.0f}), nullptr);
        armies.push_back(a);
    }
    for (std::size_t i = 0; i < armies.size(); ++i) ArmyAt(armies[i], {700.0f + static_cast<float>(i), 300.0f});
    STargetRef target = ArmyRef(Map::kFriendlyArmyA);
    ASSERT_TRUE(Choose(&target, 9));
    EXPECT_EQ(rows_.size(), 10u);
    EXPECT_EQ(target, ArmyRef(armies[9]));
}

TEST_F(ClickTargetTest, ALoneObjectOpensNoChooserAndOnlyABalloonPlaceIsClickable) {
    CBalloonManager& balloons = GetMapBalloonSet();
    ShowCityPlate(World::kChenliu);
    struct Case {
        const char* what;
        STargetRef pointed;
        bool balloonUp;
        bool result;
    };
    const std::vector<Case> cases = {
        {"a city whose balloon is up", Place(World::kChenliu), true, true},
        {"a city whose balloon is not up", Place(World::kChenliu), false, false},
        {"an army", ArmyRef(Map::kHostileArmyA), false, true},
        {"a road node", STargetRef::Node(GetNode(World::kChenliu)), false, true},
        {"nothing", STargetRef(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rows_.clear();
        Script(Answer(-1));
        balloons.current = c.pointed;
        balloons.placeCandidate = c.balloonUp ? c.pointed : STargetRef();
        STargetRef clicked;
        EXPECT_EQ(Screen().ResolveClickTarget(&clicked), c.result);
        if (c.result) {
            EXPECT_EQ(clicked, c.pointed);
        }
        EXPECT_EQ(balloons.selected, c.pointed) << "the pointed target becomes the chosen one";
        EXPECT_TRUE(rows_.empty());
        EXPECT_FALSE(ScriptDone()) << "no chooser ran";
    }
}

TEST_F(ClickTargetTest, LocksAndTheSortieModeKeepCandidatesOut) {
    struct Case {
        const char* what;
        std::function<void(CStrategyWinMgr&)> set;
        std::vector<int> rows;
    };
    const std::vector<Case> cases = {
        {"nothing held back", [](CStrategyWinMgr&) {},
         {Map::kTravellingParty, Map::kFriendlyArmyA, Map::kFriendlyArmyB}},
        {"an army plate locked", [](CStrategyWinMgr& s) { s.m_GunzeiInfoWins[Map::kFriendlyArmyB].selectionLock = 1; },
         {Map::kTravellingParty, Map::kFriendlyArmyA}},
        {"the officer plate locked", [](CStrategyWinMgr& s) { s.m_BushouInfoWins[0].selectionLock = 1; },
         {Map::kFriendlyArmyA, Map::kFriendlyArmyB}},
        {"the party's army plate locked",
         [](CStrategyWinMgr& s) { s.m_GunzeiInfoWins[Map::kTravellingParty].selectionLock = 1; },
         {Map::kFriendlyArmyA, Map::kFriendlyArmyB}},
        {"screen mode 10: parties only", [](CStrategyWinMgr& s) { s.m_ScreenMode = 10; }, {}},
        {"an army plate not shown", [](CStrategyWinMgr& s) { s.m_ShownGunzeiCount = 1; },
         {Map::kTravellingParty, Map::kFriendlyArmyA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMapScreen();
        ArmyAt(Map::kFriendlyArmyA, {700.0f, 300.0f});
        ArmyAt(Map::kFriendlyArmyB, {705.0f, 300.0f});
        MapFixture::MoveArmyTo(Map::kTravellingParty, {710.0f, 300.0f});
        c.set(Screen());
        STargetRef target = ArmyRef(Map::kFriendlyArmyA);
        // Without a chooser the target stands and the click goes on.
        EXPECT_EQ(Choose(&target, -1), c.rows.empty());
        EXPECT_EQ(rows_, c.rows);
    }
}

TEST_F(ClickTargetTest, TheArmiesOnTheClickedNodeJoinOnceAndOnlyWhenTheyCount) {
    CNode* node = GetNode(World::kChenliu);
    ASSERT_NE(node, nullptr);
    auto& onNode = GetNodeManager().ArmiesPerElement();
    const std::uint32_t list = GetNodeManager().GetElementIndex(node);
    // A hostile army, a merged one, the party and an army whose plate is also a candidate.
    MapFixture::Army(Map::kHostileArmyB)->flags |= gunzei_flag::kMerged;
    for (int a : {Map::kHostileArmyA, Map::kHostileArmyB, Map::kTravellingParty, Map::kFriendlyArmyB})
        ASSERT_TRUE(onNode.AddTail(list, MapFixture::Army(a)));
    ArmyAt(Map::kFriendlyArmyB, {705.0f, 395.0f});
    STargetRef target = Place(World::kChenliu);
    EXPECT_FALSE(Choose(&target, -1));
    // Chenliu's plate is not shown, so the city itself is no candidate here.
    EXPECT_EQ(rows_, (std::vector<int>{Map::kFriendlyArmyB, Map::kHostileArmyA}));
    onNode.Empty(list);
}

TEST_F(ClickTargetTest, TownsAreOfferedOnlyAsTheMissionTargetOrWhereTheOfficerStands) {
    struct Case {
        const char* what;
        int missionKind;
        int missionTown;
        bool standsThere;
        std::vector<int> rows;
    };
    const std::vector<Case> cases = {
        {"neither", -1, -1, false, {}},
        {"the target of a kind-25 letter", 25, Map::kFriendlyTown, false, {Map::kFriendlyTown, Map::kFriendlyArmyA}},
        {"another kind's target", 24, Map::kFriendlyTown, false, {}},
        {"another town's letter", 25, Map::kHostileTown, false, {}},
        {"where his party stands", -1, -1, true, {Map::kFriendlyTown, Map::kFriendlyArmyA}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMapScreen();
        ShowTownPlate(Map::kFriendlyTown);
        ArmyAt(Map::kFriendlyArmyA, {555.0f, 455.0f});
        CBushou& player = map_.world.Officer(Map::kPlayer);
        player.ninmujouId = -1;
        if (c.missionKind >= 0) map_.world.GiveLetter(100, c.missionKind, {Map::kPlayer}).targetWord[0] =
                                    static_cast<std::int16_t>(c.missionTown);
        MapFixture::Army(Map::kTravellingParty)->SetCurrentNode(c.standsThere ? GetNode(Map::kFriendlyTownPlace) : nullptr);
        STargetRef target = ArmyRef(Map::kFriendlyArmyA);
        // Without a chooser the target stands and the click goes on.
        EXPECT_EQ(Choose(&target, -1), c.rows.empty());
        EXPECT_EQ(rows_, c.rows);
    }
}

TEST_F(ClickTargetTest, PlacesAndArmiesMustShowOnTheScreenInEffect) {
    struct Case {
        int configuredWidth;
        float cityX;
        std::vector<int> rows;
    };
    const std::vector<Case> cases = {
        {1024, 1100.0f, {World::kPuyang, Map::kHostileArmyC}},
        {1920, 1300.0f, {}},
        {1280, 1100.0f, {World::kPuyang, Map::kHostileArmyC}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configuredWidth);
        ResetMapScreen();
        GetScreenSettings().configuredWidth = static_cast<std::uint16_t>(c.configuredWidth);
        ASSERT_EQ(GetScreenWidth(), 1280);
        ShowCityPlate(World::kPuyang);
        map_.MovePlaceObjectTo(World::kPuyang, {c.cityX, 300.0f});
        // The army stands on the screen in effect in every case.
        ArmyAt(Map::kHostileArmyC, {c.cityX - 25.0f, 300.0f});
        STargetRef target = ArmyRef(Map::kHostileArmyC);
        // Without a chooser the target stands and the click goes on.
        EXPECT_EQ(Choose(&target, -1), c.rows.empty());
        EXPECT_EQ(rows_, c.rows);
    }
}

TEST_F(ClickTargetTest, PlateMembershipIsThisFramesShownList) {
    CStrategyWinMgr& s = Screen();
    ShowCityPlate(World::kPuyang);
    ShowTownPlate(Map::kHostileTown);
    ShowArmyPlate(Map::kHostileArmyA);
    // A shown army plate that shows no army.
    s.m_ShownGunzeiWins[static_cast<std::size_t>(s.m_ShownGunzeiCount++)] = &s.m_GunzeiInfoWins[900];
    EXPECT_TRUE(s.IsCityPlateShown(World::kPuyang));
    EXPECT_FALSE(s.IsCityPlateShown(World::kXuchang));
    EXPECT_TRUE(s.IsTownPlateShown(Map::kHostileTown));
    EXPECT_FALSE(s.IsTownPlateShown(Map::kFriendlyTown));
    EXPECT_TRUE(s.IsArmyPlateShown(Map::kHostileArmyA));
    EXPECT_FALSE(s.IsArmyPlateShown(-1)) << "a plate without an army matches nothing";
    // Entries past the count are last frame's.
    s.m_ShownCityCount = 0;
    EXPECT_FALSE(s.IsCityPlateShown(World::kPuyang));
}

TEST_F(ClickTargetTest, PopupsKeepOffTheEventLogTheHeaderAndTheRightAndBottomWindows) {
    // At 1280 x 720: the event log's anchor (25, 520), so its right edge 231; the main information
    // windows from x 1078; the free band from y 110 down to 564.
    struct Case {
        int x;
        int y;
        SViewPoint at;
    };
    const std::vector<Case> cases = {
        {100, 450, {231, 450}},  // over the log: moved to its right
        {230, 450, {231, 450}},
        {231, 450, {231, 450}},
        {100, 300, {100, 300}},  // above the log
        {100, 417, {100, 417}},  // its bottom just on the log's top
        {100, 418, {231, 418}},
        {1000, 300, {928, 300}},  // left of the main information windows
        {500, 50, {500, 110}},    // below the header band
        {500, 500, {500, 461}},   // above the bottom windows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const SViewPoint at = FitPopupPosition(c.x, c.y, 150, 103);
        EXPECT_EQ(at.x, c.at.x);
        EXPECT_EQ(at.y, c.at.y);
    }
    // The chooser itself: the pointer over the log puts it right of the log.
    pointerX_ = 100;
    pointerY_ = 450;
    ArmyAt(Map::kFriendlyArmyA, {700.0f, 300.0f});
    ArmyAt(Map::kFriendlyArmyB, {705.0f, 300.0f});
    ArmyAt(Map::kFriendlyArmyC, {710.0f, 300.0f});
    STargetRef target = ArmyRef(Map::kFriendlyArmyA);
    EXPECT_FALSE(Choose(&target, -1));
    EXPECT_EQ(shownAt_.x, 231);
    EXPECT_EQ(shownAt_.y, 450);
}

}  // namespace
}  // namespace zorel::test
