#include "dialogs/naisei_kekka_dlg.h"

#include "app/frame_services.h"
#include "app/run_frame.h"
#include "render/view_module.h"
#include "rules/player.h"
#include "sound/sound_entry.h"
#include "ui/provisional_dialog_template.h"
#include "ui/system/filter_win_mgr.h"
#include "ui/toolkit/window_layers.h"

namespace {

constexpr int kVoiceResult = 121;

void StartRamps(CFilterWinMgr& manager, bool in) {
    if (in)
        manager.StartPanelsShow();
    else
        manager.StartPanelsHide();
}

}  // namespace

CNaiseiKekkaDlgBase::CNaiseiKekkaDlgBase() {
    for (std::size_t i = 0; i < displays.size(); ++i) {
        displays[i].index = static_cast<int>(i);
        displays[i].log = &resetLog;
    }
}

bool CNaiseiKekkaDlgBase::RunModal() {
    CFilterWinMgr* manager = GetFilterWinMgr();
    const bool filterWasShown = manager != nullptr && manager->IsVisible();
    if (manager != nullptr && !filterWasShown) {
        manager->SetVisible(true);
        StartRamps(*manager, true);
    }
    const int channel = PlayOfficerVoice(kVoiceResult, data.actor, GetPlayerBushouId(), nullptr);
    voiceHandle = channel >= 0 ? channel + 1 : 0;

    CWindowLayerSet& layers = GetWindowLayers();
    for (;;) {
        layers.UpdateMouse();
        HandleCurrentModuleInput();
        if (RunFrame() != 0) break;
        const CCmnControl* pressed = layers.pressed;
        if (pressed == this) break;
        if (busy == 0 && pressed != nullptr && pressed->GetId() == kNaiseiKekkaCloseId) break;
    }
    if (filterWasShown) {
        // The display stays as it is for the caller, but the voice must not outlive the dialog.
        if (voiceHandle != 0) {
            StopVoice(1u << (voiceHandle - 1), 0);
            voiceHandle = 0;
        }
        return false;
    }
    ResetDisplay();
    if (manager != nullptr) {
        StartRamps(*manager, false);
        while (pendingAnimations != 0 && RunFrame() == 0) {
        }
        manager->SetVisible(false);
    }
    return false;
}

void CNaiseiKekkaDlgBase::ResetDisplay() {
    for (const SNaiseiKekkaDisplay& display : displays) display.Reset();
    animScale = 100.0f;
    animA = {1, 0, 30, 0};
    animAlpha = 1.0f;
    animB = {0, 0, 6};
    if (voiceHandle != 0) {
        StopVoice(1u << (voiceHandle - 1), 0);
        voiceHandle = 0;
    }
}

void RunNaiseiKekkaWindow(const SNaiseiKekkaData& data) {
    SNaiseiKekkaData copy = data;
    (void)ProvisionalRunCommandDialog("CNaiseiKekkaDlgBase", &copy);
}
