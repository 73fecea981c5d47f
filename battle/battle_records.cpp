// Small helpers over the battle records (see battle_records.h).
#include "battle/battle_records.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "battle/war_heiki.h"
#include "battle/tactic_fields.h"
#include "battle/war_mode.h"
#include "data/battle.h"
#include "data/battle_base.h"
#include "data/battle_butai.h"
#include "data/battle_stage.h"
#include "data/bushou.h"
#include "data/butai.h"
#include "data/city.h"
#include "data/city_taikyuu.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/heika.h"
#include "data/tactics.h"
#include "march/battle_record_fields.h"
#include "rules/bushou_values.h"
#include "rules/butai_values.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "text/text_tables.h"

namespace {

namespace recBase = battle_base_field;
namespace recButai = battle_butai_field;

constexpr int kRecHeikaCount = 40;
// Kinds from 39 up count as an empty slot or as no carried weapon, although row 39 itself exists
// among the 40.
constexpr int kRecHeikaEmpty = 39;
constexpr int kRecStageCount = 90;
constexpr int kRecBaseCount = 500;
constexpr int kRecUnitCount = 1000;
constexpr int kRecOfficerLimit = 1300;
constexpr int kRecCityCount = 60;
constexpr int kRecGateCount = 20;
constexpr int kRecGatePlaceFirst = 360;
// A stage of kind 28 belongs to gate stage - 78, so stage 80 is gate 2.
constexpr int kRecGateStageFirst = 78;
constexpr unsigned kRecSideSlots = 10;
// Side 0 uses 15 slots: 0-9 for its units' weapons and 10-14 for the place's own. Side 1 uses only
// the first ten.
constexpr unsigned kRecSiegeSlots = 15;
// One past the highest siege battle index, 24, so it can't be taken for a filled slot.
constexpr int kRecNothingPlaced = 25;
constexpr int kRecDurabilityMax = 5000;
constexpr int kRecThirdCountMax = 20000;
constexpr int kRecTechCityWeapons = 28;
constexpr int kRecTechWallRamp = 27;
constexpr int kRecSkillRams = 14;
constexpr int kRecWallRampKind = 22;
constexpr int kRecRamKind = 26;
constexpr int kRecGateWeaponGrade = 6;

// The battle screen's label rows of the system text table, in label order.
constexpr std::array<int, 25> kBattleLabelRows = {637, 602, 600, 603, 604, 605, 606, 601, 608,  609,  1381, 1382, 1383,
                                                  592, 1384, 1385, 1386, 1131, 1133, 1134, 1135, 610, 611, 33, 1387};

// The -1 for a bad id equals no class, which spares the type and advantage tests a range check of
// their own.
int HeikaClass(int id) {
    if (id < 0 || id >= kRecHeikaCount) return -1;
    return heika_field::GetClass(GetGameData().heikas[static_cast<std::size_t>(id)]);
}

int HeikaDurabilityBase(int kind) {
    if (kind < 0 || kind >= kRecHeikaCount) return 0;
    return heika_field::GetDurabilityBase(GetGameData().heikas[static_cast<std::size_t>(kind)]);
}

// The durability of a weapon of the kind at the grade's factor, at most 5000.
int ScaledDurability(int kind, int factor) {
    // The cap comes after scaling: a base of 1200 at factor 200 gives 2400, but at factor 500 the
    // 6000 is cut to 5000.
    return std::min(HeikaDurabilityBase(kind) * factor / 100, kRecDurabilityMax);
}

int CityTechLevel(const CCity* city, int effectKind) {
    // Clamped before the narrowing to int, so a negative sum counts as level 0 and a very large
    // one as 255.
    return static_cast<int>(std::clamp<long long>(SumCityTechEffect(city, effectKind), 0, 255));
}

const CBushou* OfficerOfRecord(const CBattleButai* record, unsigned n) {
    const CButai* unit = record != nullptr ? record->GetButai() : nullptr;
    return unit != nullptr ? FindBushou(unit->bushouId[n]) : nullptr;
}

// The highest value among the officers whose flag is 0 or 1; officers with another flag don't
// count. 0 for a null record or when nobody qualifies.
int BestAbility(const CBattleButai* record, int ability) {
    int best = 0;
    for (unsigned n = 0; n < recButai::kOfficers && record != nullptr; ++n) {
        const int flag = recButai::GetOfficerFlag(*record, n);
        const CBushou* officer = OfficerOfRecord(record, n);
        if ((flag == 0 || flag == 1) && officer != nullptr) best = std::max(best, GetBushouAbilityValue(officer, ability, false));
    }
    return best;
}

// Looks at the listed ids alone, not at troops: a beaten unit counts for as long as the battle
// base still lists it.
bool SideHasUnit(const CBattleBase& base, int side) {
    for (unsigned n = 0; n < kRecSideSlots; ++n) {
        if (base.GetSideButaiId(side, n) >= 0) return true;
    }
    return false;
}

// The first side-0 or side-1 slot of the first ten whose kind is empty (39 or above), -1 none.
int FreeUnitSlot(const CBattleBase& base, int side) {
    // The search stops at ten on side 0 too, because its slots 10-14 are kept for the place's own
    // weapons.
    for (unsigned n = 0; n < kRecSideSlots; ++n) {
        const int kind = recBase::GetHeikiKind(base, side, n);
        if (kind < 0 || kind >= kRecHeikaEmpty) return static_cast<int>(n);
    }
    return -1;
}

// Side 1 is shifted by ten: its slot 3 has the code 13, while slot 3 of side 0 stays 3.
int SlotCode(int side, int slot) { return side == 0 ? slot : slot + static_cast<int>(kRecSideSlots); }

}  // namespace

// ---- troop classes ----

bool IsHeikaType0(int id) { return HeikaClass(id) == 0; }
bool IsHeikaType1(int id) { return HeikaClass(id) == 1; }
bool IsHeikaType2(int id) { return HeikaClass(id) == 2; }
bool IsHeikaType3(int id) { return HeikaClass(id) == 3; }
bool IsHeikaType4(int id) { return HeikaClass(id) == 4; }
// Compares the kind itself, not its class, so no troop record is read.
bool IsSiegeHeikaKind(int id) { return id == 26 || id == 27 || id == 28; }

// False doesn't mean a disadvantage: equal classes, classes outside 0-2 and bad ids give false
// both here and in HasHeikaDisadvantage.
bool HasHeikaAdvantage(int a, int b) {
    const int ca = HeikaClass(a);
    const int cb = HeikaClass(b);
    return (ca == 0 && cb == 1) || (ca == 1 && cb == 2) || (ca == 2 && cb == 0);
}

// The mirror of HasHeikaAdvantage with a and b swapped; a change to the triangle has to be made in
// both.
bool HasHeikaDisadvantage(int a, int b) {
    const int ca = HeikaClass(a);
    const int cb = HeikaClass(b);
    return (ca == 0 && cb == 2) || (ca == 1 && cb == 0) || (ca == 2 && cb == 1);
}

bool IsSameHeikaType(int a, int b) {
    const int ca = HeikaClass(a);
    // The range test keeps two bad ids, both of class -1, from counting as the same type.
    return ca >= 0 && ca <= 4 && ca == HeikaClass(b);
}

// ---- battle stages ----

int GetStageIndexKind(int stage) {
    if (stage < 0 || stage >= kRecStageCount) return -1;
    return battle_stage_field::GetKind(GetGameData().battleStages[static_cast<std::size_t>(stage)]);
}

bool IsStageIndexKindBelow16(int stage) {
    const int kind = GetStageIndexKind(stage);
    // The lower bound matters: the -1 of a bad stage would otherwise pass as a kind below 16.
    return kind >= 0 && kind < 16;
}
bool IsStageIndexKind16To26(int stage) {
    const int kind = GetStageIndexKind(stage);
    return kind >= 16 && kind <= 26;
}
bool IsStageIndexKind27(int stage) { return GetStageIndexKind(stage) == 27; }
bool IsStageIndexKind28(int stage) { return GetStageIndexKind(stage) == 28; }

// ---- the current battle ----

CBattle& GetBattleRecord() { return GetGameData().battle; }

// The pointer leads into the game data itself, so a write through it changes the stored battle
// base.
CBattleBase* GetCurrentBattleBase() {
    const int base = battle_field::GetBattleBaseId(GetBattleRecord());
    return base >= 0 ? &GetGameData().battleBases[static_cast<std::size_t>(base)] : nullptr;
}

CBattleButai* GetBattleButaiRecord(int index) {
    if (index < 0 || index >= static_cast<int>(CBattleButai::kCount)) return nullptr;
    return &GetGameData().battleButais[static_cast<std::size_t>(index)];
}

int GetWarClock() { return GetWarField() != nullptr ? battle_field::GetBattleTime(GetBattleRecord()) : 0; }

bool IsCurrentBattleDecided() {
    const CBattleBase* base = GetCurrentBattleBase();
    if (!IsWarRunning() || base == nullptr) return false;
    const bool kind27 = IsStageIndexKind27(recBase::GetStageId(*base));
    for (int side = 0; side < 2; ++side) {
        // On stage kind 27 a value of 0 here decides nothing; there the battle is decided only
        // when a side lists no unit.
        if (!kind27 && base->GetTaikyuu(static_cast<unsigned>(side)) == 0) return true;
        if (!SideHasUnit(*base, side)) return true;
    }
    return false;
}

bool IsCityInCurrentBattle(int city) {
    const CBattleBase* base = GetCurrentBattleBase();
    if (!IsWarRunning() || base == nullptr || city < 0 || city >= kRecCityCount) return false;
    for (int side = 0; side < 2; ++side) {
        for (unsigned n = 0; n < kRecSideSlots; ++n) {
            const CButai* unit = FindButai(base->GetSideButaiId(side, n));
            if (unit != nullptr && unit->cityId == city) return true;
        }
    }
    return false;
}

// Both sides must be 0 or 1. A plain a != b would make a side of -1 an opponent of everybody.
bool AreOpposingSides(int a, int b) { return (a == 0 && b == 1) || (a == 1 && b == 0); }

int GetBattleBaseGateId(int base) {
    if (base < 0 || base >= kRecBaseCount) return -1;
    // Place 365 is gate 5; a place outside 360-379 falls out of the range test and gives -1.
    const int gate = GetGameData().battleBases[static_cast<std::size_t>(base)].placeId - kRecGatePlaceFirst;
    return gate >= 0 && gate < kRecGateCount ? gate : -1;
}

// Either pointer may be null. A bad index still writes -1 to both outputs, so the caller's old
// values don't survive a false result.
bool SplitSiegeBattleIndex(int battleIndex, int* side, int* slot) {
    int s = -1;
    int n = -1;
    if (battleIndex >= 0 && battleIndex < 10) {
        s = 0;
        n = battleIndex;
    } else if (battleIndex >= 10 && battleIndex < 20) {
        s = 1;
        n = battleIndex - 10;
    } else if (battleIndex >= 20 && battleIndex < 25) {
        s = 0;
        // Indexes 20-24 carry on side 0 behind its ten unit slots: index 22 becomes slot 12.
        n = battleIndex - 10;
    }
    if (side != nullptr) *side = s;
    if (slot != nullptr) *slot = n;
    return s >= 0;
}

// Arming the place and placing a unit's weapon are independent and may both happen in one call.
// The place goes first, and a weapon placed for the unit replaces the code the first part
// returned.
int PlaceBattleBaseHeiki(int baseId, bool arm, int unitId, bool carried) {
    if (baseId < 0 || baseId >= kRecBaseCount) return kRecNothingPlaced;
    CGame& game = GetGameData();
    CBattleBase& base = game.battleBases[static_cast<std::size_t>(baseId)];
    const int stage = recBase::GetStageId(base);
    if (stage < 0) return kRecNothingPlaced;
    int result = kRecNothingPlaced;
    // A stage of a kind below 16 has the index of its city. The kinds exclude each other, so at
    // most one of city and gate is set.
    const int city = IsStageIndexKindBelow16(stage) ? stage : -1;
    const int gate = IsStageIndexKind28(stage) ? stage - kRecGateStageFirst : -1;

    // The place's own weapons go into the slots of battle indexes 20-24.
    auto storeKind = [&base](int k, int kind, int grade) {
        int side = 0;
        int slot = 0;
        if (!SplitSiegeBattleIndex(20 + k, &side, &slot)) return;
        // An invalid kind is stored as -1, which empties the slot instead of leaving the earlier
        // weapon there.
        recBase::SetHeikiKind(base, side, static_cast<unsigned>(slot), kind >= 0 && kind < kRecHeikaCount ? kind : -1);
        if (slot < static_cast<int>(kRecSiegeSlots)) recBase::SetHeikiGrade(base, side, static_cast<unsigned>(slot), grade);
    };
    if (arm) {
        if (city >= 0 && city < kRecCityCount && game.cities[static_cast<std::size_t>(city)].IsValid()) {
            const CCity& record = game.cities[static_cast<std::size_t>(city)];
            const int level = CityTechLevel(&record, kRecTechCityWeapons);
            for (int k = 0; k < 5; ++k) storeKind(k, record.kindId[static_cast<std::size_t>(k)], level);
        } else if (gate >= 0 && gate < kRecGateCount && game.gates[static_cast<std::size_t>(gate)].IsValid()) {
            const CGate& record = game.gates[static_cast<std::size_t>(gate)];
            // A gate's weapons have a fixed grade, where a city's follow its technology; grade 6
            // falls into the highest durability step below.
            for (int k = 0; k < 5; ++k) storeKind(k, record.GetCode(static_cast<unsigned>(k)), kRecGateWeaponGrade);
        }
        for (unsigned n = 0; n < kRecSideSlots; ++n) {
            // One side-0 unit with the skill is enough: it turns every kind-26 weapon among the 15
            // slots into kind 28, and the break then ends the search. This has to come before the
            // durability loop, which reads the new kind.
            if (GetButaiSkillValueById(base.GetSideButaiId(0, n), kRecSkillRams) <= 0) continue;
            for (unsigned slot = 0; slot < kRecSiegeSlots; ++slot) {
                if (recBase::GetHeikiKind(base, 0, slot) != kRecRamKind) continue;
                recBase::SetHeikiKind(base, 0, slot, 28);
                result = SlotCode(0, static_cast<int>(slot));
            }
            break;
        }
        for (unsigned slot = 0; slot < kRecSiegeSlots; ++slot) {
            const int kind = recBase::GetHeikiKind(base, 0, slot);
            if (!IsSiegeHeikaKind(kind)) continue;
            const int grade = recBase::GetHeikiGrade(base, 0, slot);
            // Grades 0 and 1 give the plain base, 2 doubles it and 3 or more give five times: a
            // base of 900 becomes 900, 1800 or 4500.
            const int factor = grade <= 1 ? 100 : grade == 2 ? 200 : 500;
            const int durability = ScaledDurability(kind, factor);
            recBase::SetHeikiMaxDurability(base, 0, slot, durability);
            // Current and maximum durability are set together, so arming restores every kind 26-28
            // weapon on side 0 to full, those in the unit slots included. Other kinds keep their
            // values.
            recBase::SetHeikiDurability(base, 0, slot, durability);
        }
    }
    if (unitId >= 0 && unitId < kRecUnitCount) {
        CButai& unit = game.butais[static_cast<std::size_t>(unitId)];
        // A unit that isn't found on side 0 is treated as side 1, also when neither side lists it.
        const int side = base.FindButaiSide(unitId) == 0 ? 0 : 1;
        const int slot = FreeUnitSlot(base, side);
        // With all ten slots taken the unit keeps its weapon, and the caller gets the code from
        // the arming part, or 25.
        if (slot < 0) return result;
        const auto n = static_cast<unsigned>(slot);
        if (!carried) {
            const int kind = unit.heikaId2;
            if (kind < kRecHeikaEmpty) {
                recBase::SetHeikiKind(base, side, n, kind);
                const int durability = GetHeikaDurabilityFor(unitId, kind);
                recBase::SetHeikiMaxDurability(base, side, n, durability);
                recBase::SetHeikiDurability(base, side, n, durability);
                result = SlotCode(side, slot);
                // The weapon has moved from the unit to the battle base. 0xFF is above the empty
                // limit of 39, so a second call can't place it again.
                unit.heikaId2 = 0xFF;
            }
        } else {
            // The wall ramp isn't taken from heikaId2, which stays as it is. Its grade comes from
            // the unit's home city; a unit without a valid city gets grade 0 and so the plain base
            // durability.
            const int grade = unit.cityId < kRecCityCount ? CityTechLevel(&game.cities[unit.cityId], kRecTechWallRamp) : 0;
            // The top step is 300 here, not the 500 of the siege weapons above.
            const int factor = grade <= 1 ? 100 : grade == 2 ? 200 : 300;
            const int durability = ScaledDurability(kRecWallRampKind, factor);
            recBase::SetHeikiKind(base, side, n, kRecWallRampKind);
            recBase::SetHeikiMaxDurability(base, side, n, durability);
            recBase::SetHeikiDurability(base, side, n, durability);
            result = SlotCode(side, slot);
        }
    }
    return result;
}

// ---- a battle unit's officers ----

int GetBattleButaiLeader(const CBattleButai* record) {
    // The leader is whoever stands in the first officer place; his flag isn't looked at, unlike
    // for the deputies.
    const CButai* unit = record != nullptr ? record->GetButai() : nullptr;
    if (unit == nullptr) return -1;
    const int id = unit->bushouId[0];
    return id >= 0 && id < kRecOfficerLimit ? id : -1;
}

int GetBattleButaiDeputy(const CBattleButai* record, int n) {
    const CButai* unit = record != nullptr ? record->GetButai() : nullptr;
    if (unit == nullptr || n < 0) return -1;
    int seen = 0;
    for (unsigned k = 0; k < recButai::kOfficers; ++k) {
        if (recButai::GetOfficerFlag(*record, k) != 1) continue;
        const int id = unit->bushouId[k];
        if (id < 0 || id >= kRecOfficerLimit) continue;
        // Only officers with flag 1 and a valid id are counted, so gaps don't use up n: with flags
        // 0, 2 and 1, n = 0 gives the officer in the third place.
        if (seen++ == n) return id;
    }
    return -1;
}

int GetBattleButaiBestAbility1(const CBattleButai* record) { return BestAbility(record, 1); }
int GetBattleButaiBestAbility2(const CBattleButai* record) { return BestAbility(record, 2); }

int GetButaiLeaderAbility0(const CButai* unit) {
    const CBushou* leader = unit != nullptr ? FindBushou(unit->bushouId[0]) : nullptr;
    return leader != nullptr ? GetBushouAbilityValue(leader, 0, false) : 0;
}

int GetBattleButaiTotalCount(const CBattleButai* record) {
    if (record == nullptr) return 0;
    const CButai* unit = record->GetButai();
    // The limit of 20000 holds for the unit's own count only. Attachments are added on top, so the
    // total can exceed it, and they count even when the record names no unit.
    int total = unit != nullptr ? std::min<int>(unit->thirdCount, kRecThirdCountMax) : 0;
    for (unsigned n = 0; n < recButai::kAttachments; ++n) {
        if (recButai::GetAttachmentKind(*record, n) >= 0) total += recButai::GetAttachmentCount(*record, n);
    }
    return total;
}

// The label number is a place in kBattleLabelRows, not a text row: label 0 reads row 637 and label
// 3 row 603.
const char* GetBattleLabelText(int index) {
    if (index < 0 || index >= static_cast<int>(kBattleLabelRows.size())) return EmptyText();
    // Read through on each call: the text tables hand out their own rows, empty until loaded.
    return GetSystemText(kBattleLabelRows[static_cast<std::size_t>(index)]);
}

// The clock and the keys go into the draw, so two decisions at the same clock value need different
// keys, or they get the same number. The state of CBattleRandom plays no part.
int DrawBattleRandom(int n, int k1, int k2, int k3, int k4) { return SeededRandom(n, 1, GetWarClock(), k1, k2, k3, k4); }

// Succeeds when the draw is below percent: at 30, a 29 succeeds and a 30 fails. With the last key
// fixed at 0, it shares its number with DrawBattleRandom(100, k1, k2, k3, 0) at the same clock
// value.
bool RollBattleChance(int percent, int k1, int k2, int k3) {
    return SeededRandom(100, 1, GetWarClock(), k1, k2, k3, 0) < percent;
}

bool HasOrderBlockingTactic(const CBattleButai& record) {
    for (unsigned n = 0; n < recButai::kTactics; ++n) {
        const int tactic = recButai::GetTacticId(record, n);
        // A negative id marks an empty slot and must be passed over before it is used as an index
        // into the tactics.
        if (tactic < 0) continue;
        const CTactics& row = GetGameData().tactics[static_cast<std::size_t>(tactic)];
        // Either byte is enough, and the first such tactic settles the answer.
        if (tactic_field::GetByte(row, tactic_field::kBlocksOrders) != 0 || tactic_field::GetByte(row, tactic_field::kHoldsUnit) != 0)
            return true;
    }
    return false;
}
