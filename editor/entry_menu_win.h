// The registered officers' menu: seven commands and the plate that counts the slots in use.
#pragma once

#include <array>

#include "editor/entry_menu.h"
#include "setup/setup_paint.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kEntryMenuWindowId = 2941;
inline constexpr int kEntryMenuFirstButton = 2942;
inline constexpr int kEntryMenuBackButton = 2949;
inline constexpr int kEntryMenuGuide = 114;

// "%d/150" under the commands.
class CRegistrationBushouNumWindow : public CCmnWindow {
public:
    void Draw() override;

    CPrimStretch9 plate;
    CTextLabel label;
    CTextLabel number;
    int count = 0;
};

class CRegistrationBushouEditMenuWin : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Draw() override;
    // A right click or Escape presses the back button.
    void Input() override;
    // Until back (or the end of the frame).
    bool RunLoop();
    // The count, the first free slot and the buttons afresh.
    void Refresh();
    void UpdateButtons();
    // The export, the two imports and the birth-year change (command 3-6), the menu stepping
    // aside while they run.
    void RunFileCommand(int command);

    SWinBack9 plate;
    std::array<CSetupCmdButton, kEntryMenuCommandCount> commands;
    CImageButton back;
    CRegistrationBushouNumWindow numPlate;
    int slotsInUse = 0;
    int firstFree = -1;
};

// Builds, opens, runs and closes the menu; the editor's random numbers are seeded first.
bool RunEntryBushouMenu();
