// The officer editor's top window, reached from the start menu: the historical officers' faces,
// the registered officers' menu, and back to the start menu.
#pragma once

#include "setup/setup_paint.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/window.h"

inline constexpr int kEditTopHistoricalButton = 2912;
inline constexpr int kEditTopRegisteredButton = 2913;
inline constexpr int kEditTopBackButton = 2914;
inline constexpr int kEditTopGuide = 111;

class CBushouEditWin : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Draw() override;
    // A right click or Escape presses the back button.
    void Input() override;
    // Until back (or the end of the frame); each menu runs while this window steps aside.
    bool RunLoop();

    SWinBack9 plate;
    CSetupCmdButton commands[2];
    CImageButton back;
};

// The editor from the start menu's choice: the top window built, opened, run and closed. False
// (it starts no game).
bool RunBushouEdit();

// For tests: a stand-in run in place of the editor (null: the editor runs).
using BushouEditDouble = void (*)();
void InstallBushouEditDouble(BushouEditDouble stand);
