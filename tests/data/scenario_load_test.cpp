// The scenario's tables read into the records, the records that no table fills, and the runtime
// lists rebuilt from the records in use.
#include "data/scenario_load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data_archive.h"
#include "data/game.h"
#include "platform/file.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/test_env.h"
#include "tools/databuild/archive_writer.h"
#include "tools/databuild/city_rows.h"
#include "tools/databuild/scenario_pack_writer.h"
#include "tools/databuild/world_rows.h"

namespace {

class ScenarioLoadTest : public ::testing::Test {
protected:
    void SetUp() override { ResetGameData(); }
    void TearDown() override { ResetGameData(); }

    // 29 tables, every one empty unless given.
    static std::vector<std::string> EmptyTables() {
        std::vector<std::string> tables;
        for (int i = 0; i < databuild::kScenarioTableCount; ++i) {
            std::string image;
            EXPECT_TRUE(databuild::RowTableImage({}, 1, &image));
            tables.push_back(image);
        }
        return tables;
    }
    static std::string Table(const std::vector<std::string>& rows) {
        std::string image;
        EXPECT_TRUE(databuild::RowTableImage(rows, static_cast<std::uint32_t>(rows.front().size()), &image));
        return image;
    }
    static bool Read(const std::vector<std::string>& tables) {
        std::string pack;
        EXPECT_TRUE(databuild::ScenarioPackImage(tables, &pack));
        return ReadScenarioTables(pack.data(), pack.size());
    }
};

TEST_F(ScenarioLoadTest, TablesFillTheirRecordsInOrder) {
    std::vector<std::string> tables = EmptyTables();
    databuild::CityRow city;
    city.kin = 500;
    city.hanei = 1;
    std::string cities;
    databuild::AppendCityRow(city, &cities);
    city.kin = 700;
    std::string second;
    databuild::AppendCityRow(city, &second);
    tables[1] = Table({cities, second});

    databuild::ForceRow force;
    force.rulerId = 12;
    force.firstAgreements[0] = {3, 5};  // an agreement with force 3 for 5 periods
    databuild::ForceRow other;
    tables[5] = Table({databuild::ForceRowImage(force), databuild::ForceRowImage(other)});

    std::vector<std::string> flags(100, std::string(1, '\0'));
    flags[3] = std::string(1, '\1');
    tables[26] = Table(flags);

    CGame& game = GetGameData();
    game.state.scenarioFlagBits[0] = 0x10;  // flag 4: cleared by the table
    game.gunzeis[5].id = kNoId16;
    ASSERT_TRUE(Read(tables));

    EXPECT_EQ(game.cities[0].kin, 500);
    EXPECT_EQ(game.cities[1].kin, 700);
    EXPECT_EQ(game.cities[2].id, 2) << "a city without a row is cleared with its id";
    EXPECT_EQ(game.cities[2].kin, 0);
    EXPECT_EQ(game.forces[0].rulerId, 12);
    EXPECT_EQ(game.forces[0].diploValue1[3], 5);
    EXPECT_EQ(game.forces[3].diploValue1[0], 5) << "the agreement holds on both sides";
    EXPECT_EQ(game.state.scenarioFlagBits[0], 0x08);
    EXPECT_EQ(game.gunzeis[5].id, 5) << "records that no table fills get their index";
    EXPECT_EQ(game.bushouStrs[149].id, 149);
    EXPECT_EQ(game.skills[29].id, 29);
}

TEST_F(ScenarioLoadTest, APackOfTooFewTablesReadsNothing) {
    std::vector<std::string> tables = EmptyTables();
    tables.pop_back();
    const std::string pack = databuild::PackImage(tables);
    CGame& game = GetGameData();
    game.cities[0].kin = 42;
    EXPECT_FALSE(ReadScenarioTables(pack.data(), pack.size()));
    EXPECT_FALSE(ReadScenarioTables(nullptr, 0));
    const std::string junk = "not a pack";
    EXPECT_FALSE(ReadScenarioTables(junk.data(), junk.size()));
    EXPECT_EQ(game.cities[0].kin, 42);
}

TEST_F(ScenarioLoadTest, EntriesOfTheBaseAndTheAdditionalScenarios) {
    EXPECT_EQ(ScenarioPackEntry(0), 747);
    EXPECT_EQ(ScenarioPackEntry(29), 776);
    EXPECT_EQ(ScenarioMessageEntry(29), 1050);
    EXPECT_EQ(ScenarioPackEntry(30), 1368);
    EXPECT_EQ(ScenarioMessageEntry(30), 1568);
}

TEST_F(ScenarioLoadTest, RuntimeListsHoldTheRecordsInUse) {
    ASSERT_TRUE(Read(EmptyTables()));
    RebuildRuntimeLists();
    CGame& game = GetGameData();
    EXPECT_EQ(game.cityList.Size(), 60u);
    EXPECT_EQ(game.cityList.At(59), 59);
    EXPECT_EQ(game.forceList.Size(), 60u);
    EXPECT_EQ(game.corpsList.Size(), 120u);
    EXPECT_EQ(game.gateList.Size(), 20u);
    // Officers without a name are not in use; a second rebuild gives the same lists.
    EXPECT_EQ(game.officerList.Size(), 0u);
    RebuildRuntimeLists();
    EXPECT_EQ(game.cityList.Size(), 60u);
}

// A scenario's pack read from an archive of its own, whose first city has the given treasury.
class ScenarioPackArchiveTest : public zorel::test::ArchiveFixture {
protected:
    void SetUp() override {
        ArchiveFixture::SetUp();
        ResetGameData();
    }
    void TearDown() override {
        ResetGameData();
        ArchiveFixture::TearDown();
    }
    // Writes an archive into the folder whose scenario 1 pack gives city 0 that treasury.
    static void WriteArchive(const std::string& folder, std::uint16_t kin) {
        std::vector<std::string> tables;
        for (int i = 0; i < databuild::kScenarioTableCount; ++i) {
            std::string image;
            ASSERT_TRUE(databuild::RowTableImage({}, 1, &image));
            tables.push_back(image);
        }
        databuild::CityRow city;
        city.kin = kin;
        std::string row;
        databuild::AppendCityRow(city, &row);
        ASSERT_TRUE(databuild::RowTableImage({row}, static_cast<std::uint32_t>(row.size()), &tables[1]));
        std::string pack;
        ASSERT_TRUE(databuild::ScenarioPackImage(tables, &pack));
        databuild::ArchiveWriter writer;
        ASSERT_TRUE(writer.AddStored(ScenarioPackEntry(1), pack));
        ASSERT_TRUE(writer.Write(folder));
    }
    // The treasury of city 0 after the scenario's load, or -1 when the load fails.
    static int LoadedKin() {
        CGame& game = GetGameData();
        game.cities[0].kin = 1;
        return LoadScenarioData(1) ? game.cities[0].kin : -1;
    }
};

// Loading a scenario again reads the pack kept from the load before; an archive opened anew, or
// taken from another folder, is read again, so that what a load gives is always what the archive
// open now holds.
TEST_F(ScenarioPackArchiveTest, AScenarioLoadedAgainReadsWhatTheArchiveOpenNowHolds) {
    const std::string first = zorel::test::TestPath("first");
    const std::string second = zorel::test::TestPath("second");
    WriteArchive(first, 500);
    WriteArchive(second, 900);
    SetDataArchiveFolder(first);
    ASSERT_TRUE(OpenDataArchive()) << GetDataArchiveFailure();
    EXPECT_EQ(LoadedKin(), 500);
    EXPECT_EQ(LoadedKin(), 500) << "a second load gives the tables again";

    WriteArchive(first, 700);
    ASSERT_TRUE(OpenDataArchive());
    EXPECT_EQ(LoadedKin(), 700) << "the archive written again and opened anew";

    SetDataArchiveFolder(second);
    ASSERT_TRUE(OpenDataArchive());
    EXPECT_EQ(LoadedKin(), 900) << "another folder's archive";

    ASSERT_TRUE(platform::RemoveFile(platform::JoinPath(second, "DATA1.ZRL")));
    EXPECT_FALSE(OpenDataArchive());
    EXPECT_EQ(LoadedKin(), -1) << "no archive open, no scenario";

    SetDataArchiveFolder(first);
    ASSERT_TRUE(OpenDataArchive());
    EXPECT_EQ(LoadedKin(), 700) << "the first folder's archive opened again";
}

}  // namespace
