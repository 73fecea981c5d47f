// The player of a new game in tests: the government office that the opening sends a serving
// officer into first is left by a click on its leave button once the office stands still (its
// entry has played the opening), as the headless driver's player leaves it. While the office is
// up, a message the window waits on is read on and a one-time help is closed on its button, so a
// test that keeps the real message window (no yes-answers) meets the opening read through and its
// own messages unanswered. The click goes through the layers' own dispatch, from
// a probe on the top layer while the office is up, so it needs neither a window nor sizes.
// While it lives it chains itself in front of the frame services' window-message handler; a test
// whose services the game puts in place itself calls Step once a frame.
//
// For tests that link the game.
#pragma once

#include "app/frame_services.h"
#include "screens/commands/command_ids.h"
#include "screens/commands/gov_office_win.h"
#include "tests/support/list_player_hooks.h"
#include "ui/system/help_dlg.h"
#include "ui/system/message_win.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

class ScopedOfficePlayer {
public:
    ScopedOfficePlayer() {
        probe_.owner = this;
        Arm();
    }
    ~ScopedOfficePlayer() {
        Unprobe();
        frame_services::FrameServices services = frame_services::GetFrameServices();
        if (services.handleOneWindowMessage == &OnFrame) services.handleOneWindowMessage = saved_;
        frame_services::InstallFrameServices(services);
        if (Current() == this) Current() = nullptr;
    }
    ScopedOfficePlayer(const ScopedOfficePlayer&) = delete;
    ScopedOfficePlayer& operator=(const ScopedOfficePlayer&) = delete;

    // Again after a fixture's set-up that put its own frame services in place.
    void Arm() {
        Current() = this;
        frame_services::FrameServices services = frame_services::GetFrameServices();
        if (services.handleOneWindowMessage == &OnFrame) return;
        saved_ = services.handleOneWindowMessage;
        services.handleOneWindowMessage = &OnFrame;
        frame_services::InstallFrameServices(services);
    }

    // Once a frame: the probe goes up with the office and down after it.
    void Step() {
        if (GetCurrentOfficeWin() == nullptr) {
            settled_ = 0;
            Unprobe();
            return;
        }
        CWindowLayerSet& layers = GetWindowLayers();
        if (probeLayers_ != &layers) {
            Unprobe();
            layers.AddView(&probe_);
            probeLayers_ = &layers;
        }
        settled_ = AnyBusy(layers) ? 0 : settled_ + 1;
    }

    // The clicks on the leave button so far, and the office's messages read and helps closed.
    int left = 0;
    int read = 0;
    int helpsClosed = 0;

    // Set while a scene plays an office it entered itself: no office is left for it.
    static bool& Held() {
        static bool held = false;
        return held;
    }

private:
    class Probe : public CCmnControl {
    public:
        Probe() {
            layer = kWindowLayerCount - 1;
            SetId(-1);
            SetVisible(true);
            SetEnabled(true);
        }
        void Input() override {
            if (owner != nullptr) owner->Click();
        }
        ScopedOfficePlayer* owner = nullptr;
    };

    static ScopedOfficePlayer*& Current() {
        static ScopedOfficePlayer* current = nullptr;
        return current;
    }
    static bool AnyBusy(const CWindowLayerSet& layers) {
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (const CCmnControl* control : layers.Layer(layer))
                if (control->IsBusy()) return true;
        return false;
    }
    static void OnFrame() {
        ScopedOfficePlayer* self = Current();
        if (self == nullptr) return;
        if (self->saved_ != nullptr) self->saved_();
        self->Step();
    }
    void Unprobe() {
        if (probeLayers_ == nullptr) return;
        probeLayers_->RemoveView(&probe_);
        probeLayers_ = nullptr;
    }
    static CCmnControl* FindShown(int id) {
        CWindowLayerSet& layers = GetWindowLayers();
        for (int layer = 0; layer < kWindowLayerCount; ++layer)
            for (CCmnControl* control : layers.Layer(layer))
                if (control->GetId() == id && control->IsVisible() && control->IsEnabled()) return control;
        return nullptr;
    }
    // In the office's mouse dispatch, two passes after it stood still: a help shown is closed, a
    // message waiting is read on, and then the office is left.
    void Click() {
        if (Held() || settled_ < 2 || GetCurrentOfficeWin() == nullptr) return;
        if (CCmnControl* close = FindShown(kHelpCloseId)) {
            settled_ = 0;
            ++helpsClosed;
            ClickListPlayerControl(*close);
            return;
        }
        CMessageWin& message = GetMessageWin();
        if (message.IsVisible() && message.IsActive()) {
            settled_ = 0;
            ++read;
            GetWindowLayers().activated = &message;
            return;
        }
        if (CCmnControl* leave = FindShown(cmdid::kOfficeLeave)) {
            settled_ = 0;
            ++left;
            ClickListPlayerControl(*leave);
        }
    }

    Probe probe_;
    CWindowLayerSet* probeLayers_ = nullptr;
    void (*saved_)() = nullptr;
    int settled_ = 0;
};

}  // namespace zorel::test
