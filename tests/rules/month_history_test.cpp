// The month steps' chronicle entries: a message longer than the chronicle keeps is cut at a
// character boundary rather than dropped.
#include "rules/month_history.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/game.h"
#include "rules/history.h"
#include "tests/rules/test_world.h"

namespace {

using zorel::test::TestWorld;
using zorel::test::World;

TEST(MonthHistoryTest, ALongMessageIsCutWholeTo62Bytes) {
    TestWorld world;
    world.BuildStandardScenario();
    const std::string big5 = "\xA4\x40";  // one double-byte character
    struct Case {
        std::string text;
        std::size_t kept;
    };
    std::string odd = "a";
    for (int n = 0; n < 31; ++n) odd += big5;  // 63 bytes: the last character does not fit
    std::string even;
    for (int n = 0; n < 32; ++n) even += big5;  // 64 bytes: 31 characters fit
    const Case cases[] = {{odd, 61}, {even, 62}, {"short", 5}};
    for (const Case& c : cases) {
        AddBushouMonthEntry(World::kLi, c.text.c_str());
        const CJishou& entry = world.Game().jishous[static_cast<std::size_t>(GetJishouIndex(0))];
        EXPECT_EQ(std::strlen(entry.text.data()), c.kept) << c.text.size();
        EXPECT_EQ(std::string(entry.text.data()), c.text.substr(0, c.kept));
        AddForceMonthEntry(World::kWei, c.text.c_str(), 1, 2);
        const CJishou& force = world.Game().jishous[static_cast<std::size_t>(GetJishouIndex(0))];
        EXPECT_EQ(std::strlen(force.text.data()), c.kept);
    }
}

}  // namespace
