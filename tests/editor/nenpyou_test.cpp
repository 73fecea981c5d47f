// The chronology: ages by scenario year, and the six headers read from the demo archive.
#include <gtest/gtest.h>

#include <string>

#include "app/data_archive.h"
#include "editor/nenpyou.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/demo_archive.h"
#include "text/text_tables.h"

namespace zorel::test {
namespace {

// Compares formatted ages with strings built from the system texts themselves, so the tests hold
// whatever the wording is; a null text counts as empty. The archive test then loads the scenario
// headers twice, and its order matters: the demo is copied before the archive opens, and the
// archive is shut and its slots cleared before the second load.
std::string NenpyouSystemText(int n) {
    const char* text = GetSystemText(n);
    return text != nullptr ? text : "";
}

TEST(NenpyouTest, TheAgeColumnByTheScenarioYear) {
    struct {
        // The first year counts as age 1, so 190 gives 190 - 170 + 1 = 21 and 229, still inside,
        // gives 60. One year outside either end, 169 or 230, the number gives way to a plain text.
        int year;
        std::string expected;
    } const cases[] = {
        {190, "21" + NenpyouSystemText(1420)},  {170, "1" + NenpyouSystemText(1420)},
        {229, "60" + NenpyouSystemText(1420)},  {230, NenpyouSystemText(1422)},
        {169, NenpyouSystemText(1421)},         {-900, NenpyouSystemText(1421)},
        {900, NenpyouSystemText(1422)},
    };
    for (const auto& c : cases) {
        char text[128] = {};
        FormatNenpyouAge(c.year, 170, 229, text, sizeof text);
        EXPECT_EQ(std::string(text), c.expected) << c.year;
    }
    EXPECT_EQ(BoundNenpyouYear(-401), -400);
    EXPECT_EQ(BoundNenpyouYear(351), 350);
    char late[128] = {};
    // 900 is bounded to 350 before the comparison with 400, so it still counts as inside: 350 -
    // 100 + 1 = 251.
    FormatNenpyouAge(900, 100, 400, late, sizeof late);
    EXPECT_EQ(std::string(late), "251" + NenpyouSystemText(1420)) << "a year above 350 counts as 350";
}

class NenpyouArchiveTest : public ArchiveFixture {};

TEST_F(NenpyouArchiveTest, TheSixHeadersOfTheDemoAreRead) {
    ASSERT_TRUE(CopyDemoArchive(ArchiveFolder()));
    ASSERT_TRUE(OpenDataArchive());
    LoadChronologyScenarios();
    ASSERT_TRUE(AreNenpyouRowsLoaded());
    for (const CScenario& scenario : GetNenpyouScenarios()) EXPECT_TRUE(scenario.IsValid());
    ShutdownDataArchive();
    GetDataArchive().ClearSlots();
    LoadChronologyScenarios();
    EXPECT_TRUE(AreNenpyouRowsLoaded()) << "absent entries are skipped";
    EXPECT_FALSE(GetNenpyouScenarios()[0].IsValid()) << "and reading again clears the rows";
}

}  // namespace
}  // namespace zorel::test
