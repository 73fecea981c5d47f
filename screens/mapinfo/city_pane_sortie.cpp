/*
 * Previews the army planned to leave a city, using values that the sortie dialog supplies through
 * callbacks. SetCity fetches them, sets the valid and editable bytes and fills the army plate;
 * Update, Draw and DrawPass then do nothing unless the pane is visible and valid. Clicks go back
 * to the dialog through the same link.
 */
#include "screens/mapinfo/city_pane_sortie.h"

#include "ui/toolkit/input_state.h"

void CInfoCityShutsugekiWin::Setup() {
    BeginSetup();
    removeButton.Setup(-1, kRemoveButtonKind, kRemoveButtonX, kRemoveButtonY, 1.0f);
    removeButton.SetClickHandler(this, &CInfoCityShutsugekiWin::OnRemoveButton);
    AddButton(&removeButton);
    (void)armyPlate.Setup();
    // The army plate is not registered as a part, so its parent and layer are set by hand and this
    // pane calls its update and draw methods itself.
    armyPlate.parent = this;
    armyPlate.layer = layer;
    armyPlate.x = kArmyPlateX;
    armyPlate.y = 0;
    armyPlate.SetVisible(true);
}

void CInfoCityShutsugekiWin::SetCity(int city) {
    cityId = city;
    bool canEdit = false;
    preview = SSortieCityInfo{};
    const SSortieDialogLink& dialog = GetSortieDialogLink();
    // An unset callback counts as a failed one, leaving the pane invalid.
    valid = dialog.cityInfo && dialog.cityInfo(city, &preview, &canEdit) ? 1 : 0;
    editable = valid != 0 && canEdit ? 1 : 0;
    // Drops whatever a failed callback may have written.
    if (valid == 0) preview = SSortieCityInfo{};
    removeButton.SetVisible(valid != 0 && editable != 0);
    // The army does not exist yet: the reference is resolved to no record first (dropping any
    // record it held), then carries the preview's values.
    GunzeiInfoRef& ref = armyPlate.ref;
    ref.armyId = -1;
    ref.Update();
    ref.forceId = preview.forceId;
    ref.leaderId = preview.commanderId;
    ref.troops = preview.soldiers;
    ref.playerControlled = preview.playerInvolved ? 1 : 0;
    ref.playerInArmy = preview.playerCommands ? 1 : 0;
    armyPlate.Refresh();
}

// Empty because SetCity does the refreshing.
void CInfoCityShutsugekiWin::Refresh() {}

void CInfoCityShutsugekiWin::Update() {
    if (!IsVisible() || valid == 0) return;
    armyPlate.Update();
    removeButton.Update();
}

void CInfoCityShutsugekiWin::Draw() {
    drawnThisFrame = 0;
    if (!IsVisible() || valid == 0) return;
    drawnThisFrame = 1;
    armyPlate.Draw();
    removeButton.Draw();
}

void CInfoCityShutsugekiWin::DrawPass() {
    if (!IsVisible() || valid == 0) return;
    armyPlate.DrawPass();
    removeButton.DrawPass();
}

void CInfoCityShutsugekiWin::Input() {
    if (!IsMouseButtonPressed(kMouseLeft)) return;
    int px = -1;
    int py = -1;
    GetMousePos(&px, &py);
    const SSortieDialogLink& dialog = GetSortieDialogLink();
    if (IsInPreview(px, py) && dialog.openComposition) (void)dialog.openComposition(cityId);
}

void CInfoCityShutsugekiWin::OnRemoveButton() {
    const SSortieDialogLink& dialog = GetSortieDialogLink();
    if (dialog.removeArmy) dialog.removeArmy(cityId);
}

bool CInfoCityShutsugekiWin::IsInPreview(int px, int py) const {
    const SViewPoint at = GetAbsolutePosition(*this);
    // With the pane at (100, 200), x from 145 to 191 and y from 201 to 248 are inside.
    return at.x + kPreviewLeft < px && px < at.x + kPreviewRight && at.y < py && py < at.y + kPreviewBottom;
}
