// One-line helpers that code all over the game shares: the id-range tests of the record kinds,
// the tests that tell the additional content's scenarios, officers and films (data/content_ids.h),
// a few clamps of officer values, the single-precision float helpers, the game heap with its
// category, and the addresses of records of the game data.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "app/game_heap.h"
#include "data/content_ids.h"
#include "data/game.h"

// ---------------------------------------------------------------------------------------------
// Id ranges. The id is taken unsigned, so a negative id (none is -1) is never in range.

[[nodiscard]] inline constexpr bool IsValidCityId(std::uint32_t id) { return id < 60; }
[[nodiscard]] inline constexpr bool IsValidGundanId(std::uint32_t id) { return id < 120; }
[[nodiscard]] inline constexpr bool IsValidTechId(std::uint32_t id) { return id < 100; }
// Armies and units share the range.
[[nodiscard]] inline constexpr bool IsValidGunzeiId(std::uint32_t id) { return id < 1000; }
[[nodiscard]] inline constexpr bool IsValidBushouId(std::uint32_t id) { return id < 1300; }
[[nodiscard]] inline constexpr bool IsValidPlaceId(std::uint32_t id) { return id < 2500; }

// ---------------------------------------------------------------------------------------------
// Clamps of officer values

// An ability byte as the lists read it: a stored 0 reads as 1, anything above 100 as 100.
[[nodiscard]] inline constexpr int ReadAbilityByte(std::uint8_t value) {
    return value == 0 ? 1 : (value > 100 ? 100 : value);
}
// The officer's class byte (0-4) as it is read: -1 for any other value.
[[nodiscard]] inline constexpr int ReadClassByte(std::uint8_t value) { return value <= 4 ? value : -1; }

[[nodiscard]] inline constexpr int ClampPercent(int x) { return x < 0 ? 0 : (x > 100 ? 100 : x); }

// The index of an extra face (ids 1300-1399) among the extra faces; 100 for every other id.
[[nodiscard]] inline constexpr int GetExtraKaoIndex(int kaoId) {
    return kaoId >= 1300 && kaoId <= 1399 ? kaoId - 1300 : 100;
}

// ---------------------------------------------------------------------------------------------
// Single-precision float helpers (the linear colour helper lives with the interface colours)

[[nodiscard]] inline float PowF(float x, float y) { return std::pow(x, y); }
[[nodiscard]] inline float SqrtF(float x) { return std::sqrt(x); }

// ---------------------------------------------------------------------------------------------
// The game heap: 16-byte aligned blocks of the game's own

[[nodiscard]] inline void* AllocFromGameHeap(std::size_t size) { return GameHeapAlloc(16, size); }
inline void FreeToGameHeap(void* block) { GameHeapFree(block); }

// ---------------------------------------------------------------------------------------------
// Records of the game data by index. No range test: the caller has tested the id.

[[nodiscard]] inline CBushou* GetBushouRecordAt(CGame& game, std::size_t n) { return &game.bushous[n]; }
[[nodiscard]] inline CGunzei* GetGunzeiRecordAt(CGame& game, std::size_t n) { return &game.gunzeis[n]; }
[[nodiscard]] inline CGundan* GetGundanRecordAt(CGame& game, std::size_t n) { return &game.gundans[n]; }
[[nodiscard]] inline CTown* GetTownRecordAt(CGame& game, std::size_t n) { return &game.towns[n]; }
[[nodiscard]] inline CNinmujou* GetNinmujouRecordAt(CGame& game, std::size_t n) { return &game.ninmujous[n]; }

[[nodiscard]] inline CScenario* GetScenarioRecord(CGame& game) { return &game.scenario; }
[[nodiscard]] inline CPlayer* GetPlayerRecord(CGame& game) { return &game.player; }
