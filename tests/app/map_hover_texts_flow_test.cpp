// The demo game on the headless back ends: the pointer, moved through the headless window onto
// every control the map screen shows once it opens, finds each hint line it raises holding a
// text (a hint box with nothing in it is a text the demo data lacks).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_main.h"
#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "platform/headless/window_headless.h"
#include "platform/window.h"
#include "screens/strategy_screen.h"
#include "tests/app/headless_input_window.h"
#include "tests/app/play_fixture.h"
#include "tests/ui/bare_stations.h"
#include "text/message_manager.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {
namespace {

struct Target {
    int id = -1;
    int x = 0;
    int y = 0;
};

struct Hover {
    int id = -1;
    bool hinted = false;
    std::string text;
};

struct HoverScript {
    platform::Window* window = nullptr;
    int mapFrames = 0;
    std::vector<Target> targets;
    std::size_t next = 0;
    int frame = 0;
    bool started = false;
    std::vector<Hover> hovers;
};
HoverScript g_hoverScript;

// Every control of the map's windows that a pointer can rest on, once the map has settled.
std::vector<Target> MapTargets() {
    std::vector<Target> targets;
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer) {
        for (const CCmnControl* control : layers.Layer(layer)) {
            if (control->id < 0 || !control->IsVisible() || control->IgnoresMouse()) continue;
            const SViewRect r = control->GetAbsoluteRect();
            if (r.width <= 0 || r.height <= 0) continue;
            targets.push_back({control->id, r.x + r.width / 2, r.y + r.height / 2});
        }
    }
    return targets;
}

void RunHoverScriptStep() {
    HoverScript& s = g_hoverScript;
    if (!s.started) {
        // The map has opened once its windows' controls show; they settle in a few frames.
        if (GetStrategyWinMgr().IsVisible() && GetStrategyWinMgr().m_SystemButtonWin.IsVisible() &&
            ++s.mapFrames > 60) {
            s.started = true;
            s.targets = MapTargets();
        }
        return;
    }
    if (s.next >= s.targets.size()) {
        RequestQuit();
        return;
    }
    const Target& t = s.targets[s.next];
    // The pointer rests on the control for a few frames; the hint of the last one counts.
    if (s.frame == 0) {
        platform::WindowFeed::MouseMoved(*s.window, t.x, t.y);
        s.hovers.push_back({t.id, false, {}});
    }
    const COneNarrationWin& narration = GetActiveFrame().narration;
    Hover& h = s.hovers.back();
    if (s.frame >= 2 && narration.IsVisible()) {
        h.hinted = true;
        h.text = narration.Text() != nullptr ? narration.Text() : "";
    }
    if (++s.frame == 5) {
        s.frame = 0;
        ++s.next;
    }
}

class MapHoverTextsFlowTest : public PlayFixture {
protected:
    void SetUp() override {
        SetUpPlay(true);
        // The hints of the map read the message set as well, as the game's start-up loads it.
        ASSERT_TRUE(LoadMessageSet());
        ASSERT_TRUE(window_.Open("hover"));
        g_hoverScript = HoverScript{};
        g_hoverScript.window = window_.Get();
        frame_services::FrameServices services = frame_services::GetFrameServices();
        services.updateSound = &RunHoverScriptStep;
        frame_services::InstallFrameServices(services);
    }
    void TearDown() override {
        window_.Close();
        ReleaseMessageSet();
        PlayFixture::TearDown();
    }

private:
    HeadlessInputWindow window_;
    ScopedBareStations stations_;  // the buttons take their sizes from their sprites
};

TEST_F(MapHoverTextsFlowTest, EveryHintOfTheMapsControlsHasAText) {
    ScriptStartMenu({kStartChoiceNewGame});
    GetStrategyLoopSettings().quitAtDay = 60;  // a stop for a script that goes wrong
    EXPECT_EQ(RunGameFlows(), 0);
    const HoverScript& s = g_hoverScript;
    ASSERT_TRUE(s.started);
    ASSERT_EQ(s.next, s.targets.size());
    int hinted = 0;
    for (const Hover& h : s.hovers) {
        if (!h.hinted) continue;
        ++hinted;
        EXPECT_NE(h.text, "") << "control " << h.id;
    }
    // The header's, the system buttons' and the mission-letter bar's hints at least.
    EXPECT_GE(hinted, 20);
}

}  // namespace
}  // namespace zorel::test
