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

// What the top window and the historical officers' menu share: two command buttons at (326, 195)
// and (326, 298) over the window back at (268, 120) 464 x 288, and back at (438, 568).
class CEditorCommandWin : public CCmnWindow {
public:
    void Draw() override;
    // A right click or Escape presses the back button.
    void Input() override;

    SWinBack9 plate;
    CSetupCmdButton commands[2];
    CImageButton back;

protected:
    // The guide shown, the centred window opened with its id, back and the two commands (their
    // ids from firstId, their labels system texts) on the layer, enabled.
    void OpenCommands(int guide, int windowId, int backId, int firstId, const int (&texts)[2]);
    // The commands and back taken off the layers.
    void CloseCommands();
};

class CBushouEditWin : public CEditorCommandWin {
public:
    void Open() override;
    void Close() override;
    // Until back (or the end of the frame); each menu runs while this window steps aside.
    bool RunLoop();
};

// The editor from the start menu's choice: the top window built, opened, run and closed. False
// (it starts no game).
bool RunBushouEdit();

// For tests: a stand-in run in place of the editor (null: the editor runs).
using BushouEditDouble = void (*)();
void InstallBushouEditDouble(BushouEditDouble stand);
