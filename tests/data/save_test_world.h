// A small world for the save tests: a game heap of its own, freshly built game data with every
// record given its index, the map objects cleared, and a way to fill the game with values that
// show whether they survive a save.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/game_heap.h"
#include "data/game.h"
#include "data/save_stream.h"
#include "data/save_version.h"
#include "march/march_save.h"
#include "march/target_func.h"

namespace zorel::test {

using Bytes = std::vector<std::uint8_t>;

inline void ClearMapObjects() { RebuildMarchState(); }

// The ids the scenario read gives: every record its index.
inline void GiveRecordIds(CGame& game) {
    for (std::size_t i = 0; i < game.chikeis.size(); ++i) game.chikeis[i].id = static_cast<std::uint16_t>(i);
    for (std::size_t i = 0; i < game.algoTypes.size(); ++i) game.algoTypes[i].id = static_cast<std::uint8_t>(i);
}

// Values that differ from a cleared game, in the state block, the records and the map; `seed`
// makes two fillings differ from each other.
inline void FillGame(CGame& game, std::uint16_t seed) {
    GameStateBlock& s = game.state;
    s.scenarioNo = static_cast<std::uint8_t>(seed % 100);
    s.dayCount = static_cast<std::uint16_t>(400 + seed);
    for (std::size_t i = 0; i < s.option.size(); ++i) s.option[i] = static_cast<std::uint8_t>((seed + i) % 3);
    s.playTime = 123456u + seed;
    s.randomKey = static_cast<std::uint16_t>(0xBEEF ^ seed);
    s.startYear = 190;
    s.startMonth = 3;
    s.hour = 7;
    s.tick = 20;
    for (std::size_t i = 0; i < s.actionOrder.size(); ++i) s.actionOrder[i] = static_cast<std::uint16_t>((i * 7 + seed) % 1300);
    s.eventBlockB[159] = static_cast<std::uint8_t>(seed);
    for (CAlgoType& algo : game.algoTypes) {
        algo.valueA = static_cast<std::uint8_t>(seed + algo.id);
        algo.valueB = static_cast<std::uint8_t>(seed * 3 + algo.id);
    }
    game.player.patchWordA = static_cast<std::uint16_t>(0x1111 + seed);
    game.player.patchWordB = static_cast<std::uint16_t>(0x2222 + seed);

    CPlaceFunc* place = GetPlaceFunc(1 + seed % 50);
    place->hostileContacts = {GetGunzeiFunc(seed % 1000), nullptr, GetGunzeiFunc(999)};
    place->flags = 0xC0FFEE00u + seed;
    place->nodeIndex = static_cast<std::int16_t>(seed);
    CGunzeiFunc* army = GetGunzeiFunc(5 + seed % 100);
    army->flags = 0x840u | seed;
    CGunzeiState state;
    state.target = STargetRef::Place(GetPlaceFunc(60 + seed % 300));
    state.param = static_cast<std::uint16_t>(seed);
    state.stateIndex = CGunzeiState::kAtTown;
    EXPECT_TRUE(army->StateStack().Push(state));
}

// The game as a save body.
inline Bytes SaveBody() {
    Bytes body(kSaveBodySize, 0xAA);
    EXPECT_TRUE(SaveGameToBuffer(body.data(), kSaveBodySize));
    return body;
}

// Game heap, game data and map objects fresh for every test, and put back afterwards.
class SaveWorldTest : public ::testing::Test {
protected:
    static constexpr std::size_t kHeapRegion = 64u << 20;

    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        ResetGameData();
        ClearMapObjects();
        GiveRecordIds(GetGameData());
        LoadedSaveVersion = kCurrentSaveVersion;
    }
    void TearDown() override {
        ClearMapObjects();
        ResetGameData();
        LoadedSaveVersion = kCurrentSaveVersion;
        GetGameHeap().Detach();
        std::free(region_);
    }

    // Fresh game data with its ids, as before a load.
    void FreshGame() {
        ResetGameData();
        ClearMapObjects();
        GiveRecordIds(game);
    }

    CGame& game = GetGameData();

private:
    void* region_ = nullptr;
};

}  // namespace zorel::test
