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

<<<<<<< HEAD
// Plate sizes: a city's full plate, its label at zoom level 4 and its compact label at 5; the
// other plates.
constexpr SViewSize kPlateCitySize{200, 36};
constexpr SViewSize kPlateCityLabel{28, 28};
constexpr SViewSize kPlateCityCompact{20, 24};
=======
// Plate sizes: an army's plate, and its label from zoom level 4 on; the other plates.
constexpr SViewSize kPlateArmySize{46, 22};
constexpr SViewSize kPlateArmyLabel{20, 20};
>>>>>>> h-cityplate
constexpr SViewSize kPlateOtherSize{96, 24};

const char* PlateRecordName(const char* name) { return name != nullptr && name[0] != '\0' ? name : nullptr; }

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
<<<<<<< HEAD
// Cities

const void* COnMapCityInfoWinBase::GetRecord() const {
    return cityId_ >= 0 && cityId_ < CCity::kCount ? &GetGameData().cities[static_cast<std::size_t>(cityId_)] : nullptr;
}

STargetRef COnMapCityInfoWinBase::GetMapTarget() const {
    STargetRef ref;
    ref.SetCity(static_cast<const CCity*>(GetRecord()));
    return ref;
}

void COnMapCityInfoWinBase::SetZoomLevel(int level) {
    const SViewSize size = level < 4 ? kPlateCitySize : level == 4 ? kPlateCityLabel : kPlateCityCompact;
=======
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
>>>>>>> h-cityplate
    width = size.width;
    height = size.height;
    compact_ = level >= 4;
}

<<<<<<< HEAD
const char* COnMapCityInfoWinBase::PlateName() const {
    const auto* city = static_cast<const CCity*>(GetRecord());
    return city != nullptr ? PlateRecordName(city->GetName()) : nullptr;
}

int COnMapCityInfoWinBase::PlateColour() const { return GetCityForceColor(static_cast<const CCity*>(GetRecord())); }

// ---------------------------------------------------------------------------------------------
// The travelling officer
=======
const char* COnMapGunzeiInfoWinBase::PlateName() const {
    const auto* army = static_cast<const CGunzei*>(GetRecord());
    return army != nullptr ? PlateRecordName(army->GetName()) : nullptr;
}

int COnMapGunzeiInfoWinBase::PlateColour() const { return GetGunzeiForceColor(static_cast<const CGunzei*>(GetRecord())); }
>>>>>>> h-cityplate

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
