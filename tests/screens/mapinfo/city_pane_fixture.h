// The city plate panes' tests: the rules' standard world with the player's officer as ruler of
// kWei, a game heap with text tables whose system text N reads "tN", the text layout (glyphs at
// their cell sizes: 10 units an ASCII character at size 20), a fresh map screen, no sortie dialog
// behind its link (a test may hold a plan there), the information browses noted, and the pop-up
// harness for the number input.
// A pane is built, set up and hung on a plain parent that stands for the plate.
#pragma once

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game_heap.h"
#include "screens/mapinfo/city_pane_base.h"
#include "tests/rules/rules_message_fixture.h"
#include "tests/rules/test_world.h"
#include "tests/support/info_browse_notes.h"
#include "tests/support/map_screen_reset.h"
#include "tests/support/sortie_plan_link.h"
#include "tests/ui/popup_harness.h"
#include "text/font_layout.h"
#include "text/text_tables.h"

namespace zorel::test {

class PlatePaneTest : public PopupHarness {
protected:
    static constexpr std::size_t kPaneHeapRegion = 24u << 20;

    void SetUp() override {
        PopupHarness::SetUp();
        world.BuildStandardScenario();
        world.SetPlayer(World::kCao);
        region_ = ::mmap(nullptr, kPaneHeapRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                         -1, 0);
        ASSERT_NE(region_, MAP_FAILED);
        ASSERT_TRUE(GetGameHeap().Init(region_, kPaneHeapRegion, true));
        LoadTestTexts({});
        ASSERT_TRUE(InitGlyphTable());
        ResetMapScreen();
        sortie.emplace();
        browses_.emplace();
        plate.x = 300;
        plate.y = 200;
    }
    void TearDown() override {
        sortie.reset();
        browses_.reset();
        ResetMapScreen();
        ReleaseTextTables();
        GetGameHeap().Detach();
        ::munmap(region_, kPaneHeapRegion);
        PopupHarness::TearDown();
    }

    // The pane set up under the plate at (0, -10), given the city and refreshed, shown.
    template <class Pane>
    void Place(Pane& pane, int city, int px = 0, int py = -10) {
        pane.Setup();
        pane.parent = &plate;
        pane.x = px;
        pane.y = py;
        pane.SetCity(city);
        pane.SetVisible(true);
        pane.Refresh();
    }

    static std::string Text(const CCmnString& label) {
        const char* text = label.GetText();
        return text != nullptr ? text : "";
    }
    static std::string System(int n) { return "t" + std::to_string(n); }
    // The text tables again, with the named system texts replaced.
    static void LoadSystemTexts(const std::map<int, std::string>& system) {
        ReleaseTextTables();
        std::vector<std::string> tables[3];
        const int counts[3] = {kGameTextCount, kSystemTextCount, kMapScreenTextCount};
        for (int t = 0; t < 3; ++t)
            for (int i = 0; i < counts[t]; ++i) tables[t].push_back("t" + std::to_string(i));
        for (const auto& [row, text] : system) tables[1][static_cast<std::size_t>(row)] = text;
        std::string image;
        ASSERT_TRUE(databuild::TextContainerImage(tables[0], tables[1], tables[2], &image));
        ASSERT_TRUE(AttachTextTables(image.data(), image.size()));
    }

    TestWorld world;
    CCmnControl plate;

    // The officer browses the panes' buttons opened, kind, rows and arguments.
    static std::vector<SInfoBrowseRequest>& InfoBrowses() { return ScopedInfoBrowseNotes::Notes(); }

    std::optional<SortiePlanLink> sortie;

private:
    std::optional<ScopedInfoBrowseNotes> browses_;
    void* region_ = nullptr;
};

}  // namespace zorel::test
