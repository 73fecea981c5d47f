#include "screens/mapinfo/city_pane_sortie.h"

#include "screens/on_map_plates.h"
#include "ui/toolkit/input_state.h"

CInfoCityShutsugekiWin::CInfoCityShutsugekiWin() : armyPlate_(std::make_unique<COnMapGunzeiInfoWinBase>()) {}

CInfoCityShutsugekiWin::~CInfoCityShutsugekiWin() = default;

void CInfoCityShutsugekiWin::Setup() {
    BeginSetup();
    removeButton.Setup(-1, kRemoveButtonKind, kRemoveButtonX, kRemoveButtonY, 1.0f);
    removeButton.SetClickHandler(this, &CInfoCityShutsugekiWin::OnRemoveButton);
    AddButton(&removeButton);
    COnMapGunzeiInfoWinBase& plate = *armyPlate_;
    (void)plate.Init();
    plate.parent = this;
    plate.layer = layer;
    plate.x = kArmyPlateX;
    plate.y = 0;
    plate.SetVisible(true);
}

void CInfoCityShutsugekiWin::SetCity(int city) {
    cityId = city;
    bool canEdit = false;
    valid = GetShutsujinCityPreview(city, &preview, &canEdit) ? 1 : 0;
    editable = valid != 0 && canEdit ? 1 : 0;
    if (valid == 0) preview = SShutsujinCityPreview{};
    removeButton.SetVisible(valid != 0 && editable != 0);
    COnMapGunzeiInfoWinBase& plate = *armyPlate_;
    plate.SetRecord(preview.armyId);
    plate.Refresh();
}

void CInfoCityShutsugekiWin::Refresh() {}

void CInfoCityShutsugekiWin::Update() {
    if (!IsVisible() || valid == 0) return;
    armyPlate_->Update();
    removeButton.Update();
}

void CInfoCityShutsugekiWin::Draw() {
    drawnThisFrame = 0;
    if (!IsVisible() || valid == 0) return;
    drawnThisFrame = 1;
    armyPlate_->Draw();
    removeButton.Draw();
}

void CInfoCityShutsugekiWin::DrawPass() {
    if (!IsVisible() || valid == 0) return;
    armyPlate_->DrawPass();
    removeButton.DrawPass();
}

void CInfoCityShutsugekiWin::Input() {
    if (!IsMouseButtonPressed(kMouseLeft)) return;
    int px = -1;
    int py = -1;
    GetMousePos(&px, &py);
    if (IsInPreview(px, py)) EditShutsujinCity(cityId);
}

void CInfoCityShutsugekiWin::OnRemoveButton() { RemoveShutsujinCity(cityId); }

bool CInfoCityShutsugekiWin::IsInPreview(int px, int py) const {
    const SViewPoint at = GetAbsolutePosition(*this);
    return at.x + kPreviewLeft < px && px < at.x + kPreviewRight && at.y < py && py < at.y + kPreviewBottom;
}
