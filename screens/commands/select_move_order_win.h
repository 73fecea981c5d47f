// The map selections of the move order (officers sent between the force's cities) and of the
// redistribution (gold and food shared out between cities). The command's dialog steps aside and
// its own pick functions do the work while the player clicks cities on the map; these windows only
// frame that: the selection kind, the two dialog buttons at the bottom, a side control (the move
// order's restore button, the redistribution's remaining-supplies pane) and a key guide. The move
// order also takes the camera far out over the map and puts it back at once at the end. Built on
// their dialog's stack; main thread only.
#pragma once

#include "screens/commands/select_move_order_pane.h"
#include "screens/commands/select_stage_base.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/marker_strings.h"

class CCmnSelectStageIdouMeireiWinBase : public CCmnSelectStageWinBase {
public:
    CCmnSelectStageIdouMeireiWinBase();
    // Closed first when still open.
    ~CCmnSelectStageIdouMeireiWinBase() override { CCmnSelectStageIdouMeireiWinBase::Close(); }
    CCmnSelectStageIdouMeireiWinBase(const CCmnSelectStageIdouMeireiWinBase&) = delete;
    CCmnSelectStageIdouMeireiWinBase& operator=(const CCmnSelectStageIdouMeireiWinBase&) = delete;

    // The base opens; the dialog buttons 796 and 797, the restore button 799 and the hidden key
    // guide are put up and kept by the screen; the caption's third system button is shown; the
    // camera's state is kept and the camera moves out over the map (500 steps). Nothing while
    // another selection is open.
    void Open() override;
    // The camera back at once; the screen forgets the controls, they come off their layers, and
    // the base closes. Nothing unless this window is open.
    void Close() override;

    CCmnButtonSet buttonSet;
    CCmnIchiranKirikaeInitializeButtonSet sideSet;
    CKeyGuideString keyGuide;
    CCameraSnapshot snapshot;
};

class CCmnSelectStageSaibunpaiWinBase : public CCmnSelectStageWinBase {
public:
    CCmnSelectStageSaibunpaiWinBase();
    ~CCmnSelectStageSaibunpaiWinBase() override { CCmnSelectStageSaibunpaiWinBase::Close(); }
    CCmnSelectStageSaibunpaiWinBase(const CCmnSelectStageSaibunpaiWinBase&) = delete;
    CCmnSelectStageSaibunpaiWinBase& operator=(const CCmnSelectStageSaibunpaiWinBase&) = delete;

    // The base opens; the dialog buttons 829 and 830, the remaining-supplies pane and the hidden
    // key guide are put up, the first two kept by the screen. Nothing while another selection is
    // open.
    void Open() override;
    // The controls off their layers and forgotten by the screen; the base closes.
    void Close() override;

    CCmnButtonSet buttonSet;
    CInfoNokoriBusshiButtonSet pane;
    CKeyGuideString keyGuide;
};
