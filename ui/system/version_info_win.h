// The version window of the system menu: the program's version line and title pictures, and one
// button labelled with the maker's web address that opens the page in the user's browser (an
// error box when that cannot be done). The address is a setting of the build. Main thread only.
#pragma once

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/fade_filter.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kVersionWinWidth = 420;
inline constexpr int kVersionWinHeight = 378;
inline constexpr int kVersionWebButtonId = 3220;
inline constexpr int kVersionCloseId = 3222;
inline constexpr int kVersionGuide = 88;
inline constexpr const char* kVersionNumber = "1.0.1.0";
inline constexpr const char* kWebPageError = "Error.\nURL Not Open.";

// The maker's web address the build was configured with.
[[nodiscard]] const char* GetMakerWebAddress();

class CVersionInfoWinBase : public CCmnWindow {
public:
    void Open() override;
    void Close() override;
    void Draw() override;
    // A right click: sound 2 and the window is the decided control.
    void Input() override;
    // One pass a frame: the web button opens the page and the loop goes on; the close button or
    // a right click end it. False only when the frame loop ends it.
    bool Run();
    bool RunLoop() { return Run(); }
    // Opens the address in the browser; when that cannot be done, the error box over a filter of
    // the window's own. True when the browser was started.
    bool OpenWebPage();

    CStringButton webButton;
    CCmnButtonSet closeButtons;
    CFilter errorFilter;
    SWinBack9 back;
    CTextLabel versionLine;
    CPrimStretch9 pictureFrame;
    CPrimSprt sprites[3];
    char versionText[32] = {};
};

class CVersionInfoWin : public CCmnAnimeWindowWithFilter<CVersionInfoWinBase> {
public:
    // The filter and caption this run showed go again only when the loop returns false.
    bool RunModal() { return RunModalUntilFalse(); }
};

// Builds, opens, runs and closes the window; its loop's result.
bool RunVersionInfoWin();
