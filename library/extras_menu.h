// The start menu's extras: the collection window, a menu of four screens (the play records, the
// officer encyclopaedia, the event encyclopaedia and the film gallery), and the small state
// machine that runs the chosen screen and comes back to the collection until the player leaves.
// Main thread only.
#pragma once

#include <cstdint>

#include "setup/setup_paint.h"
#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

inline constexpr int kCollectionFirstButton = 3024;
inline constexpr int kCollectionEntries = 4;
inline constexpr int kCollectionCloseId = 3028;
inline constexpr int kCollectionGuide = 127;
inline constexpr int kCollectionWidth = 464;
inline constexpr int kCollectionHeight = 408;

// The driver's states; the collection window's results are the same numbers.
enum EExtrasState : int {
    kExtrasCollection = 0,
    kExtrasPlayRecords = 1,
    kExtrasOfficers = 2,
    kExtrasEvents = 3,
    kExtrasFilms = 4,
    kExtrasLeave = 6
};

// The close button's x on a screen of the width (clamped to 1024-1920): centred, 578 at 1280.
[[nodiscard]] int ExtrasCloseButtonX(int screenWidth);

class CCollectionWinBase : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Draw() override;
    // A right click or Escape: sound 2 and the window is the control that fired.
    void Input() override;
    // The loop of the open window: false when the player leaves the extras (the result is then
    // 6), true with the chosen screen in result.
    bool RunLoop();

    SWinBack9 back;
    CSetupCmdButton entries[kCollectionEntries];
    CImageButton closeButton;
    std::int32_t result = kExtrasLeave;
    std::uint8_t leave = 0;
};

class CCollectionWin : public CCmnAnimeWindowWithFilter<CCollectionWinBase> {
public:
    // A choice keeps the filter up for the screen; leaving takes it down, also when an earlier
    // choice left it up.
    bool Run() { return RunModalKeepFilter(); }
};

// Builds, opens, runs and closes the collection window; its result (1-4, or 6 to leave).
[[nodiscard]] int RunCollectionWin();

// The whole of the start menu's extras choice; returns when the player leaves or the program is
// asked to quit.
void RunExtrasMenu();

// For tests and tools: a script that stands for the player in the extras (null, the default,
// shows them).
using ExtrasMenuScript = void (*)();
void SetExtrasMenuScript(ExtrasMenuScript script);
