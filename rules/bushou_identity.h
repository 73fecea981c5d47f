// Where an officer stands: the player's officer, the holders of the posts of his force, corps
// and home city, and the position index that orders officers for display, sorting and command
// precedence. The posts are read from the holder slots of the force, corps and city records,
// never from the officer's own post byte (only IsBushouPost12 reads that).
//
// Every test is false for a null record, an officer id of 1300 or more, or a broken link of the
// chain (corps, force, home city).
#pragma once

#include <cstdint>

class CBushou;

// Officer states.
enum BushouState : int {
    kBushouNotAppeared = 0,
    kBushouWaiting = 1,
    kBushouFree = 2,
    kBushouServing = 3,
    kBushouCaptive = 4,
    kBushouDead = 5,
    kBushouState6 = 6,
    kBushouState7 = 7,
};

// Post codes and position indexes (lower is higher in rank).
enum BUSHOU_POST : int {
    kPostRuler = 0,
    kPostForceJuushin0 = 1,
    kPostForceJuushin1 = 2,
    kPostForceJuushin2 = 3,
    kPostGundanLeader = 4,
    kPostGundanJuushin0 = 5,
    kPostGundanJuushin1 = 6,
    kPostGundanJuushin2 = 7,
    kPostTaishu = 8,
    kPostCityJuushin0 = 9,
    kPostCityJuushin1 = 10,
    kPostCityJuushin2 = 11,
    kPostServing = 12,
    kPostCaptive = 13,
    kPostFree = 14,
    kPostWaiting = 15,
    kPostNotAppeared = 16,
    kPostDead = 17,
    kPostState6 = 18,
    kPostState7 = 19,
    kPostCount = 20,
};

// The officer's post byte, -1 when 20 or more.
[[nodiscard]] int ReadBushouPost(const CBushou* officer);
// The officer's state, -1 when above 7 (or for null).
[[nodiscard]] int ReadBushouState(const CBushou* officer);

[[nodiscard]] bool IsPlayerBushou(std::uint32_t id);
[[nodiscard]] bool IsPlayerBushouRecord(const CBushou* officer);

[[nodiscard]] bool IsBushouRuler(const CBushou* officer);
[[nodiscard]] bool IsBushouForceJuushin0(const CBushou* officer);
[[nodiscard]] bool IsBushouForceJuushin1(const CBushou* officer);
[[nodiscard]] bool IsBushouForceJuushin2(const CBushou* officer);
[[nodiscard]] bool IsBushouForceJuushin(const CBushou* officer);
[[nodiscard]] bool IsBushouGundanLeader(const CBushou* officer);
[[nodiscard]] bool IsBushouGundanJuushin0(const CBushou* officer);
[[nodiscard]] bool IsBushouGundanJuushin1(const CBushou* officer);
[[nodiscard]] bool IsBushouGundanJuushin2(const CBushou* officer);
[[nodiscard]] bool IsBushouGundanJuushin(const CBushou* officer);
[[nodiscard]] bool IsBushouTaishu(const CBushou* officer);
[[nodiscard]] bool IsBushouCityJuushin0(const CBushou* officer);
[[nodiscard]] bool IsBushouCityJuushin1(const CBushou* officer);
[[nodiscard]] bool IsBushouCityJuushin2(const CBushou* officer);
[[nodiscard]] bool IsBushouCityJuushin(const CBushou* officer);
// Ruler, corps leader or governor.
[[nodiscard]] bool IsBushouHead(const CBushou* officer);
// Key retainer n of his force, corps or city.
[[nodiscard]] bool IsBushouJuushin0(const CBushou* officer);
[[nodiscard]] bool IsBushouJuushin1(const CBushou* officer);
[[nodiscard]] bool IsBushouJuushin2(const CBushou* officer);
// His post byte (below 20) is 12.
[[nodiscard]] bool IsBushouPost12(const CBushou* officer);

// The position index 0-19: from the state outside service, from the first post held in rank
// order while serving; -1 for null or a state above 7.
[[nodiscard]] int GetBushouPositionIndex(const CBushou* officer);
[[nodiscard]] int GetBushouPositionIndexById(std::uint32_t id);
