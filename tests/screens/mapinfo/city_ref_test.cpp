// The city reference of the map's information windows, the region balloon's target and text, and
// the two target markers of the map.
#include "screens/mapinfo/city_ref.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <string>

#include "app/game_heap.h"
#include "data/city.h"
#include "data/game.h"
#include "screens/mapinfo/region_balloon.h"
#include "screens/mapinfo/target_markers.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/rules/test_world.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// Resolves city ids into records without a fixture, then runs the region balloon and the two
// target markers on a toolkit that has a game heap and test texts behind it. The reference is
// filled by hand and settled by one Update call. The balloon takes a target first and builds its
// caption in Refresh. The markers start hidden, are shown by the test, and place or hide their
// parts while drawing. Clicks reach the muster marker through the shared window layers, whose
// activated control it compares with its own button.
TEST(CityRef, AnIdBelowSixtyHoldsItsCityAndAnyOtherNone) {
    struct Case {
        int id;
        bool record;
    };
    // 59 and 60 sit on both sides of the limit. State starts at 7 so that a failed lookup, which
    // sets it to 256, can be told from a state left alone.
    for (const Case c : {Case{0, true}, Case{59, true}, Case{60, false}, Case{-1, false}, Case{1000, false}}) {
        CityInfoRef ref;
        ref.cityId = c.id;
        ref.state = 7;
        ref.Update();
        if (c.record) {
            EXPECT_EQ(ref.cityId, c.id);
            EXPECT_EQ(ref.city, &GetGameData().cities[static_cast<std::size_t>(c.id)]) << c.id;
            EXPECT_EQ(ref.state, 7) << c.id << ": the state word stays";
        } else {
            EXPECT_EQ(ref.cityId, -1) << c.id;
            EXPECT_EQ(ref.city, nullptr) << c.id << ": no record";
            EXPECT_EQ(ref.state, 256) << c.id;
        }
    }
}

class MapInfoPiecesTest : public ToolkitHarness {
protected:
    static constexpr std::size_t kHeapRegion = 16u << 20;

    // The region must be mapped before the heap is initialised on it, and the heap is up before
    // the texts are loaded.
    void SetUp() override {
        ToolkitHarness::SetUp();
        region_ = ::mmap(nullptr, kHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
        ASSERT_NE(region_, MAP_FAILED);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion, true));
        LoadTestTexts({});
    }
    // Undoes SetUp in reverse: the texts go while the heap is still attached, and the heap lets go
    // of the region before it is unmapped.
    void TearDown() override {
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region_, kHeapRegion);
        ToolkitHarness::TearDown();
    }
    void* region_ = nullptr;
};

TEST_F(MapInfoPiecesTest, TheRegionBalloonNamesItsPlaceOrItsSystemText) {
    struct Case {
        const char* name;
        SRegionTarget target;
        int place, textId;
        std::string text;
    };
    // A valid text id wins over the place's name. Place 2500 stays as given beside text 5, but
    // with text 3000 both ids become -1 and the caption is empty.
    const Case cases[] = {
        {"a region place by its name", {400, -1}, 400, -1, "t610"},
        {"a system text instead of the name", {400, 5}, 400, 5, "t5"},
        {"no place, a text all the same", {2500, 5}, 2500, 5, "t5"},
        {"neither", {2500, 3000}, -1, -1, ""},
    };
    for (const Case& c : cases) {
        CBalloonChiikiInfoWinBase balloon;
        balloon.SetTarget(c.target);
        EXPECT_EQ(balloon.place, c.place) << c.name;
        EXPECT_EQ(balloon.textId, c.textId) << c.name;
        balloon.Refresh();
        EXPECT_EQ(std::string(balloon.caption), c.text) << c.name;
        EXPECT_EQ(balloon.height, 36) << c.name;
    }
}

TEST_F(MapInfoPiecesTest, TheMusterMarkerRunsItsClickOnlyFromItsButton) {
    struct Owner {
        int clicks = 0;
        void OnClick() { ++clicks; }
    } owner;
    CTargetShuuketsuWinBase marker;
    ASSERT_TRUE(marker.Setup());
    EXPECT_EQ(marker.GetId(), 309);
    EXPECT_EQ(marker.width, 68);
    EXPECT_EQ(marker.height, 32);
    // The qualified call asks the base view's own visibility, bypassing any override in the
    // marker.
    EXPECT_FALSE(marker.CCmnView::IsVisible()) << "set up hidden";
    EXPECT_FALSE(marker.IsActive());
    EXPECT_EQ(marker.button.GetId(), 310);
    EXPECT_EQ(marker.button.imageKind, 117);
    EXPECT_EQ(marker.button.parent, &marker);
    EXPECT_EQ(marker.button.layer, 2);
    marker.SetClickHandler(&owner, &Owner::OnClick);

    CWindowLayerSet& layers = GetWindowLayers();
    // OnButton gets no argument: it learns what was clicked from this shared pointer, so the test
    // sets it before each call.
    layers.activated = &marker.button;
    marker.OnButton();
    EXPECT_EQ(owner.clicks, 1);
    EXPECT_EQ(layers.activated, nullptr) << "the frame's marks are cleared";
    CImageButton other;
    other.id = 311;
    layers.activated = &other;
    marker.OnButton();
    EXPECT_EQ(owner.clicks, 1) << "another control runs nothing";

    // Drawn, the marker moves its button into its corner; without pictures the sprite is hidden.
    marker.SetVisible(true);
    marker.Draw();
    EXPECT_EQ(marker.button.x, 44);
    EXPECT_EQ(marker.button.y, 2);
    EXPECT_TRUE(marker.sprite.IsHidden());
    marker.Close();
}

TEST_F(MapInfoPiecesTest, TheSortieMarkerIsSetUpHidden) {
    CTargetShutsujinWinBase marker;
    // Setup on this marker goes through Init, and its result is asserted because the checks below
    // rely on it.
    ASSERT_TRUE(marker.Init());
    EXPECT_EQ(marker.layer, 2);
    EXPECT_FALSE(marker.CCmnView::IsVisible());
    marker.SetVisible(true);
    marker.Draw();
    EXPECT_TRUE(marker.sprite.IsHidden());
    marker.Close();
}

}  // namespace
}  // namespace zorel::test
