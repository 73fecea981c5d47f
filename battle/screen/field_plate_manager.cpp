/*
 * Places the siege-weapon, camp and gate plates over the battle field each frame and settles which
 * one object the mouse points at. Update runs the three Place methods first and ResolveHover after
 * them, because the plate search in FindPlateAt tests the positions just written. A hit on a plate
 * ends the search; otherwise the picks in the 3-D view compete by distance from the camera's eye.
 * Both routes end in Hover, which sets the target fields and the mark on the unit or plate, and
 * ClearAllMarks takes the marks off again. The filter flags decide what may become the target, and
 * the frame counter drives the pulsing face tints.
 */
#include "battle/screen/field_plate_manager.h"

#include <algorithm>
#include <cmath>

#include "app/screen_settings.h"
#include "app/ui_colors.h"
#include "battle/battle_camps.h"
#include "battle/siege_queries.h"
#include "battle/tactic_use.h"
#include "battle/war_effect_slots.h"
#include "battle/war_field.h"
#include "battle/war_field_grid.h"
#include "battle/war_heiki.h"
#include "battle/war_objects.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/game.h"
#include "march/battle_record_fields.h"
#include "render/view.h"
#include "render/view_set.h"
#include "ui/sprites/painter_common.h"
#include "ui/toolkit/input_state.h"

namespace {

// Added to the object's world height before projection, so the gap on the screen between a camp
// and its plate shrinks with distance.
constexpr float kManagerCampLift = 1000.0f;
constexpr float kManagerGateLift = 1000.0f;
constexpr int kManagerHouseCap = 5000;
// Marker ids for the effect slots. MarkCamp shows one of the two by who holds the camp;
// ClearAllMarks hides both.
constexpr int kManagerCampMarkerOwn = 127;
constexpr int kManagerCampMarkerOther = 128;
constexpr float kManagerCampMarkerHeight = 100.0f;
constexpr float kManagerCampMarkerScale = 0.45f;

// The point through the main view: pixels, depth, and whether it lies on the screen.
bool ManagerProject(const std::array<float, 4>& world, std::array<float, 3>& out) {
    const vhgl::S_VECTOR4 s = GetMainView().WorldToScreen(vhgl::S_VECTOR4{world[0], world[1], world[2], 1.0f});
    out = {s.x, s.y, s.z};
    // The screen edges count as inside: on a 1280-pixel screen both x = 0 and x = 1280 pass. A
    // depth outside 0-1 fails even when x and y fit.
    return s.x >= 0.0f && s.x <= static_cast<float>(GetScreenWidth()) && s.y >= 0.0f &&
           s.y <= static_cast<float>(GetScreenHeight()) && s.z >= 0.0f && s.z <= 1.0f;
}

// The plate centred on the projected point s, for the index; false (hidden) off the screen.
bool ManagerPlaceAt(CBattleObjectPlateWin& plate, bool shown, const std::array<float, 4>& world, int index) {
    std::array<float, 3> s{};
    // The shown flag is tested first, so callers may pass a meaningless position for an object
    // that is absent. A hidden plate keeps its former x, y, point and index.
    if (!shown || !ManagerProject(world, s)) {
        plate.SetVisible(false);
        return false;
    }
    plate.SetVisible(true);
    plate.x = static_cast<int>(s[0]) - plate.width / 2;
    plate.y = static_cast<int>(s[1]) - plate.height / 2;
    plate.point = {s[0], s[1], s[2], 1.0f};
    plate.index = index;
    return true;
}

float ManagerFraction(int value, int full) {
    // A full value of zero or less gives an empty bar instead of a division by zero. Otherwise the
    // result is held to 0-1: 1200 of 1000 gives 1, and a negative value gives 0.
    if (full <= 0) return 0.0f;
    return std::clamp(static_cast<float>(value) / static_cast<float>(full), 0.0f, 1.0f);
}

// Camps 0 and 1 take their full durability from house kind 0, the others from kind 1. Both are
// capped at 5000, so a camp with more durability than that shows a full bar.
int ManagerCampFull(int camp) {
    const CGame& game = GetGameData();
    const CBattleHouseKind& kind = game.battleHouseKinds[camp <= 1 ? 0 : 1];
    return std::min(static_cast<int>(kind.value), kManagerHouseCap);
}

// True for battle base ids 0 to 499; PlaceCampPlates needs it before it marks camps 0 and 1 as
// main camps.
bool ManagerBattleRunning() { const int id = battle_field::GetBattleBaseId(GetGameData().battle);
    return id >= 0 && id < 500;
}

float ManagerEyeDistance(const std::array<float, 4>& p) {
    const vhgl::S_VECTOR4& eye = GetMainView().eye;
    const float dx = p[0] - eye.x;
    const float dy = p[1] - eye.y;
    const float dz = p[2] - eye.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::array<float, 4> ManagerUnitPoint(const CWarUnit* unit) {
    float p[3] = {};
    GetWarUnitRecordPosition(unit, p);
    return {p[0], p[1], p[2], 1.0f};
}

// k of the pulse: counter mod period while counter / period is odd, else period - counter mod period.
int ManagerPulse(int counter, int period) {
    // With period 15, counters 0 to 14 give 15 down to 1, counters 15 to 29 give 0 up to 14, and
    // counter 30 gives 15 again. The value therefore moves by one step a frame without a jump. The
    // counter must not be negative.
    const int r = counter % period;
    return (counter / period) % 2 == 1 ? r : period - r;
}

SFaceTint ManagerTint(int r, int g, int b, bool ready) {
    SFaceTint t;
    // Each channel is clamped before it is narrowed to a byte, since a value above 255 would wrap
    // round. The packed colour is built from the clamped bytes, so rgba and colour agree.
    t.rgba = {static_cast<std::uint8_t>(std::clamp(r, 0, 255)), static_cast<std::uint8_t>(std::clamp(g, 0, 255)),
              static_cast<std::uint8_t>(std::clamp(b, 0, 255)), 255};
    UiColor c{};
    MakeLinearColor(c, t.rgba[0], t.rgba[1], t.rgba[2], 255);
    t.colour = PrimColourOf(c);
    t.tacticReady = ready;
    return t;
}

bool ManagerTacticReady(const CWarUnit* unit) {
    TacticList list{};
    if (!ListUnitTactics(list, unit)) return false;
    const int gauge = GetTacticPoints(unit);
    for (const STacticListEntry& e : list) {
        // The first negative tactic ends the list; entries behind it are not read.
        if (e.tactic < 0) break;
        // The cost is capped at 200, so a tactic that costs 250 counts as ready once the gauge
        // holds 200.
        if (e.usable && gauge >= std::min(GetTacticCost(e.tactic), 200)) return true;
    }
    return false;
}

}  // namespace

SFaceTint ComputeFaceTint(int morale, int counter, bool listShown, bool inList, bool tacticReady) {
    // A shown list overrides morale and tactics: members are white, the rest grey, and neither
    // reports a ready tactic.
    if (listShown) return inList ? ManagerTint(255, 255, 255, false) : ManagerTint(100, 100, 100, false);
    if (morale < 1500) {
        if (morale <= 0) return ManagerTint(255, 64, 64, false);
        // Green and blue run from 255 at k = 0 down to (3825 - 15 x 191) / 15 = 64 at k = 15. That
        // low end equals the steady tint for morale 0 or less.
        const int g = (3825 - ManagerPulse(counter, 15) * 191) / 15;
        return ManagerTint(255, g, g, false);
    }
    if (morale < 3000) {
        // The grey runs from 127 + 127 = 254 at k = 0 down to 32 + 127 = 159 at k = 30. This pulse
        // takes twice as many frames as the red and gold ones.
        const int v = (7650 - ManagerPulse(counter, 30) * 191) / 60 + 127;
        return ManagerTint(v, v, v, false);
    }
    if (!tacticReady) return ManagerTint(255, 255, 255, false);
    const int k = ManagerPulse(counter, 15);
    // Runs from black at k = 15 to (127, 94, 0) at k = 0. This is the one branch that sets
    // tacticReady in the result.
    return ManagerTint((15 - k) * 255 / 30, (15 - k) * 189 / 30, 0, true);
}

SFaceTint GetUnitFaceTint(const CWarUnit* unit, int morale) {
    if (unit == nullptr) return ManagerTint(255, 255, 255, false);
    const CBattleFieldPlateManager* manager = GetFieldPlateManager();
    const int counter = manager != nullptr ? manager->frameCounter : 0;
    // The tactic list is built just for morale of 3000 or more, because ComputeFaceTint ignores
    // readiness below that.
    const bool ready = morale >= 3000 && ManagerTacticReady(unit);
    return ComputeFaceTint(morale, counter, false, false, ready);
}

SFieldHoverCandidate ChooseNearestCandidate(const SFieldHoverCandidate* candidates, int count) {
    SFieldHoverCandidate best;
    for (int i = 0; i < count; ++i) {
        const SFieldHoverCandidate& c = candidates[i];
        if (c.kind == kHoverNone) continue;
        // The first real candidate is taken whatever its distance, since best starts with distance
        // 0 and nothing could be nearer. On a tie the earlier one stays, so the order in which
        // ResolveHover adds candidates matters.
        if (best.kind == kHoverNone || c.distance < best.distance) best = c;
    }
    return best;
}

bool IsOwnFieldCamp(int camp) {
    const CWarUnit* player = FindPlayerWarUnit();
    const int state = GetCampState(camp);
    // State 1 is own for a player on side 0, state 2 for a player on another side or with no
    // player unit. A camp in a different state is not own, so CampPasses puts it under the
    // other-camps flag.
    return player != nullptr && player->side == 0 ? state == 1 : state == 2;
}

CBattleFieldPlateManager* GetFieldPlateManager() {
    CWarField* root = GetWarField();
    return root != nullptr ? &root->plates : nullptr;
}

CBattleFieldPlateManager::CBattleFieldPlateManager() = default;

void CBattleFieldPlateManager::SetUp(bool fullStyle) {
    for (CBattleGateInfoPlateWin& p : gatePlates) p.Attach();
    for (CBattleJinInfoPlateWin& p : campPlates) {
        p.Attach();
        p.captureLevel = 0;
        p.capturePercent = 0;
    }
    for (CBattleHeikiInfoPlateWin& p : heikiPlates) p.Attach();
    for (CBattleButaiInfoPlateWin& p : unitPlates) p.Attach(fullStyle);
    hoveredKind = kHoverNone;
    hoveredIndex = -1;
    hoveredUnit = nullptr;
    busy = 0;
}

// Detaches in the reverse order of SetUp and drops the unit pointer, so the manager holds no unit
// after the battle. The filter and the frame counter are left as they are.
void CBattleFieldPlateManager::TearDown() {
    for (CBattleButaiInfoPlateWin& p : unitPlates) p.Detach();
    for (CBattleHeikiInfoPlateWin& p : heikiPlates) p.Detach();
    for (CBattleJinInfoPlateWin& p : campPlates) p.Detach();
    for (CBattleGateInfoPlateWin& p : gatePlates) p.Detach();
    hoveredKind = kHoverNone;
    hoveredIndex = -1;
    hoveredUnit = nullptr;
    busy = 0;
}

void CBattleFieldPlateManager::Update() {
    // The counter advances even while the windows are closed. 60 is a whole number of pulse cycles
    // for both periods (2 x 15 and 2 x 30), so the wrap to 0 causes no jump in the tint; another
    // modulus must keep that.
    frameCounter = (frameCounter + 1) % 60;
    const CWarField* root = GetWarField();
    if (root == nullptr || root->windowsOpen == 0) {
        ClearAllMarks();
        return;
    }
    PlaceHeikiPlates();
    PlaceCampPlates();
    PlaceGatePlates();
    // During a cut-in the plates still follow their objects, but the hover target and its marks
    // stay as they were.
    if (root->cutInShowing == 0) ResolveHover();
}

void CBattleFieldPlateManager::SetFilterMode(int mode) {
    filterMode = mode;
    // A mode outside 0-13 clears every flag, so nothing can be hovered. This differs from the
    // member's initial value, which lets everything through. filterMode keeps the number as given.
    filterFlags = mode >= 0 && mode < static_cast<int>(kFieldFilterModes.size()) ? kFieldFilterModes[static_cast<std::size_t>(mode)]
                                                                               : FieldFilterFlags{};
}

// Undoes the mark of the current target alone and leaves camp markers in the effect slots, which
// ClearAllMarks hides. A unit is unmarked through its pointer because its index is -1 when it was
// picked in the 3-D view.
void CBattleFieldPlateManager::ClearHover() {
    if (hoveredKind == kHoverUnit && hoveredUnit != nullptr) hoveredUnit->hovered = 0;
    if (hoveredIndex >= 0) {
        if (hoveredKind == kHoverCamp && hoveredIndex < kFieldCampPlates) campPlates[static_cast<std::size_t>(hoveredIndex)].highlight = 0;
        if (hoveredKind == kHoverHeiki && hoveredIndex < kFieldHeikiPlates) heikiPlates[static_cast<std::size_t>(hoveredIndex)].highlight = 0;
        if (hoveredKind == kHoverGate && hoveredIndex < kFieldGatePlates) gatePlates[static_cast<std::size_t>(hoveredIndex)].highlight = 0;
    }
    hoveredKind = kHoverNone;
    hoveredIndex = -1;
    hoveredUnit = nullptr;
}

// Takes off the marks but leaves hoveredKind, hoveredIndex and hoveredUnit unchanged; ResolveHover
// resets those itself.
void CBattleFieldPlateManager::ClearAllMarks() {
    if (const WarUnitList* table = GetWarUnitTable()) {
        for (CWarUnit* unit : *table) {
            // The first null entry ends the unit table.
            if (unit == nullptr) break;
            unit->hovered = 0;
        }
    }
    for (CBattleHeikiInfoPlateWin& p : heikiPlates) p.highlight = 0;
    for (CBattleJinInfoPlateWin& p : campPlates) p.highlight = 0;
    for (CBattleGateInfoPlateWin& p : gatePlates) p.highlight = 0;
    if (CWarEffectSlots* slots = GetWarEffectSlots()) {
        for (int c = 0; c < kFieldCampPlates; ++c) {
            // Both markers are hidden for each camp, so one shown under a former holder goes too
            // if the camp has changed hands.
            slots->HideCampMarker(kManagerCampMarkerOwn, c);
            slots->HideCampMarker(kManagerCampMarkerOther, c);
        }
    }
}

std::array<float, 4> CBattleFieldPlateManager::GetHoveredCampPosition() const {
    SWarVec4 at{};
    if (hoveredKind == kHoverCamp && GetBattleCampPosition(hoveredIndex, &at)) return {at.x, at.y, at.z, 1.0f};
    return {0.0f, 0.0f, 0.0f, 1.0f};
}

bool CBattleFieldPlateManager::UnitPasses(const CWarUnit* unit) const {
    // Without a player unit every unit counts as other, whereas GatePasses and HeikiPasses then
    // answer own.
    const bool own = FindPlayerWarUnit() != nullptr && IsPlayerSideUnit(unit);
    return filterFlags[own ? kFilterOwnUnits : kFilterOtherUnits] != 0;
}

bool CBattleFieldPlateManager::CampPasses(int camp) const {
    return filterFlags[IsOwnFieldCamp(camp) ? kFilterOwnCamps : kFilterOtherCamps] != 0;
}

bool CBattleFieldPlateManager::GatePasses() const {
    const CWarUnit* player = FindPlayerWarUnit();
    // Gates count as side 1's, so one answer holds for all parts and no index is needed.
    const bool own = player == nullptr || player->side == 1;
    return filterFlags[own ? kFilterOwnGates : kFilterOtherGates] != 0;
}

bool CBattleFieldPlateManager::HeikiPasses(int weapon) const {
    const CWarUnit* player = FindPlayerWarUnit();
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    const bool other = player != nullptr && weapons != nullptr && weapons->IsEnemyOf(player, weapon);
    return filterFlags[other ? kFilterOtherHeiki : kFilterOwnHeiki] != 0;
}

// For a camp, siege weapon or gate the index goes straight into the plate array and must be valid.
// For a unit it may be -1, since the mark sits on the unit itself. Callers clear the old marks
// first; nothing here removes them.
void CBattleFieldPlateManager::Hover(int kind, int index, CWarUnit* unit) {
    hoveredKind = kind;
    hoveredIndex = index;
    hoveredUnit = unit;
    if (kind == kHoverUnit && unit != nullptr) unit->hovered = 1;
    if (kind == kHoverHeiki) heikiPlates[static_cast<std::size_t>(index)].highlight = 1;
    if (kind == kHoverCamp) campPlates[static_cast<std::size_t>(index)].highlight = 1;
    if (kind == kHoverGate) gatePlates[static_cast<std::size_t>(index)].highlight = 1;
}

// Searches units, then siege weapons, camps and gates, and the first hit wins whatever its
// distance from the camera.
bool CBattleFieldPlateManager::FindPlateAt(int mx, int my) {
    const CWarField* root = GetWarField();
    const bool deploying = root != nullptr && root->deployPhase != 0;
    if (AnyUnitFilter()) {
        for (int i = kFieldUnitPlates - 1; i >= 0; --i) {
            CBattleButaiInfoPlateWin& plate = unitPlates[static_cast<std::size_t>(i)];
            CWarUnit* unit = plate.unit;
            if (unit == nullptr || !plate.hoverArea.HitTest(mx, my) || !UnitPasses(unit)) continue;
            // Outside the deployment phase a unit without a record cannot be hovered through its
            // plate.
            if (!deploying && unit->record == nullptr) continue;
            Hover(kHoverUnit, i, unit);
            return true;
        }
    }
    // The object plates, each group from its last plate, when one of its two filters is on.
    const auto search = [this, mx, my](const auto& group, int kind, FieldFilterFlag own, FieldFilterFlag other, auto passes) {
        if (filterFlags[own] == 0 && filterFlags[other] == 0) return false;
        for (int i = static_cast<int>(group.size()) - 1; i >= 0; --i) {
            const CBattleObjectPlateWin& plate = group[static_cast<std::size_t>(i)];
            // A negative index marks a plate with no object. The Place methods give plate i the
            // object index i, so the array position passed to Hover also names the object.
            if (plate.index < 0 || !passes(plate.index) || !plate.IsHit(mx, my)) continue;
            Hover(kind, i, nullptr);
            return true;
        }
        return false;
    };
    if (search(heikiPlates, kHoverHeiki, kFilterOwnHeiki, kFilterOtherHeiki, [this](int k) { return HeikiPasses(k); })) return true;
    if (search(campPlates, kHoverCamp, kFilterOwnCamps, kFilterOtherCamps, [this](int c) { return CampPasses(c); })) {
        MarkCamp(hoveredIndex);
        return true;
    }
    return search(gatePlates, kHoverGate, kFilterOwnGates, kFilterOtherGates, [this](int) { return GatePasses(); });
}

void CBattleFieldPlateManager::MarkCamp(int camp) {
    const int state = GetCampState(camp);
    // Only a camp in state 1 or 2 gets a marker; in other states it can be the target without one.
    if (state != 1 && state != 2) return;
    if (CWarEffectSlots* slots = GetWarEffectSlots())
        slots->ShowCampMarker(kManagerCampMarkerHeight, IsOwnFieldCamp(camp) ? kManagerCampMarkerOwn : kManagerCampMarkerOther, camp,
                              kManagerCampMarkerScale);
}

void CBattleFieldPlateManager::ResolveHover() {
    // Cleared before the early returns, so an offset from an earlier frame does not outlast its
    // hover.
    pointerOffset = {};
    CWarField* root = GetWarField();
    // While busy is set or the battle windows are hidden, the last target and its marks stay in
    // place.
    if (root == nullptr || root->hideBattleWindows || busy != 0) return;
    ClearAllMarks();
    hoveredKind = kHoverNone;
    hoveredIndex = -1;
    hoveredUnit = nullptr;
    int mx = -1;
    int my = -1;
    GetMousePos(&mx, &my);
    if (FindPlateAt(mx, my)) return;
    // The 3-D view: the candidate nearest to the camera.
    std::array<SFieldHoverCandidate, 4 + kFieldCampPlates> found{};
    int n = 0;
    bool throughGround = false;
    float ground[4] = {};
    const bool onGround = root->GetCursorGroundPoint(ground);
    if (AnyUnitFilter()) {
        CWarUnit* hit = nullptr;
        CWarUnit* nearest = nullptr;
        root->PickUnitUnderCursor(hit, nearest);
        CWarUnit* candidate = nullptr;
        // A unit directly under the cursor that fails the filter ends the unit search; the nearest
        // unit is not tried in its place.
        if (hit != nullptr) {
            if (UnitPasses(hit)) candidate = hit;
        } else if (nearest != nullptr && UnitPasses(nearest) && CWarField::ListSize(root->selection) == 1) {
            const CWarUnit* player = FindPlayerWarUnit();
            const CWarUnit* only = root->selection[0];
            const bool otherSide = player == nullptr || nearest->side != player->side;
            // A near miss counts only as a help in aiming: one unit is selected, the nearby unit
            // is on the other side, and an attack command or a pending command is waiting for a
            // target.
            const bool acceptsUnit = root->command == kWarCommandAttack || root->cmdPending != 0;
            const bool free = nearest->record != nullptr && IsFreeNonType2WarUnit(only) &&
                              battle_butai_field::GetFieldState(*nearest->record) != 3;
            if (otherSide && acceptsUnit && free) {
                candidate = nearest;
                throughGround = true;
            }
        }
        if (candidate != nullptr) found[static_cast<std::size_t>(n++)] = {kHoverUnit, -1, candidate, ManagerEyeDistance(ManagerUnitPoint(candidate))};
    }
    if (filterFlags[kFilterOwnHeiki] != 0 || filterFlags[kFilterOtherHeiki] != 0) {
        int weapon = -1;
        SWarVec4 at{};
        const CWarHeikiManager* weapons = GetWarHeikiManager();
        // PickWeapon must come first, as it fills in the index that HeikiPasses and GetPosition
        // read.
        if (root->PickWeapon(weapon) && HeikiPasses(weapon) && weapons != nullptr && weapons->GetPosition(weapon, &at))
            found[static_cast<std::size_t>(n++)] = {kHoverHeiki, weapon, nullptr, ManagerEyeDistance({at.x, at.y, at.z, 1.0f})};
    }
    if ((filterFlags[kFilterOwnCamps] != 0 || filterFlags[kFilterOtherCamps] != 0) && onGround) {
        for (int c = 0; c < kFieldCampPlates; ++c) {
            if (!CampPasses(c) || !IsPointInCamp(c, ground[0], ground[2])) continue;
            // The distance is taken to the ground point under the cursor, not to the camp's
            // centre. The loop stops at the first camp that contains the point, so at most one
            // camp competes.
            found[static_cast<std::size_t>(n++)] = {kHoverCamp, c, nullptr, ManagerEyeDistance({ground[0], ground[1], ground[2], 1.0f})};
            break;
        }
    }
    if (filterFlags[kFilterOwnGates] != 0 || filterFlags[kFilterOtherGates] != 0) {
        int part = -1;
        if (root->PickGatePart(part) && part >= 0 && GatePasses()) {
            SWarVec4 at{};
            if (HasGatePartPosition(part, &at)) found[static_cast<std::size_t>(n++)] = {kHoverGate, part, nullptr, ManagerEyeDistance({at.x, at.y, at.z, 1.0f})};
        }
    }
    const SFieldHoverCandidate best = ChooseNearestCandidate(found.data(), n);
    if (best.kind == kHoverNone) return;
    Hover(best.kind, best.index, best.unit);
    if (best.kind == kHoverUnit && throughGround) {
        const std::array<float, 4> p = ManagerUnitPoint(best.unit);
        // The offset from the unit to the ground point: ground (120, 0, 50) and a unit at (100, 0,
        // 40) give (20, 0, 10, 0). It stays zero for a unit hit directly and for the other kinds.
        pointerOffset = {ground[0] - p[0], ground[1] - p[1], ground[2] - p[2], 0.0f};
    }
    if (best.kind == kHoverCamp) MarkCamp(best.index);
}

void CBattleFieldPlateManager::PlaceHeikiPlates() {
    const CWarHeikiManager* weapons = GetWarHeikiManager();
    const CWarUnit* player = FindPlayerWarUnit();
    for (int k = 0; k < kFieldHeikiPlates; ++k) {
        CBattleHeikiInfoPlateWin& plate = heikiPlates[static_cast<std::size_t>(k)];
        const int kind = weapons != nullptr && weapons->IsInUse(k) ? weapons->GetKind(k) : -1;
        SWarVec4 at{};
        // A kind of 0 or more implies a weapon manager, so the calls on it here and after the
        // placement need no null test of their own.
        const bool placed = kind >= 0 && kind < 40 && weapons->GetPosition(k, &at);
        if (!ManagerPlaceAt(plate, placed, {at.x, at.y + GetHeikiAnchorHeight(kind), at.z, 1.0f}, k)) continue;
        plate.troopKind = kind;
        const int level = weapons->GetGrade(k);
        // Grades 0 and 1 give level 0, grade 2 gives 1, and grade 3 or more gives 2.
        plate.level = level == 0 ? 0 : std::min(level, 3) - 1;
        plate.sideFlag = player != nullptr && weapons->IsEnemyOf(player, k) ? 0 : 1;
        plate.durability = ManagerFraction(weapons->GetDurability(k), weapons->GetMaxDurability(k));
    }
}

void CBattleFieldPlateManager::PlaceCampPlates() {
    for (int c = 0; c < kFieldCampPlates; ++c) {
        CBattleJinInfoPlateWin& plate = campPlates[static_cast<std::size_t>(c)];
        const int state = GetCampState(c);
        SWarVec4 at{};
        // A camp in another state has its plate hidden, so it can be hovered only through the
        // ground in the 3-D view.
        const bool held = (state == 1 || state == 2) && GetBattleCampPosition(c, &at);
        if (!ManagerPlaceAt(plate, held, {at.x, at.y + kManagerCampLift, at.z, 1.0f}, c)) continue;
        const int capture = GetCampGarrisonStrength(c);
        // One number carries both parts: 250 gives level 2 and 50 percent.
        plate.captureLevel = capture / 100;
        plate.capturePercent = capture % 100;
        plate.mainCamp = ManagerBattleRunning() && c <= 1 ? 1 : 0;
        plate.sideFlag = IsOwnFieldCamp(c) ? 1 : 0;
        plate.durability = ManagerFraction(GetCampDurability(c), ManagerCampFull(c));
    }
}

void CBattleFieldPlateManager::PlaceGatePlates() {
    const CWarUnit* player = FindPlayerWarUnit();
    for (int j = 0; j < kFieldGatePlates; ++j) {
        CBattleGateInfoPlateWin& plate = gatePlates[static_cast<std::size_t>(j)];
        SWarVec4 at{};
        // A part needs all three: not down, a known position and at least 1 durability. A part at
        // 0 loses its plate even if it is not yet reported down.
        const bool standing = !IsGatePartDown(j) && HasGatePartPosition(j, &at) && GetGatePartDurability(j) >= 1;
        if (!ManagerPlaceAt(plate, standing, {at.x, at.y + kManagerGateLift, at.z, 1.0f}, j)) continue;
        plate.sideFlag = player == nullptr || player->side == 1 ? 0 : 1;
        plate.durability = ManagerFraction(GetGatePartDurability(j), GetGatePartMaxDurability(j));
    }
}
