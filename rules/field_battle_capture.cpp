// The capture rule of a unit beaten in the field battle (see field_battle_capture.h).
#include "rules/field_battle_capture.h"

#include <cstddef>
#include <vector>

#include "battle/battle_records.h"
#include "battle/war_mode.h"
#include "data/battle_base.h"
#include "data/butai.h"
#include "data/game.h"
#include "rules/bushou_capture.h"
#include "rules/bushou_identity.h"
#include "rules/butai_values.h"
#include "rules/player.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"

namespace {

constexpr unsigned kOfficerSlots = 3;
constexpr int kSeCaptured = 259;
constexpr int kSeFled = 261;
constexpr int kNoFleeSoundStageKind = 27;

bool HoldsOfficer(const CButai& unit, int officer) {
    if (officer < 0) return false;
    for (unsigned n = 0; n < kOfficerSlots; ++n)
        if (unit.GetBushouId(n) == officer) return true;
    return false;
}

bool HoldsCaptive(const CButai& unit, int officer) {
    for (const std::int16_t id : unit.memberId)
        if (id == officer) return true;
    return false;
}

// Without the unit that struck the last blow, the unit of the winning side that holds its leader
// takes the captive; none when the side has no leader or no unit holds him.
CButai* SideLeadersUnit(const CBattleBase* base, int side) {
    if (base == nullptr || side < 0 || side > 1) return nullptr;
    const int leader = base->GetCommanderId(side);
    for (unsigned n = 0; n < CBattleBase::kUnitSlots && leader >= 0; ++n) {
        CButai* unit = FindButai(base->GetSideButaiId(side, n));
        if (unit != nullptr && HoldsOfficer(*unit, leader)) return unit;
    }
    return nullptr;
}

}  // namespace

int RunBattleCaptureRule(CButai* killer, CButai* beaten, int spareLife, int battleBase, SBeatenOfficerFate* out) {
    SBeatenOfficerFate fate;
    if (beaten == nullptr) {
        if (out != nullptr) *out = fate;
        return fate.fate;
    }
    fate.beatenUnit = beaten->id;
    CGame& game = GetGameData();
    const CBattleBase* base = static_cast<unsigned>(battleBase) < CBattleBase::kCount
                                  ? &game.battleBases[static_cast<std::size_t>(battleBase)]
                                  : nullptr;
    std::vector<int> officers;
    for (unsigned n = 0; n < kOfficerSlots; ++n)
        if (FindBushou(beaten->GetBushouId(n)) != nullptr) officers.push_back(beaten->GetBushouId(n));
    if (!officers.empty()) {
        const int draw = SeededRandom(static_cast<int>(officers.size()), 1, game.GetDayCount(), beaten->id, 0, 0, 0);
        fate.officer = officers[static_cast<std::size_t>(draw)];
    }
    const int side = base != nullptr ? base->FindButaiSide(beaten->id) : -1;
    CButai* captor = killer != nullptr ? killer : SideLeadersUnit(base, side >= 0 ? 1 - side : -1);
    const int player = GetPlayerBushouId();
    bool captured = false;
    if (fate.officer >= 0 && captor != nullptr) captured = TryCaptureBushou(captor, fate.officer, false, 1);
    if (captured && player >= 0 && IsBushouInGunzeiOfButai(beaten, player)) PlaySe(kSeCaptured);
    // A killer who spares lives takes him instead, when he has room.
    if (!captured && killer != nullptr && fate.officer >= 0 &&
        TryKillBushouInBattle(killer->GetBushouId(0), fate.officer, spareLife != 0, true, killer))
        captor = killer;
    // A captured ruler or player's officer is judged at once: executed, released or held.
    if (fate.officer >= 0) {
        if (ReadBushouState(FindBushou(fate.officer)) == kBushouDead) {
            fate.fate = kBeatenOfficerFell;
        } else if (captor != nullptr && HoldsCaptive(*captor, fate.officer)) {
            fate.fate = kBeatenOfficerTaken;
            fate.captorUnit = captor->id;
        }
    }
    const CWarMode* war = GetWarMode();
    if (!captured && IsWarRunning() && war != nullptr && GetStageIndexKind(war->stageIndex) != kNoFleeSoundStageKind) PlaySe(kSeFled);
    if (out != nullptr) *out = fate;
    return fate.fate;
}
