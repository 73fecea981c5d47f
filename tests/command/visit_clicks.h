// Clicks the visit window's buttons as the player does, one a pass of its loop: a control on the
// top layer whose input presses the next scripted button of the shown visit window. A script run
// out presses the leave-taking, so a visit never waits for ever.
#pragma once

#include <deque>
#include <vector>

#include "screens/commands/visit_window.h"
#include "ui/toolkit/window_layers.h"

namespace zorel::test {

class VisitClicks : public CCmnControl {
public:
    void Start(std::vector<int> ids) {
        Stop();
        script_.assign(ids.begin(), ids.end());
        pressed_.clear();
        shown_.clear();
        enabled_.clear();
        SetId(-1);
        layer = kWindowLayerCount - 1;
        SetVisible(true);
        GetWindowLayers().AddView(this);
    }
    void Stop() { GetWindowLayers().RemoveView(this); }
    // The buttons pressed, in order, and the buttons the window showed at each press.
    [[nodiscard]] const std::vector<int>& Pressed() const { return pressed_; }
    [[nodiscard]] const std::vector<std::vector<int>>& ShownAtPress() const { return shown_; }
    // Of those, the ones enabled.
    [[nodiscard]] const std::vector<std::vector<int>>& EnabledAtPress() const { return enabled_; }

    void Input() override {
        CHoumonMainWinBase* window = ShownWindow();
        if (window == nullptr) return;
        const int id = script_.empty() ? kLeaveButton : script_.front();
        if (!script_.empty()) script_.pop_front();
        pressed_.push_back(id);
        std::vector<int> shown;
        std::vector<int> enabled;
        for (const CMainCmdButton& button : window->buttons) {
            if (button.visible == 0) continue;
            shown.push_back(button.GetId());
            if (button.IsEnabled()) enabled.push_back(button.GetId());
        }
        shown_.push_back(shown);
        enabled_.push_back(enabled);
        GetWindowLayers().PressControl(window->Button(id));
    }

private:
    static constexpr int kLeaveButton = 298;
    static CHoumonMainWinBase* ShownWindow() {
        for (CCmnControl* control : GetWindowLayers().Layer(kVisitWindowLayer))
            if (auto* window = dynamic_cast<CHoumonMainWinBase*>(control); window != nullptr && window->IsVisible())
                return window;
        return nullptr;
    }
    std::deque<int> script_;
    std::vector<int> pressed_;
    std::vector<std::vector<int>> shown_;
    std::vector<std::vector<int>> enabled_;
};

}  // namespace zorel::test
