// The release from a mission: who may take which officer off his mission letter, how it is
// decided (the player as head releases at once, as another post asks his superior; a computer
// head releases without asking and tells the player's officer when it is he), and the release.
#pragma once

#include <initializer_list>

#include "command/stratagem_candidates.h"

class CCmdNinmuKaijoParam {
public:
    void Reset();
    // The superior, the officers the player's officer may release (or the given one alone), and
    // the mode; a computer actor without a given officer resets the candidate.
    void Refresh();
    void SetMode();

    int actorId = -1;
    int superiorId = -1;
    int targetBushouId = -1;
    CBushouRecordList bushouList;
    int mode = -1;
    bool targetFixed = false;
    int decision = 0;
};

class CCmdNinmuKaijoExec : public CCmdNinmuKaijoParam {
public:
    CCmdNinmuKaijoExec() = default;
    explicit CCmdNinmuKaijoExec(const CCmdNinmuKaijoParam& candidate) : CCmdNinmuKaijoParam(candidate) { decision = 0; }

    // The lock, then somebody the officer (1300 or more: the player's officer) may release.
    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    // The dialog's answer in modes 0-2, else true.
    bool Run();

    void AnnounceRequest();
    void Apply();
    void PauseProposals();
    void ReleaseTarget();
    // One message alone: the officers in slots (1300 or more as none), the first as speaker, the
    // kind of the target's letter as text 0, the number as number 0.
    void ShowMessage(std::initializer_list<int> officers, int messageId, int number = 0);

private:
    void ApplyRelease();
    void ApplyRequest();
    void AddHistory(int messageId);
};

// The kind (0-59) of the officer's letter; -1 for no officer, no letter or a kind of 60 or more.
[[nodiscard]] int GetBushouNinmujouKind(int officerId);
