// The fields of the game and player records that the command rules read and write, by their
// meaning: the game level, the story events' rule flags, command locks and free-mission switch,
// the deputy who commands for the player in his battle, and the player's standing toward each
// force, his notice flags, his next-mission day and the next-letter days of his seats, and what a
// sortie leaves in his record: the privilege, the officer in charge, the pending move and the
// pause days of consultations and sortie proposals.
//
// The records keep these in general-purpose fields; this file is the one place that says which.
#pragma once

#include <cstdint>

class CBushou;

// The game level 0-2 (larger values count as 2).
[[nodiscard]] int GetGameLevel();
// Rule flag n (0-99) of the story events; flags 0-4 stop the computer forces from developing
// commerce, agriculture, culture, training and public support.
[[nodiscard]] bool IsGameRuleFlagSet(int n);
// AiSwitchBits: the story events' switches of the computer forces' handlers, one bit each
// (0-99); a handler is off while its bit is set. They are the rule flags above.
[[nodiscard]] bool IsAiSwitchBitSet(int bit);
void SetAiSwitchBit(int bit, bool on);
// Bit b of command-lock byte n: a player-officer command locked by a story event.
[[nodiscard]] bool IsCommandLocked(int byteIndex, int bit);
// The story events' switch that lets the player's officer take any mission.
[[nodiscard]] bool IsFreeMissionOn();
void SetFreeMissionOn(bool on);
// The officer who commands for the player while the player's battle runs; -1 when none.
[[nodiscard]] int GetDeputyBushouId();
void SetDeputyBushouId(int officerId);

// The story events' flag that approves every development proposal of the player's officer.
[[nodiscard]] bool IsPlayerProposalApprovalOn();
void SetPlayerProposalApprovalOn(bool on);

// The player's standing (0-4) toward force f; -1 for a bad force or a stored value above 4.
[[nodiscard]] int GetPlayerForceState(int forceId);
void SetPlayerForceState(int forceId, int state);
// The player's six command wait days (day numbers; 0 for another index), all cleared at once when
// his officer changes force; his diplomacy mark, cleared then as well.
inline constexpr int kPlayerCommandWaitDays = 6;
[[nodiscard]] int GetPlayerCommandWaitDay(int index);
void SetPlayerCommandWaitDay(int index, int day);
void ClearPlayerCommandWaitDays();
[[nodiscard]] int GetPlayerDiplomacyMark();
void SetPlayerDiplomacyMark(int mark);
// PlayerOrderNotices: notice flag n (0-8) of the player record, one per letter slot, that the
// computer forces raise when an order of his force would go through his officer.
[[nodiscard]] bool IsPlayerNoticeFlagSet(int n);
void SetPlayerNoticeFlag(int n, bool on);
[[nodiscard]] bool IsAnyPlayerNoticeFlagSet();
// All nine notice flags down.
void ClearPlayerOrderNotices();
// The game's council byte: while it is set, a head of a unit whose organisation holds letter
// slot 2 finds a council waiting at his office.
[[nodiscard]] bool IsCouncilNoticeOn();
void SetCouncilNoticeOn(bool on);
// The day from which the player's officer may take a new mission.
[[nodiscard]] int GetPlayerNextMissionDay();
void SetPlayerNextMissionDay(int day);
// The day before which the computer forces, below the highest game level, aim no campaign at
// the player's force (stored within 0..65535).
[[nodiscard]] int GetPlayerGraceDay();
void SetPlayerGraceDay(int day);
// The day before which the computer forces make no demand of the player's force (0: none set).
[[nodiscard]] int GetPlayerNoDemandDay();
void SetPlayerNoDemandDay(int day);
// The next-letter day of the player's seat: 0 the first, 1 the second, 2 the third key-retainer
// seat, 3 post 12; 0 for another seat.
[[nodiscard]] int GetPlayerNextLetterDay(int seat);
void SetPlayerNextLetterDay(int seat, int day);

// The player's privilege to give force-level orders (nonzero while he holds it); the diplomacy
// and sortie drivers spend it. Stored as a byte; clearing makes any value 0.
[[nodiscard]] int GetPlayerPrivilege();
void SetPlayerPrivilege(int value);
void ClearPlayerPrivilege();
// The day until which a head does not consult the player's officer as his key retainer, and the
// day before which no sortie is proposed to him. A day above 65535 is not stored; one below 0
// stores 0.
[[nodiscard]] int GetPlayerConsultationWaitDay();
void SetPlayerConsultationWaitDay(int day);
[[nodiscard]] int GetPlayerSortiePauseDay();
void SetPlayerSortiePauseDay(int day);
// The officer left in charge of the player's affairs while his officer marches, and the city his
// officer was on his way to when a sortie called him off; -1 for none (as is any id outside the
// officers or the places).
[[nodiscard]] int GetPlayerOfficerInCharge();
void SetPlayerOfficerInCharge(int officerId);
[[nodiscard]] int GetPlayerPendingMove();
void SetPlayerPendingMove(int placeId);

// The day from which visits to the player's officer come again, and the officer he travels to
// visit (-1 none).
[[nodiscard]] int GetPlayerNextVisitDay();
void SetPlayerNextVisitDay(int day);
[[nodiscard]] int GetPlayerVisitTargetId();
void SetPlayerVisitTargetId(int officerId);

// An officer's diplomatic visit state (negative before the first visit) and his gate mark (2
// after he was caught at a city gate); his second disposition byte (1 lets him force a gate).
[[nodiscard]] int GetBushouGaikouVisitState(const CBushou& officer);
void SetBushouGaikouVisitState(CBushou& officer, int state);
[[nodiscard]] int GetBushouGateMark(const CBushou& officer);
void SetBushouGateMark(CBushou& officer, int mark);
[[nodiscard]] int GetBushouSecondDisposition(const CBushou& officer);
// The story events' switch that lets the player's officer into every city.
[[nodiscard]] bool IsFreeEntryOn();
void SetFreeEntryOn(bool on);

// An envoy's diplomacy mission: the gathered value, the mission stage and the six supporter slots
// (officer ids, -1 free); his flag that keeps the player's officer out of his lobbying.
inline constexpr int kSupporterSlots = 6;
[[nodiscard]] int GetBushouMissionGathered(const CBushou& officer);
void SetBushouMissionGathered(CBushou& officer, int value);
[[nodiscard]] int GetBushouMissionStage(const CBushou& officer);
void SetBushouMissionStage(CBushou& officer, int stage);
[[nodiscard]] int GetBushouSupporterId(const CBushou& officer, int slot);
void SetBushouSupporterId(CBushou& officer, int slot, int id);
[[nodiscard]] bool IsBushouLobbyClosedToPlayer(const CBushou& officer);
// The force that will not take the officer (-1 none).
[[nodiscard]] int GetBushouBarredForce(const CBushou& officer);

// An officer's visit-wait day (negative when unset) and his leave-block flag; the number of the
// player's three introduction slots in use.
[[nodiscard]] int GetBushouVisitWaitDay(const CBushou& officer);
void SetBushouVisitWaitDay(CBushou& officer, int day);
[[nodiscard]] bool IsBushouLeaveBlocked(const CBushou& officer);
[[nodiscard]] int CountPlayerIntroductionsInUse();
// Introduction slot s (0-2): the officer introduced to the player's officer and the officer who
// introduced him (-1 none, also for a bad slot).
inline constexpr int kIntroductionSlots = 3;
[[nodiscard]] int GetPlayerIntroducedId(int slot);
[[nodiscard]] int GetPlayerIntroducerId(int slot);
void SetPlayerIntroducedId(int slot, int officerId);
void SetPlayerIntroducerId(int slot, int officerId);
// The place (0-2499) the player's officer is sent to by his story task; -1 none.
[[nodiscard]] int GetPlayerDesignatedPlace();
// An officer's not-recruitable flag, and his favour weight (0-2; -1 for a stored value above 2).
[[nodiscard]] bool IsBushouNotRecruitable(const CBushou& officer);
void SetBushouNotRecruitable(CBushou& officer, bool on);
[[nodiscard]] int GetBushouFavourWeight(const CBushou& officer);
