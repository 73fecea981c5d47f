// Where the force and game records keep what diplomacy reads and writes: the reinforcement
// arrangement, the coalition membership and the day from which a force may propose again. Each
// value lives in one of the records' generic fields, named here once.
#pragma once

#include <cstdint>

#include "data/force.h"
#include "data/game.h"

// The reinforcement arrangement: the partner force (60 or more none), the first target city, the
// second target (city or place; 0xFF none) and the periods it still runs (0 none, at most 60).
[[nodiscard]] inline int GetYouseiPartner(const CForce& f) { return f.cityRefB; }
[[nodiscard]] inline int GetYouseiFirstTarget(const CForce& f) { return f.cityRefC; }
[[nodiscard]] inline int GetYouseiSecondTarget(const CForce& f) { return f.cityRefD; }
[[nodiscard]] inline int GetYouseiTerm(const CForce& f) { return f.miscCodeB; }
inline void SetYouseiPartner(CForce& f, int v) { f.cityRefB = static_cast<std::uint8_t>(v); }
inline void SetYouseiFirstTarget(CForce& f, int v) { f.cityRefC = static_cast<std::uint8_t>(v); }
inline void SetYouseiSecondTarget(CForce& f, int v) { f.cityRefD = static_cast<std::uint8_t>(v); }
inline void SetYouseiTerm(CForce& f, int v) { f.miscCodeB = static_cast<std::uint8_t>(v); }
// The request of the arrangement stays open until the helper's army has answered it (flag 1).
[[nodiscard]] inline bool IsYouseiRequestOpen(const CForce& f) { return f.miscCodeF == 0; }
// A partner is named while the id is a force id.
[[nodiscard]] inline bool HasYouseiPartner(const CForce& f) { return f.cityRefB < CForce::kCount; }

// Nonzero while the force is a member of the standing coalition.
[[nodiscard]] inline bool IsCoalitionMember(const CForce& f) { return f.miscCodeC != 0; }
inline void SetCoalitionMember(CForce& f, bool member) { f.miscCodeC = member ? 1 : 0; }

// The day count from which the force may propose again.
[[nodiscard]] inline int GetNextGaikouDay(const CForce& f) { return f.miscValue; }
inline void SetNextGaikouDay(CForce& f, int day) { f.miscValue = static_cast<std::uint16_t>(day); }

// The coalition: its state (0 none) and the force it is aimed at.
[[nodiscard]] inline bool IsCoalitionStanding(const CGame& g) { return g.state.coalitionCounter != 0; }
[[nodiscard]] inline int GetCoalitionTarget(const CGame& g) { return g.state.coalitionTargetForce; }
// The force that leads the coalition.
[[nodiscard]] inline int GetCoalitionLeader(const CGame& g) { return g.state.coalitionLeaderForce; }
