// Stand-in until the command menus are built: the sub-command window of a command family (215
// council, 216 domestic, 217 military, 218 military with privileges, 219 personnel, 220
// stratagem, 221 diplomacy). Its loop records "SubCommandWindow <family>" in the call log and
// runs frames until a control is clicked (the click stays captured for its caller) or the frame
// ends; it shows no commands and, once opened, blocks no control below it. Main thread only.
#pragma once

#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/window.h"

class CProvisionalSubCmdWin : public CCmnWindow {
public:
    bool RunLoop();

    int family = -1;
};

class CBtnSubCmdWin : public CCmnAnimeWindow<CProvisionalSubCmdWin> {};
