// What a placed siege weapon does every battle frame: enemies in contact silence it; it picks a
// target within its range, turns to it when its kind turns, and strikes, fires a volley or
// launches a shot; every hit becomes pending damage or pending losses (see war_heiki.h).
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

#include "battle/ai/unit_combat.h"
#include "battle/battle_camps.h"
#include "battle/battle_random.h"
#include "battle/battle_records.h"
#include "battle/figures/unit_model_manager.h"
#include "battle/side_score.h"
#include "battle/unit_strength.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_gates.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"
#include "battle/war_projectiles.h"
#include "battle/war_effect_slots.h"
#include "battle/war_unit.h"
#include "data/battle.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "data/heika.h"
#include "engine/system/math_types.h"
#include "march/battle_record_fields.h"
#include "rules/random.h"
#include "sound/sound_entry.h"

namespace {

constexpr float kCombatPi = std::numbers::pi_v<float>;
// Radians per unit of elapsed time, half a degree: 16 units allow a turn of 8 degrees.
constexpr float kCombatTurnRate = 0.008726646f;
// One degree in radians; a weapon closer than this to its wanted heading counts as aimed.
constexpr float kCombatAligned = 0.017453292f;
constexpr float kCombatContact = 500.0f;
// Compared with the range after its conversion to field units, whereas the cap below applies to
// the table value before it is multiplied by 100.
constexpr int kCombatRangeFloor = 300;
constexpr int kCombatRangeCap = 250;
// The motion frame the attack figure must reach before the armed blow or shot is resolved.
constexpr int kCombatShotTime = 15;
constexpr int kCombatAttackAction = 2;
constexpr int kCombatMotionRest = 4;
constexpr int kCombatTroopCap = 30000;
constexpr int kCombatThirdCap = 20000;
// Index into a task row's values: 0 to 2 hold the shot's origin, 3 to 5 its target, and this one
// the battle time of the launch, with -1 meaning no shot in flight.
constexpr int kCombatShotLaunchTime = 6;
// The stone thrower's strike: effects by grade and its sound; a weapon's sound fades out over
// this when it falls quiet.
constexpr int kCombatStrikeEffect = 189;
constexpr int kCombatStrikeSound = 818;
constexpr int kCombatSoundFadeMs = 500;
// The ram's blow (effects by grade) and its sound; the volley's sound.
constexpr int kCombatBlowEffect = 165;
constexpr int kCombatBlowSound = 775;
constexpr int kCombatVolleySound = 774;
// A shot's launch and impact: two sounds each (an odd draw the first, an even one the second) and
// the impact effects by grade, for the throwers (21, 27) and for the fixed thrower (26).
struct SCombatShotSounds {
    int launchOdd;
    int launchEven;
    int impactOdd;
    int impactEven;
    // The effect of grade 0; grades 1 and 2 take the next two numbers, so a thrower uses 171, 172
    // or 173.
    int impactEffect;
};
constexpr SCombatShotSounds kCombatThrowerShot{811, 776, 813, 781, 171};
constexpr SCombatShotSounds kCombatFixedThrowerShot{814, 815, 816, 817, 180};

// Brings an angle into the range above -pi and up to pi by whole turns, so 1.5 pi becomes -0.5 pi.
// Differences of headings need this before they are compared or clamped.
float CombatWrap(float a) {
    while (a > kCombatPi) a -= 2.0f * kCombatPi;
    while (a <= -kCombatPi) a += 2.0f * kCombatPi;
    return a;
}

int CombatGradeBase(int grade) { return grade <= 0 ? 160 : grade == 1 ? 180 : 200; }

// Null for a kind outside the table. Range and damage then work with zero instead of indexing past
// the end.
const CHeika* CombatHeika(int kind) {
    if (kind < 0 || kind >= CHeika::kCount) return nullptr;
    return &GetGameData().heikas[static_cast<std::size_t>(kind)];
}

int CombatEntrySide(int entry) {
    int side = -1;
    return BattleIndexToSideSlot(entry, &side, nullptr) ? side : -1;
}

SWarVec4 CombatUnitAt(const CWarUnit* unit) {
    float p[3];
    GetWarUnitRecordPosition(unit, p);
    return {p[0], p[1], p[2], 1.0f};
}

float CombatDistance(const SWarVec4& a, const SWarVec4& b) { return GetGroundDistance(a.x, a.z, b.x, b.z); }

// The task row has the same index as the weapon's battle entry, so a weapon can have one recorded
// shot at a time.
BattleTaskRecord& CombatShotRow(int i) { return GetBattleRecord().tasks[static_cast<std::size_t>(i)]; }

bool CombatShotInFlight(int i) { return CombatShotRow(i).values[kCombatShotLaunchTime] != -1; }

// The record keeps integers, so the float's bits are stored unchanged. A numeric conversion would
// lose the fraction, and whoever reads the value as float bits would get a wrong coordinate.
void CombatWritePoint(std::int32_t* to, const SWarVec4& p) {
    to[0] = std::bit_cast<std::int32_t>(p.x);
    to[1] = std::bit_cast<std::int32_t>(p.y);
    to[2] = std::bit_cast<std::int32_t>(p.z);
}

SProjectilePoint CombatPoint(const SWarVec4& p) { return {p.x, p.y, p.z}; }

// The weapon falls quiet: the sound it holds fades out and is let go.
void CombatFadeSound(SWarHeikiEntry& e) {
    // Zero stands for no sound held, so calling this every frame while the weapon is quiet stops
    // nothing twice.
    if (e.sound != 0) (void)StopSe(static_cast<std::uint32_t>(e.sound), kCombatSoundFadeMs);
    e.sound = 0;
}

int CombatGradeStep(int grade) { return std::clamp(grade, 0, 2); }

// Knows the same kinds as CombatShotKind. LaunchShot relies on that and dereferences the result
// once a shot kind is found, so a new shooting kind has to be added to both.
const SCombatShotSounds* CombatShotSoundsOf(int kind) {
    if (kind == kHeikiThrower || kind == kHeikiFixedCatapult) return &kCombatThrowerShot;
    if (kind == kHeikiFixedThrower) return &kCombatFixedThrowerShot;
    return nullptr;
}

// Of two sounds, the one the battle's draw picks: odd the first, even the second.
int CombatPickSound(int odd, int even) { return (GetBattleRandom().Next() & 1u) != 0 ? odd : even; }

// A sound at the point that the weapon holds on to, unless the one it holds still plays.
void CombatPlayHeld(SWarHeikiEntry& e, int sound, const SWarVec4& at) {
    // The stored handle alone decides this. CombatFadeSound sets it back to zero when the weapon
    // is silenced or finds no target, which lets the next sound start.
    if (e.sound != 0) return;
    std::uint32_t handle = 0;
    if (PlaySe3D(sound, at.x, at.y, at.z, &handle)) e.sound = static_cast<std::int32_t>(handle);
}

// An effect played once at the point, facing +z at full size.
void CombatPlayOnce(int kind, const SWarVec4& at) {
    CWarEffectSlots::PlayEffectOnceOriented(kind, {at.x, at.y, at.z, 1.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, 0.0f, 1.0f);
}

// The stone thrower's strike as it is seen and heard: the grade's strike effect at the weapon
// pointing at the aiming point, and its sound unless the one it holds still plays.
void CombatShowStrike(SWarHeikiEntry& e, int grade, const SWarVec4& at, const SWarVec4& aim) {
    const float dx = aim.x - at.x;
    const float dz = aim.z - at.z;
    // Aiming at the weapon's own spot gives length zero; the test below then falls back to +z
    // instead of dividing by it.
    const float length = std::hypot(dx, dz);
    const vhgl::S_VECTOR4 direction = length > 0.0f ? vhgl::S_VECTOR4{dx / length, 0.0f, dz / length, 0.0f}
                                                    : vhgl::S_VECTOR4{0.0f, 0.0f, 1.0f, 0.0f};
    CWarEffectSlots::PlayEffectOnceOriented(kCombatStrikeEffect + CombatGradeStep(grade), {at.x, at.y, at.z, 1.0f}, direction, 0.0f, 1.0f);
    CombatPlayHeld(e, kCombatStrikeSound, at);
}

// The current order of the unit aims at the weapon.
bool CombatOrderTargetsWeapon(const CWarUnit* unit, int battleIndex) {
    if (unit == nullptr || unit->record == nullptr) return false;
    const BattleButaiTrack* order = battle_butai_field::GetOrder(*unit->record, 0);
    return order != nullptr && battle_order_field::GetTargetSiegeRow(*order) == battleIndex;
}

}  // namespace

// The table value is capped at 250 and multiplied by 100: 40 gives 4000, 300 gives 25000. The
// floor lifts anything below 300, so a value of 2 gives 300 instead of 200, and an unknown kind
// gives 300 instead of 0.
int CWarHeikiManager::RangeOf(int entry, bool withFloor) const {
    const CHeika* heika = CombatHeika(GetKind(entry));
    const int range = heika != nullptr ? std::min(heika_field::GetRange(*heika), kCombatRangeCap) * 100 : 0;
    return withFloor ? std::max(range, kCombatRangeFloor) : range;
}

// Runs in a fixed order: contact, reload, shot flag, then target and attack. Silencing must come
// before the reload because it can change the state the reload looks at, and both early returns
// come after the reload so that it still advances for a silenced weapon or one whose shot is
// flying.
void CWarHeikiManager::StepWeapon(int entry, std::uint32_t elapsed) {
    if (!IsInUse(entry)) return;
    SWarHeikiEntry& e = entries[static_cast<std::size_t>(entry)];
    const int side = CombatEntrySide(entry);
    const int kind = GetKind(entry);
    SWarVec4 at{};
    (void)GetPosition(entry, &at);
    // 2. Silencing by enemies in contact that fight it.
    bool silenced = false;
    if (const WarUnitList* table = GetWarUnitTable()) {
        for (const CWarUnit* unit : *table) {
            // The first null ends the table; entries behind it are not looked at.
            if (unit == nullptr) break;
            if (unit->side == side || !CombatOrderTargetsWeapon(unit, entry)) continue;
            const SWarVec4 u = CombatUnitAt(unit);
            // Contact reaches 500 beyond the unit's own radius: a unit of radius 200 counts when
            // closer than 700.01. The ground levels may differ by at most 2, so an enemy close on
            // the map but well above or below does not silence the weapon.
            if (CombatDistance(u, at) < unit->radius + kCombatContact + 0.01f &&
                std::abs(GetHeightLevel(u.x, u.z) - GetHeightLevel(at.x, at.z)) <= 2) {
                silenced = true;
            }
        }
    }
    if (silenced) {
        // State 2 is kept. From any other state the weapon drops to 0, and the reload step below
        // then empties its remaining reload in the same call, so it can attack as soon as the
        // contact ends.
        if (e.state != 2) e.state = 0;
        CombatFadeSound(e);
    }
    // 3. Reload.
    BattleEntryRecord& row = GetBattleRecord().entries[static_cast<std::size_t>(entry)];
    if (e.state == 1) {
        // Both sides are made int before subtracting, since unsigned arithmetic would wrap: 10
        // left and 16 elapsed must give 0, not a huge number. In states other than 0 and 1 the
        // reload stands still.
        row.word = static_cast<std::uint16_t>(std::max(static_cast<int>(row.word) - static_cast<int>(elapsed), 0));
    } else if (e.state == 0) {
        row.word = 0;
    }
    // 4. The shot-done flag clears as the motion comes back to rest.
    // A fast clock can step past the low times, so a figure that is no longer attacking counts as at rest too.
    if (e.shotDone != 0 && (e.figure < 0 || figures::GetFigureAction(e.figure) != kCombatAttackAction ||
                            figures::GetFigureMotionFrame(e.figure) < static_cast<float>(kCombatMotionRest)))
        e.shotDone = 0;
    // A silenced weapon stops before it can take a target, but its reload and shot flag have been
    // brought up to date.
    if (silenced) return;
    // While its shot flies the weapon keeps its target and its reload runs on: it chooses no new
    // target then, and losing none is not losing its target.
    if (CombatShotInFlight(entry)) return;
    // 5. The target and the kind's behaviour.
    int targetKind = 0;
    int targetIndex = -1;
    SWarVec4 aim{};
    if (!ChooseTarget(entry, &targetKind, &targetIndex, &aim)) {
        // With no target the state falls to 0, so the next step clears whatever reload was left.
        if (e.state != 2) e.state = 0;
        CombatFadeSound(e);
        return;
    }
    const bool ready = row.word == 0 && targetIndex >= 0;
    // Starts the attack motion and fixes the target for it. Nothing is hit yet: ResolvePendingShot
    // waits for the figure to reach the frame in shotCountdown. The reload starts here, with the
    // motion, not with the hit.
    auto arm = [&](int reload) {
        figures::StartFigureAction(e.figure, kCombatAttackAction);
        e.targetKind = targetKind;
        e.targetIndex = targetIndex;
        row.word = static_cast<std::uint16_t>(reload);
        e.shotCountdown = kCombatShotTime;
    };
    switch (kind) {
    // The ram does not turn. It takes over the chosen target every frame, also during its reload,
    // so a blow lands on the target held when the motion reaches its striking frame.
    case kHeikiGateRam:
        e.targetKind = targetKind;
        e.targetIndex = targetIndex;
        e.state = 1;
        if (ready) arm(FindHeikiKindFacts(kind)->reload);
        break;
    case kHeikiVolley:
        e.state = 1;
        // The target found above only shows that something is in range; FireVolley gathers its own
        // list and sets the reload itself.
        if (targetIndex >= 0 && row.word == 0) FireVolley(entry);
        break;
    case kHeikiThrower:
    case kHeikiFixedCatapult:
        e.state = 1;
        // The reload is tested first, so the weapon starts turning after it has run out. The
        // target is stored by arm, once the weapon is aimed, and stays fixed through the motion.
        if (ready && TurnTowards(entry, aim, elapsed)) arm(FindHeikiKindFacts(kind)->reload);
        break;
    case kHeikiFixedThrower:
        e.state = 1;
        if (ready && TurnTowards(entry, aim, elapsed)) {
            // This kind launches at once, without an attack motion. The target must be stored
            // before the shot leaves, because ApplyHit reads it when the projectile lands.
            e.targetKind = targetKind;
            e.targetIndex = targetIndex;
            (void)LaunchShot(entry, GetLaunchPoint(entry), aim);
            row.word = static_cast<std::uint16_t>(FindHeikiKindFacts(kind)->reload);
        }
        break;
    case kHeikiFixedStriker:
        e.targetKind = targetKind;
        e.targetIndex = targetIndex;
        e.state = 1;
        if (ready && TurnTowards(entry, aim, elapsed)) {
            // The hit falls in the same frame, with neither motion nor projectile, and goes to the
            // target stored above.
            CombatShowStrike(e, GetGrade(entry), at, aim);
            ApplyHit(entry);
            row.word = static_cast<std::uint16_t>(FindHeikiKindFacts(kind)->reload);
        }
        break;
    default: break;
    }
}

// Turns the weapon by at most the elapsed share and tells whether it is now aimed. From 30 degrees
// off with 16 units a call it turns 8, 8, 8 and then the last 6 degrees, so the fourth call
// returns true.
bool CWarHeikiManager::TurnTowards(int entry, const SWarVec4& aim, std::uint32_t elapsed) {
    SWarVec4 at{};
    if (!GetPosition(entry, &at)) return false;
    BattleEntryRecord& row = GetBattleRecord().entries[static_cast<std::size_t>(entry)];
    const float wanted = CombatWrap(GetDirectionAngle(aim.x - at.x, aim.z - at.z));
    // The heading is kept in the entry record as the bits of a float.
    const float now = CombatWrap(std::bit_cast<float>(row.values[3]));
    // Wrapping the difference picks the shorter way round: from 170 to -170 degrees the raw -340
    // becomes a turn of +20.
    const float diff = CombatWrap(wanted - now);
    const float limit = elapsed == 0 ? 0.0f : kCombatTurnRate * static_cast<float>(elapsed);
    const float turned = CombatWrap(now + std::clamp(diff, -limit, limit));
    row.values[3] = std::bit_cast<std::int32_t>(turned);
    return std::fabs(CombatWrap(turned - wanted)) < kCombatAligned;
}

// Goes through the target groups in order of priority and stops at the first that offers one, so a
// gate part in range wins over a nearer unit. The outputs are written only on success; aim may be
// null, kind and index may not.
bool CWarHeikiManager::ChooseTarget(int entry, int* kind, int* index, SWarVec4* aim) const {
    if (!IsInUse(entry) || CombatShotInFlight(entry)) return false;
    const int side = CombatEntrySide(entry);
    const int other = 1 - side;
    const auto range = static_cast<float>(RangeOf(entry, true));
    SWarVec4 at{};
    (void)GetPosition(entry, &at);
    auto pick = [kind, index, aim](int k, int i, const SWarVec4& p) {
        *kind = k;
        *index = i;
        if (aim != nullptr) *aim = p;
        return true;
    };
    // 1. The nearest standing gate part in range, for the attackers.
    if (const CWarGateManager* gates = GetWarGateManager(); gates != nullptr && side == 1) {
        int best = -1;
        float bestDistance = range;
        SWarVec4 bestAt{};
        for (int part = 0; part < CWarGateManager::kParts; ++part) {
            std::array<float, 4> p{};
            if (gates->GetDurability(part) <= 0 || !gates->GetPartBounds(part, &p, nullptr)) continue;
            const SWarVec4 pos{p[0], p[1], p[2], 1.0f};
            const float d = CombatDistance(at, pos);
            // The first part may lie exactly at the range limit; later ones must be strictly
            // nearer, so of two equally near parts the lower index stays.
            if (d < bestDistance || (best < 0 && d <= range)) {
                best = part;
                bestDistance = d;
                bestAt = pos;
            }
        }
        // Places share one index space: camps come first and gate parts follow from kBattleCamps
        // on. The code that reads targetIndex splits them at that same border.
        if (best >= 0) return pick(HEIKI_TARGET_PLACE, best + kBattleCamps, bestAt);
    }
    // 2. The enemy main camp; 3. an outer camp of the other side.
    SWarVec4 campAt{};
    const int main = GetEnemyMainCamp(side);
    // The range circle has to touch the camp's area, so a large camp can be hit although its
    // centre lies farther away. A camp with durability 0 is no target.
    if (main >= 0 && GetCampDurability(main) != 0 && CircleOverlapsCamp(main, range, at.x, at.z) && GetBattleCampPosition(main, &campAt)) {
        return pick(HEIKI_TARGET_PLACE, main, campAt);
    }
    // Camps 0 and 1 are left out of this scan. The lowest index that qualifies is taken, not the
    // nearest camp.
    for (int camp = 2; camp < kBattleCamps; ++camp) {
        if (!IsCampHeldByOtherSide(camp, side) || GetCampDurability(camp) == 0 || !CircleOverlapsCamp(camp, range, at.x, at.z)) continue;
        (void)GetBattleCampPosition(camp, &campAt);
        return pick(HEIKI_TARGET_PLACE, camp, campAt);
    }
    // 4. The enemy weapon of the highest battle index in range.
    for (int w = kEntries - 1; w >= 0; --w) {
        SWarVec4 p{};
        if (w == entry || !IsInUse(w) || CombatEntrySide(w) != other || GetDurability(w) == 0 || !GetPosition(w, &p)) continue;
        if (CombatDistance(at, p) <= range) return pick(HEIKI_TARGET_WEAPON, w, p);
    }
    // 5. The last enemy unit of the table in range.
    int found = -1;
    SWarVec4 foundAt{};
    if (const WarUnitList* table = GetWarUnitTable()) {
        for (const CWarUnit* unit : *table) {
            if (unit == nullptr) break;
            if (unit->side != other || unit->record == nullptr) continue;
            const SWarVec4 u = CombatUnitAt(unit);
            if (CombatDistance(at, u) <= range) {
                // No break here: a later unit in range replaces an earlier one, whatever their
                // distances. The record's id is stored, and GetWarUnitObject turns it back into
                // the unit when the hit is resolved.
                found = static_cast<int>(unit->record->id);
                foundAt = u;
            }
        }
    }
    if (found >= 0) return pick(HEIKI_TARGET_UNIT, found, foundAt);
    return false;
}

// Hits everything in range at once. The targets are collected first because the damage is shared
// among them, so their number must be known before the first hit is booked.
void CWarHeikiManager::FireVolley(int entry) {
    CWarField* root = GetWarField();
    const int side = CombatEntrySide(entry);
    const int other = 1 - side;
    const auto range = static_cast<float>(RangeOf(entry, true));
    SWarVec4 at{};
    (void)GetPosition(entry, &at);
    struct Target {
        int kind;
        int index;
        SWarVec4 at;
    };
    // Room for four gate parts, eight camps, every weapon entry and every unit slot. The scans
    // below write through n++ with no check, so another group of targets needs more room here.
    std::array<Target, 4 + 8 + kEntries + kWarUnitCount> targets{};
    int n = 0;
    const CWarGateManager* gates = GetWarGateManager();
    if (gates != nullptr && side == 1 && (IsBattleStageKindBelow16() || IsBattleStageKind28())) {
        for (int part = 0; part < CWarGateManager::kParts; ++part) {
            std::array<float, 4> p{};
            if (gates->GetDurability(part) <= 0 || !gates->GetPartBounds(part, &p, nullptr)) continue;
            const SWarVec4 pos{p[0], p[1], p[2], 1.0f};
            if (CombatDistance(at, pos) <= range) targets[static_cast<std::size_t>(n++)] = {HEIKI_TARGET_PLACE, part + 8, pos};
        }
    }
    // Starts at camp 0, so main camps held by the other side are hit as well as outer ones.
    for (int camp = 0; camp < kBattleCamps; ++camp) {
        SWarVec4 pos{};
        if (!IsCampHeldByOtherSide(camp, side) || GetCampDurability(camp) == 0 || !CircleOverlapsCamp(camp, range, at.x, at.z)) continue;
        (void)GetBattleCampPosition(camp, &pos);
        targets[static_cast<std::size_t>(n++)] = {HEIKI_TARGET_PLACE, camp, pos};
    }
    for (int w = 0; w < kEntries; ++w) {
        SWarVec4 p{};
        if (w == entry || !IsInUse(w) || CombatEntrySide(w) != other || GetDurability(w) == 0 || !GetPosition(w, &p)) continue;
        if (CombatDistance(at, p) <= range) targets[static_cast<std::size_t>(n++)] = {HEIKI_TARGET_WEAPON, w, p};
    }
    if (const WarUnitList* table = GetWarUnitTable()) {
        for (const CWarUnit* unit : *table) {
            if (unit == nullptr) break;
            if (unit->side != other || unit->record == nullptr) continue;
            const SWarVec4 u = CombatUnitAt(unit);
            if (CombatDistance(at, u) <= range) targets[static_cast<std::size_t>(n++)] = {HEIKI_TARGET_UNIT, unit->record->id, u};
        }
    }
    if (n > 0) {
        const SWarVec4 from = GetLaunchPoint(entry);
        CombatPlayHeld(entries[static_cast<std::size_t>(entry)], kCombatVolleySound, from);
        // One figure serves all structures of the volley, already divided by n; units get their
        // own from HitUnit, which takes n as divisor.
        const int damage = GetStructureDamage(entry, n);
        CWarProjectileManager* projectiles = GetWarProjectileManager();
        for (int k = 0; k < n; ++k) {
            const Target& t = targets[static_cast<std::size_t>(k)];
            if (t.kind == HEIKI_TARGET_UNIT) {
                HitUnit(entry, GetWarUnitObject(t.index), n);
            } else if (root != nullptr && t.kind == HEIKI_TARGET_WEAPON) {
                // Pending damage is added up, not assigned, since several weapons may hit the same
                // target before it is applied.
                root->pendingDamage.weapons[static_cast<std::size_t>(t.index)] += damage;
            } else if (root != nullptr && t.index >= kBattleCamps) {
                root->pendingDamage.gates[static_cast<std::size_t>(t.index - kBattleCamps)] += damage;
            } else if (root != nullptr) {
                root->pendingDamage.camps[static_cast<std::size_t>(t.index)] += damage;
            }
            // These projectiles are for show: the damage is booked above. They carry -1 where
            // LaunchShot passes a shot kind and a weapon, and no task row is written, so the
            // weapon does not count as having a shot in flight.
            if (projectiles != nullptr) {
                (void)projectiles->Launch(CombatPoint(from), CombatPoint(t.at), 0.5f, false, -1, -1, -1.0f, 1.0f);
            }
        }
    }
    // Outside the test for targets, so the reload starts even if the list came out empty.
    GetBattleRecord().entries[static_cast<std::size_t>(entry)].word = static_cast<std::uint16_t>(FindHeikiKindFacts(kHeikiVolley)->reload);
}

// Second half of an attack begun by arm in StepWeapon: when the motion reaches the striking frame,
// the target is tested again and the blow or shot is released once.
void CWarHeikiManager::ResolvePendingShot(int entry) {
    if (!IsInUse(entry)) return;
    SWarHeikiEntry& e = entries[static_cast<std::size_t>(entry)];
    if (e.shotCountdown < 0 || e.figure < 0 || figures::GetFigureAction(e.figure) != kCombatAttackAction || e.shotDone != 0) return;
    // The frame is cut to a whole number: at 14.9 the weapon still waits for 15, and a frame that
    // jumps past 15 still releases.
    if (static_cast<int>(figures::GetFigureMotionFrame(e.figure)) < e.shotCountdown) return;
    bool valid = false;
    SWarVec4 at{};
    (void)GetPosition(entry, &at);
    if (e.targetKind == HEIKI_TARGET_UNIT) {
        const CWarUnit* unit = GetWarUnitObject(e.targetIndex);
        // The unit may have lost its troops or moved away since the motion began, so both are
        // tested at this moment.
        valid = unit != nullptr && unit->record != nullptr && unit->record->GetTroops() > 0 &&
                CombatDistance(at, CombatUnitAt(unit)) <= static_cast<float>(RangeOf(entry, false));
    } else if (e.targetKind == HEIKI_TARGET_PLACE && e.targetIndex >= 0 && e.targetIndex < kBattleCamps) {
        valid = GetCampDurability(e.targetIndex) != 0;
    } else if (e.targetKind == HEIKI_TARGET_PLACE && e.targetIndex >= kBattleCamps && e.targetIndex < kBattleCamps + 4) {
        const CWarGateManager* gates = GetWarGateManager();
        valid = gates != nullptr && gates->GetDurability(e.targetIndex - kBattleCamps) > 0;
    } else if (e.targetKind == HEIKI_TARGET_WEAPON) {
        valid = GetDurability(e.targetIndex) > 0;
    }
    // If the target is gone the motion ends without a hit. The attack is spent all the same and
    // the reload keeps running.
    if (valid) {
        const int kind = GetKind(entry);
        if (kind == kHeikiGateRam) {
            ResolveRamBlow(entry);
        } else if (kind == kHeikiThrower || kind == kHeikiFixedCatapult) {
            (void)LaunchShot(entry, GetLaunchPoint(entry), GetTargetPoint(entry));
        }
    }
    // Each of these two blocks a second release from the same motion. The countdown is set again
    // by the next arm, the flag is cleared by StepWeapon once the figure is at rest or no longer
    // attacking.
    e.shotCountdown = -1;
    e.shotDone = 1;
}

// The ram sends no projectile, so its effect, sound and damage all come at the same moment.
void CWarHeikiManager::ResolveRamBlow(int entry) {
    const SWarVec4 at = GetLaunchPoint(entry);
    CombatPlayOnce(kCombatBlowEffect + CombatGradeStep(GetGrade(entry)), at);
    // Every blow sounds: the ram holds no handle to it.
    (void)PlaySe3D(kCombatBlowSound, at.x, at.y, at.z);
    ApplyHit(entry);
}

SWarVec4 CWarHeikiManager::GetLaunchPoint(int entry) const {
    SWarVec4 at{};
    if (!GetPosition(entry, &at)) return at;
    // A shot leaves from the launch node of the weapon's figure while its model is loaded (the
    // kinds that do not shoot from the first node), else from where the weapon stands.
    const SHeikiKindFacts* facts = FindHeikiKindFacts(GetKind(entry));
    const int node = facts != nullptr && facts->launchNode >= 0 ? facts->launchNode : 0;
    vhgl::S_MATRIX pose{};
    if (figures::GetFigureNodeMatrix(&pose, entries[static_cast<std::size_t>(entry)].figure, node)) {
        // The node's translation stands in the matrix's fourth row. If no matrix is available, the
        // weapon's own position from above remains.
        at.x = pose.m[3][0];
        at.y = pose.m[3][1];
        at.z = pose.m[3][2];
    }
    // The lift is added in both cases, to the node's position as well as to the weapon's.
    if (facts != nullptr) at.y += facts->launchLift;
    return at;
}

// Gives where the stored target is now, so a thrower aims at a unit's position at release, not at
// the one it had when the motion began. If the target cannot be found the point is all zeros,
// which is why ResolvePendingShot checks the target first.
SWarVec4 CWarHeikiManager::GetTargetPoint(int entry) const {
    SWarVec4 p{};
    if (!IsInUse(entry)) return p;
    const SWarHeikiEntry& e = entries[static_cast<std::size_t>(entry)];
    if (e.targetKind == HEIKI_TARGET_PLACE && e.targetIndex >= 0 && e.targetIndex < kBattleCamps) {
        (void)GetBattleCampPosition(e.targetIndex, &p);
    } else if (e.targetKind == HEIKI_TARGET_PLACE && e.targetIndex >= kBattleCamps) {
        if (const CWarGateManager* gates = GetWarGateManager()) {
            std::array<float, 4> q{};
            if (gates->GetPartBounds(e.targetIndex - kBattleCamps, &q, nullptr)) p = {q[0], q[1], q[2], 1.0f};
        }
    } else if (e.targetKind == HEIKI_TARGET_WEAPON) {
        (void)GetPosition(e.targetIndex, &p);
    } else if (e.targetKind == HEIKI_TARGET_UNIT) {
        if (const CWarUnit* unit = GetWarUnitObject(e.targetIndex); unit != nullptr && unit->record != nullptr) p = CombatUnitAt(unit);
    }
    return p;
}

namespace {

// Three shot kinds in a row, one per grade: a thrower of grade 1 uses 169, a fixed thrower of the
// same grade 178. The -1 marks a kind that launches no shot.
int CombatShotKind(int kind, int grade) {
    const int g = CombatGradeStep(grade);
    if (kind == kHeikiThrower || kind == kHeikiFixedCatapult) return 168 + g;
    if (kind == kHeikiFixedThrower) return 177 + g;
    return -1;
}

}  // namespace

bool CWarHeikiManager::LaunchShot(int battleIndex, const SWarVec4& origin, const SWarVec4& target) {
    // A second launch would overwrite the points and time of the shot still flying, so it is
    // refused.
    if (!IsInUse(battleIndex) || CombatShotInFlight(battleIndex) || CombatShotRow(battleIndex).head[1] != 0) return false;
    const int shot = CombatShotKind(GetKind(battleIndex), GetGrade(battleIndex));
    CWarProjectileManager* projectiles = GetWarProjectileManager();
    if (shot < 0 || projectiles == nullptr) return false;
    const SCombatShotSounds& sounds = *CombatShotSoundsOf(GetKind(battleIndex));
    // The draw happens even if a held sound keeps the new one from playing. Moving it behind that
    // check would change how many numbers are taken from the battle's random sequence.
    CombatPlayHeld(entries[static_cast<std::size_t>(battleIndex)], CombatPickSound(sounds.launchOdd, sounds.launchEven), origin);
    // The row is written only for a shot that flies, or the weapon would never fire again.
    if (!projectiles->Launch(CombatPoint(origin), CombatPoint(target), 0.5f, true, shot, battleIndex, -1.0f, 1.0f)) return false;
    BattleTaskRecord& row = CombatShotRow(battleIndex);
    CombatWritePoint(&row.values[0], origin);
    CombatWritePoint(&row.values[3], target);
    // From here on CombatShotInFlight is true for this weapon, and StepWeapon chooses no target
    // until the value is -1 again. That keeps the stored target unchanged for the impact.
    row.values[kCombatShotLaunchTime] = battle_field::GetBattleTime(GetBattleRecord());
    return true;
}

// Sends a recorded shot on its way again from the saved points. Its saved launch time is passed
// where a new shot passes -1.
bool CWarHeikiManager::RelaunchShot(int battleIndex) {
    CBattle& battle = GetBattleRecord();
    const int shot = IsInUse(battleIndex) ? CombatShotKind(GetKind(battleIndex), GetGrade(battleIndex)) : -1;
    CWarProjectileManager* projectiles = GetWarProjectileManager();
    if (shot < 0 || projectiles == nullptr) {
        // A shot that cannot fly must not stay on record, or its launch time would keep the weapon
        // from choosing a target.
        battle.ClearTask(static_cast<unsigned>(battleIndex));
        return false;
    }
    float from[4];
    float to[4];
    battle.GetWarGroupPointA(static_cast<unsigned>(battleIndex), from);
    battle.GetWarGroupPointB(static_cast<unsigned>(battleIndex), to);
    const auto launched = static_cast<float>(CombatShotRow(battleIndex).values[kCombatShotLaunchTime]);
    if (!projectiles->Launch({from[0], from[1], from[2]}, {to[0], to[1], to[2]}, 1.0f, true, shot, battleIndex, launched, 1.0f)) {
        battle.ClearTask(static_cast<unsigned>(battleIndex));
        return false;
    }
    return true;
}

// The weapon entries have to be in place before this runs: RelaunchShot clears the recorded shot
// of an entry that is not in use.
void CWarHeikiManager::RestoreShotsInFlight() {
    for (int i = 0; i < kEntries; ++i) {
        if (CombatShotInFlight(i)) (void)RelaunchShot(i);
    }
}

// The saved target point places the sound and effect, while the damage goes to the stored target.
// A unit that has walked on since the launch is therefore still hit.
void CWarHeikiManager::OnProjectileLanded(int battleIndex) {
    if (!IsInUse(battleIndex)) return;
    if (const SCombatShotSounds* sounds = CombatShotSoundsOf(GetKind(battleIndex))) {
        float to[4];
        GetBattleRecord().GetWarGroupPointB(static_cast<unsigned>(battleIndex), to);
        const SWarVec4 at{to[0], to[1], to[2], 1.0f};
        // Impacts hold no handle: each one sounds.
        (void)PlaySe3D(CombatPickSound(sounds->impactOdd, sounds->impactEven), at.x, at.y, at.z);
        CombatPlayOnce(sounds->impactEffect + CombatGradeStep(GetGrade(battleIndex)), at);
    }
    ApplyHit(battleIndex);
}

// Books one undivided hit on the weapon's stored target. Durability and troops are not changed
// here; an index out of bounds or a unit that no longer exists leaves everything as it was.
void CWarHeikiManager::ApplyHit(int battleIndex) {
    if (!IsInUse(battleIndex)) return;
    const SWarHeikiEntry& e = entries[static_cast<std::size_t>(battleIndex)];
    CWarField* root = GetWarField();
    if (e.targetKind == HEIKI_TARGET_PLACE && root != nullptr) {
        if (e.targetIndex >= 0 && e.targetIndex < kBattleCamps) {
            root->pendingDamage.camps[static_cast<std::size_t>(e.targetIndex)] += GetStructureDamage(battleIndex, 1);
        } else if (e.targetIndex >= kBattleCamps && e.targetIndex < kBattleCamps + kWarGateParts) {
            root->pendingDamage.gates[static_cast<std::size_t>(e.targetIndex - kBattleCamps)] += GetStructureDamage(battleIndex, 1);
        }
    } else if (e.targetKind == HEIKI_TARGET_WEAPON && root != nullptr && e.targetIndex >= 0 && e.targetIndex < kEntries) {
        root->pendingDamage.weapons[static_cast<std::size_t>(e.targetIndex)] += GetStructureDamage(battleIndex, 1);
    } else if (e.targetKind == HEIKI_TARGET_UNIT) {
        if (CWarUnit* unit = GetWarUnitObject(e.targetIndex); unit != nullptr && unit->record != nullptr) HitUnit(battleIndex, unit, 1);
    }
}

// Strength times grade base times 0.000667, plus a small random part, shared by the divisor.
// Strength 50 at grade 1 gives 50 * 180 * 0.000667, about 6.0; a draw of 50 adds 0.5, and the
// result is cut to 6. Shared among three targets it is about 2.17, cut to 2.
int CWarHeikiManager::GetStructureDamage(int battleIndex, int divisor) const {
    const int d = std::max(divisor, 1);
    const int base = CombatGradeBase(GetGrade(battleIndex));
    const CHeika* heika = CombatHeika(GetKind(battleIndex));
    const int s = heika != nullptr ? heika_field::GetStructureDamageStrength(*heika) : 0;
    // The draw is seeded with battle time and weapon index, so asking again for the same weapon at
    // the same battle time gives the same number.
    const int r = SeededRandom(100, 1, battle_field::GetBattleTime(GetBattleRecord()), 7, battleIndex, 0, 0);
    const float damage = (static_cast<float>(r) * 0.01f + static_cast<float>(s) * static_cast<float>(base) * 667.0f * 0.01f * 0.01f * 0.01f) /
                         static_cast<float>(d);
    return std::max(static_cast<int>(damage), 0);
}

int CWarHeikiManager::GetUnitDamageBase(int battleIndex, const CWarUnit* unit) const {
    if (unit == nullptr || unit->record == nullptr) return 0;
    const CHeika* heika = CombatHeika(GetKind(battleIndex));
    const int strength = heika != nullptr ? heika_field::GetUnitDamageStrength(*heika) : 0;
    const int defence = GetWarUnitSiegeDefence(unit);
    // Whole-number division: strength 40 at grade 2 against defence 50 gives 40 * 200 / 50 = 160.
    // The defence must not be zero.
    return strength * CombatGradeBase(GetGrade(battleIndex)) / defence;
}

// Turns one hit into pending losses of the unit. A divisor below 1 counts as 1.
void CWarHeikiManager::HitUnit(int battleIndex, CWarUnit* unit, int divisor) const {
    if (unit == nullptr || unit->record == nullptr) return;
    const int d = std::max(divisor, 1);
    const int c = GetUnitDamageBase(battleIndex, unit);
    const int troops = std::min(unit->record->GetTroops(), kCombatTroopCap);
    // A base of 160 costs 160 * 84 / 100 = 134 troops, or 44 when shared by three. At least 1 is
    // lost, but no more than the unit has; the upper limit comes last so that a unit without
    // troops loses 0.
    const int troopLoss = std::min(std::max(c * 84 / 100 / d, 1), troops);
    int thirdLoss = 0;
    // With this flag the unit is spared the third loss; the troop loss above still counts.
    if (!HasEffectFlagD(unit->record)) {
        const int t = std::min({unit->record->GetThirdCount(), ScoreWarUnit(unit), kCombatThirdCap});
        // Units under 3000 troops are reckoned as 3000, which keeps the division below from giving
        // very small units an outsized loss.
        const int m = troops > 3000 ? troops : 3000;
        // A percentage taken off the loss: 80 while t is below 3333, falling evenly to 0 at 6666.
        // At t = 5000 it is about 40.
        const float h = t < 3333 ? 80.0f : t < 6666 ? static_cast<float>(6666 - t) / 3333.0f * 80.0f : 0.0f;
        // With base 160, 5000 troops and t = 7000 the loss is about 160; with t = 3000 the
        // reduction of 80 percent leaves about 32.
        const float loss = static_cast<float>(c) * 100.0f * 0.01f * 5000.0f / static_cast<float>(m) * (100.0f - h) * 0.01f / static_cast<float>(d);
        thirdLoss = std::clamp(static_cast<int>(loss), 0, std::max(t, 0));
    }
    // Losses add up over all hits until they are applied. The limit above holds for each hit by
    // itself, not for their sum.
    unit->pendingTroopLoss += troopLoss;
    // Three quarters of the lost troops, rounded down, are booked as wounded: 134 lost gives 100.
    unit->pendingWounded += troopLoss * 75 / 100;
    unit->pendingMoraleLoss += thirdLoss;
    // The latest hit overwrites this, so after several in one frame the last weapon is the one
    // remembered.
    unit->lastHitWeapon = battleIndex;
}
