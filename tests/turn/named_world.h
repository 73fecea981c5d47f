// The standard test world with a name for every officer (so that every officer record counts as
// in use), the names attached from the game heap for the fixture's lifetime.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/game_heap.h"
#include "tests/rules/city_fixture.h"
#include "tests/rules/test_world.h"
#include "text/text_tables.h"

namespace zorel::test {

class NamedWorldTest : public ::testing::Test {
protected:
    static constexpr std::size_t kHeapRegion = 4 << 20;

    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        ASSERT_TRUE(AttachOfficerNameTexts());
        world.BuildStandardScenario();
    }
    void TearDown() override {
        if (checkConsistency) {
            EXPECT_TRUE(WorldIsConsistent(world.Game()));
        }
        ReleaseTextTables();
        GetGameHeap().Detach();
        std::free(region_);
    }

    TestWorld world;
    bool checkConsistency = true;

private:
    void* region_ = nullptr;
};

}  // namespace zorel::test
