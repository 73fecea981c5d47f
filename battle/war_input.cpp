// The battle input step while the battle runs: a duel two units asked for is readied, fought
// (shown or settled at once) and applied, its changes to the units' spirit shown on the field;
// then the bonds the player's officer may have formed in the fight are tried.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "battle/war_duels.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/game.h"
#include "events/match/match_entry.h"
#include "march/battle_record_fields.h"
#include "rules/kizuna_rules.h"
#include "rules/player.h"
#include "rules/record_ids.h"

namespace {

constexpr int kInputBases = 500;
constexpr int kInputOfficers = 1300;
constexpr int kInputUnits = 1000;
constexpr float kInputCameraW = 0.0078125f;

using InputSpirits = std::array<std::array<int, CBattleBase::kUnitSlots>, CBattleBase::kSides>;

int InputSlotUnit(const CBattleBase& base, int side, unsigned n) {
    const int id = base.GetSideButaiId(side, n);
    return id >= 0 && id < kInputUnits ? id : -1;
}

int InputSpirit(const CButai* unit) {
    return unit != nullptr ? std::min<int>(unit->thirdCount, CButai::kThirdCountMax) : 0;
}

InputSpirits InputNoteSpirits(const CBattleBase& base) {
    InputSpirits spirits{};
    for (int side = 0; side < 2; ++side)
        for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
            const CButai* unit = FindButai(InputSlotUnit(base, side, n));
            spirits[static_cast<std::size_t>(side)][n] = InputSpirit(unit);
        }
    return spirits;
}

void InputRunDuel(CWarField& root) {
    const int baseId = battle_field::GetBattleBaseId(GetGameData().battle);
    if (baseId < 0 || baseId >= kInputBases) return;
    SWarDuelRequest& request = root.duelRequest;
    if (!PrepareWarDuel(request, baseId)) return;
    const CBattleBase& base = GetGameData().battleBases[static_cast<std::size_t>(baseId)];
    const int player = GetPlayerBushouId();
    const bool bystander = player < 0 || (request.officers[0] != player && request.officers[1] != player);
    std::array<float, 4> at{};
    for (std::size_t k = 0; k < 3; ++k) at[k] = (request.positions[0][k] + request.positions[1][k]) * 0.5f;
    at[3] = kInputCameraW;
    DuelRequest duel;
    duel.Init(request.officers[0], request.officers[1], 1, 1, 0, bystander ? 1 : 0, baseId, at.data());
    const InputSpirits before = InputNoteSpirits(base);
    const MatchResult* result = request.flags[kWarDuelWatch] != 0 ? duel.StartDuel() : duel.RunAutomaticDuel();
    if (result != nullptr && result->valid != 0) {
        ApplyWarDuelResult();
        for (int side = 0; side < 2; ++side)
            for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
                const CButai* unit = FindButai(InputSlotUnit(base, side, n));
                if (unit == nullptr) continue;
                const int change = InputSpirit(unit) - before[static_cast<std::size_t>(side)][n];
                const CWarUnit* shown = change != 0 ? FindWarUnitByButaiId(unit->id) : nullptr;
                if (shown != nullptr && shown->record != nullptr) root.effectAnimeUi.ShowNumber(0, shown->record->id, change);
            }
    }
    request.flags[kWarDuelPending] = 0;
    request.flags[kWarDuelHandled] = 0;
}

// A bond the player's officer may form with an officer he fought beside; the candidate is
// tried once.
void InputTryBonds(CWarField& root) {
    CBushou* player = FindBushou(GetPlayerBushouId());
    for (CWarUnit* unit : root.units) {
        if (unit == nullptr) break;
        const int candidate = unit->bondCandidate;
        if (candidate < 0 || candidate >= kInputOfficers) continue;
        CBushou* other = FindBushou(candidate);
        if (other != nullptr && player != nullptr) (void)TryFormBushouKizuna(other, player, -1, true, false, true);
        unit->bondCandidate = -1;
    }
}

}  // namespace

void CWarField::UpdateInput() {
    InputRunDuel(*this);
    InputTryBonds(*this);
}
