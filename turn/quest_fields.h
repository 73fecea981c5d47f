// The quest fields of the player record and of a quest record by their names. Both records keep
// them under plain field names in save order; this is the one place that says which is which.
#pragma once

#include <cstdint>

#include "data/player.h"
#include "data/quest.h"

namespace quest_fields {

// The player record: the running quest, its progress and the offer bookkeeping.
inline std::uint8_t& QuestId(CPlayer& p) { return p.playerCodeC; }                // 0-99, 255 none
inline std::uint8_t& QuestState(CPlayer& p) { return p.playerCodeD; }             // 0-4, 255 none
inline std::uint16_t& QuestStartDay(CPlayer& p) { return p.playerWordJ; }
// The reference is to an unsigned word, so a stored -1 reads as 65535; narrow it to a signed
// 16-bit value before testing for none.
inline std::uint16_t& QuestOriginPlace(CPlayer& p) { return p.playerWordK; }      // signed, -1 none
inline std::uint16_t& QuestTargetPlace(CPlayer& p) { return p.playerWordL; }      // signed, -1 none
inline std::uint16_t& QuestGiver(CPlayer& p) { return p.bushouRefC; }             // signed, -1 none
inline std::uint16_t& QuestTargetOfficer(CPlayer& p) { return p.bushouRefD; }     // signed, -1 none
inline std::uint16_t& QuestExtra(CPlayer& p) { return p.playerWordM; }            // signed, -1 none
inline std::uint16_t& QuestItem(CPlayer& p) { return p.playerWordN; }             // signed, -1 none
inline std::uint32_t& QuestAmount(CPlayer& p) { return p.playerLong; }
// CanOfferQuest refuses while this lies after today, unless the request is qualified; the day
// itself is already open.
inline std::uint16_t& NextQuestDay(CPlayer& p) { return p.playerWordA; }
inline std::uint16_t& InvitationCooldownDay(CPlayer& p) { return p.playerWordO; }
// finishedQuests: the hundred flags; questOfferCounts: the hundred-word list.
[[nodiscard]] inline bool IsQuestFinished(const CPlayer& p, int q) { return q >= 0 && p.TestHundredFlag(static_cast<unsigned>(q)); }
// Quest 19 sets bit 3 of byte 2. The range test keeps a bad id from writing past the flags.
inline void MarkQuestFinished(CPlayer& p, int q) {
    if (q < 0 || q >= CQuest::kCount) return;
    p.hundredFlags[static_cast<std::size_t>(q / 8)] |= static_cast<std::uint8_t>(1U << (q % 8));
}
[[nodiscard]] inline int GetQuestOfferCount(const CPlayer& p, int q) {
    return q >= 0 && q < CQuest::kCount ? p.playerList[static_cast<std::size_t>(q)] : 0;
}
// Stops at 65535: a wrap to 0 would make a much-offered quest look new to the scoring in
// FindQuestToOffer.
inline void CountQuestOffer(CPlayer& p, int q) {
    if (q < 0 || q >= CQuest::kCount) return;
    std::uint16_t& n = p.playerList[static_cast<std::size_t>(q)];
    if (n < 0xFFFF) ++n;
}

// A quest record's 81 bytes, group by group in row order.
[[nodiscard]] inline int GiverMode(const CQuest& q) { return q.bytesA[0]; }
// Kinds 3-8 may go without a target place, 5-7 need an item, and 8 carries an amount.
[[nodiscard]] inline int Kind(const CQuest& q) { return q.bytesA[1]; }
// A match with one of the three slots is enough, here and for ActorIndex.
[[nodiscard]] inline int ActionKind(const CQuest& q, int i) { return q.bytesA[static_cast<std::size_t>(2 + i)]; }   // i 0-2
[[nodiscard]] inline int ActorIndex(const CQuest& q, int i) { return q.bytesA[static_cast<std::size_t>(5 + i)]; }   // i 0-2
// With 0 a finished quest is not offered again.
[[nodiscard]] inline int Repeatable(const CQuest& q) { return q.bytesA[8]; }
// PlaceByDistance adds a small draw to this, so it is a wish and not an exact distance.
[[nodiscard]] inline int DistanceClass(const CQuest& q) { return q.bytesA[9]; }
// Read when GiverMode is 1; EitherOrder then decides whether the two may stand in swapped roles.
[[nodiscard]] inline int PairOfficer(const CQuest& q, int i) { return q.wordsA[static_cast<std::size_t>(i)]; }     // i 0-1
[[nodiscard]] inline int EitherOrder(const CQuest& q) { return q.bytesB[0]; }
// Compared with the officer's sex; a value outside 0-1 sets no condition.
[[nodiscard]] inline int PlayerAttribute2(const CQuest& q) { return q.bytesB[1]; }
// A bound of 20 or more is not set, for the player's and the giver's posts alike.
[[nodiscard]] inline int PlayerPostMax(const CQuest& q) { return q.bytesB[2]; }
[[nodiscard]] inline int PlayerPostMin(const CQuest& q) { return q.bytesB[3]; }
// Clamped to -5000..5000 before the test, like the renown it is held against.
[[nodiscard]] inline int MinRenown(const CQuest& q, int i) { return q.wordsB[static_cast<std::size_t>(i)]; }       // i 0-2
[[nodiscard]] inline int ExcludedOfficer(const CQuest& q, int i) { return q.wordsB[static_cast<std::size_t>(3 + i)]; }  // i 0-4
// Someone named here is accepted without the other giver tests, provided he is among the
// candidates.
[[nodiscard]] inline int FixedGiver(const CQuest& q) { return q.wordsB[8]; }
[[nodiscard]] inline int GiverAttribute2(const CQuest& q) { return q.bytesC[0]; }
// Capped at 120 when tested, so a stored 200 asks for 120.
[[nodiscard]] inline int GiverMinAbility(const CQuest& q, int i) { return q.bytesC[static_cast<std::size_t>(1 + i)]; }  // i 0-3
[[nodiscard]] inline int GiverTrait(const CQuest& q) { return q.bytesD[0]; }
[[nodiscard]] inline int GiverAttribute4(const CQuest& q) { return q.bytesD[1]; }
// Picks which of three profile switches must be on; a value from 3 up tests none.
[[nodiscard]] inline int GiverFlagSelect(const CQuest& q) { return q.bytesD[2]; }
// The value 2 does double duty: it also asks an age of at least 20 of both the player and the
// giver.
[[nodiscard]] inline int GiverAttribute3A(const CQuest& q) { return q.bytesD[3]; }
[[nodiscard]] inline int GiverAttribute3B(const CQuest& q) { return q.bytesD[4]; }
// 0-4 is a minimum grade; a higher value sets no condition.
[[nodiscard]] inline int GiverMinSkill(const CQuest& q, int i) { return q.bytesD[static_cast<std::size_t>(5 + i)]; }  // i 0-2
[[nodiscard]] inline int GiverPostMax(const CQuest& q) { return q.bytesD[8]; }
[[nodiscard]] inline int GiverPostMin(const CQuest& q) { return q.bytesD[9]; }
[[nodiscard]] inline int GiverSameForce(const CQuest& q) { return q.bytesD[10]; }
// Left at 0, this turns away a giver in state 2.
[[nodiscard]] inline int GiverMayBeFree(const CQuest& q) { return q.bytesD[11]; }
[[nodiscard]] inline int ExcludedGiver(const CQuest& q, int i) { return q.wordsC[static_cast<std::size_t>(i)]; }   // i 0-4
// A value outside the city range means that no city is fixed and the place is searched for.
[[nodiscard]] inline int TargetCity(const CQuest& q) { return q.bytesE[0]; }
[[nodiscard]] inline int TargetOwnForce(const CQuest& q) { return q.bytesE[1]; }
[[nodiscard]] inline int TargetHostileForce(const CQuest& q) { return q.bytesE[2]; }
// 0 searches cities and 1 open towns; with another value the distance search finds nothing.
[[nodiscard]] inline int TargetMode(const CQuest& q) { return q.bytesE[3]; }
// StartQuestOffer starts this event once the request holds the quest's values.
[[nodiscard]] inline int OfferEvent(const CQuest& q) { return q.wordsD[0]; }
[[nodiscard]] inline int FirstStepEvent(const CQuest& q) { return q.wordsD[1]; }
[[nodiscard]] inline int SecondStepEvent(const CQuest& q) { return q.wordsD[2]; }
[[nodiscard]] inline int ReportEvent(const CQuest& q) { return q.wordsD[3]; }

}  // namespace quest_fields
