// The driver's count of the forces' diplomacy: a letter of the envoy kinds (30-35) that is free or
// of another kind an hour later has ended its mission; an envoy holding one while on a journey
// at hour 0 is a day on the road, and the envoys still on one when the run ends are counted; the
// negotiations settled with the target force's ruler are counted by outcome as they are applied;
// an agreement between two forces that was not running an hour ago has been made, and a force
// whose favour toward another rose has been paid it.
#include "tools/driver/diplomacy_tally.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/bushou.h"
#include "data/force.h"
#include "data/game.h"
#include "data/ninmujou.h"
#include "events/debate/mission_outcome.h"

namespace {

constexpr int kFirstEnvoyKind = 30;
constexpr int kEnvoyKinds = 6;
constexpr int kJourneyLocation = 3;

bool IsEnvoyKind(int kind) { return kind >= kFirstEnvoyKind && kind < kFirstEnvoyKind + kEnvoyKinds; }

struct STally {
    std::array<std::uint8_t, CNinmujou::kCount> letterKind{};
    std::array<int, kEnvoyKinds> ended{};
    int daysAway = 0;
    std::array<int, 3> negotiations{};
    int alliances = 0;
    int truces = 0;
    int favourRises = 0;
    std::array<std::uint8_t, CForce::kCount * CForce::kCount> alliance{};
    std::array<std::uint8_t, CForce::kCount * CForce::kCount> truce{};
    std::array<std::uint8_t, CForce::kCount * CForce::kCount> favour{};
    bool primed = false;
};

STally g_tally;

// The officers holding a letter of the envoy kinds who are on a journey.
int CountEnvoysOnTheRoad() {
    const CGame& game = GetGameData();
    int n = 0;
    for (const CBushou& o : game.bushous) {
        const int id = o.GetNinmujouId();
        if (!o.IsValid() || id < 0 || id >= CNinmujou::kCount || o.GetLocationKind() != kJourneyLocation) continue;
        if (IsEnvoyKind(game.ninmujous[static_cast<std::size_t>(id)].letterKind)) ++n;
    }
    return n;
}

}  // namespace

void TallyDiplomacyHour(int hour, const LetterKinds& kinds) {
    const CGame& game = GetGameData();
    STally& t = g_tally;
    // The letters' records are large and scattered over the hour's work: their kinds come from
    // the driver's one walk over them, and most hours change none of them.
    if (std::memcmp(kinds.data(), t.letterKind.data(), kinds.size()) != 0) {
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const std::uint8_t kind = kinds[i];
            if (t.primed && IsEnvoyKind(t.letterKind[i]) && kind != t.letterKind[i])
                ++t.ended[static_cast<std::size_t>(t.letterKind[i] - kFirstEnvoyKind)];
            t.letterKind[i] = kind;
        }
    }
    std::size_t n = 0;
    for (const CForce& a : game.forces) {
        // Most hours change no force's row: one look at each of its three rows passes it by.
        if (t.primed && std::memcmp(a.diploValue1.data(), &t.alliance[n], CForce::kCount) == 0 &&
            std::memcmp(a.diploValue2.data(), &t.truce[n], CForce::kCount) == 0 &&
            std::memcmp(a.diploValue3.data(), &t.favour[n], CForce::kCount) == 0) {
            n += CForce::kCount;
            continue;
        }
        for (std::size_t b = 0; b < CForce::kCount; ++b, ++n) {
            const std::uint8_t al = a.diploValue1[b];
            const std::uint8_t tr = a.diploValue2[b];
            const std::uint8_t fa = a.diploValue3[b];
            // Both sides of an agreement change together: count it from the lower force's side.
            if (t.primed && static_cast<std::size_t>(a.id) < b) {
                if (al != 0 && t.alliance[n] == 0) ++t.alliances;
                if (tr != 0 && t.truce[n] == 0) ++t.truces;
            }
            if (t.primed && fa > t.favour[n]) ++t.favourRises;
            t.alliance[n] = al;
            t.truce[n] = tr;
            t.favour[n] = fa;
        }
    }
    // The outcomes applied since the last hour, taken out so that the record stays short.
    std::vector<SMissionSettlement>& settled = GetMissionSettlements();
    for (const SMissionSettlement& r : settled)
        if (r.outcome >= 0 && r.outcome < static_cast<int>(t.negotiations.size()))
            ++t.negotiations[static_cast<std::size_t>(r.outcome)];
    settled.clear();
    t.primed = true;
    if (hour == 0) t.daysAway += CountEnvoysOnTheRoad();
}

void PrintDiplomacyTally() {
    const STally& t = g_tally;
    std::printf("envoy missions ended by letter kind:");
    for (int k = 0; k < kEnvoyKinds; ++k) std::printf(" %d:%d", kFirstEnvoyKind + k, t.ended[static_cast<std::size_t>(k)]);
    std::printf("\n");
    std::printf("envoy days on the road: %d\n", t.daysAway);
    std::printf("envoys on the road at the end: %d\n", CountEnvoysOnTheRoad());
    std::printf("negotiations settled: agreed %d, refused %d, partly agreed %d\n", t.negotiations[kMissionAgreed],
                t.negotiations[kMissionRefused], t.negotiations[kMissionOpen]);
    std::printf("agreements made: alliances %d, truces %d; favour raised %d times\n", t.alliances, t.truces,
                t.favourRises);
}
