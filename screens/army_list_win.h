// The army list of the strategic map: a strip of buttons at the bottom left, one for each army
// that takes its orders from the player (officers on a journey of their own left out), fifteen at
// a time with a bar beyond fifteen. A click moves the map camera to the army. While no army is
// under the player's orders the strip is hidden. The plates read the army under the pointer from
// its rows. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/instances/army_strip.h"
#include "ui/toolkit/window.h"

inline constexpr int kGunzeiListLayer = 3;
inline constexpr int kGunzeiListWidth = 648;
inline constexpr int kGunzeiListHeight = 44;

class CGunzeiListWinBase : public CCmnWindow {
public:
    // On its layer from the start: the animated forms put their transform pair on the window's
    // layer as they are set up.
    CGunzeiListWinBase() { layer = kGunzeiListLayer; }
    // The screen's set-up: placed, opened on its layer and hidden until the first update finds
    // an army; the strip set up with the player's armies.
    bool Init();
    void Open() override;
    void Close() override;
    // Each frame while shown: the player's armies walked afresh into the strip, which hides
    // without one.
    void Update() override;
    void Relayout() override;
    // The rows emptied.
    void ClearRows();
    // The strip's decided army: the camera goes to it.
    void OnArmyClicked();

    CArmyStrip strip;
    // The armies of the strip, the row under the pointer and the row last decided (-1 none).
    std::vector<int> rows;
    int highlightedRow = -1;
    int currentRow = -1;
    // How often a plate acted on the current row's army.
    int rowOperation = 0;
    std::uint8_t keepClosed = 0;

private:
    [[nodiscard]] static std::vector<int> ListPlayerArmies();
    void Place();
    bool stripOn_ = false;
};
