// The officer list of the first view button: in the tree view every officer of the graph, in
// the ring view every officer of the four rings, never the centre himself; the officer chosen
// there pulses and the camera goes to him at the middle zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "library/social/social_camera.h"
#include "library/social/social_controls.h"
#include "tests/library/social/social_fixture.h"
#include "tests/support/officer_list_player.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

class SocialViewListTest : public SocialTestBase {
protected:
    static constexpr int kCentre = 700;
    void SetUp() override {
        SocialTestBase::SetUp();
        Free(kCentre);
        for (const int id : {701, 702, 703}) Free(id);
        Close(701, kCentre, 90);
        Close(702, kCentre, 60);
        Close(703, 701, 95);
        SocialState().centre = kCentre;
        wnd.OpenControls();
    }
    void TearDown() override {
        wnd.CloseControls();
        SocialTestBase::TearDown();
    }
    void ClickList() {
        CCmnControl& button = GetSocialControls().view[0].control;
        GetWindowLayers().activated = &button;
        button.Click();
        GetWindowLayers().activated = nullptr;
    }
    ScopedOfficerListPlayer list_;
};

TEST_F(SocialViewListTest, TheListHoldsTheViewsOfficersButNeverTheCentre) {
    for (const bool ringView : {false, true}) {
        SCOPED_TRACE(ringView ? "ring view" : "tree view");
        wnd.state.ringMode = ringView ? 1 : 0;
        if (ringView) wnd.BuildRings();
        else wnd.BuildGraph(kCentre);
        wnd.Layout(0);
        std::vector<int> expected;
        if (ringView) {
            for (const auto& ring : wnd.rings)
                for (const std::int16_t id : ring) expected.push_back(id);
        } else {
            for (const int id : {701, 702, 703})
                if (ParentOf(id) >= 0 || Has(wnd.otherRoots, id) || Has(wnd.leftovers, id)) expected.push_back(id);
        }
        expected.erase(std::remove(expected.begin(), expected.end(), kCentre), expected.end());
        ASSERT_FALSE(expected.empty());
        list_.runs.clear();
        list_.Choose({0});
        ClickList();
        ASSERT_EQ(list_.runs.size(), 1u);
        std::vector<int> shown = list_.runs[0].shown;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), kCentre), 0) << "never the centre himself";
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        // The first row's officer pulses and the camera goes to him at the middle zoom.
        const int chosen = list_.runs[0].shown.front();
        EXPECT_NE(Node(chosen).flags & kSocNodePulse, 0u);
        EXPECT_DOUBLE_EQ(GetSocCameraCtrl().moveEnd.distance, 2500.0);
        GetSocCameraCtrl().CancelMove();
        Node(chosen).flags &= ~kSocNodePulse;
    }
}

}  // namespace
}  // namespace zorel::test
