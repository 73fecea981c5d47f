#include <gtest/gtest.h>

#include <memory>

#include "screens/strategy_screen.h"

namespace {

TEST(MapScreenLifecycle, InitKeepsTheScreenAlreadyStored) {
    CStrategyWinMgr& screen = GetStrategyWinMgr();
    screen.Init();
    ASSERT_EQ(g_StrategyScreen, &screen);
    auto second = std::make_unique<CStrategyWinMgr>();
    second->Init();
    EXPECT_EQ(g_StrategyScreen, &screen) << "a second screen never becomes the current one";
    screen.Clear();
    EXPECT_EQ(g_StrategyScreen, nullptr);
}

}  // namespace
