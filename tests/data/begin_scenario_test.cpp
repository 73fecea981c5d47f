// The start of a scenario's play: the state block cleared but for the scenario flags, then the
// number, the start date, the special officer and the options taken in where they are in range.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "data/game.h"

namespace {

// Resets the shared game data on both sides of every test, because the tests write straight into
// the one object that GetGameData() returns. The first test dirties the state block and the
// scenario record, calls BeginScenario and compares the block field by field. Its cases run
// without a reset between them, so each iteration must set again whatever it expects to see
// cleared. The second test fills the scenario record and reads it back through its accessors.
class BeginScenarioTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameData(); }
    void TearDown() override { ResetGameData(); }
};

TEST_F(BeginScenarioTest, KeepsTheFlagsAndTakesOnlyWhatIsInRange) {
    struct Case {
        int n, year, month, special;
        int wantNo, wantYear, wantMonth, wantSpecial;
    };
    // Each value is judged on its own: the first row loses year 400 and month 12 to 0 but keeps
    // number 7 and officer 941. The accepted edges shown are number 99, year -400, month 11 and
    // officers 940 to 942; a refused number becomes 0xFF and a refused officer 0xFFFF.
    const Case cases[] = {
        {7, 400, 12, 941, 7, 0, 0, 941},
        {99, -400, 11, 940, 99, -400, 11, 940},
        {0, 350, 0, 942, 0, 350, 0, 942},
        {100, -401, -1, 943, 0xFF, 0, 0, 0xFFFF},
        {-1, 190, 3, -1, 0xFF, 190, 3, 0xFFFF},
    };
    CGame& game = GetGameData();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scenario " << c.n << " " << c.year << "/" << c.month);
        // The XOR with the index gives neighbouring bytes different values (0xA5, 0xA4, 0xA7), so
        // flags that were shifted or partly cleared would not compare equal.
        for (std::size_t i = 0; i < game.state.scenarioFlagBits.size(); ++i)
            game.state.scenarioFlagBits[i] = static_cast<std::uint8_t>(0xA5 ^ i);
        const auto flags = game.state.scenarioFlagBits;
        game.state.dayCount = 77;
        game.state.randomKey = 5;
        game.state.startYear = 123;
        game.state.startMonth = 9;
        game.scenario.valueB = static_cast<std::uint16_t>(c.special);
        game.scenario.bytesB = {1, 2, 3, 4, 5, 6, 7};
        game.cities[2].policyAmount = 9;

        game.BeginScenario(c.n, c.year, c.month);

        EXPECT_EQ(game.state.scenarioFlagBits, flags) << "the 100 scenario flags survive";
        EXPECT_EQ(game.state.scenarioNo, c.wantNo);
        EXPECT_EQ(game.state.startYear, c.wantYear);
        EXPECT_EQ(game.state.startMonth, c.wantMonth);
        EXPECT_EQ(game.state.specialOfficerId, c.wantSpecial);
        EXPECT_EQ(game.state.option, (std::array<std::uint8_t, 7>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(game.state.dayCount, 0) << "the rest of the block is cleared";
        EXPECT_EQ(game.state.randomKey, 0);
        EXPECT_EQ(game.state.jishouNewest, -1);
        EXPECT_EQ(game.cities[2].policyAmount, 9) << "the new game's records stay";
    }
}

TEST_F(BeginScenarioTest, TheScenarioRowNamesTheStartAndTheSpecialOfficer) {
    CScenario& scenario = GetGameData().scenario;
    // -12 is held as 65524 in the unsigned field, and the getter has to turn it back.
    scenario.valueA = static_cast<std::uint16_t>(-12);
    scenario.codeE = 4;
    scenario.valueB = 941;
    EXPECT_EQ(scenario.GetStartYear(), -12) << "the start year is signed";
    EXPECT_EQ(scenario.GetStartMonth(), 4);
    EXPECT_EQ(scenario.GetSpecialOfficerId(), 941);
    scenario.Clear();
    EXPECT_EQ(scenario.GetStartYear(), 0);
    EXPECT_EQ(scenario.GetSpecialOfficerId(), -1) << "none after a clear";
}

}  // namespace
