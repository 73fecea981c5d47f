// The battle's other-information dialog through its real modal run over the filter: a left
// click beside the window leaves it up, a click on it or a right click closes it with sound 2,
// and the filter and the window leave the layers with the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/screen/battle_other_info.h"
#include "tests/ui/settings_harness.h"
#include "ui/sprites/layout_anchors.h"

namespace {

using zorel::test::PopupPass;

class BattleWindowsOtherInfo : public zorel::test::SettingsHarness {
protected:
    static SAnchor At() { return GetDialogAnchor(kBattleOtherInfoWidth, kBattleOtherInfoHeight); }
    [[nodiscard]] static int ViewsOnLayers() {
        int n = 0;
        for (int layer = 0; layer < kWindowLayerCount; ++layer) n += static_cast<int>(Layers().Layer(layer).size());
        return n;
    }
};

TEST_F(BattleWindowsOtherInfo, AClickOnTheWindowOrARightClickClosesIt) {
    struct Case {
        const char* what;
        std::vector<PopupPass> passes;
    };
    const Case cases[] = {
        {"a click on the window", Then(LeftClick(At().x + 5, At().y + 5), {{{At().x + 5, At().y + 5, 0}}})},
        {"a click beside it, then a right click", Then(LeftClick(At().x - 20, At().y - 20), RightClick())},
    };
    for (const Case& c : cases) {
        const int before = ViewsOnLayers();
        Script(c.passes);
        (void)TakeSoundLog();
        EXPECT_TRUE(RunBattleOtherInfoWin()) << c.what;
        EXPECT_TRUE(ScriptDone()) << c.what << ": it closed before the script's last pass";
        const std::vector<std::string> sounds = Sounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string("Se 2")), 1) << c.what;
        EXPECT_EQ(ViewsOnLayers(), before) << c.what;
    }
}

}  // namespace
