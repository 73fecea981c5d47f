// The banquet of the player's officer (the streets menu's command 250): he serves one of his wine
// items or pays 100 gold, and the banquet falls due at his home five days later (scheduled
// action kind 22, turn/gathering.h). Beside it the three tests by which the gathering invites
// its guests and the result the player sees on the due day. Main thread only.
#pragma once

#include <vector>

class CBushou;
class CGathering;
class CItem;

class CCmdEnkaiExec {
public:
    // Host and item -1, the list emptied.
    void Reset();
    // True when the player's officer may announce a banquet; the reason (null, or a buffer of the
    // command reason size) gets 12528 when the command is locked and 12530 when he has neither a
    // wine item nor 100 gold, and is left empty otherwise.
    [[nodiscard]] bool CanExecute(char* reason) const;
    // The player chooses the means and confirms; true when the banquet was recorded.
    [[nodiscard]] bool Run();
    // Records the banquet; false (and nothing changed) without a free record.
    [[nodiscard]] bool Apply();

    int host = -1;
    // The item served, -1 when paying 100 gold.
    int item = -1;
    std::vector<CItem*> wineItems;

private:
    bool ChooseMeans();
    bool Confirm() const;
};

// The wine items of the player's officer: those he holds in play of kind 22, or ids 186 and 187.
void ListEnkaiItems(std::vector<CItem*>& list);
// The streets menu's banquet: Reset, the host and his wine items, Run; true when recorded.
bool RunEnkaiCommand();

// The guest tests of a gathering. Excluded: no candidate, an enemy either way, or a relation
// too poor for the candidate (the player's officer is never too poor) or for a computer host.
[[nodiscard]] bool IsEnkaiGuestExcluded(const CBushou* host, const CBushou* candidate);
// The player's officer is asked through the messenger; false for any other candidate.
[[nodiscard]] bool AskPlayerEnkaiInvitation(const CBushou* host, const CBushou* candidate);
// A computer-run candidate's repeatable draw against the item's value (30 without one), the
// standing gap and his closeness to the host; false for the player's officer.
[[nodiscard]] bool WillAcceptEnkaiInvitation(const CBushou* host, const CBushou* candidate, const CItem* item);

// The banquet as the player sees it on its due day: the guests arrive, the banquet scene, and
// guests who grow closer to the player's officer when he served an item. Nothing unless the
// player's officer is host or guest.
void ShowEnkaiResult(const CGathering& gathering);
