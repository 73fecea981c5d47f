#include "rules/command_state.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "data/game.h"
#include "rules/bushou_relations.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

// Where the records keep these values.
constexpr std::size_t kGameLevelOption = 0;    // the first set-up option
constexpr std::size_t kFreeMissionByte = 0;    // of the game's spare bytes
constexpr std::size_t kFreeEntryByte = 1;      // of the game's spare bytes
constexpr std::size_t kCouncilNoticeByte = 23; // of the game's spare bytes
constexpr std::size_t kDeputyWord = 0;         // of the game's spare words
constexpr int kRuleFlagCount = 100;
constexpr int kLevelMax = 2;
constexpr int kForceStateMax = 4;
constexpr int kNoticeFlags = 9;
constexpr int kLetterSeats = 4;
constexpr int kDayMax = 0xFFFF;
constexpr int kPlaceCount = 2500;

}  // namespace

int GetGameLevel() { return std::min<int>(GetGameData().state.option[kGameLevelOption], kLevelMax); }

bool IsAiSwitchBitSet(int bit) { return IsGameRuleFlagSet(bit); }
void SetAiSwitchBit(int bit, bool on) {
    if (bit < 0 || bit >= kRuleFlagCount) return;
    std::uint8_t& bits = GetGameData().state.scenarioFlagBits[static_cast<std::size_t>(bit / 8)];
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    bits = on ? static_cast<std::uint8_t>(bits | mask) : static_cast<std::uint8_t>(bits & ~mask);
}

bool IsGameRuleFlagSet(int n) {
    if (n < 0 || n >= kRuleFlagCount) return false;
    return (GetGameData().state.scenarioFlagBits[static_cast<std::size_t>(n / 8)] >> (n % 8) & 1) != 0;
}

bool IsCommandLocked(int byteIndex, int bit) {
    const auto& bytes = GetGameData().state.commandLockBits;
    if (byteIndex < 0 || static_cast<std::size_t>(byteIndex) >= bytes.size() || bit < 0 || bit > 7) return false;
    return (bytes[static_cast<std::size_t>(byteIndex)] >> bit & 1) != 0;
}

bool IsFreeMissionOn() { return GetGameData().state.miscBytes[kFreeMissionByte] != 0; }
void SetFreeMissionOn(bool on) { GetGameData().state.miscBytes[kFreeMissionByte] = on ? 1 : 0; }

int GetDeputyBushouId() { return ReadBushouId(GetGameData().state.miscWords[kDeputyWord]); }
void SetDeputyBushouId(int officerId) {
    GetGameData().state.miscWords[kDeputyWord] =
        static_cast<std::uint16_t>(ReadRecordId(officerId, CBushou::kCount) < 0 ? 0xFFFF : officerId);
}

bool IsPlayerProposalApprovalOn() { return GetGameData().state.playerCommandFlag != 0; }
void SetPlayerProposalApprovalOn(bool on) { GetGameData().state.playerCommandFlag = on ? 1 : 0; }

int GetPlayerForceState(int forceId) {
    if (ReadRecordId(forceId, CForce::kCount) < 0) return -1;
    const int v = GetGameData().player.cityLevel[static_cast<std::size_t>(forceId)];
    return v <= kForceStateMax ? v : -1;
}
void SetPlayerForceState(int forceId, int state) {
    if (ReadRecordId(forceId, CForce::kCount) < 0 || state < 0 || state > kForceStateMax) return;
    GetGameData().player.cityLevel[static_cast<std::size_t>(forceId)] = static_cast<std::uint8_t>(state);
}

// The command wait days are the first six words of the player's long word list; the diplomacy
// mark is his fifth code byte.
int GetPlayerCommandWaitDay(int index) {
    return index >= 0 && index < kPlayerCommandWaitDays ? GetGameData().player.playerList[static_cast<std::size_t>(index)]
                                                        : 0;
}
void SetPlayerCommandWaitDay(int index, int day) {
    if (index < 0 || index >= kPlayerCommandWaitDays || day < 0 || day > 0xFFFF) return;
    GetGameData().player.playerList[static_cast<std::size_t>(index)] = static_cast<std::uint16_t>(day);
}
void ClearPlayerCommandWaitDays() {
    for (int n = 0; n < kPlayerCommandWaitDays; ++n) SetPlayerCommandWaitDay(n, 0);
}
int GetPlayerDiplomacyMark() { return GetGameData().player.playerCodeE; }
void SetPlayerDiplomacyMark(int mark) { GetGameData().player.playerCodeE = static_cast<std::uint8_t>(mark); }

bool IsPlayerNoticeFlagSet(int n) {
    return n >= 0 && n < kNoticeFlags && GetGameData().player.playerCodes[static_cast<std::size_t>(n)] != 0;
}
void SetPlayerNoticeFlag(int n, bool on) {
    if (n >= 0 && n < kNoticeFlags) GetGameData().player.playerCodes[static_cast<std::size_t>(n)] = on ? 1 : 0;
}
void ClearPlayerOrderNotices() {
    for (int n = 0; n < kNoticeFlags; ++n) SetPlayerNoticeFlag(n, false);
}
bool IsCouncilNoticeOn() { return GetGameData().state.miscBytes[kCouncilNoticeByte] != 0; }
void SetCouncilNoticeOn(bool on) { GetGameData().state.miscBytes[kCouncilNoticeByte] = on ? 1 : 0; }
bool IsAnyPlayerNoticeFlagSet() {
    for (int n = 0; n < kNoticeFlags; ++n)
        if (IsPlayerNoticeFlagSet(n)) return true;
    return false;
}

int GetPlayerNextMissionDay() { return GetGameData().player.playerWordC; }
void SetPlayerNextMissionDay(int day) {
    GetGameData().player.playerWordC = static_cast<std::uint16_t>(std::clamp(day, 0, 0xFFFF));
}

int GetPlayerGraceDay() { return GetGameData().player.playerWordF; }
void SetPlayerGraceDay(int day) { GetGameData().player.playerWordF = static_cast<std::uint16_t>(std::clamp(day, 0, 0xFFFF)); }
// The no-demand day lies in a word a new record holds as none (65535): none reads as 0.
int GetPlayerNoDemandDay() {
    const std::uint16_t day = GetGameData().player.playerWordP;
    return day == kNoId16 ? 0 : day;
}
void SetPlayerNoDemandDay(int day) {
    GetGameData().player.playerWordP = static_cast<std::uint16_t>(std::clamp(day, 0, 0xFFFE));
}

int GetPlayerNextLetterDay(int seat) {
    return seat >= 0 && seat < kLetterSeats ? GetGameData().player.playerWordsD[static_cast<std::size_t>(seat)] : 0;
}
void SetPlayerNextLetterDay(int seat, int day) {
    if (seat >= 0 && seat < kLetterSeats)
        GetGameData().player.playerWordsD[static_cast<std::size_t>(seat)] =
            static_cast<std::uint16_t>(std::clamp(day, 0, 0xFFFF));
}


// The privilege is a spare byte of the player record; the consultation and sortie pause days are
// its two day counters; the officer in charge and the pending move are its two signed words that
// a new player's officer sets back to none.
int GetPlayerPrivilege() { return GetGameData().player.playerCodeH; }
void SetPlayerPrivilege(int value) { GetGameData().player.playerCodeH = static_cast<std::uint8_t>(value); }
void ClearPlayerPrivilege() { SetPlayerPrivilege(0); }

namespace {
void StoreDay(std::uint16_t& word, int day) {
    if (day <= kDayMax) word = static_cast<std::uint16_t>(std::max(day, 0));
}
}  // namespace

int GetPlayerConsultationWaitDay() { return GetGameData().player.counterA; }
void SetPlayerConsultationWaitDay(int day) { StoreDay(GetGameData().player.counterA, day); }
int GetPlayerSortiePauseDay() { return GetGameData().player.counterB; }
void SetPlayerSortiePauseDay(int day) { StoreDay(GetGameData().player.counterB, day); }

int GetPlayerOfficerInCharge() { return ReadBushouId(GetGameData().player.playerWordG); }
void SetPlayerOfficerInCharge(int officerId) {
    GetGameData().player.playerWordG = ReadRecordId(officerId, CBushou::kCount) >= 0 ? static_cast<std::uint16_t>(officerId) : kNoId16;
}
int GetPlayerPendingMove() { return ReadRecordId(static_cast<std::int16_t>(GetGameData().player.playerWordE), kPlaceCount); }
void SetPlayerPendingMove(int placeId) {
    GetGameData().player.playerWordE = ReadRecordId(placeId, kPlaceCount) >= 0 ? static_cast<std::uint16_t>(placeId) : kNoId16;
}

int GetPlayerNextVisitDay() { return GetGameData().player.playerWordA; }

void SetPlayerNextVisitDay(int day) {
    GetGameData().player.playerWordA = static_cast<std::uint16_t>(std::clamp(day, 0, 0xFFFF));
}

int GetPlayerVisitTargetId() { return ReadBushouId(GetGameData().player.playerWordB); }
void SetPlayerVisitTargetId(int officerId) {
    GetGameData().player.playerWordB = officerId >= 0 && officerId < 1300 ? static_cast<std::uint16_t>(officerId) : 0xFFFF;
}

// An envoy's visit state is the stage of his diplomacy mission: -1 from the day he takes the
// letter (every mission counter starts at -1), then the negotiation's result. The merit base in
// the mission progress word is no part of it.
int GetBushouGaikouVisitState(const CBushou& officer) { return GetBushouMissionStage(officer); }
void SetBushouGaikouVisitState(CBushou& officer, int state) { SetBushouMissionStage(officer, state); }

// An envoy's mission words: the stage is his mission's result code (-1 before the first meeting,
// 0 going on, 1 refused, 2 agreed; 1 or more ends the letter), the gathered value his mission's
// progress, and the six contacts follow them.
int GetBushouMissionGathered(const CBushou& officer) { return officer.missionValue[1]; }
void SetBushouMissionGathered(CBushou& officer, int value) {
    officer.missionValue[1] = static_cast<std::int16_t>(std::clamp(value, -1, 32767));
}
int GetBushouMissionStage(const CBushou& officer) { return officer.missionValue[0]; }
void SetBushouMissionStage(CBushou& officer, int stage) {
    officer.missionValue[0] = static_cast<std::int16_t>(std::clamp(stage, -1, 32767));
}
int GetBushouSupporterId(const CBushou& officer, int slot) {
    return slot >= 0 && slot < kSupporterSlots ? ReadBushouId(officer.missionValue[static_cast<std::size_t>(2 + slot)]) : -1;
}
void SetBushouSupporterId(CBushou& officer, int slot, int id) {
    if (slot >= 0 && slot < kSupporterSlots)
        officer.missionValue[static_cast<std::size_t>(2 + slot)] = static_cast<std::int16_t>(id >= 0 && id < 1300 ? id : -1);
}
bool IsBushouLobbyClosedToPlayer(const CBushou& officer) { return officer.auxByte != 0; }
// The barred force sits beside the lobby flag, in the byte that saves check as a record id below 60.
int GetBushouBarredForce(const CBushou& officer) { return ReadRecordId(officer.auxCityId, CForce::kCount); }
int GetBushouGateMark(const CBushou& officer) { return officer.missionByte[0]; }
void SetBushouGateMark(CBushou& officer, int mark) { officer.missionByte[0] = static_cast<std::uint8_t>(mark); }
int GetBushouSecondDisposition(const CBushou& officer) { return officer.profileCodeH; }

bool IsFreeEntryOn() { return GetGameData().state.miscBytes[kFreeEntryByte] != 0; }
void SetFreeEntryOn(bool on) { GetGameData().state.miscBytes[kFreeEntryByte] = on ? 1 : 0; }

// The visit-wait day is kept one up in the last mission word, which only the diplomacy letters
// use otherwise (as their last supporter slot), so that a cleared word reads as unset.
int GetBushouVisitWaitDay(const CBushou& officer) { return std::max<int>(officer.missionValue[7], 0) - 1; }
void SetBushouVisitWaitDay(CBushou& officer, int day) {
    officer.missionValue[7] = static_cast<std::int16_t>(day < 0 ? 0 : std::min(day, 32766) + 1);
}
bool IsBushouLeaveBlocked(const CBushou& officer) { return officer.scenarioFlag != 0; }
int CountPlayerIntroductionsInUse() {
    int used = 0;
    for (const std::uint16_t id : GetGameData().player.bushouRefA)
        if (ReadBushouId(id) >= 0) ++used;
    return used;
}
namespace {
std::uint16_t* IntroductionWord(std::array<std::uint16_t, 3>& words, int slot) {
    return slot >= 0 && slot < kIntroductionSlots ? &words[static_cast<std::size_t>(slot)] : nullptr;
}
void StoreIntroduction(std::array<std::uint16_t, 3>& words, int slot, int officerId) {
    if (std::uint16_t* word = IntroductionWord(words, slot))
        *word = officerId >= 0 && officerId < 1300 ? static_cast<std::uint16_t>(officerId) : std::uint16_t{0xFFFF};
}
}  // namespace

int GetPlayerIntroducedId(int slot) {
    const std::uint16_t* word = IntroductionWord(GetGameData().player.bushouRefA, slot);
    return word == nullptr ? -1 : ReadBushouId(*word);
}
int GetPlayerIntroducerId(int slot) {
    const std::uint16_t* word = IntroductionWord(GetGameData().player.bushouRefB, slot);
    return word == nullptr ? -1 : ReadBushouId(*word);
}
void SetPlayerIntroducedId(int slot, int officerId) { StoreIntroduction(GetGameData().player.bushouRefA, slot, officerId); }
void SetPlayerIntroducerId(int slot, int officerId) { StoreIntroduction(GetGameData().player.bushouRefB, slot, officerId); }
int GetPlayerDesignatedPlace() { return ReadRecordId(static_cast<std::int16_t>(GetGameData().player.playerWordK), 2500); }

bool IsBushouNotRecruitable(const CBushou& officer) { return officer.missionByte[1] != 0; }
void SetBushouNotRecruitable(CBushou& officer, bool on) { officer.missionByte[1] = on ? 1 : 0; }
int GetBushouFavourWeight(const CBushou& officer) { return officer.profileCodeI <= 2 ? officer.profileCodeI : -1; }
