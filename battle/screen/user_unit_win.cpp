/*
 * Fills, draws and handles the row of unit faces at the bottom left of the battle screen. Each
 * window update rebuilds the row from the war unit table: every face is cleared, then units that
 * pass the tests are handed out from the left. The face buttons take their units from the records
 * stored there and share hover and selection through marks on the war unit itself. A click runs
 * through OnFaceClick to ClickFace, which finds the face's record by control id and changes the
 * battle's selection or the camera. Open must run before clicks can be matched, as it gives the
 * faces their ids.
 */
#include "battle/screen/user_unit_win.h"

#include "app/screen_settings.h"
#include "battle/battle_camps.h"
#include "battle/battle_tables.h"
#include "battle/screen/field_plate_manager.h"
#include "battle/war_field.h"
#include "battle/war_unit.h"
#include "data/battle_butai.h"
#include "data/butai.h"
#include "march/battle_record_fields.h"
#include "rules/bushou_getters.h"
#include "ui/toolkit/input_state.h"
#include "ui/toolkit/window_layers.h"

namespace {

// Distance of the row's top from the screen's lower edge: at a height of 1080 the row starts at
// 1016 and, being 56 high, ends 8 above the edge.
constexpr int kUserUnitBottom = 64;
constexpr int kUserUnitMaxId = 1000;
// The large face spans x 14 to 70, and the small ones follow without a gap: the ninth starts at 70
// + 40 * 8 = 390 and ends at 430, the window's width. Both sizes end at y 56 (0 + 56 and 16 + 40),
// so a change to one number has to be matched in the others and in kWidth and kHeight.
constexpr int kUserUnitLeaderX = 14;
constexpr int kUserUnitLeaderSize = 56;
constexpr int kUserUnitFaceX = 70;
constexpr int kUserUnitFaceStep = 40;
constexpr int kUserUnitFaceY = 16;
constexpr int kUserUnitFaceSize = 40;

// Folds every unusable id into -1, so that later tests need only one range check: 999 stays 999,
// while 1000, a negative id or a null record gives -1.
int UserUnitIdOf(const CBattleButai* record) {
    if (record == nullptr) return -1;
    const int id = battle_butai_field::GetButaiId(*record);
    return id >= 0 && id < kUserUnitMaxId ? id : -1;
}

bool UserUnitShown(int unitId) { return unitId >= 0 && unitId < kUserUnitMaxId; }

CWarUnit* UserUnitOf(const CBattleButai* record) {
    return record != nullptr ? FindWarUnitByIndex(battle_butai_field::GetIndex(*record)) : nullptr;
}

// Copies the tint onto the button because DrawFace works from the button's own fields and doesn't
// ask for the morale again.
void UserUnitTint(CBattleUserButaiFaceLeaderButton& button, const CWarUnit* unit) {
    const SFaceTint tint = GetUnitFaceTint(unit, GetWarUnitMorale(unit));
    button.tint = tint.colour;
    button.tintOverlay = tint.tacticReady ? 1 : 0;
}

}  // namespace

// ---- the faces ----

CWarUnit* GetFaceButtonUnit(const CBattleUserButaiFaceLeaderButton& button) { return UserUnitOf(button.record); }

// Clears both marks first, so a face without a unit keeps no highlight from the frame before.
void CBattleUserButaiFaceLeaderButton::Update() {
    hover = 0;
    selected = 0;
    SetEnabled(record != nullptr);
    CWarUnit* unit = GetFaceButtonUnit(*this);
    if (unit == nullptr) return;
    const CWarField* root = GetWarField();
    // The pointer counts in cursor mode 1, under a cursor override, or when there is no field. In
    // other modes the face still lights up if its unit is already marked as hovered.
    const bool pointing = root == nullptr || root->cursorMode == 1 || root->cursorOverride != 0;
    // Pointing at the face writes the mark to the unit, so other readers of that mark see it too;
    // the branch below goes the other way, from unit to face.
    if (pointing && GetWindowLayers().hovered == this) {
        unit->hovered = 1;
        hover = 1;
    } else if (unit->hovered != 0) {
        hover = 1;
    }
    if (unit->selected != 0) selected = 1;
}

void CBattleUserButaiFaceButaiButton::Update() {
    CBattleUserButaiFaceLeaderButton::Update();
    // Only the face's highlight is taken back. The base update has by then marked the unit as
    // hovered, and that mark stays.
    if (noHover != 0) hover = 0;
}

void CBattleUserButaiFaceLeaderButton::DrawFace(bool small) {
    if (!IsVisible() || record == nullptr) return;
    const CButai* butai = record->GetButai();
    // The first officer's id has to lie in 0 to 1299 before it is cast to unsigned for the
    // portrait lookup; an empty slot with a negative id draws nothing.
    if (butai == nullptr || butai->bushouId[0] < 0 || butai->bushouId[0] >= kMaxLeader) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const SPrimPoint p{static_cast<float>(at.x), static_cast<float>(at.y)};
    // Both sizes leave a margin of 4 on each side of the portrait: 32 in a frame of 40, 48 in a
    // frame of 56.
    const float face = small ? 32.0f : 48.0f;
    const float frame = small ? 40.0f : 56.0f;
    DrawBattleFaceButton(&prims.face, {p.x + 4.0f, p.y + 4.0f}, {face, face},
                         GetBushouKaoIdById(static_cast<std::uint32_t>(butai->bushouId[0]), 0), tint, small, 1.0f,
                         tintOverlay != 0);
    SetBattleFaceButtonFrame(&prims.frame, p, {frame, frame}, true, hover != 0, selected != 0);
    const SPrimPoint mark = small ? SPrimPoint{p.x + 2.0f, p.y + 22.0f} : SPrimPoint{p.x + 4.0f, p.y + 38.0f};
    SetBattleFaceButtonRank(&prims.mark, mark, {12.0f, 16.0f}, battle_butai_field::GetOrderGroup(*record));
    // The three members are queued as one block of bytes, so Prims has to remain a plain run of
    // primitives.
    QueueRange(reinterpret_cast<CPrim*>(&prims), sizeof(prims));
}

void CBattleUserButaiFaceLeaderButton::Draw() { DrawFace(false); }
void CBattleUserButaiFaceButaiButton::Draw() { DrawFace(true); }

// ---- the window ----

void CBattleUserButaiInfoWin::Update() {
    const CWarUnit* player = FindPlayerWarUnit();
    // Set to null when there is no player unit, which also empties the large face.
    playerUnit = player != nullptr ? player->record : nullptr;
    leader.record = playerUnit;
    leader.unitId = UserUnitIdOf(playerUnit);
    if (GetWarField() != nullptr && playerUnit != nullptr) UserUnitTint(leader, player);
    // All faces are emptied before the early return below, so no record of an earlier frame
    // survives when the table or the player is missing.
    for (CBattleUserButaiFaceButaiButton& f : faces) {
        f.record = nullptr;
        f.unitId = -1;
        f.SetVisible(false);
    }
    const WarUnitList* table = GetWarUnitTable();
    if (table == nullptr || player == nullptr) return;
    std::size_t next = 0;
    for (const CWarUnit* unit : *table) {
        // A null entry ends the table, and units after the ninth accepted one get no face.
        if (unit == nullptr || next >= faces.size()) break;
        if (unit->record == nullptr || unit->record == playerUnit || unit->side != player->side) continue;
        if (unit->record->GetTroops() == 0 || !IsPlayerControlledUnit(unit)) continue;
        // The index advances only for accepted units, so the row has no holes: with the player's
        // unit, an enemy and two commanded units in the table, the last two take faces 0 and 1.
        CBattleUserButaiFaceButaiButton& f = faces[next++];
        f.record = unit->record;
        f.unitId = UserUnitIdOf(unit->record);
        f.SetVisible(true);
        UserUnitTint(f, unit);
    }
}

void CBattleUserButaiInfoWin::Draw() {
    leader.SetVisible(true);
    // Visibility is decided again by the id, so a unit whose record is set but whose id fell to -1
    // isn't shown, in line with GetListUnit.
    for (CBattleUserButaiFaceButaiButton& f : faces) f.SetVisible(UserUnitShown(f.unitId));
}

void CBattleUserButaiInfoWin::Relayout() {
    SetIdAndRect(id, SViewRect{0, GetScreenHeight() - kUserUnitBottom, kWidth, kHeight});
}

void CBattleUserButaiInfoWin::Open() {
    Relayout();
    CCmnWindow::Open();
    // The layers below keep the mouse.
    SetActive(false);
    SetVisible(true);
    leader.id = kLeaderId;
    leader.x = kUserUnitLeaderX;
    leader.y = 0;
    leader.width = leader.height = kUserUnitLeaderSize;
    leader.SetClickHandler(this, &CBattleUserButaiInfoWin::OnFaceClick);
    AddChild(&leader, kWindowLayerCount);
    for (std::size_t k = 0; k < faces.size(); ++k) {
        CBattleUserButaiFaceButaiButton& f = faces[k];
        // The small faces get the ids 1491 to 1499, directly after the large one; ClickFace tells
        // the faces apart by these alone.
        f.id = kLeaderId + 1 + static_cast<int>(k);
        f.x = kUserUnitFaceX + kUserUnitFaceStep * static_cast<int>(k);
        f.y = kUserUnitFaceY;
        f.width = f.height = kUserUnitFaceSize;
        f.SetClickHandler(this, &CBattleUserButaiInfoWin::OnFaceClick);
        AddChild(&f, kWindowLayerCount);
        f.SetVisible(false);
        f.unitId = -1;
    }
}

void CBattleUserButaiInfoWin::Close() {
    // The buttons are members of this window and were registered by address in Open, so each one
    // is taken out again here.
    for (CBattleUserButaiFaceButaiButton& f : faces) GetWindowLayers().RemoveView(&f);
    GetWindowLayers().RemoveView(&leader);
    CCmnWindow::Close();
}

void CBattleUserButaiInfoWin::OnFaceClick() {
    if (const CCmnControl* clicked = GetWindowLayers().activated) ClickFace(clicked->GetId(), IsControlKeyDown());
}

void CBattleUserButaiInfoWin::ClickFace(int controlId, bool ctrlDown) {
    const CBattleFieldPlateManager* plates = GetFieldPlateManager();
    // Clicks are dropped only when the own-units filter is off and the filter mode isn't 1;
    // without a plate manager they go through.
    if (plates != nullptr && plates->filterFlags[kFilterOwnUnits] == 0 && plates->filterMode != 1) return;
    const CBattleButai* record = nullptr;
    if (controlId == kLeaderId) {
        record = playerUnit;
    } else {
        for (const CBattleUserButaiFaceButaiButton& f : faces) {
            if (f.id == controlId) record = f.record;
        }
    }
    // An unknown control id or an empty face leaves the record null, which ends the click at the
    // test below.
    CWarUnit* unit = UserUnitOf(record);
    CWarField* root = GetWarField();
    if (unit == nullptr || root == nullptr) return;
    root->clickedUnit = unit;
    const int index = battle_butai_field::GetIndex(*unit->record);
    // Ctrl counts only outside the deployment phase.
    const bool ctrl = ctrlDown && root->deployPhase == 0;
    // A plain click on the only selected unit just moves the camera. With two or more selected it
    // goes on to SelectUnit, even if the clicked unit is one of them.
    if (CountLeadingEntries20(root->selection.data()) <= 1 && unit->selected != 0 && !ctrl) {
        FocusCameraOnWarUnit(index);
        return;
    }
    root->SelectUnit(unit, ctrl);
    if (!ctrl) FocusCameraOnWarUnit(index);
}

CWarUnit* CBattleUserButaiInfoWin::GetListUnit(int position) const {
    if (position == 0) return UserUnitOf(playerUnit);
    if (position < 1 || position > kFaces) return nullptr;
    const CBattleUserButaiFaceButaiButton& f = faces[static_cast<std::size_t>(position - 1)];
    return UserUnitShown(f.unitId) ? UserUnitOf(f.record) : nullptr;
}

bool CBattleUserButaiInfoWin::GetUnitFaceRect(const CWarUnit* unit, SViewRect* out) const {
    // Empty positions yield null from GetListUnit, so a null unit would otherwise match the first
    // empty face.
    if (unit == nullptr) return false;
    for (int position = 0; position <= kFaces; ++position) {
        if (GetListUnit(position) != unit) continue;
        const CCmnControl& c = position == 0 ? static_cast<const CCmnControl&>(leader)
                                             : faces[static_cast<std::size_t>(position - 1)];
        const SViewPoint at = GetAbsolutePosition(c);
        if (out != nullptr) *out = SViewRect{at.x, at.y, c.width, c.height};
        return true;
    }
    return false;
}

CBattleButai* CBattleUserButaiInfoWin::GetHoveredUnit() const {
    // The hover mark is also raised when the unit is hovered elsewhere, so the pointer need not be
    // over the face itself.
    if (leader.hover != 0) return playerUnit;
    for (const CBattleUserButaiFaceButaiButton& f : faces) {
        if (f.hover != 0) return f.record;
    }
    return nullptr;
}
