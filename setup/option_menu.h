// The start menu's options: a small menu of the play settings and the music list, each run in
// its settings window and, when confirmed, written with the system data. The menu stays until its
// back button.
#pragma once

#include "setup/setup_paint.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

inline constexpr int kOptionPlayConfigButton = 10000;
inline constexpr int kOptionMusicButton = 10001;
inline constexpr int kOptionBackButton = 10002;
inline constexpr int kOptionCaptionGuide = 132;
inline constexpr int kOptionPlayConfigText = 1140;
inline constexpr int kOptionMusicText = 1508;

inline constexpr int kOptionChoicePlayConfig = 0;
inline constexpr int kOptionChoiceMusic = 1;
inline constexpr int kOptionChoiceBack = 2;

class COptionMenuSelDlg : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Draw() override;
    // A right click or the cancel key presses the back button.
    void Input() override;
    // The menu's loop: 0 play settings, 1 music list, 2 back (or the end of the frame).
    [[nodiscard]] int Run();

    SWinBack9 plate;
    CSetupCmdButton commands[2];
    CImageButton back;
};

// The option menu; true when a loaded game is pending once it is left.
[[nodiscard]] bool RunOptionMenu();

// Test hook: the two settings windows' answers instead of the windows themselves (null: the
// windows run).
struct SOptionWindows {
    bool (*playConfig)() = nullptr;
    bool (*music)() = nullptr;
};
void SetOptionWindows(const SOptionWindows& windows);
