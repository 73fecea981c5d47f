// The start-up steps of the system data and the officer-editor data, run as start-up runs
// them: with no files they write the defaults, and a damaged file is kept beside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/game_heap.h"
#include "app/game_steps.h"
#include "data/edit_data.h"
#include "data/environment.h"
#include "data/system_data.h"
#include "platform/file.h"
#include "platform/folders.h"

namespace {

// Each test lends the game heap a region of its own. TearDown detaches the heap before freeing
// that region, so the heap never keeps a pointer to freed memory.
class UserDataStepsTest : public ::testing::Test {
protected:
    // 8 MiB, a multiple of 4096 as aligned_alloc requires of its size.
    static constexpr std::size_t kHeapRegion = 8u << 20;

    void SetUp() override {
        region_ = std::aligned_alloc(4096, kHeapRegion);
        ASSERT_NE(region_, nullptr);
        ASSERT_TRUE(GetGameHeap().Init(region_, kHeapRegion));
        ASSERT_TRUE(platform::CreateUserFolders());
    }
    void TearDown() override {
        ResetSystemData();
        ResetEditData();
        GetGameHeap().Detach();
        std::free(region_);
    }

    // Finds the step by name in the game's own step table, so the test calls the same function as
    // start-up. A name missing from the table fails the test instead of passing unnoticed.
    static void Run(std::string_view name) {
        for (const GameStep& step : GetGameSteps()) {
            if (name == step.name) {
                EXPECT_TRUE(step.init()) << name;
                return;
            }
        }
        ADD_FAILURE() << "no step " << name;
    }
    static void RunAll() {
        // Each reset comes before its load, so a value set in memory beforehand survives only if a
        // file brings it back.
        for (const char* name : {"ResetSystemData", "LoadSystemData", "ResetEditData", "LoadEditData"}) Run(name);
    }

private:
    void* region_ = nullptr;
};

TEST_F(UserDataStepsTest, StartUpWithoutFilesWritesTheDefaults) {
    std::string system;
    std::string edit;
    ASSERT_TRUE(SystemDataPath(system));
    ASSERT_TRUE(EditDataPath(edit));
    // Differs from the default of 9 expected below, so a value left untouched would show.
    GetEnvironment().playConfig[2] = 1;
    RunAll();
    EXPECT_EQ(GetEnvironment().playConfig[2], 9);
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(system, bytes));
    EXPECT_EQ(bytes.size(), kSystemDataSize);
    ASSERT_TRUE(platform::ReadWholeFile(edit, bytes));
    EXPECT_EQ(bytes.size(), kEditDataSize);
}

TEST_F(UserDataStepsTest, StartUpKeepsDamagedFilesAndLoadsGoodOnes) {
    std::string system;
    std::string edit;
    ASSERT_TRUE(SystemDataPath(system));
    ASSERT_TRUE(EditDataPath(edit));
    GetEnvironment().playConfig[3] = 2;
    ASSERT_TRUE(SaveSystemData(false));
    // Five bytes instead of kEditDataSize, which the load step must take as damaged.
    ASSERT_TRUE(platform::WriteFileAtomically(edit, "short", 5));
    RunAll();
    EXPECT_EQ(GetEnvironment().playConfig[3], 2) << "the good system data was read";
    std::string bytes;
    // The damaged bytes end up under the added suffix, while a full-sized file takes their place
    // at the old path.
    ASSERT_TRUE(platform::ReadWholeFile(edit + ".bak", bytes));
    EXPECT_EQ(bytes, "short");
    ASSERT_TRUE(platform::ReadWholeFile(edit, bytes));
    EXPECT_EQ(bytes.size(), kEditDataSize);
}

}  // namespace
