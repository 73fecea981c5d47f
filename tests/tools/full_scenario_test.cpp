// The invented full-size scenario: the same tables give the same scenario and names on every
// run, another seed another world, and tables that do not parse or cannot name the world are
// refused with the reason.
#include "tools/databuild/full_scenario.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file.h"
#include "tests/support/demo_folder.h"

namespace {

std::string DemoTables() {
    std::string text;
    EXPECT_TRUE(platform::ReadWholeFile(platform::JoinPath(zorel::test::DemoFolder(), "scenario/full_tables.txt"), text));
    return text;
}

TEST(FullScenario, TheSameTablesGiveTheSameWorldAndAnotherSeedAnother) {
    const std::string tables = DemoTables();
    databuild::FullScenario first;
    databuild::FullScenario again;
    std::string error;
    ASSERT_TRUE(databuild::InventFullScenario(tables, &first, &error)) << error;
    ASSERT_TRUE(databuild::InventFullScenario(tables, &again, &error)) << error;
    EXPECT_EQ(first.source, again.source);
    EXPECT_EQ(first.texts, again.texts);

    std::string reseeded = tables;
    const std::size_t at = reseeded.find("\nseed ");
    ASSERT_NE(at, std::string::npos);
    reseeded.insert(at + 6, "9");
    databuild::FullScenario other;
    ASSERT_TRUE(databuild::InventFullScenario(reseeded, &other, &error)) << error;
    EXPECT_NE(other.source, first.source);
}

TEST(FullScenario, TablesThatCannotNameTheWorldAreRefused) {
    const std::string tables = DemoTables();
    struct Case {
        const char* name;
        std::string text;
        const char* message;  // a part of the error
    };
    const Case cases[] = {
        {"unknown table", tables + "\nmountain 山", "unknown table mountain"},
        {"place without its reading", tables + "\nplace 嶺", "\"嶺\" is not <character>:<reading>"},
        {"colour with two parts", tables + "\ncolour 1,2", "\"1,2\" is not a colour r,g,b"},
        {"colour out of range", tables + "\ncolour 1,2,300", "is not a colour"},
        {"no tables", "seed 3\n", "too small to name the world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        databuild::FullScenario out;
        std::string error;
        EXPECT_FALSE(databuild::InventFullScenario(c.text, &out, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
