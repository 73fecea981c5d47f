/*
 * Finds the player's officer by the id in the game's player record and derives his force, corps
 * and home city from him on each call. Nothing is cached, so a new player officer shows at once,
 * and the pointers lead into the game data's own tables.
 */
#include "rules/player.h"

#include "data/game.h"
#include "rules/bushou_getters.h"
#include "rules/bushou_identity.h"

CBushou* GetPlayerBushou() {
    const int id = GetPlayerBushouId();
    return id >= 0 ? &GetGameData().bushous[static_cast<std::size_t>(id)] : nullptr;
}

int GetPlayerBushouId() {
    // Read as unsigned, so one comparison also turns the 0xFFFF of an empty id into -1.
    const std::uint16_t id = GetGameData().player.bushouId;
    return id < CBushou::kCount ? id : -1;
}

bool HasPlayerBushou() { return GetPlayerBushouId() >= 0; }

int GetPlayerForceId() {
    const CBushou* officer = GetPlayerBushou();
    return officer != nullptr ? GetBushouForceId(officer) : -1;
}

CForce* GetPlayerForce() {
    const int id = GetPlayerForceId();
    return id >= 0 ? &GetGameData().forces[static_cast<std::size_t>(id)] : nullptr;
}

int GetPlayerGundanId() {
    const CBushou* officer = GetPlayerBushou();
    return officer != nullptr && officer->gundanId < CGundan::kCount ? officer->gundanId : -1;
}

CGundan* GetPlayerGundan() {
    const int id = GetPlayerGundanId();
    return id >= 0 ? &GetGameData().gundans[static_cast<std::size_t>(id)] : nullptr;
}

int GetPlayerCityId() {
    const CBushou* officer = GetPlayerBushou();
    return officer != nullptr && officer->cityId < CCity::kCount ? officer->cityId : -1;
}

CCity* GetPlayerCity() {
    const int id = GetPlayerCityId();
    return id >= 0 ? &GetGameData().cities[static_cast<std::size_t>(id)] : nullptr;
}
