// Breaking an agreement (sub-command 192 of the diplomacy menu): the candidate that names the
// acting officer and the force whose alliance and truce end, and its driver. No envoy travels:
// after the player's confirmation and, for a player's officer who is not the ruler, the ruler's
// consent, both agreements end at once with a notice and an entry in the history.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "command/record_list.h"

class CCity;
class CForce;

class CCmdHakiParam {
public:
    CCmdHakiParam() { Reset(); }
    void Reset();
    // The superior and the mode: 0 the player's officer acts as his force's ruler, 1 he acts and
    // is not the ruler, 2 another officer acts. An invalid actor resets the candidate.
    void Refresh();
    // Every field and list but the dialog's result.
    void CopyFrom(const CCmdHakiParam& other);

    std::int32_t actorId = -1;
    std::int32_t targetForceId = -1;
    CRecordList<CForce, 60> forceList;  // forces the acting force has an agreement with
    CRecordList<CCity, 60> cityList;    // their cities, offered on the map
    std::int32_t superiorId = -1;
    std::uint8_t missionCommand = 0;  // the privilege of the tenth mission-letter slot
    std::int32_t mode = -1;
    std::uint8_t dialogResult = 0;  // not reset
};

// What binds the target force toward the acting force: 2 an alliance and a truce, 1 a truce only,
// 0 otherwise (an alliance alone, or nothing).
[[nodiscard]] int GetAgreementKind(int actingForce, int targetForce);

class CCmdHakiExec : public CCmdHakiParam {
public:
    // Reasons are message ids: 12528 locked, 11130 no force to break with.
    [[nodiscard]] static bool CanExecute(int officerId, char* reason);
    // For the player's officer the forces and their cities, then Refresh; the dialog result 0.
    void Init();
    // True when the command was carried through (even when the ruler refused his consent), false
    // when the player cancelled.
    bool Run();
    // The map choice of the target: true when a force below 60 was chosen.
    bool RunDialog();
    // Mode 1 asks the ruler; every other mode consents at once.
    bool SeekConsent();
    void BreakAgreement();
    void ShowHakiMessage(std::initializer_list<int> officers, int messageId, int value);

private:
    [[nodiscard]] int ActingForce() const;
    [[nodiscard]] int Kind() const;
};
