// The visit of the player's officer to another officer at his residence: the choice of whom to
// visit (or the pending visit target on arrival), the reception or refusal at the door over the
// residence's still picture, and the visit window whose buttons run the visit actions. Main
// thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The visit's target record, copied whole into the visit window.
struct SHoumonTarget {
    int visitor = -1;
    int target = -1;
    std::uint8_t scenePushed = 0;
    // Kept by the visit window: button 291's action not yet carried out this visit, and an
    // introduction not yet given.
    std::uint8_t action291Open = 0;
    std::uint8_t introductionOpen = 0;
    // The caller supplied the target.
    std::uint8_t preset = 0;
    int scene = -1;
    std::array<char, 101> greeting{};
};

// The scene kind is looked up for a valid pair (the introduction byte cleared for a visited
// officer of post 13); an invalid visitor resets the record.
void RefreshHoumonTarget(SHoumonTarget* record);

class CCmdHoumonExec {
public:
    void Init();
    // The streets menu's visit: choose, then the door; true when the visit window may open.
    bool Run();
    bool ChooseTarget();
    // The pending visit target taken (and cleared); false when he is no longer in the city.
    bool TakePendingTarget();
    bool TakePendingTargetQuiet();
    // True for an introduced target (the slot is kept), else whether he receives the visitor.
    bool CheckIntroduction();
    // The reception; 0 when an officer request or a story event took the visit over.
    std::uint8_t Enter();
    void TurnAway();

    std::uint8_t received = 0;
    int reason = -1;
    int introductionSlot = 3;
    SHoumonTarget record;

private:
    bool TakePending(bool quiet);
    void Greet();
};

// The visit of the streets menu (command type 247); true when the visit window ran.
bool RunHoumonStreetsCommand();
// On arrival with a pending visit (fade in first when asked), and the same from two on-map
// windows with a plain narration when the target has gone.
void RunHoumonCommand(bool fadeInFirst);
// The map screen for a visit: the main command bar and the panels beside it hidden, the city
// information window closed when it is open, and the clock held.
void HideMapPanelsForVisit(int visitorId);
// After a visit: the bar and the panels back, the info hold as asked, and the clock at the game's
// speed again while the loop runs.
void RestoreMapPanelsAfterVisit(bool infoPending);
// The greeting kept on screen under the visit window: the current frame's message-hold byte set
// and its message window held under layer 7. The release clears both; a visit releases it as its
// visitor takes his leave and again as its window closes, however the visit ended.
void HoldVisitGreeting();
void ReleaseVisitGreeting();
void RunPendingHoumonFromMap();
// The streets menu's visit button: true when the visitor may call on someone in the city. The
// reason (a buffer of `size` bytes, the command reason size at least) gets 12528 when the visit is
// locked and 11922 when nobody there may be visited; it is left empty otherwise.
[[nodiscard]] bool CanExecuteHoumon(int visitorId, int cityId, char* reason, std::size_t size);
// Who may be visited: an officer in the game (states 1-3) in the city, not the visitor, not in
// the field. The city and the visitor are set by the caller of the list.
[[nodiscard]] bool IsHoumonTarget(const class CBushou* officer, int visitorId, int cityId);
// The still background of the residence: 31 for a visited officer of post 13, 30 for any other;
// -1 when both ids are invalid.
[[nodiscard]] int GetHoumonSceneKind(int visitorId, int targetId);
