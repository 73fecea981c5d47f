#include "tools/driver/coalition_player.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <deque>
#include <functional>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "data/game.h"
#include "platform/headless/input_feed.h"
#include "platform/window.h"
#include "rules/diplomacy_records.h"
#include "rules/force_relations.h"
#include "rules/player.h"
#include "screens/commands/rengou_sanka_win.h"
#include "screens/mapinfo/rengou_confirm_dlg.h"
#include "ui/system/yes_no_box.h"
#include "ui/toolkit/input_state.h"
#include "turn/coalitions.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Frames a confirmation may take before its run is ended.
constexpr int kCoalitionFrameLimit = 3000;
// The set-up option of the game's level, and the easy level.
constexpr std::size_t kLevelOption = 0;
constexpr std::uint8_t kEasyLevel = 0;
// The staged mark of a broken agreement lasts the day.
constexpr int kMarkDays = 1;
// The fewest forces that band together.
constexpr std::size_t kCoalitionMembers = 3;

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

void StageCoalitionInvitation() {
    CGame& game = GetGameData();
    if (game.state.coalitionTargetForce < CForce::kCount || g_answered > 0) return;
    const int pf = GetPlayerForceId();
    const int today = static_cast<int>(game.GetDayCount());
    if (game.state.option[kLevelOption] != kEasyLevel) {
        game.state.option[kLevelOption] = kEasyLevel;
        std::printf("coalition staging from day %d: easy level\n", today);
    }
    // Of the forces that the player's would band against, the one with the most such forces.
    CForce* marked = nullptr;
    std::size_t most = 0;
    for (CForce& force : game.forces) {
        if (force.id >= CForce::kCount || force.id == pf || !force.HasRuler() || GetForceBrokeFaithUntilDay(force) > today) continue;
        const std::vector<int> members = ListCoalitionMembersAgainst(force.id);
        if (members.size() < kCoalitionMembers || std::find(members.begin(), members.end(), pf) == members.end()) continue;
        if (members.size() > most) {
            most = members.size();
            marked = &force;
        }
    }
    if (marked == nullptr) return;
    SetForceBrokeFaithUntilDay(*marked, today + kMarkDays);
    const int asked = g_answered;
    ProcessCoalitions();
    std::printf("coalition staged on day %d: force %d marked for a broken agreement, %zu forces against it: ", today,
                marked->id, most);
    if (game.state.coalitionTargetForce != marked->id) {
        std::printf("none formed\n");
        return;
    }
    int members = 0;
    for (const CForce& force : game.forces) members += force.id < CForce::kCount && IsCoalitionMember(force) ? 1 : 0;
    const CForce* own = pf >= 0 && pf < CForce::kCount ? &game.forces[static_cast<std::size_t>(pf)] : nullptr;
    std::printf("formed by %d forces, leader %d; the player %s, %s\n", members, game.state.coalitionLeaderForce,
                g_answered > asked ? "asked in the dialog" : "not asked",
                own != nullptr && IsCoalitionMember(*own) ? "his force joined" : "his force stands aside");
}
