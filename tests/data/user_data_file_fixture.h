// The fixture of the tests of a data file in the user folder (the system data, the editor data):
// the user folders made, the data reset before and after each test, and the file at hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/user_data_file.h"
#include "platform/file.h"
#include "platform/file_test_hooks.h"
#include "platform/folders.h"
#include "tests/data/save_test_world.h"

namespace zorel::test {

template <bool (*PathOf)(std::string&), void (*ResetData)()>
class UserDataFileTest : public SaveWorldTest {
protected:
    void SetUp() override {
        SaveWorldTest::SetUp();
        ASSERT_TRUE(platform::CreateUserFolders());
        ReleaseUserFileHolds();
        (void)TakeUserFileNotices();
        ResetData();
    }
    void TearDown() override {
        platform::ClearWriteFaultForTest();
        ReleaseUserFileHolds();
        (void)TakeUserFileNotices();
        ResetData();
        SaveWorldTest::TearDown();
    }

    static std::string Path() {
        std::string path;
        EXPECT_TRUE(PathOf(path));
        return path;
    }
    static std::string FileBytes(const std::string& path = Path()) {
        std::string bytes;
        EXPECT_TRUE(platform::ReadWholeFile(path, bytes));
        return bytes;
    }
    static void PutFile(const std::string& bytes) {
        ASSERT_TRUE(platform::WriteFileAtomically(Path(), bytes.data(), bytes.size()));
    }
};

}  // namespace zorel::test
