/*
 * Two kinds of number live here. A plate's rising number is a control of its own: Start gives it a
 * value, Update ages it, and a value of zero means idle. The popups come from a fixed pool in
 * which entries[i] holds the target and anchor of popups[i], and inUse alone decides whether the
 * pair is free. A start checks its target, takes a pair, shows the popup and then marks the entry;
 * Update moves popups that follow a unit and frees those that have ended. Camp, gate and weapon
 * starts first try to add to a number already over the same place.
 */
#include "battle/screen/damage_numbers.h"

#include <algorithm>
#include <cstddef>

#include "battle/battle_camps.h"
#include "battle/siege_queries.h"
#include "battle/war_field_grid.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/icon_controls.h"

namespace {

constexpr int kNumbersLife = 60;
constexpr float kNumbersDigitWidth = 20.0f;
constexpr float kNumbersCampIcon = 44.0f;
constexpr float kNumbersCampLift = 1000.0f;
constexpr float kNumbersGateLift = 1000.0f;
constexpr int kNumbersLayer = 2;
// A folded number's sum is held within what its digits can show.
constexpr int kNumbersFoldedLimit = 9999;

// The point starts at zero, so it is the origin if no position is written, and its fourth
// component is always 1.
std::array<float, 4> NumbersUnitPoint(const CWarUnit* unit) {
    float p[3] = {};
    GetWarUnitRecordPosition(unit, p);
    return {p[0], p[1], p[2], 1.0f};
}

// The null tests come in this order because the troop count is read through the record.
bool NumbersHasSoldiers(const CWarUnit* unit) {
    return unit != nullptr && unit->record != nullptr && unit->GetButai() != nullptr && unit->record->GetTroops() != 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The plates' rising numbers

void CBattleRisingNumber::Start(int shown) {
    // A new start replaces a number still rising and begins from the bottom again. The sign is
    // kept in value but only the magnitude is painted.
    value = std::clamp(shown, -kMaxShown, kMaxShown);
    counter = 0;
}

// Zero counts as one digit, 45 as two and -999 as three.
int CBattleRisingNumber::DigitCount() const {
    int v = std::min(value < 0 ? -value : value, kMaxShown);
    int d = 1;
    while (v >= 10) {
        v /= 10;
        ++d;
    }
    return d;
}

void CBattleRisingNumber::Update() {
    if (value == 0) return;
    // In steps of 2 the counter reaches 60 after 30 updates, and the 31st clears the number, about
    // half a second at 60 updates a second.
    counter += 2;
    if (counter > kNumbersLife) {
        counter = 0;
        value = 0;
    }
}

float CBattleDamage::RightAt(float originX) const {
    // Centres the digits and the prefix on the origin: 45 takes three slots of 20, so it runs from
    // 30 left of the origin to 30 right of it.
    return originX + static_cast<float>(DigitCount() + 1) * kNumbersDigitWidth * 0.5f;
}

float CBattleJinDamage::RightAt(float originX) const {
    // The icon's 44 joins the centred width: for 45 the right end is (60 + 44) / 2 = 52 right of
    // the origin and the icon begins 52 left of it.
    return originX + (static_cast<float>(DigitCount() + 1) * kNumbersDigitWidth + kNumbersCampIcon) * 0.5f;
}

void CBattleRisingNumber::PaintDigits(std::array<CPrimSprt, 4>& prims, float right, float top) const {
    // Hiding all four first clears digits left from a longer number, since the loop paints only
    // those in use.
    for (CPrimSprt& p : prims) p.SetHidden(true);
    int v = std::min(value < 0 ? -value : value, kMaxShown);
    const int d = DigitCount();
    float at = right;
    // Digits are laid from the right, lowest first: for 45, prims[2] gets sprite 971, prims[1]
    // gets 970 and prims[0] stays hidden. The prefix then takes the slot left of the last digit.
    for (int i = 0; i < d && i < 3; ++i) {
        at -= kNumbersDigitWidth;
        const int digit = v % 10;
        v /= 10;
        if (PaintSprite(&prims[static_cast<std::size_t>(2 - i)], 966 + digit, {at, top}))
            prims[static_cast<std::size_t>(2 - i)].colour = 0xFFFFFFFFu;
    }
    at -= kNumbersDigitWidth;
    (void)PaintSprite(&prims[3], 977, {at, top});
}

void CBattleDamage::Draw() {
    if (!IsVisible() || value == 0) return;
    const SPrimPoint origin = ControlOrigin(*this);
    PaintDigits(prims, RightAt(origin.x), TopAt(origin.y));
    QueueControlPrims(reinterpret_cast<CPrim*>(prims.data()), sizeof(prims));
}

void CBattleJinDamage::Draw() {
    if (!IsVisible() || value == 0) return;
    const SPrimPoint origin = ControlOrigin(*this);
    const float right = RightAt(origin.x);
    const float top = TopAt(origin.y);
    PaintDigits(prims, right, top);
    // If the prefix could not be painted, its slot is worked out from the digit count so that the
    // icon keeps its place.
    const float prefix = prims[3].IsHidden() ? right - static_cast<float>(DigitCount() + 1) * kNumbersDigitWidth : prims[3].left;
    // PaintDigits hides only its own four prims, so the icon must be hidden here when its sprite
    // fails.
    if (!PaintSprite(&campIcon, 964, {prefix - kNumbersCampIcon, top})) campIcon.SetHidden(true);
    // The byte length runs from the first digit to the end of the icon, so campIcon must stay
    // declared directly after prims; a member between them would be queued as a prim.
    QueueControlPrims(reinterpret_cast<CPrim*>(prims.data()),
                      static_cast<std::size_t>(reinterpret_cast<const std::byte*>(&campIcon + 1) -
                                               reinterpret_cast<const std::byte*>(prims.data())));
}

// ---------------------------------------------------------------------------------------------
// The popup pool

CBattleEffectAnimeUIManager::CBattleEffectAnimeUIManager() { layer = kNumbersLayer; }

void CBattleEffectAnimeUIManager::Open() {
    CCmnWindow::Open();
    SetActive(false);
}

void CBattleEffectAnimeUIManager::Close() {
    // Releasing every pair also drops the borrowed unit pointers, so none outlives the battle's
    // window.
    for (int i = 0; i < kPool; ++i) Release(i);
    CCmnWindow::Close();
}

// The fresh entry puts camp, gate and weapon back to -1, so a reused pair cannot match its former
// place.
void CBattleEffectAnimeUIManager::Release(int i) {
    entries[static_cast<std::size_t>(i)] = SEntry{};
    popups[static_cast<std::size_t>(i)].Reset();
}

// The pair is reset but not marked; until the caller sets inUse, another call would return the
// same index.
int CBattleEffectAnimeUIManager::TakeFree() {
    for (int i = 0; i < kPool; ++i) {
        if (entries[static_cast<std::size_t>(i)].inUse != 0) continue;
        Release(i);
        return i;
    }
    return -1;
}

int CBattleEffectAnimeUIManager::CountInUse() const {
    int n = 0;
    for (const SEntry& e : entries) n += e.inUse != 0 ? 1 : 0;
    return n;
}

bool CBattleEffectAnimeUIManager::StartOnUnit(int value, const CWarUnit* unit) {
    if (unit == nullptr || value == 0) return false;
    const int i = TakeFree();
    if (i < 0) return false;
    SEntry& e = entries[static_cast<std::size_t>(i)];
    e.anchor = NumbersUnitPoint(unit);
    popups[static_cast<std::size_t>(i)].ShowNumberA(value, e.anchor);
    e.inUse = 1;
    // Update reads through this pointer each frame, so the unit must stay valid while its popup is
    // in use.
    e.unit = unit;
    return true;
}

// Differs from StartOnUnit only in the popup's number style.
bool CBattleEffectAnimeUIManager::StartOnUnit2(int value, const CWarUnit* unit) {
    if (unit == nullptr || value == 0) return false;
    const int i = TakeFree();
    if (i < 0) return false;
    SEntry& e = entries[static_cast<std::size_t>(i)];
    e.anchor = NumbersUnitPoint(unit);
    popups[static_cast<std::size_t>(i)].ShowNumberB(value, e.anchor);
    e.inUse = 1;
    e.unit = unit;
    return true;
}

bool CBattleEffectAnimeUIManager::StartNumber(int value, const CWarUnit* unit) {
    if (unit == nullptr || value == 0) return false;
    const int i = TakeFree();
    if (i < 0) return false;
    SEntry& e = entries[static_cast<std::size_t>(i)];
    e.anchor = NumbersUnitPoint(unit);
    // Whole hundreds are shown, with the rest cut toward zero: 250 gives 2 and -250 gives -2.
    popups[static_cast<std::size_t>(i)].ShowFixedIconNumber(value / 100, e.anchor);
    e.inUse = 1;
    e.unit = unit;
    return true;
}

bool CBattleEffectAnimeUIManager::StartMark(const CWarUnit* unit) {
    if (unit == nullptr) return false;
    const int i = TakeFree();
    if (i < 0) return false;
    SEntry& e = entries[static_cast<std::size_t>(i)];
    e.anchor = NumbersUnitPoint(unit);
    popups[static_cast<std::size_t>(i)].ShowIcon(e.anchor);
    e.inUse = 1;
    e.unit = unit;
    return true;
}

bool CBattleEffectAnimeUIManager::StartTacticName(int tactic, const CWarUnit* unit) {
    if (unit == nullptr || tactic < 0 || tactic >= 300) return false;
    const int i = TakeFree();
    if (i < 0) return false;
    SEntry& e = entries[static_cast<std::size_t>(i)];
    e.anchor = NumbersUnitPoint(unit);
    popups[static_cast<std::size_t>(i)].ShowTacticName(tactic, e.anchor);
    e.inUse = 1;
    e.unit = unit;
    return true;
}

// The member pointer chooses which field is compared, so one search serves camps, gate parts and
// weapons. Callers pass an index of 0 or more, which keeps out entries whose field is still -1. On
// false the caller starts a separate popup.
bool CBattleEffectAnimeUIManager::AddToRisingNumber(std::int32_t SEntry::*place, int index, int value) {
    // The youngest number over the place is the one nearest where a new one starts.
    int youngest = -1;
    for (int i = 0; i < kPool; ++i) {
        const SEntry& e = entries[static_cast<std::size_t>(i)];
        const C2DEffectAnimeUI& popup = popups[static_cast<std::size_t>(i)];
        if (e.inUse == 0 || e.*place != index || !popup.IsLive()) continue;
        // The lowest timer is the youngest; on a tie the lower index stays.
        if (youngest < 0 || popup.timer < popups[static_cast<std::size_t>(youngest)].timer) youngest = i;
    }
    if (youngest < 0 || popups[static_cast<std::size_t>(youngest)].HasRisenClear()) return false;
    SEntry& e = entries[static_cast<std::size_t>(youngest)];
    C2DEffectAnimeUI& popup = popups[static_cast<std::size_t>(youngest)];
    // A number showing 300 that is struck for 150 more becomes 450. The limit applies to sums; a
    // first value is stored as given.
    e.shown = std::clamp(e.shown + value, -kNumbersFoldedLimit, kNumbersFoldedLimit);
    // Shown again with the sum: the popup keeps its life timer, and so its rise.
    if (popup.mode == C2DEffectAnimeUI::kIconDigits) {
        popup.ShowIconNumber(e.shown, e.anchor);
    } else {
        // The sum appears at the anchor stored when the number started, even if a weapon has moved
        // since.
        popup.ShowNumberC(e.shown, e.anchor);
    }
    return true;
}

bool CBattleEffectAnimeUIManager::StartOnCamp(int value, int camp) {
    SWarVec4 at{};
    if (camp < 0 || camp >= kBattleCamps || !GetBattleCampPosition(camp, &at)) return false;
    // Tried before taking a pair, so a strike can still be added when the pool is full.
    if (AddToRisingNumber(&SEntry::camp, camp, value)) return true;
    const int i = TakeFree();
    if (i < 0) return false;
    SEntry& e = entries[static_cast<std::size_t>(i)];
    e.anchor = {at.x, at.y + kNumbersCampLift, at.z, 1.0f};
    popups[static_cast<std::size_t>(i)].ShowIconNumber(value, e.anchor);
    e.inUse = 1;
    e.camp = camp;
    e.shown = value;
    return true;
}

bool CBattleEffectAnimeUIManager::StartOnGate(int value, int part) {
    float corner[4] = {};
    // The part is checked before the corner is asked for, and a part without a corner starts
    // nothing.
    if (part < 0 || part > 3 || !GetGatePartCorner(part, corner)) return false;
    if (AddToRisingNumber(&SEntry::gate, part, value)) return true;
    const int i = TakeFree();
    if (i < 0) return false;
    SEntry& e = entries[static_cast<std::size_t>(i)];
    e.anchor = {corner[0], corner[1] + kNumbersGateLift, corner[2], 1.0f};
    popups[static_cast<std::size_t>(i)].ShowNumberC(value, e.anchor);
    e.inUse = 1;
    e.gate = part;
    e.shown = value;
    return true;
}

// The height above the weapon depends on its kind, 1200 for kind 18 for example. The entry has no
// unit, so the popup stays where the weapon stood when struck.
bool CBattleEffectAnimeUIManager::StartOnHeiki(int value, int weapon) {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    SWarVec4 at{};
    if (weapon < 0 || weapon >= 25 || weapons == nullptr || !weapons->GetPosition(weapon, &at)) return false;
    if (AddToRisingNumber(&SEntry::weapon, weapon, value)) return true;
    const int i = TakeFree();
    if (i < 0) return false;
    SEntry& e = entries[static_cast<std::size_t>(i)];
    e.anchor = {at.x, at.y + GetHeikiAnchorHeight(weapons->GetKind(weapon)), at.z, 1.0f};
    popups[static_cast<std::size_t>(i)].ShowNumberC(value, e.anchor);
    e.inUse = 1;
    e.weapon = weapon;
    e.shown = value;
    return true;
}

void CBattleEffectAnimeUIManager::Update() {
    for (int i = 0; i < kPool; ++i) {
        SEntry& e = entries[static_cast<std::size_t>(i)];
        if (e.inUse == 0) continue;
        C2DEffectAnimeUI& popup = popups[static_cast<std::size_t>(i)];
        // An ended popup is freed here, one update after it ends at the latest, and is not updated
        // again.
        if (!popup.IsLive()) {
            Release(i);
            continue;
        }
        // Once the unit has no soldiers left the last anchor is kept, so the popup finishes where
        // the unit stood. Entries without a unit fail this test and stay put.
        if (NumbersHasSoldiers(e.unit)) {
            e.anchor = NumbersUnitPoint(e.unit);
            popup.world = e.anchor;
        }
        popup.Update();
    }
}

// Popups are drawn in pool order, not by age.
void CBattleEffectAnimeUIManager::Draw() {
    if (!IsVisible()) return;
    for (int i = 0; i < kPool; ++i)
        if (entries[static_cast<std::size_t>(i)].inUse != 0) popups[static_cast<std::size_t>(i)].Draw();
}
