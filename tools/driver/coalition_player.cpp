#include "tools/driver/coalition_player.h"

#include <deque>
#include <functional>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "platform/headless/input_feed.h"
#include "platform/window.h"
#include "screens/commands/rengou_sanka_win.h"
#include "screens/mapinfo/rengou_confirm_dlg.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Frames a confirmation may take before its run is ended.
constexpr int kCoalitionFrameLimit = 3000;

int g_answered = 0;

template <class T>
T* FindShownOnLayers() {
    const CWindowLayerSet& layers = GetWindowLayers();
    for (int layer = 0; layer < kWindowLayerCount; ++layer)
        for (CCmnControl* control : layers.Layer(layer))
            if (auto* found = dynamic_cast<T*>(control); found != nullptr && found->IsVisible()) return found;
    return nullptr;
}

class CCoalitionPlayer : public CPlainFrame {
public:
    void Update() override {
        if (++frames_ > kCoalitionFrameLimit) {
            gaveUp = true;
            state = kFrameQuit;
            return;
        }
        if (!passes_.empty()) {
            const std::function<void()> pass = passes_.front();
            passes_.pop_front();
            pass();
            return;
        }
        settled_ = GetWindowLayers().IsAnyControlBusy() ? 0 : settled_ + 1;
        if (settled_ < 2) return;
        settled_ = 0;
        if (const CCmnYesNoWinBase* box = FindShownOnLayers<CCmnYesNoWinBase>()) {
            Click(box->yesButton);
            return;
        }
        const CCmnSelectStageRengouSankaWinBase* window = FindShownOnLayers<CCmnSelectStageRengouSankaWinBase>();
        if (window == nullptr) return;
        const int wanted = window->notifyOnly != 0 ? kRengouSankaJoinId : kRengouSankaDeclineId;
        for (const CDlgButton& button : window->coalitionButtons.buttons)
            if (button.GetId() == wanted && button.IsVisible()) Click(button);
    }

    // The dialog did not end within the frame limit: its run was ended.
    bool gaveUp = false;

private:
    // The pointer comes to rest on the control's middle for a pass, then a left click there.
    void Click(const CCmnControl& control) {
        const SViewRect r = control.GetAbsoluteRect();
        const int x = r.x + r.width / 2;
        const int y = r.y + r.height / 2;
        passes_.push_back([x, y] {
            if (platform::Window* window = GetInputHostWindow()) platform::WindowFeed::MouseMoved(*window, x, y);
        });
        passes_.push_back([] {});
        passes_.push_back([] { platform::HeadlessInput::PushMouseButton(0, true); });
        passes_.push_back([] { platform::HeadlessInput::PushMouseButton(0, false); });
        passes_.push_back([] {});
    }

    std::deque<std::function<void()>> passes_;
    int frames_ = 0;
    int settled_ = 0;
};

}  // namespace

// The stand-in takes itself off while the real dialog runs (a captureless lambda, so nothing of it
// is touched after that) and puts itself back afterwards; the questions' stand-in steps aside too,
// so that the dialog's own box is the one clicked.
void DeclineCoalitionsThroughTheirDialog() {
    InstallRengouConfirmDouble([](SRengouConfirmParam& param) {
        InstallRengouConfirmDouble(nullptr);
        const YesNoBoxDouble questions = GetYesNoBoxDouble();
        InstallYesNoBoxDouble(nullptr);
        CCoalitionPlayer player;
        if (PushFrame(&player) == 0) {
            (void)RunRengouConfirmDlg(param);
            PopFrame(&player);
            if (!player.gaveUp) ++g_answered;
        }
        InstallYesNoBoxDouble(questions);
        DeclineCoalitionsThroughTheirDialog();
    });
}

int CoalitionDialogsAnswered() { return g_answered; }
