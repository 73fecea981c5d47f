// The event log over the battle: it opens with the battle windows beside the minimap, showing
// the newest entries, and closing the windows leaves none of its views on the layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "battle/war_field.h"
#include "rules/history.h"
#include "tests/battle/plate_fixture.h"
#include "tests/support/empty_history.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

class BattleWindowsJishouLog : public PlateFieldTest {
protected:
    void SetUp() override {
        PlateFieldTest::SetUp();
        history_.emplace();
    }
    void TearDown() override {
        history_.reset();
        PlateFieldTest::TearDown();
    }
    [[nodiscard]] static bool OnLayer(const CCmnControl* view) {
        const auto& list = GetWindowLayers().Layer(7);
        return std::find(list.begin(), list.end(), view) != list.end();
    }

private:
    std::optional<ScopedEmptyHistory> history_;
};

TEST_F(BattleWindowsJishouLog, TheLogOpensBesideTheMinimapAndLeavesTheLayersWhenTheWindowsClose) {
    for (const char* text : {"e0", "e1", "e2", "e3"}) (void)AddJishouEntry(0, 1, "A", text, 0, 0);
    CWarField& root = Root();
    root.OpenBattleWindows();
    auto& log = root.jishouLogWin;
    const SAnchor anchor = GetBattleJishouLogWinAnchor();
    EXPECT_EQ(log.x, anchor.x);
    EXPECT_EQ(log.y, anchor.y);
    EXPECT_TRUE(log.battle);
    EXPECT_TRUE(log.IsVisible());
    ASSERT_EQ(log.shownCount, 3);
    EXPECT_STREQ(log.shown[0]->text.data(), "e3");
    EXPECT_TRUE(OnLayer(&log));
    EXPECT_TRUE(OnLayer(&log.historyButton));
    EXPECT_TRUE(OnLayer(&log.setTransform));
    root.CloseBattleWindows();
    for (const CCmnControl* view : {static_cast<const CCmnControl*>(&log), static_cast<const CCmnControl*>(&log.historyButton),
                                    static_cast<const CCmnControl*>(&log.setTransform), static_cast<const CCmnControl*>(&log.resetTransform)})
        EXPECT_FALSE(OnLayer(view));
}

}  // namespace
}  // namespace zorel::test
