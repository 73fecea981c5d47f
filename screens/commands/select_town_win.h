// The town selection on the strategic map: the town winning command asks the player for one of
// its candidate towns. A click on a candidate town ends it with that town, the decide button
// ends it with the dialog's current town, a right click cancels; a town list (control 393, its
// button kept hidden) may choose the town too. While it runs every plate is locked but the
// candidate towns'. Built on its caller's stack; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "march/target_ref.h"
#include "screens/commands/select_stage_base.h"
#include "ui/toolkit/anime_window.h"
#include "ui/toolkit/button_sets.h"

class CTown;

class CCmnSelectTownWinBase : public CCmnSelectStageWinBase {
public:
    CCmnSelectTownWinBase();
    // Closed first when still open; forgets the window as the open town selection.
    ~CCmnSelectTownWinBase() override;
    CCmnSelectTownWinBase(const CCmnSelectTownWinBase&) = delete;
    CCmnSelectTownWinBase& operator=(const CCmnSelectTownWinBase&) = delete;

    // The window does nothing with the input itself.
    void Input() override {}
    // The open town selection becomes this window; the base opens; the decide button (391) and
    // the hidden list button (393) are placed and registered; the result and chosen lists are
    // emptied; the caption's third system button is shown and enabled.
    void Open() override;
    // The screen forgets the two sets, they come off their layers, the window forgets it is the
    // open town selection, and the base closes. Nothing unless this window is open.
    void Close() override;

    // The non-null towns become the candidates, the list options 0 and 1, and the pick runs
    // over this window's pick list with the candidate test and the control clicks.
    void SetCandidates(const std::vector<CTown*>& towns);
    // A town id 0-299 of a candidate: its town goes into the result and the chosen list.
    void AddChosenTown(int townId);

    // The pick: the result list holds the picked candidate town; true when it is not empty or
    // the pick loop ended with a pick.
    bool RunPick() override;
    // 391 the chosen town as the result; 393 the town list's choice; true ends the pick.
    bool OnControlClick(int controlId) override;

    CCmnButtonSet decideSet;
    CCmnIchiranKirikaeButtonSet listSet;
    std::vector<STargetRef> picks;
    std::vector<CTown*> candidates;
    // The options that set the town list's tabs.
    std::int32_t listOptionValue = -1;
    std::uint8_t listOptionFlag = 1;
    std::vector<CTown*> results;
    std::vector<CTown*> chosen;
};

// The town selection that is open; null while none is.
extern CCmnSelectTownWinBase* g_SelectTownWin;

// The accept test of the town pick: an empty pick list passes; otherwise the first picked town
// must be a candidate of the open town selection (refused without one).
[[nodiscard]] bool IsPickedTownCandidate(const std::vector<STargetRef>& picks);
// The control clicks of the open town selection; false without one.
[[nodiscard]] bool OnTownSelectControlClick(int controlId, const std::vector<STargetRef>& picks);

class CCmnSelectTownWin : public CCmnAnimeWindowSelectStage<CCmnSelectTownWinBase> {
public:
    // Every plate locked but the candidate towns', the selection run, the lock released; the
    // pick's result. The caller takes the first town of the result list (none: cancelled).
    bool Run();
};
