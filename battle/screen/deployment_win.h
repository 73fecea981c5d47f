// The window of the deployment phase at the start of a battle, while the player places his units:
// one button that ends the deployment after a yes/no question. While it is open every unit plate
// shows in its full style; the player's own plate setting returns when it closes. Main thread only.
#pragma once

#include <cstdint>

#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/window.h"

inline constexpr int kDeploymentButtonSet = 1512;
inline constexpr int kDeploymentEndButton = 1513;
inline constexpr int kDeploymentQuestion = 12925;

class CBattleButaiSetWin : public CCmnWindow {
public:
    CBattleButaiSetWin();
    void Open() override;
    void Close() override;
    void Update() override;
    // A click on the end button asks whether to end the deployment; the answer is kept.
    void Input() override;
    void Relayout() override;
    [[nodiscard]] bool IsOpen() const { return IsVisible(); }

    CCmnButtonSet buttons;
    // Nonzero once the player confirmed the end.
    std::uint8_t answer = 0;
    // The button takes clicks (the battle root clears it while units are picked).
    std::uint8_t enabled = 1;
    std::uint8_t savedSetting = 0;

private:
    void PlaceButtons();
};
