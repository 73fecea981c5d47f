// The battle mode's helpers over the map's battlefields (see battle_mode_helpers.h).
#include "march/battle_mode_helpers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/frame.h"
#include "app/frame_stack.h"
#include "battle/war_mode.h"
#include "data/battle_base.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/force.h"
#include "data/game.h"
#include "march/battlefield.h"
#include "march/gunzei_func.h"
#include "rules/bushou_getters.h"
#include "rules/force_names.h"
#include "rules/history.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "stage/core/stage.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kMsgBrokenOff = 13331;
constexpr int kMsgBrokenOffHistory = 13332;
constexpr std::size_t kHistoryBytes = 63;

CBattleBase* CurrentRecord() {
    const CBattlefield* field = GetBattlefieldManager().GetWarBattlefield();
    return field != nullptr ? field->GetBattleBase() : nullptr;
}

// An id outside the unit table counts as an empty slot. The side must already be 0 or 1, which
// both callers see to.
CButai* FilledUnit(const CBattleBase& base, int side, unsigned n) {
    const int id = base.GetSideButaiId(side, n);
    return id >= 0 && id < CButai::kCount ? &GetGameData().butais[static_cast<std::size_t>(id)] : nullptr;
}

void WriteHistory(const std::vector<CGunzeiFunc*>& armies, const std::vector<CBushou*>& officers) {
    CGunzeiFunc* army = armies.empty() ? nullptr : armies.front();
    // With several armies the entry names the one the side's top officer belongs to; the first
    // army stands in when that lookup gives no valid id. A single army is taken without looking at
    // the officers.
    if (armies.size() > 1) {
        const int top = SelectTopBushou(officers);
        const int id = top >= 0 ? GetBushouGunzeiIdById(static_cast<std::uint32_t>(top)) : -1;
        if (id >= 0 && id < CGunzeiFunc::kCount) army = GetGunzeiFunc(static_cast<std::uint32_t>(id));
    }
    if (army == nullptr) return;
    CMessageManager& messages = GetMessageManager();
    messages.ClearArgs();
    messages.SetGunzeiArg(army->GetIndex(), 0);
    char text[kHistoryBytes + 1] = {};
    (void)CopyBig5Text(text, sizeof text, GetMessage(kMsgBrokenOffHistory), kHistoryBytes);
    // The entry gets -1 as its colour when the army has no force or the force's colour id is 70 or
    // more: 69 is kept, 70 becomes -1.
    const CForce* force = army->GetForce();
    char name[64] = {};
    GetForceName(name, sizeof name, force);
    const auto position = army->Position();
    (void)AddJishouEntry(GetGameData().GetDayCount(), force != nullptr && force->colorId < 70 ? force->colorId : -1, name, text,
                         position.x, position.z);
}

}  // namespace

bool ListBattleSideButai(std::vector<CButai*>* list, int side) {
    // Emptied before the checks, so a false return leaves no units from an earlier call. The
    // pointers added below lead into the game's own unit table.
    list->clear();
    const CBattleBase* base = CurrentRecord();
    if (base == nullptr || side < 0 || side > 1) return false;
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        if (CButai* unit = FilledUnit(*base, side, n)) list->push_back(unit);
    }
    return !list->empty();
}

int GetBattleDays() {
    const CBattleBase* base = CurrentRecord();
    if (base == nullptr) return -1;
    // Read as a signed 16-bit day, with a negative one counted as day 0. On day 120 a start of 117
    // gives 3 days, and a start of -1 gives 120.
    const int start = static_cast<std::int16_t>(battle_base_field::GetStartDay(*base));
    return GetGameData().GetDayCount() - (start < 0 ? 0 : start);
}

void BreakOffBattle(bool showMessages, int battleBaseId) {
    if (battleBaseId < 0 || battleBaseId >= CBattleBase::kCount) return;
    CGame& game = GetGameData();
    CBattleBase& base = game.battleBases[static_cast<std::size_t>(battleBaseId)];
    if (showMessages) {
        GetMessageWin().ShowMessage(GetMessage(kMsgBrokenOff));
        GetMessageWin().CloseMessage(false);
    }
    std::vector<CGunzeiFunc*> armies[2];
    std::vector<CBushou*> officers[2];
    bool player[2] = {false, false};
    // The armies and officers must be gathered before base.Clear() below, since the record is what
    // names the units. A unit without a valid army still adds its officers.
    for (unsigned n = 0; n < CBattleBase::kUnitSlots; ++n) {
        for (int side = 0; side < 2; ++side) {
            const CButai* unit = FilledUnit(base, side, n);
            if (unit == nullptr) continue;
            if (unit->gunzeiId >= 0 && unit->gunzeiId < CGunzeiFunc::kCount) {
                CGunzeiFunc* army = GetGunzeiFunc(static_cast<std::uint32_t>(unit->gunzeiId));
                armies[side].push_back(army);
                player[side] = player[side] || army->IsPlayerControlled();
            }
            for (const std::int16_t officer : unit->bushouId) {
                if (officer >= 0 && officer < CBushou::kCount) officers[side].push_back(&game.bushous[static_cast<std::size_t>(officer)]);
            }
        }
    }
    // Side 0 is taken when both sides have a player's army; with -1 no history is written.
    const int playerSide = player[0] ? 0 : player[1] ? 1 : -1;
    if (playerSide >= 0) {
        for (auto& list : armies) {
            std::vector<CGunzeiFunc*> kept;
            for (CGunzeiFunc* army : list) {
                // Drops neighbouring repeats only: armies 12, 12, 15, 12 become 12, 15, 12. A side
                // whose units all belong to one army thus reaches WriteHistory as a single army.
                if (kept.empty() || kept.back() != army) kept.push_back(army);
            }
            list = kept;
        }
        WriteHistory(armies[playerSide], officers[playerSide]);
    }
    if (showMessages) ResetBattleRecords(false);
    base.Clear();
    for (const auto& list : armies) {
        for (CGunzeiFunc* army : list) {
            // Without a player side the lists still name an army once per unit, so the state is
            // tested again before each pop.
            if (army->IsActive() && army->CurrentState() == kStateInBattle) army->StateStack().Pop();
        }
    }
}

namespace {

// The battle stage's structure in camp slot n; null for none.
CBattleObject* CampObject(int camp) {
    if (camp < 0 || camp >= CStage::kBattleStructureSlots) return nullptr;
    return GetStage().battleStructures[static_cast<std::size_t>(camp)];
}

const CBattleObject* PresentCamp(int camp) {
    const CBattleObject* o = CampObject(camp);
    // A slot can hold a structure whose in-use flag is off; the getters below treat it as absent
    // and return their defaults.
    return o != nullptr && (o->flags & CArtificialObject::kInUse) != 0 ? o : nullptr;
}

}  // namespace

bool GetCampObjectPosition(float out[4], int camp) {
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    const CBattleObject* o = PresentCamp(camp);
    if (o == nullptr) return false;
    std::copy(o->GetMatrix(0).m[3], o->GetMatrix(0).m[3] + 4, out);
    // When this is false, out holds the four zeros just copied, not the 0, 0, 0, 1 default.
    return out[0] != 0.0f || out[1] != 0.0f || out[2] != 0.0f || out[3] != 0.0f;
}

bool GetCampPointPosition(float out[4], int camp, int point) {
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = 1.0f;
    const CBattleObject* o = PresentCamp(camp);
    // Unlike GetCampObjectPosition, a present camp's point counts even when its row is all zeros.
    if (o == nullptr || point < 0 || point >= CBattleObject::kMatrices) return false;
    std::copy(o->GetMatrix(point).m[3], o->GetMatrix(point).m[3] + 4, out);
    return true;
}

bool GetCampObjectMatrix(float out[16], int camp) {
    // Elements 0, 5, 10 and 15 are the diagonal of the 4 x 4 matrix.
    for (int i = 0; i < 16; ++i) out[i] = i % 5 == 0 ? 1.0f : 0.0f;
    const CBattleObject* o = PresentCamp(camp);
    if (o == nullptr) return false;
    const vhgl::S_MATRIX& m = o->GetMatrix(0);
    for (int r = 0; r < 4; ++r) std::copy(m.m[r], m.m[r] + 4, out + 4 * r);
    return true;
}

// The camp's state is its door: a new one starts the door's swing again.
void SetCampObjectState(int camp, int value) {
    CBattleObject* o = CampObject(camp);
    if (o == nullptr) return;
    // Cut to a byte before the comparison, so 256 counts as state 0. Setting the state already
    // held leaves a running swing alone but still asks for the rebuild.
    const auto state = static_cast<std::uint8_t>(value);
    if (o->doorOpen != state) {
        o->doorOpen = state;
        o->doorStep = 0;
    }
    GetStage().rebuildPending = 1;
}

void SetCampObjectMark(int camp, int value) {
    CBattleObject* o = CampObject(camp);
    if (o == nullptr || (o->flags & CArtificialObject::kInUse) == 0) return;
    o->variant = static_cast<std::uint8_t>(value);
    GetStage().rebuildPending = 1;
}

bool IsStrategyFrameHeld() {
    const CWarMode* mode = GetWarMode();
    // The default frame stands in while none is current. Without a war mode, the frame's byte
    // alone decides.
    const CFrame* frame = GetCurrentFrame();
    const CFrame& shown = frame != nullptr ? *frame : GetDefaultFrame();
    return (mode != nullptr && mode->holdFlag != 0) || shown.messageHold != 0;
}
