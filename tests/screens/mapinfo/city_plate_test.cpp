// The city plate over the map: which pane it shows by screen mode, zoom, dimming and the demand
// mode; its markers, its visibility rules and the one-frame lag of its labels behind its panes;
// the pulse; the mission letters' target cities; the widths; the flag, gauge and soldier label;
// the bars and icons it draws.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "data/city_taikyuu.h"
#include "data/game.h"
#include "march/target_func.h"
#include "rules/force_members.h"
#include "screens/mapinfo/city_pane_sortie.h"
#include "screens/mapinfo/city_plate.h"
#include "screens/mapinfo/city_plate_panes.h"
#include "screens/mapinfo/city_plate_queries.h"
#include "screens/strategy_screen.h"
#include "stage/camera/camera_ctrl.h"
#include "stage/core/stage.h"
#include "tests/screens/mapinfo/city_pane_fixture.h"
#include "tests/ui/bare_stations.h"
#include "text/text_tables.h"
#include "ui/sprites/map_info_painters.h"
#include "ui/toolkit/input_state.h"

namespace zorel::test {
namespace {

class CityPlateTest : public PlatePaneTest {
protected:
    void SetUp() override {
        PlatePaneTest::SetUp();
        savedDistance_ = GetStage().cameraCtrl.distance;
        Zoom(2);
    }
    void TearDown() override {
        GetStage().cameraCtrl.distance = savedDistance_;
        PlatePaneTest::TearDown();
    }

    static CStrategyWinMgr& Screen() { return GetStrategyWinMgr(); }
    static void Zoom(int level) { GetStage().cameraCtrl.distance = GetZoomLevelDistance(level); }
    // The screen's frames for the plate's city: SetCity and Update, as the placement runs them
    // (without the Open, which would show the plate).
    void Frames(int city, int count = 2) {
        for (int i = 0; i < count; ++i) {
            cityPlate.SetCity(city);
            cityPlate.Update();
        }
    }
    CForce& Force(int force) { return world.Game().forces[static_cast<std::size_t>(force)]; }

    COnMapCityInfoWinBase cityPlate;

private:
    double savedDistance_ = 0.0;
};

// The pane a plate shows, by letter: '.' none, M move order, T transfer proposal, P provisions,
// R redistribution, G corps, V viceroy, O governor, W goodwill, D demand, H prisoner demand,
// A alliance, B breaking, Y reinforcement, U truce, K advice, S sortie, C council, J objective
// city, n the domestic bar, t the training bar.
char PaneLetter(ECityPlatePane pane) {
    constexpr const char* kLetters = ".MTPRGVOWDHABYUKSCJnt";
    const auto i = static_cast<std::size_t>(pane);
    return i < 21 ? kLetters[i] : '?';
}

// Over a capital of another force, every screen mode 0-33 at zoom levels 0-5, undimmed and
// dimmed (the demand mode 0 for every mode but 16, which has rows of its own). Modes 27-29 show
// their panes even on a dimmed plate; nothing shows at the whole-map level.
TEST_F(CityPlateTest, ThePaneShownFollowsTheModeTheZoomTheDimmingAndTheDemandMode) {
    struct Row {
        int mode;
        int demandMode;
        const char* undimmed;  // zoom 0-5
        const char* dimmed;
    };
    static constexpr Row kRows[] = {
        {0, 0, "......", "......"},  {1, 0, "MMMMM.", "......"},  {2, 0, "TTTTT.", "......"},
        {3, 0, "nnnn..", "......"},  {4, 0, "nnnn..", "......"},  {5, 0, "nnnn..", "......"},
        {6, 0, "nnnn..", "......"},  {7, 0, "PPPPP.", "......"},  {8, 0, "RRRRR.", "......"},
        {9, 0, "......", "......"},  {10, 0, "SSSSS.", "......"}, {11, 0, "......", "......"},
        {12, 0, "tttt..", "......"}, {13, 0, "......", "......"}, {14, 0, "......", "......"},
        {15, 0, "WWWWW.", "......"}, {16, 0, "DDDDD.", "......"}, {16, 1, "DDDDD.", "......"},
        {16, 2, "HHHHH.", "......"}, {16, 3, "......", "......"}, {17, 0, "AAAAA.", "......"},
        {18, 0, "BBBBB.", "......"}, {19, 0, "YYYYY.", "......"}, {20, 0, "......", "......"},
        {21, 0, "UUUUU.", "......"}, {22, 0, "KKKKK.", "......"}, {23, 0, "......", "......"},
        {24, 0, "GGGGG.", "......"}, {25, 0, "VVVV..", "......"}, {26, 0, "OOOO..", "......"},
        {27, 0, "CCCCC.", "CCCCC."}, {28, 0, "CCCCC.", "CCCCC."}, {29, 0, "JJJJJ.", "JJJJJ."},
        {30, 0, "......", "......"}, {31, 0, "......", "......"}, {32, 0, "......", "......"},
        {33, 0, "GGGGG.", "......"},
    };
    Screen().m_IdouPlan.cities.push_back({World::kXinye, World::kCao, 1, 1});
    for (const Row& row : kRows) {
        for (int dimmed = 0; dimmed < 2; ++dimmed) {
            std::string shown;
            for (int z = 0; z <= 5; ++z) {
                Zoom(z);
                Screen().m_ScreenMode = row.mode;
                Screen().m_DemandMode = row.demandMode;
                cityPlate.selectionLock = static_cast<std::uint8_t>(dimmed);
                Frames(World::kXinye);
                shown += PaneLetter(cityPlate.VisiblePane());
            }
            EXPECT_EQ(shown, dimmed != 0 ? row.dimmed : row.undimmed)
                << "mode " << row.mode << " demand " << row.demandMode << (dimmed != 0 ? " dimmed" : "");
        }
    }
    // Without an entry in the move-order plan the move-order pane stays hidden.
    Screen().m_IdouPlan.cities.clear();
    Zoom(2);
    Screen().m_ScreenMode = 1;
    cityPlate.selectionLock = 0;
    Frames(World::kXinye);
    EXPECT_EQ(cityPlate.VisiblePane(), ECityPlatePane::kNone);
}

// At the whole-map level nothing but the small force flag shows and takes the pointer.
TEST_F(CityPlateTest, AtTheWholeMapLevelOnlyTheForceFlagShowsAndTakesThePointer) {
    Screen().m_ScreenMode = 15;
    Zoom(5);
    cityPlate.SetVisible(true);
    Frames(World::kXinye);
    EXPECT_TRUE(cityPlate.forceFlag.IsVisible());
    for (const CCmnControl* part : std::initializer_list<const CCmnControl*>{
             &cityPlate.cityFlag, &cityPlate.nameLabel, &cityPlate.soldierLabel, &cityPlate.soldierIcon, &cityPlate.gauge,
             &cityPlate.requestMarker, &cityPlate.missionMarker, &cityPlate.objectiveMarker}) {
        EXPECT_FALSE(part->IsVisible());
    }
    EXPECT_EQ(cityPlate.VisiblePane(), ECityPlatePane::kNone);
    const SViewPoint flag = GetAbsolutePosition(cityPlate.forceFlag);
    EXPECT_TRUE(cityPlate.HitTest(flag.x + 2, flag.y + 2));
    EXPECT_FALSE(cityPlate.HitTest(flag.x + cityPlate.forceFlag.width + 20, flag.y + 2)) << "the plate's rectangle";
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    cityPlate.GetFlagCenter(&cx, &cy);
    EXPECT_EQ(cx, flag.x + 10);
    EXPECT_EQ(cy, flag.y + 12);
    Zoom(2);
    Frames(World::kXinye);
    EXPECT_TRUE(cityPlate.HitTest(cityPlate.x + cityPlate.width - 1, cityPlate.y + 1));
}

// The request marker (mode 20) wins over both others; the mission marker over the objective
// marker; none from zoom level 4 or in modes 27-30. Never two at once.
TEST_F(CityPlateTest, TheMarkersNeverShowTogether) {
    CGame& game = world.Game();
    CNinmujou& letter = game.ninmujous[7];
    letter.letterKind = 11;
    letter.targetWord[0] = World::kXinye;
    CForce& wei = Force(World::kWei);
    wei.policyKind = 1;
    wei.policyTarget = {World::kXinye, -1, -1, -1, -1};
    CBushou& player = game.bushous[World::kCao];
    struct Case {
        int mode;
        int zoom;
        bool letter;
        char shown;  // 'R' request, 'M' mission, 'O' objective, '.' none
    } const cases[] = {
        {0, 2, true, 'M'},  {0, 2, false, 'O'}, {20, 2, true, 'R'}, {20, 2, false, 'R'}, {0, 4, true, '.'},
        {26, 2, true, 'M'}, {27, 2, true, '.'}, {30, 1, false, '.'}, {31, 0, true, 'M'}, {15, 3, false, 'O'},
    };
    for (const Case& c : cases) {
        player.ninmujouId = c.letter ? 7 : -1;
        Screen().m_ScreenMode = c.mode;
        Zoom(c.zoom);
        Frames(World::kXinye);
        const int count = int{cityPlate.requestMarker.IsVisible()} + int{cityPlate.missionMarker.IsVisible()} +
                          int{cityPlate.objectiveMarker.IsVisible()};
        char shown = '.';
        if (cityPlate.requestMarker.IsVisible()) shown = 'R';
        if (cityPlate.missionMarker.IsVisible()) shown = 'M';
        if (cityPlate.objectiveMarker.IsVisible()) shown = 'O';
        EXPECT_LE(count, 1) << "mode " << c.mode;
        EXPECT_EQ(shown, c.shown) << "mode " << c.mode << " zoom " << c.zoom << " letter " << c.letter;
    }
    // Without a player officer neither the mission nor the objective marker shows.
    world.SetPlayer(-1);
    Screen().m_ScreenMode = 0;
    Zoom(2);
    Frames(World::kXinye);
    EXPECT_FALSE(cityPlate.missionMarker.IsVisible());
    EXPECT_FALSE(cityPlate.objectiveMarker.IsVisible());
}

// Visibility: with the diplomacy view on in the ordinary view only capitals keep their plates,
// and a capital keeps the visibility it had (both start states); a selection or the view off
// shows every plate; a focused city hides them (its panel stands over the map), whatever they
// were, as the end-of-game byte does.
TEST_F(CityPlateTest, TheDiplomacyViewKeepsOnlyCapitalsAndACapitalKeepsItsLastVisibility) {
    CSystemButtonWinBase& buttons = Screen().m_SystemButtonWin;
    struct Case {
        bool toggle;
        bool selection;
        int city;
        bool focus;
        bool ending;
        bool wasVisible;
        bool shown;
    } const cases[] = {
        {true, false, World::kXinye, false, false, true, true},
        {true, false, World::kXinye, false, false, false, false},
        {true, false, World::kChenliu, false, false, true, false},
        {true, true, World::kChenliu, false, false, false, true},
        {false, false, World::kChenliu, false, false, false, true},
        {false, false, World::kXinye, true, false, false, false},
        {false, false, World::kXinye, true, false, true, false},
        {false, true, World::kXinye, true, false, true, false},
        {false, false, World::kXinye, false, true, true, false},
    };
    for (const Case& c : cases) {
        buttons.stageSwitch = c.toggle ? 1 : 0;
        buttons.forcedDisplay = c.selection ? 1 : 0;
        Screen().m_CityFocusOn = c.focus;
        cityPlate.ending = c.ending ? 1 : 0;
        cityPlate.SetVisible(c.wasVisible);
        Frames(c.city);
        EXPECT_EQ(cityPlate.visible != 0, c.shown)
            << "toggle " << c.toggle << " selection " << c.selection << " city " << c.city << " was " << c.wasVisible;
    }
}

// Refresh sees the panes as the previous frame's Update left them: the diplomacy pane shown in
// one frame hides the labels only from the next, and after the view is switched off the labels
// come back one frame late as well.
TEST_F(CityPlateTest, TheLabelsFollowTheDiplomacyPaneOneFrameLate) {
    CSystemButtonWinBase& buttons = Screen().m_SystemButtonWin;
    buttons.stageSwitch = 1;
    cityPlate.SetVisible(true);
    Frames(World::kXinye, 1);
    EXPECT_TRUE(cityPlate.IsPaneVisible(ECityPlatePane::kDiplomacy));
    EXPECT_TRUE(cityPlate.nameLabel.IsVisible()) << "the first frame's Refresh saw no pane";
    Frames(World::kXinye, 1);
    EXPECT_FALSE(cityPlate.nameLabel.IsVisible());
    // Intimacy 50 (two digits), goodwill 10, no agreement and no coalition mark: 250 - 10 and
    // both markers off.
    world.Game().bushous[World::kLiu].intimacyMark.Write()[World::kCao] = 50;
    Force(World::kWei).diploValue3[World::kShu] = 10;
    Frames(World::kXinye, 2);
    EXPECT_EQ(cityPlate.width, 240 - 96);

    buttons.stageSwitch = 0;
    Frames(World::kXinye, 1);
    EXPECT_FALSE(cityPlate.IsPaneVisible(ECityPlatePane::kDiplomacy));
    EXPECT_FALSE(cityPlate.nameLabel.IsVisible()) << "this frame's Refresh still saw the pane";
    Frames(World::kXinye, 1);
    EXPECT_TRUE(cityPlate.nameLabel.IsVisible());
    // The player's own cities never get the diplomacy pane.
    buttons.stageSwitch = 1;
    Frames(World::kChenliu);
    EXPECT_FALSE(cityPlate.IsPaneVisible(ECityPlatePane::kDiplomacy));
}

// The pulse advances by 2 and wraps from 58 to 0; the highlight's alpha runs from 255 down to
// 127 at 30 and back.
TEST_F(CityPlateTest, ThePulseWrapsFrom58To0AndItsAlphaRunsFrom255To127) {
    std::array<int, 31> seen{};
    for (int& value : seen) {
        value = cityPlate.pulse;
        Frames(World::kXinye, 1);
    }
    EXPECT_EQ(seen[0], 0);
    EXPECT_EQ(seen[29], 58);
    EXPECT_EQ(seen[30], 0);
    int lowest = 255;
    for (int value : seen) {
        const int alpha = GetOnMapInfoPulseAlpha(value);
        EXPECT_GE(alpha, 127);
        EXPECT_LE(alpha, 255);
        lowest = std::min(lowest, alpha);
    }
    EXPECT_EQ(GetOnMapInfoPulseAlpha(seen[0]), 255);
    EXPECT_EQ(GetOnMapInfoPulseAlpha(seen[15]), 127);
    EXPECT_EQ(lowest, 127);
    // The next game's screen sets the plate up again, and its pulse starts from the start.
    ASSERT_NE(cityPlate.pulse, 0);
    (void)cityPlate.Setup();
    EXPECT_EQ(cityPlate.pulse, 0);

    // Drawn hovered, the plate's highlight takes the pulse's alpha.
    ScopedBareStations stations;
    cityPlate.SetVisible(true);
    cityPlate.SetHovered(true);
    for (int value : {0, 30, 40}) {
        cityPlate.pulse = value;
        cityPlate.Draw();
        EXPECT_FALSE(cityPlate.platePrims.highlight.IsHidden());
        EXPECT_EQ(cityPlate.platePrims.highlight.colour >> 24, static_cast<std::uint32_t>(GetOnMapInfoPulseAlpha(value)));
    }
}

// The target city of a mission letter by its kind.
TEST_F(CityPlateTest, TheMissionLettersTargetCityFollowsItsKind) {
    CGame& game = world.Game();
    const int shuCapital = GetForceCapitalIdById(World::kShu);
    const int weiCapital = GetForceCapitalIdById(World::kWei);
    ASSERT_GE(shuCapital, 0);
    ASSERT_NE(shuCapital, weiCapital);
    const int shuRulerCity = game.bushous[static_cast<std::size_t>(game.forces[World::kShu].rulerId)].cityId;
    const int puyangLeaderCity = game.bushous[World::kXiahou].cityId;
    struct Case {
        int kind;
        int first;
        int second;
        int target;
    } const cases[] = {
        {0, World::kXinye, World::kPuyang, World::kPuyang},
        {12, -1, -5, -1},
        {11, World::kChenliu, World::kPuyang, World::kChenliu},
        {20, -7, World::kPuyang, -1},
        {30, World::kShu, -1, shuCapital},
        {33, World::kShu, -1, shuCapital},
        {35, 60, -1, -1},
        {40, -1, World::kShu, shuRulerCity},
        {40, -1, 60, -1},
        {41, -1, -1, weiCapital},
        {42, -1, World::kPuyang, puyangLeaderCity},
        {50, World::kLuoyang, -1, World::kLuoyang},
        {55, 60, -1, -1},
        {13, World::kXinye, World::kXinye, -1},
        {60, World::kXinye, World::kXinye, -1},
    };
    CNinmujou& letter = game.ninmujous[9];
    for (const Case& c : cases) {
        letter.letterKind = static_cast<std::uint8_t>(c.kind);
        letter.targetWord[0] = static_cast<std::int16_t>(c.first);
        letter.targetWord[1] = static_cast<std::int16_t>(c.second);
        EXPECT_EQ(GetNinmujouTargetCity(9), c.target) << "kind " << c.kind;
    }
    // A ruler who no longer leads (state 4) gives no target to kinds 31-35.
    letter.letterKind = 31;
    letter.targetWord[0] = World::kShu;
    CBushou& ruler = game.bushous[static_cast<std::size_t>(game.forces[World::kShu].rulerId)];
    const std::uint8_t state = ruler.state;
    ruler.state = 4;
    EXPECT_EQ(GetNinmujouTargetCity(9), -1);
    ruler.state = state;
    EXPECT_EQ(GetNinmujouTargetCity(CNinmujou::kCount), -1);
    EXPECT_EQ(GetNinmujouTargetCity(-1), -1);
}

// The plate's width with a diplomacy pane and the widths of its highlight and back plate: each
// digit fewer of a diplomacy value or of the intimacy takes 10 units off.
TEST(CityPlateWidths, TheWidthsFollowTheDigitsOfTheValuesAndOfTheIntimacy) {
    const SCityPlateDiplo tens{true, true, true, true};
    const SCityPlateDiplo ones{true, false, false, false};
    const SCityPlateDiplo absent{};
    EXPECT_EQ(CityPlatePaneWidth(ECityPlatePane::kGoodwill, tens), 130);
    EXPECT_EQ(CityPlatePaneWidth(ECityPlatePane::kPrisonerDemand, ones), 120);
    EXPECT_EQ(CityPlatePaneWidth(ECityPlatePane::kReinforcement, absent), 120);
    EXPECT_EQ(CityPlatePaneWidth(ECityPlatePane::kAlliance, tens), 206);
    EXPECT_EQ(CityPlatePaneWidth(ECityPlatePane::kAlliance, ones), 186);
    EXPECT_EQ(CityPlatePaneWidth(ECityPlatePane::kTruce, {true, false, false, true}), 196);
    EXPECT_EQ(CityPlatePaneWidth(ECityPlatePane::kBreaking, tens), 198);
    EXPECT_EQ(CityPlatePaneWidth(ECityPlatePane::kBreaking, {true, true, false, false}), 188);
    EXPECT_EQ(CityPlatePaneWidth(ECityPlatePane::kCouncil, tens), 0) << "the other panes keep the label width";

    // Intimacy -100, -10, 0, 9, 10, 99, 100: plate, highlight and back plate.
    struct Row {
        int intimacy;
        int plate;
        int highlight;
    } const rows[] = {{-100, 260, 276}, {-10, 250, 266}, {0, 230, 246}, {9, 230, 246},
                      {10, 240, 256},   {99, 240, 256},  {100, 250, 266}};
    for (const Row& r : rows) {
        EXPECT_EQ(CityPlateDiplomacyWidth({true, r.intimacy, true, true, true}), r.plate) << r.intimacy;
        EXPECT_EQ(IntimacyTextOffset(r.intimacy), r.highlight - 276) << r.intimacy;
        EXPECT_EQ(CityPlateDiplomacyBackWidth(276, {true, r.intimacy, true, true, true}), r.highlight) << r.intimacy;
        EXPECT_EQ(CityPlateDiplomacyBackWidth(238, {true, r.intimacy, true, true, true}), r.highlight - 38) << r.intimacy;
    }
    EXPECT_EQ(CityPlateDiplomacyWidth({true, 50, false, false, true}), 240 - 10 - 48);
    EXPECT_EQ(CityPlateDiplomacyWidth({false, 50, false, false, false}), 260) << "no player force: the full width";
    EXPECT_EQ(CityPlateDiplomacyBackWidth(276, {true, 50, false, false, false}), 276 - 48 - 48 - 20 - 10);
    EXPECT_EQ(CityPlateDiplomacyBackWidth(276, {false, 50, true, true, true}), 256);

    // The capital modes' highlight and back widths.
    EXPECT_EQ(CityPlateModeBackWidth(15, true, tens), 146);
    EXPECT_EQ(CityPlateModeBackWidth(16, false, ones), 98);
    EXPECT_EQ(CityPlateModeBackWidth(17, true, ones), 202);
    EXPECT_EQ(CityPlateModeBackWidth(18, false, {true, true, false, false}), 166);
    EXPECT_EQ(CityPlateModeBackWidth(21, true, tens), 222);
    EXPECT_EQ(CityPlateModeBackWidth(22, true, tens), 0) << "mode 22 takes the label width";
}

// The goodwill pane's width reaches the plate one frame after the pane shows, by the digits of
// the player's goodwill toward the city's force.
TEST_F(CityPlateTest, TheGoodwillPanesWidthReachesThePlateTheFrameAfterItShows) {
    Screen().m_ScreenMode = 15;
    cityPlate.SetVisible(true);
    for (const auto& [goodwill, width] : {std::pair{10, 130}, std::pair{9, 120}}) {
        Force(World::kWei).diploValue3[World::kShu] = static_cast<std::uint8_t>(goodwill);
        cityPlate.SetCity(World::kXinye);
        cityPlate.Update();
        ASSERT_TRUE(cityPlate.IsPaneVisible(ECityPlatePane::kGoodwill));
        cityPlate.SetCity(World::kXinye);
        EXPECT_EQ(cityPlate.width, width) << goodwill;
    }
}

// The flag: the force's colour and the first character of its name (one byte when that is a
// single-byte character); in the corps-plan modes a city without an entry shows no icon and no
// character; dimmed, the flags are drawn at half alpha.
TEST_F(CityPlateTest, TheFlagShowsTheFirstCharacterOfTheForceOrTheCorpsLeader) {
    Frames(World::kXinye, 1);
    const std::string name = Force(World::kShu).GetName();
    ASSERT_FALSE(name.empty());
    const std::string label = cityPlate.cityFlag.label;
    EXPECT_EQ(label, name.substr(0, static_cast<unsigned char>(name[0]) < 0x80 ? 1 : 2));
    EXPECT_EQ(cityPlate.cityFlag.colourId, Force(World::kShu).colorId);
    EXPECT_EQ(cityPlate.cityFlag.labelAlpha, 255);

    Screen().m_ScreenMode = 24;
    Screen().m_HenseiPlan.Clear();
    Frames(World::kXinye, 1);
    EXPECT_EQ(cityPlate.cityFlag.colourId, -1);
    EXPECT_STREQ(cityPlate.cityFlag.label, "");

    Screen().m_ScreenMode = 0;
    cityPlate.selectionLock = 1;
    Frames(World::kXinye, 1);
    EXPECT_EQ(cityPlate.cityFlag.labelAlpha, 128);
    EXPECT_EQ(cityPlate.cityFlag.dimmed, 1);
    EXPECT_EQ(cityPlate.nameLabel.label.colourSlot, 41);
    EXPECT_EQ(cityPlate.nameLabel.label.prim.alpha, 48);
}

// The durability gauge shows below zoom level 4 while the city is engaged; its value is the
// weakest part over the ceiling, and a ceiling of 0 keeps the value it had.
TEST_F(CityPlateTest, TheDurabilityGaugeShowsWhileEngagedAndKeepsItsValueForAZeroCeiling) {
    CPlaceFunc* place = GetPlaceFunc(World::kXinye);
    ASSERT_NE(place, nullptr);
    const std::uint32_t flags = place->flags;
    place->flags |= CPlaceFunc::kBesieged;
    Frames(World::kXinye);
    EXPECT_TRUE(cityPlate.gauge.IsVisible());
    const float value = cityPlate.gauge.fractions[0];
    EXPECT_GE(value, 0.0f);
    EXPECT_LE(value, 1.0f);
    Zoom(4);
    Frames(World::kXinye);
    EXPECT_FALSE(cityPlate.gauge.IsVisible());
    place->flags = flags;
    Zoom(2);
    Frames(World::kXinye);
    EXPECT_FALSE(cityPlate.gauge.IsVisible());

    CCity& city = world.Game().cities[World::kXinye];
    city.extraWord = 0;  // the base durability: with no technology, a ceiling of 0
    ASSERT_EQ(GetCityTaikyuuLimit(&city), 0);
    cityPlate.gauge.fractions[0] = 0.25f;
    Frames(World::kXinye);
    EXPECT_FLOAT_EQ(cityPlate.gauge.fractions[0], 0.25f);
}

// A city of no force shows no soldier icon even with the soldier display on, but its soldier
// label still shows; with the display off neither shows.
TEST_F(CityPlateTest, ACityOfNoForceShowsItsSoldiersWithoutTheIcon) {
    CSystemButtonWinBase& buttons = Screen().m_SystemButtonWin;
    buttons.switch276 = 1;
    Frames(World::kLuoyang);
    EXPECT_FALSE(cityPlate.soldierIcon.IsVisible());
    EXPECT_TRUE(cityPlate.soldierLabel.IsVisible());
    Frames(World::kXinye);
    EXPECT_TRUE(cityPlate.soldierIcon.IsVisible());
    EXPECT_EQ(cityPlate.soldierIcon.x, cityPlate.nameLabel.x + cityPlate.nameLabel.width + 4);
    EXPECT_EQ(cityPlate.soldierLabel.x, cityPlate.soldierIcon.x - 4 + 24);
    buttons.switch276 = 0;
    Frames(World::kXinye);
    EXPECT_FALSE(cityPlate.soldierIcon.IsVisible());
    EXPECT_FALSE(cityPlate.soldierLabel.IsVisible());
}

// At the region level (zoom 4) the soldier display takes the plate: the name and the icon give way
// to the soldiers alone; closer in all three show, and with the display off only the name.
TEST_F(CityPlateTest, AtTheRegionLevelTheSoldierDisplayShowsTheSoldiersAlone) {
    CSystemButtonWinBase& buttons = Screen().m_SystemButtonWin;
    struct Case {
        int zoom;
        bool display;
        bool name;
        bool icon;
        bool soldiers;
    };
    const Case cases[] = {
        {3, true, true, true, true},
        {4, true, false, false, true},
        {3, false, true, false, false},
        {4, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom * 10 + (c.display ? 1 : 0));
        Zoom(c.zoom);
        buttons.switch276 = c.display ? 1 : 0;
        Frames(World::kXinye);
        EXPECT_EQ(cityPlate.nameLabel.IsVisible(), c.name);
        EXPECT_EQ(cityPlate.soldierIcon.IsVisible(), c.icon);
        EXPECT_EQ(cityPlate.soldierLabel.IsVisible(), c.soldiers);
    }
    buttons.switch276 = 0;
}

// In mode 20 the labels show on every plate; in modes 15-19, 21 and 22 they hide on the plates
// that are not diplomacy targets.
TEST_F(CityPlateTest, TheRequestModeShowsTheLabelsOnEveryPlate) {
    for (const auto& [mode, shown] : {std::pair{20, true}, std::pair{15, false}, std::pair{22, false}}) {
        Screen().m_ScreenMode = mode;
        Frames(World::kChenliu);
        const char* text = cityPlate.nameLabel.GetText();
        EXPECT_EQ(cityPlate.nameLabel.IsVisible() && text != nullptr && text[0] != '\0', shown) << mode;
        EXPECT_EQ(cityPlate.requestMarker.IsVisible(), mode == 20) << mode;
    }
}

// The bars: the training pips by level and the domestic bar's base and total stretches.
TEST_F(CityPlateTest, TheBarsShowTheTrainingLevelsAndTheDomesticValues) {
    EXPECT_EQ(CityKunrenLevel(999), 1);
    EXPECT_EQ(CityKunrenLevel(1000), 2);
    EXPECT_EQ(CityKunrenLevel(1999), 2);
    EXPECT_EQ(CityKunrenLevel(2000), 3);
    EXPECT_EQ(CityKunrenLevel(-5), 1);
    EXPECT_EQ(CityKunrenLevel(9000), 3);

    ScopedBareStations stations;
    COnMapCityNaiseiBarInfoWin bar;
    bar.cityId = World::kXinye;
    CCity& city = world.Game().cities[World::kXinye];
    const float full = GetSpriteSize(1601).x;
    ASSERT_GT(full, 0.0f);
    const auto stretch = [](const CPrimStretch3& prim) {
        float w = 0.0f;
        float h = 0.0f;
        const_cast<CPrimStretch3&>(prim).GetSize(&w, &h);
        return w;
    };
    Screen().m_ScreenMode = 6;
    for (int support : {1000, 5000}) {
        city.minshin = static_cast<std::uint16_t>(support);
        bar.Draw();
        EXPECT_FLOAT_EQ(stretch(bar.prims.current), full) << support;
        EXPECT_TRUE(bar.prims.icon.IsHidden()) << "no overlay for public support";
    }
    city.minshin = 500;
    bar.Draw();
    EXPECT_FLOAT_EQ(stretch(bar.prims.current), full * 0.5f);

    Screen().m_ScreenMode = 3;
    city.shougyou = 3000;
    bar.Draw();
    EXPECT_FLOAT_EQ(stretch(bar.prims.current), full * 0.5f);
    EXPECT_GE(stretch(bar.prims.ceiling), stretch(bar.prims.current));
    EXPECT_FALSE(bar.prims.icon.IsHidden());

    COnMapCityKunrenInfoWin pips;
    pips.cityId = World::kXinye;
    city.yariJukuren = 999;
    city.kibaJukuren = 1000;
    city.yumiJukuren = 2000;
    pips.Draw();
    // The first row (level 1): one pip lit with the level's sprite, two unlit.
    EXPECT_TRUE(ShowsSprite(pips.pips[0], 907));
    EXPECT_TRUE(ShowsSprite(pips.pips[1], 910));
    EXPECT_TRUE(ShowsSprite(pips.pips[2], 910));
    city.yariJukuren = 2000;
    pips.Draw();
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(ShowsSprite(pips.pips[static_cast<std::size_t>(k)], 909)) << k;
}

// The soldier icon takes the plate's dimmed byte each frame and is then drawn greyed: white at
// alpha 128 with its lightness at 60 of 100 (153 of 255); undimmed it has no tint.
TEST_F(CityPlateTest, TheSoldierIconIsGreyedOnADimmedPlate) {
    ScopedBareStations stations;
    Screen().m_SystemButtonWin.switch276 = 1;
    constexpr std::uint32_t kGrey = 0x80999999u;
    const struct {
        std::uint8_t lock;
        std::uint32_t colour;
    } cases[] = {{1, kGrey}, {0, 0xFFFFFFFFu}, {1, kGrey}};
    for (const auto& c : cases) {
        cityPlate.selectionLock = c.lock;
        Frames(World::kXinye);
        ASSERT_TRUE(cityPlate.soldierIcon.IsVisible()) << int{c.lock};
        EXPECT_EQ(cityPlate.soldierIcon.dimmed, c.lock) << "the icon copies the plate's byte";
        cityPlate.soldierIcon.Draw();
        EXPECT_TRUE(ShowsSprite(cityPlate.soldierIcon.prim, 1650));
        EXPECT_EQ(cityPlate.soldierIcon.prim.colour, c.colour) << int{c.lock};
    }
    Screen().m_SystemButtonWin.switch276 = 0;
    cityPlate.selectionLock = 0;
}

// The domestic bar's caption is the system text of the screen mode's order: commerce 505,
// agriculture 506, culture 507, public support 663; in any other mode nothing is drawn.
TEST_F(CityPlateTest, TheDomesticBarsCaptionFollowsTheScreenMode) {
    ScopedBareStations stations;
    COnMapCityNaiseiBarInfoWin bar;
    bar.cityId = World::kXinye;
    const struct {
        int mode;
        int text;  // -1: nothing drawn
    } cases[] = {{3, 505}, {4, 506}, {5, 507}, {6, 663}, {2, -1}, {7, -1}};
    for (const auto& c : cases) {
        std::strcpy(bar.captionText.data(), "unchanged");
        Screen().m_ScreenMode = c.mode;
        bar.Draw();
        if (c.text < 0) {
            EXPECT_STREQ(bar.captionText.data(), "unchanged") << c.mode;
            continue;
        }
        const char* want = GetSystemText(c.text);
        ASSERT_NE(want, nullptr) << c.text;
        ASSERT_NE(want[0], '\0') << c.text;
        EXPECT_EQ(std::string(bar.captionText.data()), std::string(want).substr(0, 15)) << c.mode;
    }
}

// The pointer reaches the buttons of the pane a plate shows: the sortie pane's remove button is
// hovered under the pointer, and a left press and release on it drops the city's entry; a press
// or a release off the button, or the plate hidden, leaves the plan as it was and the map free
// to take the click.
TEST_F(CityPlateTest, ThePointerReachesTheButtonsOfTheShownPane) {
    struct Case {
        const char* name;
        bool downOn, upOn, plateShown;
        bool removed;
    };
    const Case cases[] = {
        {"pressed and released on it", true, true, true, true},
        {"released off it", true, false, true, false},
        {"pressed off it, released on it", false, true, true, false},
        {"the plate hidden", true, true, false, false},
    };
    CMouseState* mouse = GetMouseState();
    ASSERT_NE(mouse, nullptr);
    SortiePlanLink& dialog = *sortie;
    Screen().m_ScreenMode = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.SetOpen(true);
        dialog.plan.assign(1, SortiePlanEntry{World::kChenliu, 1500, World::kLi, true, false});
        cityPlate.SetVisible(true);
        Frames(World::kChenliu);
        ASSERT_EQ(cityPlate.VisiblePane(), ECityPlatePane::kSortie);
        CInfoCityShutsugekiWin& pane = cityPlate.panes->sortie;
        ASSERT_TRUE(pane.removeButton.IsVisible());
        const SViewRect r = pane.removeButton.GetAbsoluteRect();
        cityPlate.SetVisible(c.plateShown);
        const auto at = [&](bool on, int down, int up) {
            mouse->x = static_cast<float>(on ? r.x + r.width / 2 : r.x - 40);
            mouse->y = static_cast<float>(r.y + r.height / 2);
            mouse->pressed = down;
            mouse->released = up;
            mouse->held = down;
            return cityPlate.InputPaneButtons();
        };
        EXPECT_EQ(at(true, 0, 0), false) << "a pointer at rest takes no click";
        EXPECT_EQ(pane.removeButton.IsHovered(), c.plateShown);
        EXPECT_EQ(at(c.downOn, kMouseLeft, 0), c.downOn && c.plateShown);
        EXPECT_EQ(at(c.upOn, 0, kMouseLeft), c.upOn && c.plateShown);
        mouse->pressed = mouse->released = mouse->held = 0;
        EXPECT_EQ(dialog.plan.empty(), c.removed);
        EXPECT_FALSE(pane.removeButton.IsPressed());
    }
}

}  // namespace
}  // namespace zorel::test
