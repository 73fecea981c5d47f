// The morale a battle unit's record withholds for a time and gives back (see war_unit.h), and
// what low morale costs a unit in a fight.
#include <algorithm>
#include <array>
#include <cstddef>

#include "battle/ai/unit_morale.h"

#include "battle/ai/provisional_war_ai.h"
#include "battle/side_score.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "march/battle_record_fields.h"

namespace {

struct SMoraleRate {
    int numerator;
    int denominator;
};
// By slot kind 0-6; only kinds 0-4 give morale back before their timer ends.
constexpr std::array<SMoraleRate, 7> kMoraleRates{{{1000, 2400}, {3000, 2400}, {5000, 480}, {-1, -1}, {1500, 1440}, {50, 480}, {37, 480}}};
constexpr int kMoraleGradualKinds = 5;
constexpr int kMoraleFreeKind = 255;
// Longer steps than this give back no more than it would.
constexpr unsigned kMoraleStepCap = 1u << 16;

}  // namespace

void CWarUnit::UpdateMoraleRecovery(unsigned elapsed) {
    if (record == nullptr || IsWarUnitWithoutTroops(this)) return;
    namespace bbf = battle_butai_field;
    const int a = static_cast<int>(std::min(elapsed, kMoraleStepCap));
    const int ceiling = ScoreWarUnit(this);
    for (unsigned i = 0; i < bbf::kStatuses; ++i) {
        int timer = bbf::GetStatusTimer(*record, i);
        if (timer <= 0) continue;
        const int kind = bbf::GetStatusKind(*record, i);
        int amount = bbf::GetStatusValue(*record, i);
        timer = std::max(timer - a, 0);
        if (timer == 0) {
            (void)record->RaiseThirdCount(amount, ceiling);
            bbf::SetStatus(*record, i, kMoraleFreeKind, 0, -1);
            continue;
        }
        if (kind >= 0 && kind < kMoraleGradualKinds) {
            const SMoraleRate rate = kMoraleRates[static_cast<std::size_t>(kind)];
            if (rate.numerator > 0 && rate.denominator > 0) {
                const int m = a * rate.numerator / rate.denominator;
                (void)record->RaiseThirdCount(m, ceiling);
                amount -= m;
            }
        }
        bbf::SetStatus(*record, i, kind, amount, timer);
    }
}

float GetWarUnitMoralePenalty(const CWarUnit* unit) {
    // The unit's own morale (its record's third count), within its side's ceiling.
    const int m = unit != nullptr && unit->record != nullptr ? std::min(unit->record->GetThirdCount(), ScoreWarUnit(unit)) : 0;
    if (m < 3333) return 80.0f;
    if (m < 6666) return static_cast<float>(6666 - m) / 3333.0f * 80.0f;
    return 0.0f;
}
