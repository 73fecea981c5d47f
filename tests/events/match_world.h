// The small world of the match tests: Wei with its capital and two of its officers, Cao and Xun,
// who meet in the duels and debates.
#pragma once

#include <gtest/gtest.h>

#include "tests/rules/test_world.h"

namespace zorel::test {

class MatchWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.AddForce(World::kWei);
        world.AddCorps(World::kWeiMain, World::kWei);
        world.AddCity(World::kXuchang, World::kWeiMain);
        world.AddServing(World::kCao, World::kWeiMain, World::kXuchang);
        world.AddServing(World::kXun, World::kWeiMain, World::kXuchang);
    }
    TestWorld world;
};

}  // namespace zorel::test
