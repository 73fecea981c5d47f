// The animated control wrapper: the control joins the wrapper's layer after it (between the
// template's transform controls), the wrapper does not block the layers below, closing takes the
// control off before the wrapper, and a wrapper off the shared layers leaves the control's layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/ui/toolkit_harness.h"
#include "ui/instances/anime_control_win.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window_layers.h"

namespace {

using Wrapped = CCmnAnimeWindowLeft<CCmnAnimeControlBaseWin<CStringButton>>;
constexpr int kWrapperLayer = 5;

class ControlWrapperTest : public zorel::test::ToolkitHarness {
protected:
    // Searches every shared layer rather than only the expected one, so a false result after Close
    // means the control was not left behind or moved elsewhere.
    [[nodiscard]] bool OnAnyLayer(const CCmnControl* control) {
        for (int layer = 0; layer < kWindowLayerCount; ++layer) {
            const auto& list = Layers().Layer(layer);
            if (std::find(list.begin(), list.end(), control) != list.end()) return true;
        }
        return false;
    }
};

// The control starts without the wrapper's layer or parent. Open must give it both, and Close must
// clear the parent again as well as empty the lists.
TEST_F(ControlWrapperTest, TheControlFollowsTheWrapperInsideTheTransformBracket) {
    Wrapped w;
    w.layer = kWrapperLayer;
    w.SetIdAndRect(-1, SViewRect{0, 0, 200, 200});
    w.control.SetId(40);
    w.Open();
    const auto& list = Layers().Layer(kWrapperLayer);
    // Compared by address and in order: a control placed outside the two transform entries would
    // fail here even if it were on the right layer.
    const std::vector<CCmnControl*> expected = {&w.setTransform, &w, &w.control, &w.resetTransform};
    EXPECT_EQ(std::vector<CCmnControl*>(list.begin(), list.end()), expected);
    EXPECT_EQ(w.control.parent, &w);
    EXPECT_EQ(w.control.layer, kWrapperLayer);
    EXPECT_FALSE(w.IsActive());
    EXPECT_EQ(w.startOffsetX, -50.0f);
    EXPECT_EQ(w.openDuration, 15);
    w.Close();
    EXPECT_FALSE(OnAnyLayer(&w.control));
    EXPECT_FALSE(OnAnyLayer(&w));
    EXPECT_EQ(w.control.parent, nullptr);
}

TEST_F(ControlWrapperTest, TheWrapperLeavesTheLayersBelowUsable) {
    // A button on a lower layer under the wrapper's rectangle; the wrapped control lies elsewhere.
    struct Case {
        const char* what;
        bool wrapper;
        int activated;
    };
    // Both cases use the same rectangle, layer and script; only the kind of window on top differs.
    // The ordinary window swallows the click, which leaves -1.
    for (const Case& c : {Case{"a wrapper", true, 77}, Case{"an ordinary window", false, -1}}) {
        SCOPED_TRACE(c.what);
        CStringButton below;
        below.SetId(77);
        below.x = 20;
        below.y = 20;
        below.width = 40;
        below.height = 20;
        below.layer = 3;
        below.SetEnabled(true);
        below.SetVisible(true);
        Layers().AddView(&below);
        Wrapped w;
        CCmnWindow plain;
        CCmnWindow& top = c.wrapper ? static_cast<CCmnWindow&>(w) : plain;
        top.layer = kWrapperLayer;
        top.SetIdAndRect(-1, SViewRect{0, 0, 200, 200});
        w.control.SetId(41);
        // Moved away from the pointer at (30, 30), so that the wrapped control itself cannot take
        // the click meant for the button below.
        w.control.x = 300;
        w.control.y = 300;
        w.control.width = 40;
        w.control.height = 20;
        top.Open();
        // Hover, press, release and one idle pass. The point lies inside the lower button, which
        // covers 20 to 60 across and 20 to 40 down.
        const std::vector<zorel::test::PassTrace> traces =
            RunScript({{30, 30, 0}, {30, 30, kMouseLeft}, {30, 30, 0}, {30, 30, 0}});
        int activated = -1;
        // A click shows up in a single pass, so the maximum keeps its id; -1 remains if no pass
        // activated anything.
        for (const auto& t : traces) activated = std::max(activated, t.activated);
        EXPECT_EQ(activated, c.activated);
        top.Close();
        // The layers hold a pointer to this local button, so it must come off before the iteration
        // ends.
        Layers().RemoveView(&below);
    }
}

TEST_F(ControlWrapperTest, AWrapperAboveTheSharedLayersLeavesTheControlsLayer) {
    CCmnAnimeControlBaseWin<CStringButton> w;
    // Past the last shared layer, so there is no list to hand on. The control keeps its own 4 and
    // is added there, unlike the first test, where the wrapper's layer replaced the control's.
    w.layer = kWindowLayerCount + 1;
    w.control.layer = 4;
    w.Open();
    EXPECT_EQ(w.control.layer, 4);
    const auto& list = Layers().Layer(4);
    EXPECT_NE(std::find(list.begin(), list.end(), &w.control), list.end());
    w.Close();
    EXPECT_FALSE(OnAnyLayer(&w.control));
}

}  // namespace
