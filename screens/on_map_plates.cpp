#include "screens/on_map_plates.h"

const void* COnMapCityInfoWinBase::GetRecord() const { return nullptr; }
STargetRef COnMapCityInfoWinBase::GetMapTarget() const { return {}; }
const void* COnMapTownInfoWinBase::GetRecord() const { return nullptr; }
STargetRef COnMapTownInfoWinBase::GetMapTarget() const { return {}; }
const void* COnMapGateInfoWinBase::GetRecord() const { return nullptr; }
STargetRef COnMapGateInfoWinBase::GetMapTarget() const { return {}; }
const void* COnMapGunzeiInfoWinBase::GetRecord() const { return nullptr; }
STargetRef COnMapGunzeiInfoWinBase::GetMapTarget() const { return {}; }
const void* COnMapBushouInfoWinBase::GetRecord() const { return nullptr; }
STargetRef COnMapBushouInfoWinBase::GetMapTarget() const { return {}; }

std::vector<COnMapTownInfoWinBase*>& GetTownPlateList() {
    static std::vector<COnMapTownInfoWinBase*> list;
    return list;
}
