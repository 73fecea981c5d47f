// The help dialog: one help topic shown page by page (its title, the page's text on a plate and
// one or two pictures of the help picture pack), with the page switch and a close button; and
// ShowHelpOnce, which shows a topic the first time the game reaches a situation that has one.
// Seeing a topic marks it in the system data's play options. Main thread only.
#pragma once

#include <cstdint>

#include "ui/prims/prim.h"
#include "ui/prims/prim_stretch.h"
#include "ui/sprites/painter_common.h"
#include "ui/system/fade_filter.h"
#include "ui/system/help_once.h"
#include "ui/system/help_tables.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/text_label.h"
#include "ui/toolkit/window.h"

inline constexpr int kHelpDialogWidth = 920;
inline constexpr int kHelpDialogHeight = 530;
inline constexpr int kHelpDialogLayer = 13;
inline constexpr int kHelpOnceLayer = 15;
inline constexpr int kHelpCloseId = 3079;
inline constexpr int kHelpPreviousId = 3076;
inline constexpr int kHelpNextId = 3077;
inline constexpr int kHelpTextBytes = 600;

class CHelpInfoDlgBase : public CCmnWindow {
public:
    CHelpInfoDlgBase() { layer = kHelpDialogLayer; }
    // The topic, marked seen; its pages (at most 15) and the first of them.
    void SetTopic(int newTopic);
    void Open() override;
    void Close() override;
    void Draw() override;
    // A right click or Escape: sound 2 and a close request.
    void Input() override;
    // RunHelpDlgLoop: one pass a frame until the dialog is closed or the frame loop ends.
    bool RunLoop();

    // The page shown, kept within the topic's pages.
    void SetPageIndex(int page);

    std::int32_t topic = -1;
    const SHelpPage* pages[kHelpMaxTopicPages] = {};
    std::int32_t pageCount = 0;
    std::int32_t currentPage = 0;
    bool screenCentred = false;
    char text[kHelpTextBytes] = {};
    CCmnButtonSet closeButtons;
    CPageKirikaeButtonSet pageSwitch;
    CTextLabel pageText;
    CFilter filter;
    SWinBack9 back;
    CPrimStretch9 plate;
    CPrimStretch3 separator;
    CTextLabel title;
    CPrimSprt pictures[2];
    CPrimStretch9 pictureFrames[2];
    CPrimSprt arrow;
    // What the last draw showed: each picture (with its frame) and the arrow between two.
    bool pictureShown[2] = {};
    bool arrowShown = false;

private:
    bool closeRequested_ = false;
};

using CHelpInfoDlg = CCmnAnimeWindowWithFilter<CHelpInfoDlgBase>;

// The topic's dialog run over the dimming filter (the help list's way in). The topic is marked
// seen.
void RunHelpDialog(int topic);
