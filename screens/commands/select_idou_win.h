// The move's selection window: while the player picks where his officer goes, a cancel button
// (control 391) stands at the selection windows' anchor and the key guide on the window's layer
// tells how to pick; the pick is the move destination pick. A selection of kind 34 on the
// selections' base, built on the move command's stack for one pick. Main thread only.
#pragma once

#include <vector>

#include "march/target_ref.h"
#include "screens/commands/select_stage_base.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"
#include "ui/toolkit/marker_strings.h"

class CCmnSelectIdouWinBase : public CCmnSelectStageWinBase {
public:
    CCmnSelectIdouWinBase();
    // Closed first when still open.
    ~CCmnSelectIdouWinBase() override;
    CCmnSelectIdouWinBase(const CCmnSelectIdouWinBase&) = delete;
    CCmnSelectIdouWinBase& operator=(const CCmnSelectIdouWinBase&) = delete;

    // The base opened; the button set at the selection anchor with only its cancel button (391)
    // shown, registered and kept by the screen as the selection's buttons; the key guide showing
    // system text 124 on the window's layer. Nothing while another selection is open.
    void Open() override;
    // The key guide off its layer (the frame's references to it dropped), the button set
    // unregistered and forgotten by the screen, the base closed. Nothing unless open.
    void Close() override;
    // The move destination pick into the pick list; false without one.
    bool RunPick() override;
    // Per frame: system text 125 while the screen's panel control has the focus, else 126 at
    // zoom level 5 and 124 at any other.
    void Update() override;

    CCmnButtonSet buttons;
    CKeyGuideString keyGuide;
    // The system text the key guide shows (-1 while closed).
    int keyGuideText = -1;

private:
    void ShowGuide(int text);
};

class CCmnSelectIdouWin : public CCmnAnimeWindowSelectStage<CCmnSelectIdouWinBase> {};

// Whether the map screen's plate of a place (a city, town or gate) or an army is free of the
// selection lock.
[[nodiscard]] bool IsPlaceWindowUnlocked(int place);
[[nodiscard]] bool IsArmyWindowUnlocked(int army);
