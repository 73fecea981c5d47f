// The start menu's extras without a window, as their scene on a real window plays them: the
// demo's system data read as the game reads it (officers 0, 1, 2 and 4 met, films 2 and 3 seen),
// the extras run from the start menu's choice, and the scene's script
// (tests/library/extras_script.h) clicked through the headless input, a click each time the
// windows stand still. The screens the clicks are taken on must be those the scene meets.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <string>

#include "app/archive.h"
#include "data/bushou.h"
#include "data/environment.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/system_data.h"
#include "library/extras_menu.h"
#include "library/officer_meikan.h"
#include "tests/library/extras_script.h"
#include "tests/support/demo_folder.h"
#include "tests/support/golden_file.h"
#include "tests/ui/settings_harness.h"
#include "tools/databuild/system_data_writer.h"

namespace {

using zorel::test::PopupPass;

void ExtrasFlowLoadNothing() {}

class ExtrasFlowTest : public zorel::test::SettingsHarness {
protected:
    static constexpr int kExtrasFlowFrameLimit = 6000;
    static constexpr int kExtrasFlowStill = 12;

    void SetUp() override {
        SettingsHarness::SetUp();
        popup_.onUpdate = [this] { Step(); };
        // The scenario's records stand loaded: the demo's first officers and one not met.
        ClearOfficers();
        for (const int id : {0, 1, 2, 3, 4}) {
            CBushou& b = GetGameData().bushous[static_cast<std::size_t>(id)];
            b.kind = 0;
            b.state = 0;
        }
        SetMeikanScenarioLoader(&ExtrasFlowLoadNothing);
    }
    void TearDown() override {
        SetMeikanScenarioLoader(nullptr);
        ClearOfficers();
        ResetSystemData();
        SettingsHarness::TearDown();
    }
    static void ClearOfficers() {
        for (int i = 0; i < CBushou::kCount; ++i) GetGameData().bushous[static_cast<std::size_t>(i)].ClearWithId(i);
    }
    // The demo's system data as the builder writes it, read by the game's reader.
    static bool ReadDemoSystemData() {
        std::ifstream file(zorel::test::DemoFolder() + "/" + databuild::kDemoSystemDataSource);
        std::stringstream source;
        source << file.rdbuf();
        std::string image;
        std::string error;
        if (!databuild::SystemDataImage(source.str(), databuild::kDemoSystemDataSource, &image, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        CArchive archive;
        return archive.OpenReadOnly(ArchiveMode::Read, static_cast<std::uint32_t>(image.size()), image.data()) &&
               SerializeSystemData(GetEnvironment(), archive);
    }

    // A click fed pass by pass; otherwise, once the windows have stood still for a while, the
    // script's next click.
    void Step() {
        if (++frames_ > kExtrasFlowFrameLimit) popup_.state = kFrameQuit;
        if (!pending_.empty()) {
            Feed(pending_.front().input);
            pending_.pop_front();
            return;
        }
        settledPasses_ = Settled() ? settledPasses_ + 1 : 0;
        if (settledPasses_ < kExtrasFlowStill) return;
        const zorel::test::SExtrasClick click = play_.Next();
        if (!click.Ready()) return;
        const std::vector<PopupPass> passes = ClickPasses(click);
        pending_.assign(passes.begin(), passes.end());
        play_.Taken();
        settledPasses_ = 0;
    }

    zorel::test::SExtrasScript play_;
    std::deque<PopupPass> pending_;
    int frames_ = 0;
    int settledPasses_ = 0;
};

TEST_F(ExtrasFlowTest, TheScenesScriptMeetsTheSameScreensInTheSameOrder) {
    ASSERT_TRUE(ReadDemoSystemData());
    EXPECT_EQ(CountMeikanBushou().unlocked, 4) << "the demo's met officers";
    RunExtrasMenu();
    EXPECT_TRUE(play_.Finished()) << "the script stopped at step " << play_.step << " after\n" << play_.seen;
    zorel::test::ExpectMatchesGolden(play_.seen, zorel::test::kExtrasScreensGolden);
    EXPECT_STREQ(zorel::test::ShownExtrasScreen(), "none") << "the extras left a window shown";
}

}  // namespace
