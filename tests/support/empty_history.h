// An event history emptied for a test and given back as it was afterwards.
#pragma once

#include <cstdint>

#include "data/game.h"

namespace zorel::test {

class ScopedEmptyHistory {
public:
    ScopedEmptyHistory() {
        CGame& game = GetGameData();
        savedCount_ = game.state.jishouCount;
        savedNewest_ = game.state.jishouNewest;
        game.state.jishouCount = 0;
        game.state.jishouNewest = -1;
    }
    ~ScopedEmptyHistory() {
        CGame& game = GetGameData();
        game.state.jishouCount = savedCount_;
        game.state.jishouNewest = savedNewest_;
    }
    ScopedEmptyHistory(const ScopedEmptyHistory&) = delete;
    ScopedEmptyHistory& operator=(const ScopedEmptyHistory&) = delete;

private:
    std::int16_t savedCount_ = 0;
    std::int16_t savedNewest_ = -1;
};

}  // namespace zorel::test
