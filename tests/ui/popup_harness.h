// The harness of the pop-up windows' tests: the toolkit harness with a frame of its own on top
// whose update feeds the next pass of a script once no window animates, so that a runner's own
// modal loop (which calls RunFrame) meets the script's input pass by pass. A pass can also end the
// frame (RunFrame then returns nonzero). The yes/no box's double is off: the real box runs.
#pragma once

#include <deque>
#include <functional>

#include "app/frame.h"
#include "sound/sound_entry.h"
#include "tests/support/standing_doubles.h"
#include "tests/ui/bare_stations.h"
#include "tests/ui/toolkit_harness.h"
#include "ui/system/yes_no_box.h"

namespace zorel::test {

// A step of a popup script: the input of one pass, or the end of the frame.
struct PopupPass {
    ScriptPass input;
    bool endFrame = false;
    std::function<void()> action = nullptr;  // run as the pass is fed (a system event, say)
};

class PopupFrame : public CPlainFrame {
public:
    void Update() override {
        ++frames;
        if (onUpdate) onUpdate();
    }
    int frames = 0;
    std::function<void()> onUpdate;
};

class PopupHarness : public ToolkitHarness {
    // Put back after every TearDown: the fixtures over this one take doubles off to drive the
    // real windows.
    ScopedStandingDoubles standing_;

protected:
    void SetUp() override {
        ToolkitHarness::SetUp();
        savedDouble_ = GetYesNoBoxDouble();
        InstallYesNoBoxDouble(nullptr);
        popup_.onUpdate = [this] { Step(); };
        ASSERT_EQ(PushFrame(&popup_), 0);
        StartSoundLog();
    }
    void TearDown() override {
        StopSoundLog();
        popup_.layers.Clear();
        popup_.onUpdate = nullptr;
        PopFrame(&popup_);
        InstallYesNoBoxDouble(savedDouble_);
        ToolkitHarness::TearDown();
    }

    // No control on any layer animates.
    [[nodiscard]] static bool Settled() {
        const CWindowLayerSet& layers = GetWindowLayers();
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (const CCmnControl* control : layers.Layer(layer))
                if (control->IsBusy()) return false;
        return true;
    }

    void Script(std::vector<PopupPass> passes) {
        script_.assign(passes.begin(), passes.end());
        idle_ = 0;
        wasSettled_ = false;
    }
    // A left click at a point, a right click, or a key tapped.
    static std::vector<PopupPass> LeftClick(int x, int y) {
        return {{{x, y, kMouseLeft}}, {{x, y, 0}}, {{x, y, 0}}};
    }
    static std::vector<PopupPass> RightClick() { return {{{5, 5, kMouseRight}}, {{5, 5, 0}}, {{5, 5, 0}}}; }
    // The passes of a scripted click (a right click, or a control with its window): the cursor over
    // the control's centre a pass before the press, as a hand moves it, then the click.
    template <class Click>
    static std::vector<PopupPass> ClickPasses(const Click& click) {
        if (click.right) return RightClick();
        const SViewRect r = click.control->GetAbsoluteRect();
        const int x = r.x + r.width / 2;
        const int y = r.y + r.height / 2;
        std::vector<PopupPass> passes(1, PopupPass{{x, y, 0}});
        for (const PopupPass& pass : LeftClick(x, y)) passes.push_back(pass);
        return passes;
    }
    static std::vector<PopupPass> Keys(std::vector<std::uint8_t> codes) {
        PopupPass down{{5, 5, 0}};
        PopupPass up{{5, 5, 0}};
        for (std::uint8_t code : codes) {
            down.input.keys.emplace_back(code, true);
            up.input.keys.emplace_back(code, false);
        }
        return {down, up, {{5, 5, 0}}};
    }
    static std::vector<PopupPass> Then(std::vector<PopupPass> a, const std::vector<PopupPass>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    // The layers of the frame the windows open on.
    static CWindowLayerSet& Layers() { return GetWindowLayers(); }
    [[nodiscard]] bool ScriptDone() const { return script_.empty(); }

    // The interface sounds played, in order ("Se n" lines only).
    static std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (std::string& line : TakeSoundLog())
            if (line.rfind("Se ", 0) == 0) out.push_back(std::move(line));
        return out;
    }

    ScopedBareStations stations_;
    PopupFrame popup_;

private:
    void Step() {
        // A window that waits on past its script ends with its frame, so the test fails rather
        // than hangs.
        if (script_.empty() && ++idle_ > kIdleFrames) popup_.state = kFrameQuit;
        // A window opened in this pass animates only from its first update on: settled twice.
        const bool settled = Settled();
        const bool ready = settled && wasSettled_;
        wasSettled_ = settled;
        if (script_.empty() || !ready) return;
        const PopupPass pass = script_.front();
        script_.pop_front();
        Feed(pass.input);
        if (pass.action) pass.action();
        if (pass.endFrame) popup_.state = kFrameQuit;
    }

    static constexpr int kIdleFrames = 600;
    std::deque<PopupPass> script_;
    int idle_ = 0;
    bool wasSettled_ = false;
    YesNoBoxDouble savedDouble_ = nullptr;
};

}  // namespace zorel::test
