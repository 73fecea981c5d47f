// The event log over the battle: it opens with the battle windows beside the minimap, showing
// the newest entries, and closing the windows leaves none of its views on the layers; it draws
// nothing while the battle's windows are hidden, and its history button opens the history over
// the battle with the battle's selection and balloons put away and the main screen's layers off.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "battle/war_field.h"
#include "screens/mapinfo/jishou_log.h"
#include "ui/prims/draw_context.h"
#include "rules/history.h"
#include "tests/battle/plate_fixture.h"
#include "tests/support/empty_history.h"
#include "ui/sprites/layout_anchors.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

// The empty history is held in an optional, so it starts only once the plates' field is set up and
// ends before the field is torn down. A plain member would be built before SetUp and would outlive
// TearDown.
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
    // The search is by address and on layer 7 alone, so a false answer says nothing about the
    // other layers.
    [[nodiscard]] static bool OnLayer(const CCmnControl* view) {
        const auto& list = GetWindowLayers().Layer(7);
        return std::find(list.begin(), list.end(), view) != list.end();
    }

private:
    std::optional<ScopedEmptyHistory> history_;
};

TEST_F(BattleWindowsJishouLog, TheLogOpensBesideTheMinimapAndLeavesTheLayersWhenTheWindowsClose) {
    // One entry more than the log shows: with three rows and the newest first, e3 is at the top
    // and e0 drops out.
    for (const char* text : {"e0", "e1", "e2", "e3"}) (void)AddJishouEntry(0, 1, "A", text, 0, 0);
    CWarField& root = Root();
    root.OpenBattleWindows();
    auto& log = root.jishouLogWin;
    const SAnchor anchor = GetBattleJishouLogWinAnchor();
    EXPECT_EQ(log.x, anchor.x);
    EXPECT_EQ(log.y, anchor.y);
    EXPECT_TRUE(log.battle);
    EXPECT_TRUE(log.IsVisible());
    // This has to be an ASSERT, as the next check reads through shown[0].
    ASSERT_EQ(log.shownCount, 3);
    EXPECT_STREQ(log.shown[0]->text.data(), "e3");
    EXPECT_TRUE(OnLayer(&log));
    EXPECT_TRUE(OnLayer(&log.historyButton));
    EXPECT_TRUE(OnLayer(&log.setTransform));
    root.CloseBattleWindows();
    // The casts give the braced list a single element type, since the views are of different
    // classes.
    for (const CCmnControl* view : {static_cast<const CCmnControl*>(&log), static_cast<const CCmnControl*>(&log.historyButton),
                                    static_cast<const CCmnControl*>(&log.setTransform), static_cast<const CCmnControl*>(&log.resetTransform)})
        EXPECT_FALSE(OnLayer(view));
}

TEST_F(BattleWindowsJishouLog, TheLogDrawsNothingWhileTheBattlesWindowsAreHidden) {
    for (const char* text : {"e0", "e1", "e2"}) (void)AddJishouEntry(0, 1, "A", text, 0, 0);
    CWarField& root = Root();
    root.OpenBattleWindows();
    auto& log = root.jishouLogWin;
    // Draws once into a context of its own. The global pointer is put back before the local
    // context goes out of scope, or later drawing would use a dead object. The result is the row
    // count that this draw left, so a hidden draw must set it to 0 and not keep the earlier 3.
    const auto drawn = [&log] {
        Prim2DContext context;
        Prim2DContext* const saved = g_Prim2DContext;
        g_Prim2DContext = &context;
        log.Draw();
        g_Prim2DContext = saved;
        return log.drawnRows;
    };
    EXPECT_EQ(drawn(), 3) << "over the battle the map's zoom does not count";
    root.hideBattleWindows = true;
    EXPECT_EQ(drawn(), 0);
    root.hideBattleWindows = false;
    EXPECT_EQ(drawn(), 3);
    root.CloseBattleWindows();
}

// What the history found as it ran over the battle.
struct SBattleHistorySeen {
    int runs = 0;
    bool menuOpen = false;
    bool selectionEmpty = false;
    bool balloonReset = false;
    // Disable counters in the order the layers are read: 1, 2, 3, 7, 8, 9.
    std::vector<int> counters;
};
SBattleHistorySeen g_battleHistory;

// Runs in place of the history, inside OnHistoryClick, so it sees the battle after it is put away
// and before it is given back.
void NoteBattleHistory() {
    const CWarField* root = GetWarField();
    ++g_battleHistory.runs;
    g_battleHistory.menuOpen = root->menuOpen;
    g_battleHistory.selectionEmpty = CWarField::ListSize(root->selection) == 0;
    g_battleHistory.balloonReset = root->jinBalloon.position[0] == 0.0f;
    for (const int layer : {1, 2, 3, 7, 8, 9}) g_battleHistory.counters.push_back(GetWindowLayers().DisableCounter(layer));
}

TEST_F(BattleWindowsJishouLog, TheHistoryButtonOpensTheHistoryWithTheBattlePutAwayAndGivesItBack) {
    (void)AddJishouEntry(0, 1, "A", "e0", 0, 0);
    CWarField& root = Root();
    root.OpenBattleWindows();
    g_battleHistory = SBattleHistorySeen{};
    // The earlier double goes back straight after the click, ahead of the checks, so no later test
    // runs this one.
    const JishouHistoryDouble saved = GetJishouHistoryDouble();
    InstallJishouHistoryDouble(&NoteBattleHistory);
    // A selected unit and a balloon at x 500 make the later "empty" and "0" readings the work of
    // the click and not a leftover.
    root.selection[0] = &root.unitStore[0];
    root.jinBalloon.position = {500.0f, 0.0f, 500.0f, 1.0f};
    // A hide the battle already holds (a message over it, say) stays held after the history.
    const SLayerSwitch held{7, false, false};
    GetWindowLayers().SetLayersActive(&held, 1, false, false);
    root.jishouLogWin.OnHistoryClick();
    InstallJishouHistoryDouble(saved);
    EXPECT_EQ(g_battleHistory.runs, 1);
    EXPECT_TRUE(g_battleHistory.menuOpen) << "the battle's dialog flag is set while the history runs";
    EXPECT_TRUE(g_battleHistory.selectionEmpty);
    EXPECT_TRUE(g_battleHistory.balloonReset) << "the battle's balloons are closed";
    // Each layer is disabled once by the history; layer 7 reads 2 because the hold taken above is
    // already counted there.
    EXPECT_EQ(g_battleHistory.counters, (std::vector<int>{1, 1, 1, 2, 1, 1})) << "layers 1, 2, 3, 7, 8, 9";
    EXPECT_FALSE(root.menuOpen);
    for (const int layer : {1, 2, 3, 8, 9}) EXPECT_EQ(GetWindowLayers().DisableCounter(layer), 0) << layer;
    // The history takes back only its own count, 2 - 1 = 1, so the earlier hold survives.
    EXPECT_EQ(GetWindowLayers().DisableCounter(7), 1);
    // Gives up the test's own hold, since the layers are shared through GetWindowLayers and would
    // carry it further.
    const SLayerSwitch release{7, true, false};
    GetWindowLayers().SetLayersActive(&release, 1, false, false);
    root.CloseBattleWindows();
}

}  // namespace
}  // namespace zorel::test
