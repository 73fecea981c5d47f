// The plates: their records and map targets, their sizes by zoom level and their drawing.
#include "screens/on_map_plates.h"

#include <cstring>

#include "data/game.h"
#include "rules/city_values.h"
#include "rules/gunzei_rules.h"
#include "rules/record_ids.h"
#include "rules/town.h"
#include "text/big5_text.h"

namespace {

// Plate sizes: an army's plate, and its label from zoom level 4 on; the other plates.
constexpr SViewSize kPlateArmySize{46, 22};
constexpr SViewSize kPlateArmyLabel{20, 20};
constexpr SViewSize kPlateOtherSize{96, 24};

const char* PlateRecordName(const char* name) { return name != nullptr && name[0] != '\0' ? name : nullptr; }

int PlateForceColour(int forceId) {
    const CForce* force = FindForce(forceId);
    return force != nullptr && force->colorId < CForceColor::kCount ? force->colorId : -1;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The base

CStrategyInfoWindow::CStrategyInfoWindow() {
    layer = kOnMapPlateLayer;
    visible = 0;
    width = kPlateOtherSize.width;
    height = kPlateOtherSize.height;
}

bool CStrategyInfoWindow::Init() {
    layer = kOnMapPlateLayer;
    SetEnabled(true);
    SetActive(false);
    SetVisible(false);
    SetHovered(false);
    SetPressed(false);
    return true;
}

void CStrategyInfoWindow::Open() {
    SetVisible(true);
    SetActive(true);
}

void CStrategyInfoWindow::Close() {
    SetVisible(false);
    SetActive(false);
}

void CStrategyInfoWindow::SetZoomLevel(int /*level*/) {
    width = kPlateOtherSize.width;
    height = kPlateOtherSize.height;
}

void CStrategyInfoWindow::Draw() {
    if (!IsVisible()) return;
    const SViewPoint at = GetAbsolutePosition(*this);
    const char* name = PlateName();
    // A compact label shows the first character of the name.
    char first[4] = {};
    if (compact_ && name != nullptr) {
        const std::size_t bytes = IsBig5LeadByte(static_cast<unsigned char>(name[0])) && name[1] != '\0' ? 2 : 1;
        std::memcpy(first, name, bytes);
        name = first;
    }
    PaintOnMapPlate(&prims, {static_cast<float>(at.x), static_cast<float>(at.y)},
                    {static_cast<float>(width), static_cast<float>(height)}, PlateColour(), name, IsHovered(),
                    selectionLock != 0);
    QueueOnMapPlate(&prims);
}

// ---------------------------------------------------------------------------------------------
// Towns

const void* COnMapTownInfoWinBase::GetRecord() const {
    return townId_ >= 0 && townId_ < CTown::kCount ? &GetGameData().towns[static_cast<std::size_t>(townId_)] : nullptr;
}

STargetRef COnMapTownInfoWinBase::GetMapTarget() const {
    STargetRef ref;
    ref.SetTown(static_cast<const CTown*>(GetRecord()));
    return ref;
}

void COnMapTownInfoWinBase::PrepareFrame() { GetTownPlateList().clear(); }

const char* COnMapTownInfoWinBase::PlateName() const {
    const auto* town = static_cast<const CTown*>(GetRecord());
    return town != nullptr ? PlateRecordName(town->GetName()) : nullptr;
}

int COnMapTownInfoWinBase::PlateColour() const { return GetTownForceColor(static_cast<const CTown*>(GetRecord())); }

// ---------------------------------------------------------------------------------------------
// Gates

const void* COnMapGateInfoWinBase::GetRecord() const {
    return gateId_ >= 0 && gateId_ < CGate::kCount ? &GetGameData().gates[static_cast<std::size_t>(gateId_)] : nullptr;
}

STargetRef COnMapGateInfoWinBase::GetMapTarget() const {
    STargetRef ref;
    ref.SetGate(static_cast<const CGate*>(GetRecord()));
    return ref;
}

const char* COnMapGateInfoWinBase::PlateName() const {
    const auto* gate = static_cast<const CGate*>(GetRecord());
    return gate != nullptr ? PlateRecordName(gate->GetName()) : nullptr;
}

int COnMapGateInfoWinBase::PlateColour() const {
    const auto* gate = static_cast<const CGate*>(GetRecord());
    return gate != nullptr ? PlateForceColour(ReadForceId(gate->forceId)) : -1;
}

// ---------------------------------------------------------------------------------------------
// Armies and the travelling officer

const void* COnMapGunzeiInfoWinBase::GetRecord() const {
    return armyId_ >= 0 && armyId_ < CGunzei::kCount ? &GetGameData().gunzeis[static_cast<std::size_t>(armyId_)] : nullptr;
}

STargetRef COnMapGunzeiInfoWinBase::GetMapTarget() const {
    STargetRef ref;
    ref.SetGunzei(static_cast<const CGunzei*>(GetRecord()));
    return ref;
}

void COnMapGunzeiInfoWinBase::SetZoomLevel(int level) {
    const SViewSize size = level < 4 ? kPlateArmySize : kPlateArmyLabel;
    width = size.width;
    height = size.height;
    compact_ = level >= 4;
}

const char* COnMapGunzeiInfoWinBase::PlateName() const {
    const auto* army = static_cast<const CGunzei*>(GetRecord());
    return army != nullptr ? PlateRecordName(army->GetName()) : nullptr;
}

int COnMapGunzeiInfoWinBase::PlateColour() const { return GetGunzeiForceColor(static_cast<const CGunzei*>(GetRecord())); }

const void* COnMapBushouInfoWinBase::GetRecord() const {
    return armyId_ >= 0 && armyId_ < CGunzei::kCount ? &GetGameData().gunzeis[static_cast<std::size_t>(armyId_)] : nullptr;
}

STargetRef COnMapBushouInfoWinBase::GetMapTarget() const {
    STargetRef ref;
    ref.SetGunzei(static_cast<const CGunzei*>(GetRecord()));
    return ref;
}

const char* COnMapBushouInfoWinBase::PlateName() const {
    const auto* army = static_cast<const CGunzei*>(GetRecord());
    return army != nullptr ? PlateRecordName(army->GetName()) : nullptr;
}

int COnMapBushouInfoWinBase::PlateColour() const { return GetGunzeiForceColor(static_cast<const CGunzei*>(GetRecord())); }

std::vector<COnMapTownInfoWinBase*>& GetTownPlateList() {
    static std::vector<COnMapTownInfoWinBase*> list;
    return list;
}
