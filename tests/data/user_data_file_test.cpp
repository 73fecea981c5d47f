// Start-up over the player's own files, the system data and the editor data alike: what it does
// with a file it cannot read, with damaged files one after another, and with the temporaries
// that killed saves left in the user folder.
#include "data/user_data_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "data/edit_data.h"
#include "data/environment.h"
#include "data/play_record.h"
#include "data/save_slot.h"
#include "data/system_data.h"
#include "platform/file.h"
#include "platform/file_test_hooks.h"
#include "platform/folders.h"
#include "tests/data/save_test_world.h"

namespace zorel::test {
namespace {

namespace fs = std::filesystem;

// One of the two files, with what start-up and a save do with it and a mark of its data in memory.
struct UserFile {
    const char* name;
    bool (*path)(std::string&);
    bool (*atStartUp)();
    bool (*save)();
    void (*mark)();       // changes the data in memory
    bool (*isMarked)();   // the change is there
};

const UserFile kFiles[] = {
    {"system data", &SystemDataPath, &LoadSystemDataAtStartUp, [] { return SaveSystemData(false); },
     [] { GetEnvironment().playConfig[5] = 3; }, [] { return GetEnvironment().playConfig[5] == 3; }},
    {"editor data", &EditDataPath, &LoadEditDataAtStartUp, &SaveEditData,
     [] { GetEditData().GetBushouCustom(4)->faceId = 44; },
     [] { return GetEditData().GetBushouCustom(4)->faceId == 44; }},
};

std::string PathOf(const UserFile& file) {
    std::string path;
    EXPECT_TRUE(file.path(path));
    return path;
}

std::string Bytes(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
    return bytes;
}

int Lines(const std::string& text) {
    int lines = 0;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    return lines;
}

// While it lives, the process has no file descriptor left: the next open fails with EMFILE.
class NoDescriptorsLeft {
public:
    NoDescriptorsLeft() {
        EXPECT_EQ(::getrlimit(RLIMIT_NOFILE, &old_), 0);
        const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        EXPECT_GE(lowest, 0);
        ::close(lowest);
        rlimit low = old_;
        low.rlim_cur = static_cast<rlim_t>(lowest);
        EXPECT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    }
    ~NoDescriptorsLeft() { (void)::setrlimit(RLIMIT_NOFILE, &old_); }
    NoDescriptorsLeft(const NoDescriptorsLeft&) = delete;
    NoDescriptorsLeft& operator=(const NoDescriptorsLeft&) = delete;

private:
    rlimit old_{};
};

class UserFilesTest : public SaveWorldTest {
protected:
    void SetUp() override {
        SaveWorldTest::SetUp();
        ASSERT_TRUE(platform::CreateUserFolders());
        Reset();
    }
    void TearDown() override {
        platform::ClearWriteFaultForTest();
        Reset();
        SaveWorldTest::TearDown();
    }
    static void Reset() {
        ReleaseUserFileHolds();
        (void)TakeUserFileNotices();
        ResetSystemData();
        ResetEditData();
    }
};

// A file that is there but cannot be opened is no damaged file: it stays as it is, with no copy
// beside it, play goes on with the defaults in memory, one line says so, and nothing writes the
// file for the rest of the run.
TEST_F(UserFilesTest, AFileThatCannotBeReadIsLeftAloneForTheRun) {
    enum class Why { NoDescriptors, FolderInItsPlace };
    for (const UserFile& file : kFiles) {
        for (const Why why : {Why::NoDescriptors, Why::FolderInItsPlace}) {
            SCOPED_TRACE(::testing::Message() << file.name << (why == Why::NoDescriptors ? ", no descriptors" : ", a folder"));
            Reset();
            const std::string path = PathOf(file);
            fs::remove_all(path);
            file.mark();
            ASSERT_TRUE(file.save());
            if (why == Why::FolderInItsPlace) {
                fs::remove(path);
                fs::create_directory(path);
            }
            const std::string before = why == Why::NoDescriptors ? Bytes(path) : std::string();
            Reset();

            ::testing::internal::CaptureStderr();
            bool started = false;
            {
                std::unique_ptr<NoDescriptorsLeft> limit;
                if (why == Why::NoDescriptors) limit = std::make_unique<NoDescriptorsLeft>();
                started = file.atStartUp();
            }
            const std::string said = ::testing::internal::GetCapturedStderr();
            EXPECT_TRUE(started) << "play goes on";
            EXPECT_FALSE(file.isMarked()) << "the defaults are in memory";
            EXPECT_EQ(Lines(said), 1) << said;
            EXPECT_NE(said.find(path), std::string::npos) << said;
            EXPECT_FALSE(fs::exists(fs::symlink_status(DamagedFileBackupPath(path)))) << "moved aside";

            const std::vector<UserFileNotice> notices = TakeUserFileNotices();
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_EQ(notices[0].path, path);
            EXPECT_EQ(notices[0].read, UserFileRead::Unreadable);
            EXPECT_EQ(said, "zorel: " + UserFileNoticeText(notices[0]) + "\n");

            file.mark();
            EXPECT_FALSE(file.save()) << "written over in the same run";
            if (why == Why::NoDescriptors) {
                EXPECT_EQ(Bytes(path), before);
            } else {
                EXPECT_TRUE(fs::is_directory(path));
                fs::remove(path);
            }
        }
    }
}

// Damaged files one after another: every copy is kept under the next free number, and each
// reset is told.
TEST_F(UserFilesTest, EveryDamagedCopyIsKept) {
    for (const UserFile& file : kFiles) {
        SCOPED_TRACE(file.name);
        const std::string path = PathOf(file);
        // An unrelated file in the way of the second number is not replaced either.
        ASSERT_TRUE(platform::WriteFileAtomically(DamagedFileBackupPath(path, 2), "mine", 4));
        const std::string damaged[] = {"first damaged copy", "second", "third"};
        for (const std::string& bytes : damaged) {
            ASSERT_TRUE(platform::WriteFileAtomically(path, bytes.data(), bytes.size()));
            ::testing::internal::CaptureStderr();
            EXPECT_TRUE(file.atStartUp());
            EXPECT_EQ(Lines(::testing::internal::GetCapturedStderr()), 1);
        }
        EXPECT_EQ(Bytes(DamagedFileBackupPath(path, 0)), damaged[0]);
        EXPECT_EQ(Bytes(DamagedFileBackupPath(path, 1)), damaged[1]);
        EXPECT_EQ(Bytes(DamagedFileBackupPath(path, 2)), "mine");
        EXPECT_EQ(Bytes(DamagedFileBackupPath(path, 3)), damaged[2]);
        const std::vector<UserFileNotice> notices = TakeUserFileNotices();
        ASSERT_EQ(notices.size(), 3u);
        EXPECT_EQ(notices[2].read, UserFileRead::Damaged);
        EXPECT_EQ(notices[2].keptAs, DamagedFileBackupPath(path, 3));
        EXPECT_NE(UserFileNoticeText(notices[2]).find(notices[2].keptAs), std::string::npos);
        // The defaults took the file's place and load.
        EXPECT_TRUE(file.atStartUp());
        EXPECT_TRUE(TakeUserFileNotices().empty()) << "a good file is no reset";
    }
}

// The process id of a process that has ended.
unsigned long EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return static_cast<unsigned long>(child);
}

std::string Temporary(const std::string& path, unsigned long pid, const char* rest = "-1-2") {
    const fs::path p(path);
    char name[256];
    std::snprintf(name, sizeof name, ".%s.tmp-%lx%s", p.filename().c_str(), pid, rest);
    return (p.parent_path() / name).string();
}

// What killed saves leave beside the files goes at the next start, and beside a slot at its next
// save; nothing else in the folders is touched.
TEST_F(UserFilesTest, StaleTemporariesGoAtTheNextStartOrSave) {
    std::string system;
    std::string edit;
    std::string slot;
    ASSERT_TRUE(SystemDataPath(system));
    ASSERT_TRUE(EditDataPath(edit));
    ASSERT_TRUE(SaveSlotPath(slot, 6));
    const unsigned long ended = EndedProcess();

    // A save of the system data killed mid-write, by this very process.
    platform::SetWriteFaultForTest(1000, platform::WriteFault::Crash);
    EXPECT_FALSE(SaveSystemData(false));
    int left = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(system).parent_path())) {
        left += entry.path().filename().string().starts_with(".sysdata.zrl.tmp-") ? 1 : 0;
    }
    ASSERT_EQ(left, 1);

    const std::string stale[] = {Temporary(system, ended), Temporary(edit, ended, "-0-abc"), Temporary(slot, ended)};
    const std::string kept[] = {
        Temporary(system, 1),                        // its writer still runs
        Temporary(system, ended, "-1"),              // not our name
        Temporary(edit, ended, "-1-2.old"),          // nor this
        fs::path(system).replace_filename("sysdata.zrl.tmp-1-2-3").string(),
        fs::path(slot).replace_filename("notes.txt").string(),
    };
    for (const std::string& path : stale) ASSERT_TRUE(platform::WriteFileAtomically(path, "x", 1));
    for (const std::string& path : kept) ASSERT_TRUE(platform::WriteFileAtomically(path, "x", 1));

    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(LoadSystemDataAtStartUp());
    (void)::testing::internal::GetCapturedStderr();
    for (const std::string& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
    for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
    char own[64];
    std::snprintf(own, sizeof own, ".sysdata.zrl.tmp-%lx-", static_cast<unsigned long>(::getpid()));
    for (const auto& entry : fs::directory_iterator(fs::path(system).parent_path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(own)) << "the killed save's " << entry.path();
    }

    // A killed save of a slot, and the next save of that slot.
    FillGame(game, 3);
    platform::SetWriteFaultForTest(5000, platform::WriteFault::Crash);
    EXPECT_FALSE(WriteSaveSlot(6, nullptr));
    const std::string another = Temporary(slot, ended, "-5-6");
    ASSERT_TRUE(platform::WriteFileAtomically(another, "x", 1));
    ASSERT_TRUE(WriteSaveSlot(6, nullptr));
    for (const auto& entry : fs::directory_iterator(fs::path(slot).parent_path())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".savedata07.zrl.tmp-")) << entry.path();
    }
}

}  // namespace
}  // namespace zorel::test
