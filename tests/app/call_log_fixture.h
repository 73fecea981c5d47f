// A test base for the schedule of the game's steps: empty game data and the call log on, in
// which the stand-ins of the steps record themselves.
#pragma once

#include <gtest/gtest.h>

#include "app/call_log.h"
#include "data/game.h"

namespace zorel::test {

class CallLogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameData();
        StartCallLog();
    }
    void TearDown() override {
        StopCallLog();
        ResetGameData();
    }
};

}  // namespace zorel::test
