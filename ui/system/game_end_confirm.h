// The box that asks whether to end the game: the only way the program quits. The window's close,
// the system menu and the setup flow all run QuitConfirm. It looks like the yes/no box but sits on
// the top layer over a dimmed backdrop and has its own text.
#pragma once

#include "ui/system/yes_no_box.h"

inline constexpr int kGameEndYesId = 6;
inline constexpr int kGameEndNoId = 7;
inline constexpr int kGameEndLayer = 18;

class CGameEndConfirm : public CCmnWindow {
public:
    CGameEndConfirm();
    void Open() override;
    void Close() override;
    void Draw() override;
    void Input() override;

    CImageButton yesButton;
    CImageButton noButton;
    SPopupBoxLook look;
    CTextLabel label;
    CFilter filter;
};

// The modal loop: yes, no, or no answer when the frame loop ended it.
[[nodiscard]] EBoxAnswer RunGameEndConfirmLoop();
// Builds, runs and takes down the box and carries out the answer; true when the player chose to
// quit (the screen then goes black, the sound stops and quit is requested).
bool QuitConfirm();
// From the box's open to its close.
[[nodiscard]] bool IsQuitConfirmOpen();
