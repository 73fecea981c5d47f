#include "screens/mapinfo/city_ref.h"

#include "data/city.h"
#include "data/game.h"
#include "data/gate.h"
#include "data/gunzei.h"
#include "march/gunzei_func.h"
#include "rules/army_command.h"
#include "rules/gunzei_rules.h"

void CityInfoRef::Update() {
    if (cityId >= 0 && cityId < static_cast<std::int32_t>(CCity::kCount)) {
        city = &GetGameData().cities[static_cast<std::size_t>(cityId)];
        return;
    }
    cityId = -1;
    city = nullptr;
    state = kCityRefNoCity;
}

void GunzeiInfoRef::Update() {
    if (armyId < 0 || armyId >= static_cast<std::int32_t>(CGunzei::kCount)) {
        armyId = -1;
        // An army that is gone shows nothing, rather than what the last one showed; values given
        // without a record (a preview of an army not yet formed) stay.
        if (record != nullptr) Reset();
        return;
    }
    const CGunzei& army = GetGameData().gunzeis[static_cast<std::size_t>(armyId)];
    record = &army;
    forceId = GetGunzeiForceId(&army);
    leaderId = army.leaderId < CBushou::kCount ? army.leaderId : -1;
    troops = GetGunzeiTroops(&army);
    playerControlled = IsGunzeiPlayerControlled(armyId, false, false) ? 1 : 0;
    playerInArmy = IsPlayerInGunzei(&army) ? 1 : 0;
}

void GateInfoRef::Update() {
    if (gateId >= 0 && gateId < static_cast<std::int32_t>(CGate::kCount)) {
        record = &GetGameData().gates[static_cast<std::size_t>(gateId)];
        return;
    }
    gateId = -1;
    record = nullptr;
}
