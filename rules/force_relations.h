// The relations between forces: agreements (alliance and truce counters, kept on both sides),
// goodwill, the support pact and the mark of a broken agreement; the hostility test that every
// attack, siege, battle and march decision asks; the shared border; and the rule that charges a
// breach when an agreement lapses while one party's armies stand at the other's doorstep.
#pragma once

#include <cstdint>
#include <vector>

#include "data/force.h"

class CGunzei;

// Where the force record keeps the support pact and the broken-faith mark: named once here.
// The partner force that agreed to send reinforcements (-1 none), the two cities the support
// was asked against, the months it still runs and its progress byte.
[[nodiscard]] int GetForceSupportForce(const CForce& f);
[[nodiscard]] int GetForceSupportMonths(const CForce& f);
[[nodiscard]] int GetForceSupportState(const CForce& f);
void SetForceSupportState(CForce& f, int state);
// The day until which the force carries the mark of a broken agreement; 0 never broken.
[[nodiscard]] int GetForceBrokeFaithUntilDay(const CForce& f);
void SetForceBrokeFaithUntilDay(CForce& f, int day);

// Hostile when neither agreement of force a toward b runs more than t months (t 6 with
// nearEndCounts, else 0); only a's counters are read. False for a = b or a force without ruler;
// resultForBadId for an id above 59.
[[nodiscard]] bool AreForcesHostile(int forceA, int forceB, bool nearEndCounts, bool resultForBadId);
// The same for records (null counts as id -1), without the near-end counting.
[[nodiscard]] bool AreForceRecordsHostile(const CForce* a, const CForce* b, bool resultForBadId);

// AreForcesHostile between a force and the force of a city's side (records; null counts as id -1).
[[nodiscard]] bool AreForcesHostileForCity(const CForce* force, const CForce* citySide, bool nearEndCounts);

// One of the force's cities has a neighbour city held by the other force.
[[nodiscard]] bool IsForceBorderingForce(const CForce* force, int otherForceId);
[[nodiscard]] bool IsForceBorderingForceById(int forceId, int otherForceId);

// The force armies of a that stand at a place of b (within one distance unit of it and at most
// one road link from it), each once, in id order; the list is cleared first.
void ListGunzeiThreateningForce(int forceA, int forceB, std::vector<CGunzei*>* out);

// Charges the breaker with a breach of the alliance (isAlliance) or the truce toward the other.
void BreakForceAgreement(CForce* breaker, const CForce* other, bool isAlliance);
// The lapse rule of an agreement between two forces; true when a breach was charged or the
// player was told something.
bool CheckLapsedForceAgreement(CForce* a, CForce* b, bool isAlliance);
bool CheckLapsedForceAgreementById(int forceA, int forceB, bool isAlliance);
