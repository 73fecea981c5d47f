// The big map of the new game's set-up: which cities take clicks in each mode, placing entry
// officers in a chosen city (with or without joining its force), picking an officer through a
// city or its force, the balloon beside the hovered city, the map on a narrow screen and the
// ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/screen_settings.h"
#include "data/bushou.h"
#include "data/city.h"
#include "setup/bigmap_city_sel_dlg.h"
#include "tests/setup/set_up_dialog_fixture.h"

namespace {

using zorel::test::PopupPass;
using zorel::test::TestWorld;

constexpr int kTopCity = 0;     // held by force 0 through corps 0, near the top edge
constexpr int kMiddleCity = 40; // held by force 1 through corps 1
constexpr int kFreeCity = 59;   // held by nobody

// Force 0 has one city with officer 10, force 1 has one city with officers 20 and 21, and the
// third city belongs to nobody. The tests pick from candidates_ and cities_ by index, so the order
// in which SetUp fills them matters.
class BigmapCitySelTest : public zorel::test::SetUpDialogTest {
protected:
    void SetUp() override {
        SetUpDialogTest::SetUp();
        TestWorld& w = World();
        // Each record refers by id to ones made above it: a corps to its force, a city to its
        // corps, an officer to corps and city.
        w.AddForce(0);
        w.AddForce(1);
        w.AddCorps(0, 0);
        w.AddCorps(1, 1);
        w.AddCity(kTopCity, 0);
        w.AddCity(kMiddleCity, 1);
        w.AddCity(kFreeCity, TestWorld::kNone);
        w.AddServing(10, 0, kTopCity);
        w.AddServing(20, 1, kMiddleCity);
        w.AddServing(21, 1, kMiddleCity);
        for (int id : {10, 20, 21}) candidates_.push_back(&w.Officer(id));
        for (int c : {kTopCity, kMiddleCity, kFreeCity}) cities_.push_back(&w.City(c));
        w.Game().scenario.valueA = static_cast<std::uint16_t>(zorel::test::World::kStartYear);
    }

    std::vector<CBushou*> candidates_;
    std::vector<CCity*> cities_;
};

TEST_F(BigmapCitySelTest, TheClickableCitiesFollowTheMode) {
    std::vector<CCity*> two = {cities_[0], cities_[2]};
    std::vector<CBushou*> inTopCity = {candidates_[0]};
    struct Case {
        int mode;
        const std::vector<CCity*>* cities;
        const std::vector<CBushou*>* officers;
        bool top, middle, free;
    };
    const Case cases[] = {
        {0, &two, nullptr, true, false, true},              // the listed cities
        {1, nullptr, &inTopCity, false, false, false},      // no list: none
        {2, nullptr, &candidates_, true, true, false},      // cities with an offered officer
        {2, nullptr, &inTopCity, true, false, false},
        {3, nullptr, &candidates_, true, true, false},      // cities a force holds
        {7, nullptr, nullptr, true, true, false},           // any other mode as 3
    };
    // Taken before any map opens. Each case must bring every layer back to these sizes on closing,
    // so a control left behind is caught in the case that left it.
    std::vector<std::size_t> before;
    for (int layer = 0; layer < kWindowLayerCount; ++layer) before.push_back(Layers().Layer(layer).size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CBigmapCitySelDlg map;
        // The mode and its lists come before OpenDialog, which readies the buttons by them.
        map.SetMode(c.mode, c.cities, c.officers);
        map.OpenDialog();
        EXPECT_EQ(map.cityButtons[kTopCity].IsEnabled(), c.top);
        EXPECT_EQ(map.cityButtons[kMiddleCity].IsEnabled(), c.middle);
        EXPECT_EQ(map.cityButtons[kFreeCity].IsEnabled(), c.free);
        // The holder is noted whatever the mode, even on a button that takes no clicks; -1 stands
        // for no force.
        EXPECT_EQ(map.cityButtons[kMiddleCity].forceId, 1);
        EXPECT_EQ(map.cityButtons[kFreeCity].forceId, -1);
        map.CloseDialog();
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            EXPECT_EQ(Layers().Layer(layer).size(), before[static_cast<std::size_t>(layer)]) << layer;
    }
    CBigmapCitySelDlg map;
    map.SetMode(2, nullptr, &candidates_);
    // SetMode alone does the counting, without opening the map: officers 20 and 21 share the
    // middle city.
    EXPECT_EQ(map.officerCounts[kMiddleCity], 2);
    EXPECT_EQ(map.officerCounts[kTopCity], 1);
    map.SetMode(2, nullptr, nullptr);
    EXPECT_EQ(map.officerCounts[kMiddleCity], 0) << "the counts start again";
}

TEST_F(BigmapCitySelTest, PlacedOfficersJoinTheHoldingForceOnlyWhenThePlayerAgrees) {
    struct Case {
        const char* name;
        int city;
        bool yes;
        int questions;
        int post, corps;
    };
    // Posts and corps are those expected of the older officer. Only agreeing to a held city gives
    // post 12 and the city's corps 0; otherwise it is post 14 with corps 255, which is no corps.
    const Case cases[] = {
        {"a free city asks nothing", kFreeCity, true, 0, 14, 255},
        {"a held city, no", kTopCity, false, 1, 14, 255},
        {"a held city, yes", kTopCity, true, 1, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld& w = World();
        CBushou& adult = w.AddInState(700, 5, TestWorld::kNone, 170);
        // Apart from the id, only the last number differs from the officer above, 195 against 170,
        // and it alone makes this one too young.
        CBushou& young = w.AddInState(701, 5, TestWorld::kNone, 195);
        for (CBushou* o : {&adult, &young}) {
            // Post 16 and year 5 appear in no expected result, so both fields must really be
            // rewritten by the placing.
            o->post = 16;
            o->serviceStartYear = 5;
        }
        std::vector<CBushou*> placed = {&adult, &young};
        // The fixture counts the questions here and answers them with yes_, so the count has to
        // start at 0 in every case.
        questions_ = 0;
        yes_ = c.yes;
        CBigmapCitySelDlg map;
        map.SetMode(1, &cities_, &placed);
        Script(ClickCity(c.city));
        ASSERT_EQ(map.Run(), 1);
        EXPECT_EQ(map.resultCity, c.city);
        EXPECT_EQ(questions_, c.questions);
        EXPECT_EQ(adult.post, c.post);
        EXPECT_EQ(adult.gundanId, c.corps);
        EXPECT_EQ(adult.serviceStartYear, zorel::test::World::kStartYear) << "of age: from the start, serving or not";
        // The younger officer ends the same in all three cases: even a yes does not take him into
        // the force.
        EXPECT_EQ(young.post, 14) << "too young to serve";
        EXPECT_EQ(young.gundanId, 255);
        EXPECT_EQ(young.serviceStartYear, 0);
        for (const CBushou* o : placed) {
            EXPECT_EQ(o->GetCityId(), c.city);
            EXPECT_EQ(o->GetPresentCityId(), c.city);
        }
    }
}

TEST_F(BigmapCitySelTest, AnOfficerIsPickedThroughTheCitysForceAndACancelledListKeepsTheMap) {
    CBigmapCitySelDlg map;
    map.SetMode(3, nullptr, &candidates_);
    // The first list is left without a choice, the second gives its second row.
    officerList_.Choose({-1, 1});
    // Two clicks are needed: the first list is cancelled, which returns to the map, and the second
    // click opens the list again.
    Script(Then(ClickCity(kMiddleCity), ClickCity(kMiddleCity)));
    ASSERT_EQ(map.Run(), 1);
    // Row 1 of {20, 21}. Officer 10 is a candidate too but serves the other force, so he is not
    // listed.
    EXPECT_EQ(map.resultOfficer, 21);
    const std::vector<std::vector<int>> runs = {{20, 21}, {20, 21}};
    EXPECT_EQ(officerList_.Shown(), runs);

    // A city no force holds gives no list, and the map takes clicks again.
    officerList_.runs.clear();
    map.OpenDialog();
    // Called directly, because in this mode the free city's button is disabled and no click could
    // get here.
    EXPECT_EQ(map.PickOfficerOfCityForce(kFreeCity), -1);
    EXPECT_TRUE(officerList_.Shown().empty());
    EXPECT_EQ(map.active, 1);
    EXPECT_TRUE(map.back.visible);
    EXPECT_FALSE(map.cityButtons[kTopCity].IgnoresMouse());
    map.CloseDialog();

    // Mode 2 offers the officers whose home is the city.
    CBigmapCitySelDlg inCity;
    inCity.SetMode(2, nullptr, &candidates_);
    officerList_.Choose({0});
    Script(ClickCity(kTopCity));
    ASSERT_EQ(inCity.Run(), 1);
    EXPECT_EQ(inCity.resultOfficer, 10);
    EXPECT_EQ(officerList_.Shown().back(), std::vector<int>{10});
}

TEST_F(BigmapCitySelTest, ARightClickBacksOutWhileTheBalloonFollowsTheHoveredCity) {
    CBigmapCitySelDlg map;
    map.SetMode(3, nullptr, &candidates_);
    const auto [x, y] = CityPoint(kTopCity);
    bool shown = false;
    // The balloon is looked at from inside the fourth hovering pass, while the map is still open;
    // by the time Run returns it has been taken off its layer.
    std::vector<PopupPass> script = {
        {{x, y, 0}}, {{x, y, 0}}, {{x, y, 0}}, {{x, y, 0}, false, [&] { shown = map.balloon.visible != 0; }}};
    Script(Then(script, RightClick()));
    (void)TakeSoundLog();
    EXPECT_EQ(map.Run(), 0);
    EXPECT_EQ(map.resultOfficer, -1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(map.balloon.ref.cityId, kTopCity);
    const SViewRect button = map.cityButtons[kTopCity].GetAbsoluteRect();
    // A button at y 24 with height 24 puts the balloon at 72.
    EXPECT_EQ(map.balloon.y, button.y + button.height + 24) << "below a city near the top";
    EXPECT_EQ(map.balloon.x, button.x + button.width / 2 - 94);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"Se 2"});
    const auto& top = Layers().Layer(kBigmapBalloonLayer);
    EXPECT_EQ(std::find(top.begin(), top.end(), &map.balloon), top.end());
}

TEST(BigmapCityBalloonTest, TheBalloonStaysOnTheScreen) {
    ResetScreenSettings();
    struct Case {
        SViewRect button;
        // The balloon's x is the button's middle less 94: 600 + 12 - 94 = 518. A button at 10
        // gives -72, which becomes 32. On the right the limit is 1280 - 220 = 1060: 1058 stays,
        // while 1118 is over it and is set to 1280 - 236 = 1044, further left than the limit
        // itself.
        int x, y;
    };
    // Above the city, y is the button's y less 208: 400 gives 192 and 240 gives 32. At 239 that
    // would be 31, too near the top, so the balloon goes below instead: 239 + 24 + 24 = 287.
    const Case cases[] = {
        {{600, 400, 24, 24}, 518, 192},   // above the city
        {{600, 239, 24, 24}, 518, 287},   // near the top: below it
        {{600, 240, 24, 24}, 518, 32},
        {{10, 400, 24, 24}, 32, 192},     // the left edge
        {{1200, 400, 24, 24}, 1044, 192}, // the right edge: screen width - 236
        {{1140, 400, 24, 24}, 1058, 192}, // left 1058 is still within width - 220
    };
    for (const Case& c : cases) {
        const SViewPoint at = CBigmapCitySelDlg::BalloonPlace(c.button);
        EXPECT_EQ(at.x, c.x) << c.button.x << ", " << c.button.y;
        EXPECT_EQ(at.y, c.y) << c.button.x << ", " << c.button.y;
    }
}

TEST_F(BigmapCitySelTest, OnANarrowScreenTheMapIsCentredAndCutOnBothSides) {
    // Set before the map opens, since the buttons are placed for the screen's width: (1024 - 1280)
    // / 2 = -128, so 128 pixels are cut on either side.
    GetScreenSettings().width = 1024;
    CBigmapCitySelDlg map;
    map.SetMode(3, nullptr, &candidates_);
    map.OpenDialog();
    // 1280 wide at height 720: from x -128.
    const SViewRect first = map.cityButtons[kTopCity].GetAbsoluteRect();
    EXPECT_EQ(first.x, -128 + 1038);
    EXPECT_EQ(first.y, 24);
    EXPECT_EQ(first.width, 24);
    const SViewRect last = map.cityButtons[kFreeCity].GetAbsoluteRect();
    EXPECT_EQ(last.x, -128 + 425);
    EXPECT_EQ(last.y, 648);
    // The image's place and size are read only after a Draw, and must show the same shift as the
    // buttons.
    map.Draw();
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    map.mapImage.GetPosition(&x, &y);
    map.mapImage.GetSize(&w, &h);
    EXPECT_FLOAT_EQ(x, -128.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(w, 1280.0f);
    EXPECT_FLOAT_EQ(h, 720.0f);
    map.CloseDialog();
    // The settings are shared, so the narrow width must not outlive this test.
    ResetScreenSettings();
}

}  // namespace
