// The training order: its candidate (shared by the Gunji menu, the computer forces and the
// driver) and its driver, one object. The candidate's Refresh stores how the player's officer
// takes part (the involvement kind of command 11), and the driver runs on that kind.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "command/record_list.h"
#include "data/bushou.h"
#include "data/city.h"

class CCmdKunrenParam {
public:
    CCmdKunrenParam() { Reset(); }

    void Reset();
    void Refresh();
    // Fewest gold first, then the largest gain, then by reading.
    void SortCandidates();
    // The involvement kind for the actor, his superior and the chosen officer.
    void RefreshMode();
    // For the chosen officer and the amount: a gain of 1 without an officer; a gain of 0 gives no
    // units, no cost and 30 days.
    [[nodiscard]] int GetUnits() const;
    [[nodiscard]] int GetCost() const;
    [[nodiscard]] int GetDays() const;
    void CopyFrom(const CCmdKunrenParam& other);

    // The driver.
    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    // The dialog's answer, or true when no dialog ran.
    bool Run();
    void Announce();
    void Apply();
    void IssueLetter();
    void ShowMessage(std::initializer_list<int> officers, int messageId, int value);
    void PauseProposals();

    int step = 0;
    int letter = -1;
    int actor = -1;
    int city = -1;
    CRecordList<CCity, CCity::kCount> cities;
    int troopKind = 3;
    int officer = -1;
    int superior = -1;
    CRecordList<CBushou, CBushou::kCount> eligible;
    int targetIndex = -1;
    int mode = -1;
    int amount = 0;
    std::uint8_t fixed = 0;
    std::uint8_t ownWork = 0;
    std::uint8_t answer = 0;  // the driver's: the dialog's answer, 1 OK, 0 cancel
};

// The training gain per unit of the officer for the troop kind in the city; 1 for no officer.
[[nodiscard]] int GetKunrenUnitGain(int officerId, int troopKind, int cityId);

using CCmdKunrenExec = CCmdKunrenParam;
