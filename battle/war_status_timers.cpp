// The struck status of the units a rolling siege weapon hits (see CWarStatusTimers in
// war_objects.h).
#include <algorithm>
#include <array>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "battle/ai/unit_morale.h"
#include "battle/ai/unit_contacts.h"
#include "battle/battle_records.h"
#include "battle/unit_strength.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_heiki.h"
#include "battle/war_mode.h"
#include "battle/war_objects.h"
#include "battle/war_reach.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "data/butai.h"
#include "march/battle_record_fields.h"
#include "sound/sound_entry.h"

namespace {

constexpr int kStruckSound = 821;
constexpr int kStruckImpactSound = 820;
constexpr int kStruckEffect = 197;
constexpr float kRollingTrailScale = 4.0f;
constexpr int kRollingHitEffect = 201;
constexpr float kRollingHitScale = 3.0f;
constexpr float kStruckEffectScale = 10.0f;
// Tick length for both counters in Step. With an elapsed of 1 per step, one hit's 900 frames hold
// 900 / 60 = 15 ticks, so a unit that starts with its counter at 0 is charged 15 * 20 = 300 troops
// and 15 * 15 = 225 wounded.
constexpr int kStruckTick = 60;
constexpr int kStruckTroopLoss = 20;
constexpr int kStruckWounded = 15;
constexpr int kStruckFrames = 900;
constexpr int kStruckThirdDrop = 3000;
constexpr int kStruckThirdDropBehind = 4000;
constexpr int kStruckSpreadDelay = 30;
constexpr int kStruckUnits = 20;
// The added 0.01 goes with the strict less-than in IsInRollingReach: a unit of radius 50 at a
// distance of exactly 350 still counts, because 350 < 350.01.
constexpr float kStruckReach = 300.0f + 0.01f;
constexpr float kStruckDegrees = 180.0f / 3.14159265f;

using StruckEntry = CWarStatusTimers::Entry;

[[nodiscard]] bool StruckIndex(int c) { return c >= 0 && c < kStruckUnits; }

// The weapon joins the first free entry of the rolling list.
void StruckListRolling(std::array<std::int32_t, CWarStatusTimers::kRolling>& rolling, int b) {
    // A place whose value lies outside 0 to kRolling - 1, such as -1, counts as free. With no free
    // place the loop ends and the list stays as it was.
    for (std::int32_t& r : rolling) {
        if (r >= 0 && r < CWarStatusTimers::kRolling) continue;
        r = b;
        return;
    }
}

// The battle unit of index c with troops; null without.
[[nodiscard]] CWarUnit* StruckUnitOf(int c) {
    CWarUnit* unit = StruckIndex(c) ? FindWarUnitByIndex(c) : nullptr;
    return unit != nullptr && !IsWarUnitWithoutTroops(unit) ? unit : nullptr;
}

// The result -1 stands for no unit or no record. AddStruckUnit rejects it through StruckIndex, so
// the spread loops may pass it on unchecked.
[[nodiscard]] int StruckIndexOf(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr ? battle_butai_field::GetIndex(*unit->record) : -1;
}

// The handle is stored only when playback has started. A failed start leaves e.sound as it was,
// and an entry still at 0 gets another try from Step or UpdateSounds.
void StruckStartSound(StruckEntry& e, const CWarUnit& unit) {
    float p[3];
    GetWarUnitRecordPosition(&unit, p);
    std::uint32_t handle = 0;
    if (PlaySe3D(kStruckSound, p[0], p[1], p[2], &handle)) e.sound = handle;
}

// The sound has to be stopped before the reset, which wipes the handle that StopSe needs.
void StruckFree(StruckEntry& e) {
    if (e.sound != 0) (void)StopSe(e.sound, 0);
    e = StruckEntry{};
}

// Only the ship kinds show the effect.
[[nodiscard]] bool StruckShowsEffect(int c) {
    const CWarUnit* unit = StruckIndex(c) ? FindWarUnitByIndex(c) : nullptr;
    const CButai* butai = unit != nullptr ? unit->GetButai() : nullptr;
    return butai != nullptr && butai->kindId3 >= 22 && butai->kindId3 <= 25;
}
void ShowStruckEffect(int c) {
    CWarEffectSlots* slots = GetWarEffectSlots();
    if (slots != nullptr && StruckShowsEffect(c)) slots->StartUnitEffect(0.0f, kStruckEffect, FindWarUnitByIndex(c), kStruckEffectScale, true);
}
void HideStruckEffect(int c) {
    CWarEffectSlots* slots = GetWarEffectSlots();
    if (slots != nullptr && StruckShowsEffect(c)) slots->StopUnitEffect(kStruckEffect, FindWarUnitByIndex(c), true);
}

// The loss rises over the unit as the number taken (20 troops, 3000 of the third count), not as
// the hundredths of the morale readings, which would show the troops' 20 as nothing.
void StruckShowLoss(int c, int amount) {
    if (CWarField* root = GetWarField()) root->effectAnimeUi.StartOnUnit(-amount, FindWarUnitByIndex(c));
}

template <typename F>
void StruckForEachUnit(F&& f) {
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr) return;
    for (CWarUnit* unit : *table) {
        // The first null ends the walk, so the table must be packed: units placed after a gap
        // would not be visited.
        if (unit == nullptr) break;
        if (!IsWarUnitWithoutTroops(unit)) f(unit);
    }
}

}  // namespace

void CWarStatusTimers::Reset() {
    rolling.fill(-1);
    entries.fill(Entry{});
}

void CWarStatusTimers::Clear() { Reset(); }

namespace {

// The trail behind a rolling weapon of battle index b.
void StartRollingTrail(int b) {
    if (CWarEffectSlots* slots = GetWarEffectSlots()) slots->StartGroupEffect(0.0f, kStruckEffect, b, kRollingTrailScale);
}

}  // namespace

void CWarStatusTimers::PlaceRollingWeapon(int b) {
    CWarHeikiManager* weapons = GetWarHeikiManager();
    // The manager is asked while b is still unchecked; the range test after it guards only the
    // trail and the list.
    if (weapons == nullptr || !weapons->PlaceRollingWeapon(b) || b < 0 || b >= kRolling) return;
    StartRollingTrail(b);
    StruckListRolling(rolling, b);
}

bool CWarStatusTimers::LaunchRollingWeapon(CWarUnit* caster, int target) {
    CWarHeikiManager* weapons = GetWarHeikiManager();
    const int base = battle_field::GetBattleBaseId(GetBattleRecord());
    if (weapons == nullptr || GetCurrentBattleBase() == nullptr || caster == nullptr || caster->record == nullptr) return false;
    const int unitId = battle_butai_field::GetButaiId(*caster->record);
    if (unitId < 0 || unitId >= 1000 || target < 0 || target >= kStruckUnits) return false;
    // Caster, unit id and target have been tested by now, so a launch refused for one of them
    // places no weapon. The trail and the list place wait until the weapon is attached.
    const int b = PlaceBattleBaseHeiki(base, false, unitId, true);
    if (b < 0 || b >= kRolling) return false;
    const CGame& game = GetGameData();
    if (!weapons->AttachRollingWeapon(b, caster, &game.battleButais[static_cast<std::size_t>(target)])) return false;
    StartRollingTrail(b);
    StruckListRolling(rolling, b);
    return true;
}

bool IsInRollingReach(float radius, const float unitAt[3], const float weaponAt[3]) {
    // The distance is measured on the ground plane only. Height enters as levels at most 2 apart:
    // levels 3 and 5 are in reach, 3 and 6 are not.
    const float d = std::hypot(unitAt[0] - weaponAt[0], unitAt[2] - weaponAt[2]);
    return d < radius + kStruckReach && std::abs(GetHeightLevel(unitAt[0], unitAt[2]) - GetHeightLevel(weaponAt[0], weaponAt[2])) <= 2;
}

// StrikeUnit marks the struck unit and those the strike spreads to as pending, and StrikePending
// then settles the pending entries together. The weapon's trail, sound and list place are dealt
// with before that, so the weapon is used up even when the unit's index is out of range.
void CWarStatusTimers::ApplyRollingHit(CWarUnit* u, int b, const float unitAt[3], const float weaponAt[3]) {
    if (u == nullptr || u->record == nullptr || b < 0 || b >= kRolling) return;
    if (CWarEffectSlots* slots = GetWarEffectSlots()) {
        slots->StopGroupEffect(b);
        slots->StartGroupEffect(0.0f, kRollingHitEffect, b, kRollingHitScale);
    }
    (void)PlaySe3D(kStruckImpactSound, weaponAt[0], weaponAt[1], weaponAt[2]);
    for (std::int32_t& r : rolling)
        if (r == b) r = -1;
    if (!StrikeUnit(StruckIndexOf(u))) return;
    const float facing = u->facing * kStruckDegrees;
    const float toward = GetDirectionAngle(weaponAt[0] - unitAt[0], weaponAt[2] - unitAt[2]) * kStruckDegrees;
    // The 720 keeps the left side of fmod positive. Facing 0 with the weapon at 180 gives 540,
    // then 180, a hit from behind; facing 350 with the weapon at 10 gives 1060, then 340, which is
    // not.
    const float turn = std::fmod(facing - toward + 720.0f, 360.0f);
    // The drop is chosen from the struck unit's facing alone, yet it applies to the units reached
    // by spreading too.
    StrikePending(turn >= 120.0f && turn <= 240.0f ? kStruckThirdDropBehind : kStruckThirdDrop);
}

// The order sets the delays: the struck unit enters with 0, its column with delays by distance,
// and then touching units that are not yet pending. The last call carries the strike one contact
// further out from all of these.
bool CWarStatusTimers::StrikeUnit(int c) {
    if (!StruckIndex(c)) return false;
    (void)AddStruckUnit(c, 0);
    ShowStruckEffect(c);
    SpreadAlongGroup(c);
    SpreadToTouching(c);
    if (GetWarField() != nullptr) SpreadFromPending();
    return true;
}

bool CWarStatusTimers::AddStruckUnit(int c, int d) {
    if (!StruckIndex(c)) return false;
    for (Entry& e : entries) {
        if (e.unit == c) {
            if (e.pending != 0) continue;
            // An entry met here that is not pending keeps its delay, counters and sound. Only the
            // mark is set, and StrikePending then lengthens the countdown in the record.
            e.pending = 1;
            return true;
        }
        if (StruckIndex(e.unit)) continue;
        // The third-count counter keeps what the cleared entry held.
        e.unit = c;
        e.delay = d;
        e.troopCounter = 0;
        e.pending = 1;
        // A delayed entry starts silent; Step starts its sound once the delay has run out.
        if (d == 0) {
            if (const CWarUnit* unit = FindWarUnitByIndex(c)) StruckStartSound(e, *unit);
        }
        return true;
    }
    return false;
}

bool CWarStatusTimers::IsNotPending(int c) const {
    // A unit with no entry passes as well, so this answers whether a strike may still spread to
    // it.
    return std::none_of(entries.begin(), entries.end(), [c](const Entry& e) { return e.unit == c && e.pending != 0; });
}

void CWarStatusTimers::SpreadToTouching(int c) {
    const CWarUnit* struck = FindWarUnitByIndex(c);
    if (struck == nullptr) return;
    StruckForEachUnit([&](CWarUnit* unit) {
        const int i = StruckIndexOf(unit);
        if (IsNotPending(i) && AreUnitsTouching(unit, struck)) (void)AddStruckUnit(i, kStruckSpreadDelay);
    });
}

// Delays grow by 30 for each place away from the struck unit. In a column 7, 3, 5 with 7 struck,
// unit 3 gets 30 and unit 5 gets 60; with 3 struck, both others get 30.
void CWarStatusTimers::SpreadAlongGroup(int c) {
    const CWarUnit* struck = FindWarUnitByIndex(c);
    if (struck == nullptr || struck->record == nullptr) return;
    const int leader = battle_butai_field::GetFormationLeader(*struck->record);
    if (!StruckIndex(leader)) return;
    std::array<int, kStruckUnits> members{};
    int count = 0;
    StruckForEachUnit([&](CWarUnit* unit) {
        const int i = StruckIndexOf(unit);
        if (StruckIndex(i) && battle_butai_field::GetFormationLeader(*unit->record) == leader && count < kStruckUnits)
            members[static_cast<std::size_t>(count++)] = i;
    });
    const auto isMember = [&](int i) { return std::find(members.begin(), members.begin() + count, i) != members.begin() + count; };
    const auto nextOf = [](int i) {
        const CWarUnit* unit = FindWarUnitByIndex(i);
        return unit != nullptr && unit->record != nullptr ? battle_butai_field::GetFormationNext(*unit->record) : -1;
    };
    // The column from its end: the member whose next names no member, then the member whose next
    // is the one before, and so on.
    std::array<int, kStruckUnits> column{};
    int length = 0;
    // If the next links form a ring, no member qualifies, length stays 0 and the strike does not
    // spread along the group.
    for (int n = 0; n < count && length == 0; ++n)
        if (!isMember(nextOf(members[static_cast<std::size_t>(n)]))) column[static_cast<std::size_t>(length++)] = members[static_cast<std::size_t>(n)];
    for (bool grew = length > 0; grew && length < count;) {
        grew = false;
        for (int n = 0; n < count; ++n) {
            const int m = members[static_cast<std::size_t>(n)];
            // The search through the column keeps a member from being added twice, so a faulty
            // link cannot make the loop run on. Members that no link joins to the column are left
            // out.
            if (nextOf(m) == column[static_cast<std::size_t>(length - 1)] && std::find(column.begin(), column.begin() + length, m) == column.begin() + length) {
                column[static_cast<std::size_t>(length++)] = m;
                grew = true;
                break;
            }
        }
    }
    const auto at = std::find(column.begin(), column.begin() + length, c);
    if (at == column.begin() + length) return;
    const auto place = static_cast<int>(at - column.begin());
    for (int n = 0; n < length; ++n)
        if (n != place) (void)AddStruckUnit(column[static_cast<std::size_t>(n)], kStruckSpreadDelay * std::abs(n - place));
}

// Finds are collected first and added afterwards. Adding them during the walk would let a unit
// found early pass the strike on in the same call, with a result that depends on table order.
void CWarStatusTimers::SpreadFromPending() {
    std::array<std::array<int, 2>, kStruckUnits> found{};
    int count = 0;
    StruckForEachUnit([&](CWarUnit* unit) {
        const int i = StruckIndexOf(unit);
        if (!IsNotPending(i) || count >= kStruckUnits) return;
        for (const Entry& e : entries) {
            const CWarUnit* other = e.pending != 0 && StruckIndex(e.unit) ? FindWarUnitByIndex(e.unit) : nullptr;
            if (other != nullptr && AreUnitsTouching(unit, other)) {
                // The first touching pending entry in list order sets the delay, not the shortest
                // one: an entry at 30 gives its neighbour 60.
                found[static_cast<std::size_t>(count++)] = {i, e.delay + kStruckSpreadDelay};
                return;
            }
        }
    });
    for (int n = 0; n < count; ++n) (void)AddStruckUnit(found[static_cast<std::size_t>(n)][0], found[static_cast<std::size_t>(n)][1]);
}

void CWarStatusTimers::StrikePending(int s) {
    for (Entry& e : entries) {
        if (!StruckIndex(e.unit) || e.pending == 0) continue;
        // An entry whose unit is gone is passed over: the step clears it.
        CWarUnit* unit = FindWarUnitByIndex(e.unit);
        if (unit == nullptr || unit->record == nullptr) continue;
        e.pending = 0;
        // Repeated strikes add up: a countdown of 200 becomes 1100. The sum is capped at 65535.
        battle_butai_field::SetStruckCountdown(*unit->record, std::min(battle_butai_field::GetStruckCountdown(*unit->record) + kStruckFrames, 0xFFFF));
        (void)SubWarUnitMorale(unit, s);
        StruckShowLoss(e.unit, s);
    }
}

void CWarStatusTimers::Step(std::uint32_t elapsed) {
    // The cap keeps the value positive as an int and leaves room for adding it to the counters.
    const int e = static_cast<int>(std::min<std::uint32_t>(elapsed, 1u << 20));
    // Entries whose unit is gone or has no troops are freed first; the loop below uses the unit
    // pointer without a null test and relies on this.
    for (Entry& entry : entries)
        if (StruckIndex(entry.unit) && StruckUnitOf(entry.unit) == nullptr) StruckFree(entry);
    for (Entry& entry : entries) {
        if (!StruckIndex(entry.unit)) continue;
        CWarUnit* unit = FindWarUnitByIndex(entry.unit);
        CBattleButai& record = *unit->record;
        // The delay holds back only the effect and the sound. Countdown and losses run from the
        // first step.
        if (entry.delay > 0) entry.delay -= e;
        if (entry.delay < 1) {
            ShowStruckEffect(entry.unit);
            if (entry.sound == 0) StruckStartSound(entry, *unit);
        }
        const int countdown = battle_butai_field::GetStruckCountdown(record);
        // An entry outlives its countdown by one step: the step that reaches 0 still counts its
        // losses, and the next one stops the sound and frees the place.
        if (countdown == 0) {
            StruckFree(entry);
            continue;
        }
        const int left = std::max(countdown - e, 0);
        battle_butai_field::SetStruckCountdown(record, left);
        if (left == 0) HideStruckEffect(entry.unit);
        // At most one tick of each a step; the counter keeps the rest.
        entry.troopCounter += e;
        // With the counter at 50 and an elapsed of 100 it reaches 150, one tick is charged and 90
        // stay for the next step.
        if (entry.troopCounter >= kStruckTick) {
            (void)record.SubTroops(kStruckTroopLoss);
            (void)record.AddWounded(kStruckWounded);
            StruckShowLoss(entry.unit, kStruckTroopLoss);
            entry.troopCounter -= kStruckTick;
        }
        entry.thirdCounter += e;
        if (entry.thirdCounter >= kStruckTick) {
            const int v = GetWarUnitValue(&record, 2);
            // The factor is 100 at a value of 80, 150 at 0 and 50 from 160 up. The drop per tick
            // is half of it: 50, 75 and 25. Integer division cuts fractions, so a value of 40
            // gives 125 and a drop of 62.
            const int f = std::clamp((80 - v) * 50 / 80 + 100, 50, 150);
            (void)SubWarUnitMorale(unit, f * 50 / 100);
            entry.thirdCounter -= kStruckTick;
        }
    }
}

void CWarStatusTimers::UpdateSounds() {
    for (Entry& entry : entries) {
        const CWarUnit* unit = StruckIndex(entry.unit) ? FindWarUnitByIndex(entry.unit) : nullptr;
        if (unit == nullptr) continue;
        // A playing sound follows its unit. One that has ended is started again, which keeps it
        // sounding for as long as the entry stands.
        if (entry.sound != 0 && IsSePlaying(entry.sound)) {
            float p[3];
            GetWarUnitRecordPosition(unit, p);
            (void)SetSePosition(entry.sound, {p[0], p[1], p[2], 1.0f});
        } else {
            StruckStartSound(entry, *unit);
        }
    }
}

// The countdown in the record is the part that outlasts the entries, so they are rebuilt from it.
// They are written from the front; places after the last restored one are left untouched.
void CWarStatusTimers::RestoreFromRecords() {
    std::size_t n = 0;
    StruckForEachUnit([&](CWarUnit* unit) {
        if (n >= entries.size() || battle_butai_field::GetStruckCountdown(*unit->record) == 0) return;
        Entry& e = entries[n++];
        e = Entry{};
        e.unit = StruckIndexOf(unit);
        e.delay = 0;
        // Both counters start at a full tick, so the first Step with time elapsed charges troops
        // and morale at once.
        e.troopCounter = kStruckTick;
        e.thirdCounter = kStruckTick;
        ShowStruckEffect(e.unit);
        StruckStartSound(e, *unit);
    });
}
