/*
 * Switches the main screen's window layers as one group and guards the still pictures and fades
 * that go with them. A running battle is held before its layers go off and released only after
 * they are back on. The battle is looked up afresh at both ends, since it may be absent or not in
 * its running state.
 */
#include "command/main_screen_layers.h"

#include <array>

#include "app/field_operate.h"
#include "app/app_main.h"
#include "battle/war_field.h"
#include "battle/war_mode.h"
#include "ui/system/still_bg_win_mgr.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kLastStillBackground = 32;
constexpr std::uint32_t kMainScreenFade = 30;

// The running battle's controller, or null.
CWarMode* RunningBattle() {
    CWarMode* mode = GetWarMode();
    return mode != nullptr && mode->state == kWarStateRun ? mode : nullptr;
}

// A fade waits for its end, so none is started once the game or the strategy loop is on its way
// out.
bool FadesAllowed() { return !IsQuitRequested() && StrategyLoopMode < kLoopLeave; }

}  // namespace

void ShowMainScreenLayers(bool on, bool wait) {
    if (CWarMode* battle = RunningBattle(); battle != nullptr && !on) {
        ++battle->holdCounter;
        battle->holdFlag = 1;
        if (CWarField* root = GetWarField(); root != nullptr) ResetWarFieldWindows(root);
    }
    const std::array<SLayerSwitch, 5> layers = {
        {{7, on, false}, {8, on, false}, {3, on, false}, {2, on, false}, {1, on, false}}};
    GetWindowLayers().SetLayersActive(layers.data(), static_cast<int>(layers.size()), wait, false);
    if (CWarMode* battle = RunningBattle(); battle != nullptr && on) {
        battle->holdFlag = 0;
        // The test for 0 keeps a show without an earlier hide in this battle from driving the
        // counter negative.
        if (battle->holdCounter > 0) --battle->holdCounter;
    }
}

void ShowMainScreenLayersCallback(int /*ignored*/) { ShowMainScreenLayers(true, false); }
void HideMainScreenLayersCallback(int /*ignored*/) { ShowMainScreenLayers(false, false); }

void SwitchStillBackground(int id, void (*hook)(int)) {
    if (hook != nullptr) hook(id);
    // The cast turns a negative id into a very large number, so one comparison covers both ends:
    // 32 pushes, while 33 and -1 pop.
    if (static_cast<unsigned>(id) <= static_cast<unsigned>(kLastStillBackground)) {
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PushBackground(id, 0);
    } else {
        if (CStillBgWinMgr* stills = GetStillBgWinMgr()) (void)stills->PopBackground();
    }
}

void FadeInMainScreen() {
    if (FadesAllowed()) FadeInScreenAndWait(kMainScreenFade);
}

void FadeOutMainScreen() {
    if (FadesAllowed()) FadeOutScreenAndWait(kMainScreenFade);
}
