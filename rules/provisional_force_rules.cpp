// Provisional treaty and coalition rules of the story-event commands.
#include "rules/provisional_force_rules.h"

#include <algorithm>

#include "data/force.h"
#include "data/game.h"
#include "data/gundan.h"
#include "rules/force_members.h"
#include "rules/record_ids.h"

namespace {

constexpr int kPfrAllianceDefault = 36;
constexpr int kPfrTruceMonths = 24;
constexpr int kPfrLevelRise = 3;
constexpr int kPfrLevelMax = 10;
constexpr int kPfrCoalitionDefault = 25;
constexpr int kPfrTermMax = 255;

// Both forces must exist and differ. PfrBoth uses its lookups without a null check, so callers
// have to make sure of this first.
bool PfrPair(int a, int b) { return FindForce(a) != nullptr && FindForce(b) != nullptr && a != b; }

// A treaty is stored twice, in each force's table under the other's id. Writing both sides
// together keeps them equal, and a term of 300 is held to 255 so that it fits the byte.
void PfrBoth(int a, int b, std::array<std::uint8_t, CForce::kCount> CForce::*table, int value) {
    const auto v = static_cast<std::uint8_t>(std::clamp(value, 0, kPfrTermMax));
    (FindForce(a)->*table)[static_cast<std::size_t>(b)] = v;
    (FindForce(b)->*table)[static_cast<std::size_t>(a)] = v;
}

}  // namespace

void StartForceAlliance(int a, int b, bool /*notice*/, int term, int /*unused*/) {
    // The new term replaces a running one; it is not added to it.
    if (PfrPair(a, b)) PfrBoth(a, b, &CForce::diploValue1, term < 1 ? kPfrAllianceDefault : term);
}

void StartForceTruce(int b, int a, bool /*notice*/) {
    if (!PfrPair(a, b)) return;
    PfrBoth(a, b, &CForce::diploValue2, kPfrTruceMonths);
    // The two directions hold separate levels, so each is raised from its own value: 5 becomes 8,
    // while 8 stops at 10.
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
        CForce* f = FindForce(x);
        (void)f->SetDiploValue3(static_cast<unsigned>(y), std::min(f->GetDiploValue3(static_cast<unsigned>(y)) + kPfrLevelRise, kPfrLevelMax));
    }
}

void EndForceAlliance(int b, int a, int, int) {
    // A term of 0 on both sides is how a treaty ends.
    if (PfrPair(a, b)) PfrBoth(a, b, &CForce::diploValue1, 0);
}

void EndForceTruce(int b, int a, int, int) {
    if (PfrPair(a, b)) PfrBoth(a, b, &CForce::diploValue2, 0);
}

// Only the corps' force byte and the forces' corps lists are updated here; no city or officer
// record is written. Joining the force it already belongs to changes nothing.
void JoinGundanToForce(int, int corps, int force, int) {
    CGundan* g = FindGundan(corps);
    CForce* to = FindForce(force);
    if (g == nullptr || to == nullptr || !g->IsValid()) return;
    CForce* from = FindForce(ReadForceId(g->forceId));
    if (from == to) return;
    // The owner is changed before the lists are rebuilt, so that the old force's list can drop the
    // corps and the new one's can take it in. The old force may be null if the corps had none.
    g->forceId = static_cast<std::uint8_t>(force);
    if (from != nullptr) RebuildForceGundanList(from);
    RebuildForceGundanList(to);
}

// The kind written here is the one GetBushouOrderContext reports for a city order; the plan's due
// day is left as it was.
void SetCityPlanState(int city, int state, int second) {
    CCity* c = FindCity(city);
    if (c == nullptr) return;
    c->policyKind = static_cast<std::uint8_t>(state);
    c->policyByte = static_cast<std::uint8_t>(second);
}

void FormForceCoalition(const std::vector<int>& members, int a, int b, int months, bool /*sendBack*/) {
    if (members.empty() || !PfrPair(a, b)) return;
    // Only a negative value gives the default, so 0 stays a term of 0. With 300 months the counter
    // is handed 300 while the truces are held to 255.
    const int term = months < 0 ? kPfrCoalitionDefault : months;
    GameStateBlock& s = GetGameData().state;
    GetGameData().SetCoalitionCounter(term);
    s.coalitionTargetForce = static_cast<std::uint8_t>(b);
    s.coalitionLeaderForce = static_cast<std::uint8_t>(a);
    // Only forces in the list are marked, so the leader must be in it to count as a member. Ids
    // that find no force are skipped, and a repeated id makes no truce with itself.
    for (int m : members) {
        CForce* f = FindForce(m);
        if (f == nullptr) continue;
        f->miscCodeB = 1;
        f->miscCodeC = 0;
        for (int other : members)
            if (other != m && FindForce(other) != nullptr) PfrBoth(m, other, &CForce::diploValue2, term);
    }
}
