#include "tools/driver/order_pick.h"

#include <cstdio>
#include <deque>
#include <functional>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "command/development_commands.h"
#include "dialogs/cmd_dlg_base.h"
#include "dialogs/dev_order_dlg.h"
#include "march/target_func.h"
#include "platform/headless/input_feed.h"
#include "platform/window.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "screens/commands/force_command_table.h"
#include "screens/commands/select_city_win.h"
#include "screens/strategy_screen.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kOrderPickFrameLimit = 3000;
// The government office's commerce entry.
constexpr int kOrderPickCommerce = 178;

// The frames of the order's run: once nothing animates for two frames, the player's next move
// for the step the dialog stands at; a run that does not end within the limit ends its frame.
class OrderPickFrames : public CPlainFrame {
public:
    void Update() override {
        if (++frames_ > kOrderPickFrameLimit) {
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
        Decide();
    }

    // What the dialog held when it took OK.
    int city = -1;
    int officer = -1;
    int amount = 0;
    int steps = 0;

private:
    void Decide() {
        // The city choice on the map: the first candidate, as a click on its plate.
        if (g_SelectCityWin != nullptr && GetStrategyWinMgr().m_TargetPickActive) {
            if (!g_SelectCityWin->candidates.empty()) {
                const int id = g_SelectCityWin->candidates.front()->id;
                GetStrategyWinMgr().AddClickedTarget(STargetRef::Place(GetPlaceFunc(static_cast<std::uint32_t>(id))));
            }
            return;
        }
        auto* dialog = dynamic_cast<CCmdDevOrderDlg*>(g_CmdDlgTop);
        if (dialog == nullptr || !dialog->IsVisible()) return;
        switch (dialog->DialogStep()) {
        case 1: Click(*dialog->workTarget.row.buttons[0]); break;
        case 2: Click(dialog->officerList.buttons[CDevOrderOfficerList::kFirstShown]); break;
        case 3:
            if (const CCmdDevelopmentParam* candidate = dialog->Candidate()) {
                city = candidate->city;
                officer = candidate->Worker();
                amount = candidate->amount;
                steps = candidate->steps;
            }
            Click(dialog->buttonSet.buttons[0]);
            break;
        default: break;
        }
    }

    // The pointer comes to rest on the control, then a left click at its centre.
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

    int frames_ = 0;
    int settled_ = 0;
    std::deque<std::function<void()>> passes_;
};

}  // namespace

bool RunScriptedCommerceOrder(std::string* report) {
    OrderPickFrames frames;
    if (PushFrame(&frames) != 0) return false;
    const EForceRun run = RunForceCommand(kOrderPickCommerce);
    PopFrame(&frames);
    const CBushou* worker = FindBushou(frames.officer);
    const int letter = worker != nullptr ? worker->ninmujouId : -1;
    const bool given = run == EForceRun::kRan && letter >= 0;
    char line[160];
    if (given) {
        std::snprintf(line, sizeof line, "commerce order given in its dialog: city %d, officer %d, amount %d, %d steps, letter %d",
                      frames.city, frames.officer, frames.amount, frames.steps, letter);
    } else {
        std::snprintf(line, sizeof line, "commerce order not given (%s)",
                      run == EForceRun::kNoCity ? "no city" : run == EForceRun::kRan ? "no letter" : "cancelled");
    }
    *report = line;
    return given;
}
