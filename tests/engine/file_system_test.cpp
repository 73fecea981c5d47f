/*
 * Checks the file system from path text down to bytes on disk: how names resolve to mounts and
 * native paths, which mounts and descriptions are accepted, and how open requests read, write,
 * seek, share and close. Most tests start the file system through the fixture, open a path to get
 * an id, and pass that id to every later call until it is closed. Expected results are fixed
 * result codes, and files are compared with what the platform layer sees. Several tables depend on
 * row order, because mounts, request records and the file position carry over from one row to the
 * next.
 */
#include "engine/io/file_system.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/io/simple_file_input_stream.h"
#include "engine/system/system.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "tests/engine/fs_test_support.h"

namespace {

using namespace vhgl;
using zorel::test::FsDesc;
using zorel::test::FsFixture;
using zorel::test::PatternBytes;
using zorel::test::TestPath;
using zorel::test::WriteTestFile;

// "功能" in code page 950: the first character's second byte is 0x5C, the backslash.
constexpr char kBig5Name[] = "\xA5\x5C\xAF\xE0";
// The same two characters in UTF-8, three bytes each. No byte here is 0x5C, so the separator
// problem exists only in the Big5 form.
constexpr char kUtf8Name[] = "\xE5\x8A\x9F\xE8\x83\xBD";

// An empty charset name means that the platform offers no converter. Tests that need the
// conversion skip themselves then instead of failing.
bool HaveCp950() { return platform::Cp950CharsetName()[0] != '\0'; }

// Puts the process's current folder back when the test ends.
class ScopedCurrentFolder {
public:
    // The initializer reads the old folder before the body changes it. The check is an EXPECT
    // because gtest's fatal assertions cannot be used in a constructor.
    explicit ScopedCurrentFolder(const std::string& folder) : saved_(platform::CurrentFolder()) {
        EXPECT_TRUE(platform::SetCurrentFolder(folder));
    }
    ~ScopedCurrentFolder() { EXPECT_TRUE(platform::SetCurrentFolder(saved_)); }

private:
    std::string saved_;
};

// The count includes the entries "." and ".." and the descriptor opendir itself uses, so a single
// result means little. Compare two calls: the surplus is the same in both and cancels out. Returns
// -1 if the folder cannot be read.
int OpenDescriptorCount() {
    int n = 0;
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) return -1;
    while (::readdir(dir) != nullptr) ++n;
    ::closedir(dir);
    return n;
}

// --- path rules ------------------------------------------------------------------------------------

struct PathCase {
    const char* path;
    // For any code but kFsOk the three expected texts below are null and are never looked at.
    int code;
    const char* mount;   // expected mount name when code is 0
    const char* below;   // expected path below the mount
    const char* native;  // expected native path (null: not checked)
};

// gtest finds this by argument-dependent lookup when PrintToString gets a case, so a failure names
// the path instead of dumping the struct's bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << '"' << c.path << '"'; }

// Drive naming: "C:" is the root of the tree (current folder /home), "DATA:" is /srv/game and
// current (current folder /sub).
const PathCase kDrivePaths[] = {
    {"c:data/x.bin", kFsOk, "C:", "/home/data/x.bin", "/home/data/x.bin"},
    {"C:/data/x.bin", kFsOk, "C:", "/data/x.bin", "/data/x.bin"},
    {"C:", kFsOk, "C:", "/home", "/home"},
    {"C:/", kFsOk, "C:", "", "/"},
    {"x.bin", kFsOk, "DATA:", "/sub/x.bin", "/srv/game/sub/x.bin"},
    {"/x.bin", kFsOk, "DATA:", "/x.bin", "/srv/game/x.bin"},
    {"\\x.bin", kFsOk, "DATA:", "/x.bin", "/srv/game/x.bin"},
    {"DATA:\\a\\b.bin", kFsOk, "DATA:", "/a/b.bin", "/srv/game/a/b.bin"},
    {"DATA:a\\b.bin", kFsOk, "DATA:", "/sub/a/b.bin", "/srv/game/sub/a/b.bin"},
    {"data:/a/./b/../c", kFsOk, "DATA:", "/a/c", nullptr},
    {"DATA:a/../../b", kFsOk, "DATA:", "/b", nullptr},
    {"DATA:/dir/", kFsOk, "DATA:", "/dir/", nullptr},
    {"DATA:/a/../../b", kFsErrPath, nullptr, nullptr, nullptr},
    {"DATA:/..", kFsErrPath, nullptr, nullptr, nullptr},
    {"DATA:/a//b", kFsErrPath, nullptr, nullptr, nullptr},
    {"DATA:/a\x01" "b", kFsErrPath, nullptr, nullptr, nullptr},
    {"\\\\server\\share\\x.bin", kFsErrPath, nullptr, nullptr, nullptr},
    {"NONE:/x.bin", kFsErrPath, nullptr, nullptr, nullptr},
    {"DATA:x:y", kFsOk, "DATA:", "/sub/x:y", nullptr},  // only the first colon names a mount
    // A Big5 character ending in 0x5C is one character, not a character and a separator.
    {"DATA:/\xA5\x5C\xAF\xE0/x.bin", kFsOk, "DATA:", "/\xA5\x5C\xAF\xE0/x.bin", nullptr},
    {"DATA:/\xA5\x5C/../y", kFsOk, "DATA:", "/y", nullptr},
    {"DATA:\\\xA5\x5C\\z", kFsOk, "DATA:", "/\xA5\x5C/z", nullptr},
};

// Slash naming: "/C" is the root of the tree (current, folder /home), "/C/deep" is /srv/deep.
const PathCase kSlashPaths[] = {
    {"/C/data/x.bin", kFsOk, "/C", "/data/x.bin", "/data/x.bin"},
    {"/C/deep/x", kFsOk, "/C/deep", "/x", "/srv/deep/x"},  // the newest match wins
    {"/C\\a\\b", kFsOk, "/C", "/a/b", "/a/b"},
    {"x.bin", kFsOk, "/C", "/home/x.bin", "/home/x.bin"},
    {"", kFsOk, "/C", "/home", "/home"},
    {"../../C/deep/z", kFsOk, "/C/deep", "/z", "/srv/deep/z"},
    {"/", kFsOk, "", "", nullptr},  // the root of all mounts
    {"..", kFsOk, "/C", "", "/"},
    {"../..", kFsOk, "", "", nullptr},
    {"/Cx/y", kFsErrPath, nullptr, nullptr, nullptr},
    {"/c/x", kFsErrPath, nullptr, nullptr, nullptr},  // names are case-sensitive
    {"/../x", kFsErrPath, nullptr, nullptr, nullptr},
    {"/C//x", kFsErrPath, nullptr, nullptr, nullptr},
    {"\\\\C\\x", kFsErrPath, nullptr, nullptr, nullptr},
    {"/C/\xA5\x5C\xAF\xE0", kFsOk, "/C", "/\xA5\x5C\xAF\xE0", nullptr},
};

// Runs a table of paths against whatever mounts and current folders the test has set up. The
// tables hold results for one particular setup, so a change to the mounts in a test changes what
// its table must say.
class FsPathRules : public FsFixture {
protected:
    void CheckTable(const PathCase* cases, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const PathCase& c = cases[i];
            SCOPED_TRACE(::testing::PrintToString(c));
            S_FS_RESOLVED_PATH resolved;
            // Fatal on purpose of the reads below: after an unexpected code the resolved texts may
            // not be filled. It leaves only this function, so the rest of the table is skipped
            // while the calling test goes on.
            ASSERT_EQ(fs_->ResolvePath(c.path, &resolved), c.code);
            if (c.code != kFsOk) continue;
            EXPECT_STREQ(resolved.mount, c.mount);
            EXPECT_STREQ(resolved.path, c.below);
            if (c.native != nullptr) {
                EXPECT_STREQ(resolved.native, c.native);
            }
        }
    }
};

TEST_F(FsPathRules, DriveNaming) {
    // With false the fixture leaves the mounts to the test. The names used here, such as DATA:,
    // would otherwise be taken.
    Start(FsDesc(kFsDescDeviceMask), false);
    ASSERT_EQ(fs_->Mount("C:", "C:"), kFsOk);
    // The root may use backslashes and end in a separator. Native results still come out with one
    // slash at the joint, as in /srv/game/x.bin.
    ASSERT_EQ(fs_->Mount("C:\\srv\\game\\", "DATA:"), kFsOk);
    ASSERT_EQ(fs_->ChangeDirectory("C:/home/"), kFsOk);  // one trailing separator is dropped
    // Each mount keeps its own folder, and the last one changed to becomes current. That is why
    // "c:data/x.bin" starts at /home while a bare "x.bin" starts at /sub of DATA:.
    ASSERT_EQ(fs_->ChangeDirectory("DATA:/sub"), kFsOk);
    CheckTable(kDrivePaths, std::size(kDrivePaths));

    // A result of 1024 bytes or more does not fit.
    S_FS_RESOLVED_PATH resolved;
    EXPECT_EQ(fs_->ResolvePath(("C:/" + std::string(1100, 'a')).c_str(), &resolved), kFsErrName);
    // Resolution errors pass through ChangeDirectory, which then changes nothing.
    EXPECT_EQ(fs_->ChangeDirectory("DATA:/a/../.."), kFsErrPath);
    // The relative path still starts at /sub, which shows that the refused change left both the
    // current mount and its folder as they were.
    ASSERT_EQ(fs_->ResolvePath("x", &resolved), kFsOk);
    EXPECT_STREQ(resolved.path, "/sub/x");
}

TEST_F(FsPathRules, DriveNamingWithoutACurrentMount) {
    Start(FsDesc(kFsDescDeviceMask), false);
    S_FS_RESOLVED_PATH resolved;
    // A path without a mount name needs a current mount, and before the first Mount there is none.
    EXPECT_EQ(fs_->ResolvePath("x.bin", &resolved), kFsErrPath);
    // The first mount of drive naming becomes current.
    ASSERT_EQ(fs_->Mount("C:/srv", "DATA:"), kFsOk);
    ASSERT_EQ(fs_->ResolvePath("x.bin", &resolved), kFsOk);
    EXPECT_STREQ(resolved.mount, "DATA:");
    // The root's drive letter is not part of the native path: C:/srv with x.bin gives /srv/x.bin.
    EXPECT_STREQ(resolved.native, "/srv/x.bin");
}

TEST_F(FsPathRules, SlashNaming) {
    // Here a mount name is a path prefix, so mounts can nest and ".." can climb out of one mount
    // and into another.
    Start(FsDesc(kFsDescDeviceMask | kFsDescSlashNaming), false);
    S_FS_RESOLVED_PATH resolved;
    ASSERT_EQ(fs_->Mount("C:", "/C"), kFsOk);
    // In slash naming a mount does not become current by itself.
    EXPECT_EQ(fs_->ResolvePath("x.bin", &resolved), kFsErrPath);
    // Both /C and /C/deep match "/C/deep/x". The table expects /srv/deep/x, so this mount has to
    // come after /C to be the newest match.
    ASSERT_EQ(fs_->Mount("C:/srv/deep", "/C/deep"), kFsOk);
    // Sets the start of the relative rows. From /C/home, ".." is the root of /C and "../.." the
    // root above all mounts, from where "../../C/deep/z" goes down again.
    ASSERT_EQ(fs_->ChangeDirectory("/C/home"), kFsOk);
    CheckTable(kSlashPaths, std::size(kSlashPaths));
}

TEST_F(FsPathRules, NamesInUtf8) {
    Start(FsDesc(kFsDescDeviceMask | kFsDescUtf8Names), false);
    ASSERT_EQ(fs_->Mount("C:/srv", "DATA:"), kFsOk);
    S_FS_RESOLVED_PATH resolved;
    ASSERT_EQ(fs_->ResolvePath((std::string("DATA:/") + kUtf8Name + "/x.bin").c_str(), &resolved), kFsOk);
    // With UTF-8 names the bytes go to the native path unchanged, so this test needs no code page
    // converter.
    EXPECT_EQ(std::string(resolved.native), std::string("/srv/") + kUtf8Name + "/x.bin");
}

TEST_F(FsPathRules, Big5NamesBecomeUtf8OnlyForTheNativeCall) {
    if (!HaveCp950()) GTEST_SKIP() << "no code page 950 converter";
    Start(FsDesc(kFsDescDeviceMask), false);
    ASSERT_EQ(fs_->Mount("C:/srv", "DATA:"), kFsOk);
    S_FS_RESOLVED_PATH resolved;
    ASSERT_EQ(fs_->ResolvePath((std::string("DATA:/") + kBig5Name + "\\x.bin").c_str(), &resolved), kFsOk);
    // The backslash between folder and file becomes a slash, while the 0x5C inside the first
    // character stays. Replacing bytes without regard to characters would split the name here.
    EXPECT_EQ(std::string(resolved.path), std::string("/") + kBig5Name + "/x.bin");
    // Only the native text is converted. Callers keep seeing names in the encoding they passed in.
    EXPECT_EQ(std::string(resolved.native), std::string("/srv/") + kUtf8Name + "/x.bin");
    // A byte that is no character of the code page cannot become a native name.
    EXPECT_EQ(fs_->ResolvePath("DATA:/\xFFx", &resolved), kFsErrName);
}

// --- mounts ---------------------------------------------------------------------------------------

struct MountCase {
    const char* root;
    const char* name;
    int code;
};

void PrintTo(const MountCase& c, std::ostream* os) { *os << '"' << c.root << "\" as \"" << c.name << '"'; }

TEST_F(FsFixture, MountChecksRootAndName) {
    // Asks for five open files and six mount records. The second number is what the last check of
    // this test runs into.
    Start(FsDesc(kFsDescDeviceMask, 5, 6), false);
    // The table keeps plain pointers into these two strings, so they must live as long as the
    // loop.
    const std::string longName = std::string(300, 'N') + ":";
    const std::string longRoot = "C:/" + std::string(1100, 'r');
    const MountCase cases[] = {
        {"C:", "C:", kFsOk},
        {"C:/x", "c:", kFsErrMountExists},  // drive names ignore case
        {"C:", "D", kFsErrArgument},        // at least two characters
        {"C:", "A-B:", kFsErrArgument},
        {"C:", "AB:C", kFsErrArgument},  // a colon only at the end
        {"NoColon", "X:", kFsErrPath},
        {":/x", "X:", kFsErrPath},
        {"CD:/x", "X:", kFsErrPath},  // one drive letter
        {"1:", "X:", kFsErrPath},
        {"C:", longName.c_str(), kFsErrName},
        {longRoot.c_str(), "LONG:", kFsErrName},
        {"C:/a", "DATA", kFsOk},
        {"C:/b", "data_2:", kFsOk},
    };
    // Rows build on each other: "c:" is refused only because the row before it mounted "C:". Three
    // rows succeed, and the refused ones must not use up a record.
    for (const MountCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        EXPECT_EQ(fs_->Mount(c.root, c.name), c.code);
    }
    EXPECT_EQ(fs_->Mount(nullptr, "X:"), kFsErrArgument);
    // Three records are taken by the table, and E:, F: and G: take the other three. The next
    // mount, with valid arguments, finds none left.
    ASSERT_EQ(fs_->Mount("C:/c", "E:"), kFsOk);
    ASSERT_EQ(fs_->Mount("C:/d", "F:"), kFsOk);
    ASSERT_EQ(fs_->Mount("C:/e", "G:"), kFsOk);
    EXPECT_EQ(fs_->Mount("C:/f", "H:"), kFsErrNoMountRecord);  // six records in all
}

TEST_F(FsFixture, SlashMountNames) {
    Start(FsDesc(kFsDescDeviceMask | kFsDescSlashNaming, 5, 6), false);
    // "/C" appears twice, and the second time it exists already. "/c" is accepted beside it
    // because slash names, unlike drive names, are case-sensitive.
    const MountCase cases[] = {
        {"C:", "/C", kFsOk},         {"C:", "/C", kFsErrMountExists}, {"C:", "/c", kFsOk},
        {"C:", "C", kFsErrArgument}, {"C:", "/a//b", kFsErrArgument}, {"C:", "/a/", kFsErrArgument},
        {"C:", "/a-b", kFsErrArgument}, {"C:/x", "/data/base_1", kFsOk},
    };
    for (const MountCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        EXPECT_EQ(fs_->Mount(c.root, c.name), c.code);
    }
}

TEST_F(FsFixture, MountNeedsTheDeviceOfTheDrive) {
    // Only disc and network devices are present, so a valid root and a valid name still cannot be
    // mounted.
    Start(FsDesc(kFsDescDiscDevice | kFsDescNetworkDevice), false);
    EXPECT_EQ(fs_->Mount("C:", "C:"), kFsErrNoDevice);  // local-disk paths, no local-disk device
}

// --- start --------------------------------------------------------------------------------------------

TEST(FileSystemStart, RefusesBadDescriptionsAndShortMemory) {
    // Each row spoils one value of the description and keeps the others acceptable, so a row that
    // gets through points to one missing check.
    const S_FILE_SYSTEM_DESC bad[] = {
        {{0x7, 0, 1, 0, 0, 0}},        // no open files
        {{0x7, 5, 0, 0, 0, 0}},        // no mount
        {{0x10000, 5, 1, 0, 0, 0}},    // no device
        {{0x7, 5, 1, 3, 0, 0}},        // priority outside -2..2
        {{0x7, 5, 1, -3, 0, 0}},
    };
    for (const S_FILE_SYSTEM_DESC& desc : bad) {
        // A size of 0 is the sign of a refused description. Callers must test for it before they
        // allocate.
        EXPECT_EQ(CFileSystem::FsRequiredSize(desc), 0u);
        // A real block is passed, so the refusal has to come from the description and not from a
        // null pointer.
        std::vector<std::uint8_t> memory(1 << 16);
        CFileSystem* fs = nullptr;
        EXPECT_EQ(CFileSystem::InitFileSystem(&fs, desc, memory.data(), static_cast<std::uint32_t>(memory.size())),
                  kFsErrArgument);
        EXPECT_EQ(fs, nullptr);
    }
    const S_FILE_SYSTEM_DESC good = FsDesc(kFsDescHddDevice);
    const std::uint32_t size = CFileSystem::FsRequiredSize(good);
    std::vector<std::uint8_t> memory(size);
    CFileSystem* fs = nullptr;
    // One byte below the required size is already too little; the size is a strict lower bound.
    EXPECT_EQ(CFileSystem::InitFileSystem(&fs, good, memory.data(), size - 1), kFsErrArgument);
    EXPECT_EQ(CFileSystem::InitFileSystem(nullptr, good, memory.data(), size), kFsErrArgument);
    EXPECT_EQ(CFileSystem::InitFileSystem(&fs, good, nullptr, size), kFsErrArgument);
    // The block need not be aligned: the slack covers it.
    ASSERT_EQ(CFileSystem::InitFileSystem(&fs, good, memory.data() + 1, size - 1), kFsErrArgument);
    // The extra byte lets the block begin one byte in and still have its full size. The vector
    // above has only size - 1 bytes left from there, which is why that call is refused.
    std::vector<std::uint8_t> roomy(size + 1);
    ASSERT_EQ(CFileSystem::InitFileSystem(&fs, good, roomy.data() + 1, size), kFsOk);
    EXPECT_TRUE(fs->IsStarted());
    // Shutdown returns the pointer given at the start, not an aligned address inside the block, so
    // the owner can release exactly what it allocated.
    EXPECT_EQ(fs->ShutdownFileSystem(), roomy.data() + 1);
}

TEST(FileSystemStart, MountsTheCurrentFolder) {
    WriteTestFile("game/x.bin", "x");
    // Must come before the start, because starting mounts the folder that is current at that
    // moment.
    ScopedCurrentFolder here(TestPath("game"));
    for (const bool slash : {false, true}) {
        SCOPED_TRACE(slash ? "slash naming" : "drive naming");
        // The game's description: all devices, the current folder mounted, no other mount.
        const S_FILE_SYSTEM_DESC desc{{0x20007 | (slash ? kFsDescSlashNaming : 0), 10, 0, 1, 0, 0}};
        const std::uint32_t size = GetFileSystemMemorySize(desc);
        // The file system lives inside this vector, so it has to be stopped before the end of the
        // loop body frees the memory.
        std::vector<std::uint8_t> memory(size);
        CFileSystem* fs = StartFileSystem(memory.data(), size, desc);
        ASSERT_NE(fs, nullptr);
        S_FS_RESOLVED_PATH resolved;
        ASSERT_EQ(fs->ResolvePath("x.bin", &resolved), kFsOk);
        // The mount's name follows the naming mode, but a bare file name reaches the same native
        // file in both modes.
        EXPECT_STREQ(resolved.mount, slash ? "/C" : "C:");
        EXPECT_EQ(std::string(resolved.native), platform::CurrentFolder() + "/x.bin");
        // The one mount record is taken.
        EXPECT_EQ(fs->Mount("C:/x", slash ? "/D" : "D:"), kFsErrNoMountRecord);
        std::uint64_t id = 0;
        EXPECT_EQ(fs->Open("x.bin", kFsOpenRead, 2, &id), kFsOk);
        EXPECT_EQ(fs->Close(&id), kFsOk);
        StopFileSystem(fs);
    }
}

// --- files ------------------------------------------------------------------------------------------

TEST_F(FsFixture, OpensQueriesSeeksAndReads) {
    const std::string data = PatternBytes(100, 1);
    WriteTestFile("files/a.bin", data);
    Start(FsDesc(kFsDescDeviceMask));
    const std::uint64_t id = OpenOk("DATA:/a.bin");
    ASSERT_NE(id, 0u);

    S_FILE_INFO info;
    ASSERT_EQ(fs_->GetFileInfo(id, &info), kFsOk);
    EXPECT_EQ(info.type, kFsInfoFile);
    EXPECT_EQ(info.deviceCode, kFsDeviceCodeHdd);
    EXPECT_EQ(info.size, 100u);
    EXPECT_STREQ(info.name, "DATA:/a.bin");
    platform::LocalTime written;
    ASSERT_TRUE(platform::LastWriteTime(TestPath("files/a.bin"), written));
    EXPECT_EQ(info.lastWriteTime.year, written.year);
    EXPECT_EQ(info.lastWriteTime.minute, written.minute);

    std::string buffer(200, '\0');
    std::uint64_t count = 0;
    ASSERT_EQ(fs_->Read(id, buffer.data(), 30, &count), kFsOk);
    EXPECT_EQ(count, 30u);
    EXPECT_EQ(buffer.substr(0, 30), data.substr(0, 30));
    // Read starts at the request's own position and moves it, here from 0 to 30.
    EXPECT_EQ(fs_->GetPosition(id), 30u);

    // 100 bytes asked at 10 before the end: 10 accepted. The position moves by what was read.
    ASSERT_EQ(fs_->ReadAt(id, 90, buffer.data(), 100, &count), kFsOk);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(buffer.substr(0, 10), data.substr(90, 10));
    EXPECT_EQ(fs_->GetPosition(id), 40u);

    struct SeekCase {
        std::int64_t offset;
        int origin;
        // Passed on as the last argument of Seek. When false, the target is held within the file:
        // 5 past the end stays at 100. When true, it may go beyond, to 105.
        bool pastEnd;
        int code;
        std::uint64_t position;
    };
    const SeekCase seeks[] = {
        {0, kFsSeekEnd, false, kFsOk, 100},   {5, kFsSeekEnd, true, kFsOk, 105},
        {5, kFsSeekEnd, false, kFsOk, 100},   {-500, kFsSeekCurrent, false, kFsOk, 0},
        {42, kFsSeekBegin, false, kFsOk, 42}, {-2, kFsSeekCurrent, false, kFsOk, 40},
        {1, 3, false, kFsErrArgument, 40},
    };
    // Each row starts where the one before it stopped: 100, 105, 100, then -500 is held at 0, then
    // 42, and 42 - 2 = 40. The unknown origin 3 is refused and leaves 40, where the next read
    // begins.
    for (const SeekCase& s : seeks) {
        SCOPED_TRACE(::testing::Message() << s.offset << " from " << s.origin);
        std::uint64_t position = 12345;
        EXPECT_EQ(fs_->Seek(id, s.offset, s.origin, &position, s.pastEnd), s.code);
        EXPECT_EQ(fs_->GetPosition(id), s.position);
    }
    ASSERT_EQ(fs_->Read(id, buffer.data(), 200, &count), kFsOk);
    // 200 bytes were asked for, but only 100 - 40 = 60 remain. A short read counts as success, so
    // callers must look at the count.
    EXPECT_EQ(count, 60u);
    EXPECT_EQ(buffer.substr(0, 60), data.substr(40));
    // Reading at the end is no error either: the code is kFsOk and only the count of 0 tells.
    ASSERT_EQ(fs_->Read(id, buffer.data(), 200, &count), kFsOk);  // at the end
    EXPECT_EQ(count, 0u);

    EXPECT_EQ(fs_->Write(id, buffer.data(), 1, &count), kFsErrNotWritable);
    // A refused write does not put the request into the failed state, so the id stays usable.
    EXPECT_EQ(fs_->GetState(id, nullptr), kFsStateIdle);
    CloseOk(id);
}

TEST_F(FsFixture, WritesCreatesEmptiesAndKeeps) {
    Start(FsDesc(kFsDescDeviceMask));
    const std::string data = PatternBytes(1000, 2);
    std::uint64_t count = 0;

    // Create without keep makes a new file here. The same flags on an existing file empty it, as
    // the last part of this test shows.
    std::uint64_t id = OpenOk("DATA:/w.bin", kFsOpenWrite | kFsOpenCreate);
    ASSERT_EQ(fs_->Write(id, data.data(), data.size(), &count), kFsOk);
    EXPECT_EQ(count, 1000u);
    EXPECT_EQ(fs_->GetPosition(id), 1000u);
    S_FILE_INFO info;
    ASSERT_EQ(fs_->GetFileInfo(id, &info), kFsOk);
    EXPECT_EQ(info.size, 1000u);
    char byte = 0;
    // The request was opened for writing alone. Reading needs its own access flag, even for data
    // just written through the same id.
    EXPECT_EQ(fs_->Read(id, &byte, 1, &count), kFsErrNotReadable);
    CloseOk(id);
    // The contents are read by way of the platform after the close, independently of the code
    // under test.
    std::string onDisk;
    ASSERT_TRUE(platform::ReadWholeFile(TestPath("files/w.bin"), onDisk));
    EXPECT_EQ(onDisk, data);

    // Open always keeps the contents; writing past the end grows the file.
    id = OpenOk("DATA:/w.bin", kFsOpenReadWrite | kFsOpenCreate | kFsOpenKeep);
    ASSERT_EQ(fs_->GetFileInfo(id, &info), kFsOk);
    EXPECT_EQ(info.size, 1000u);
    std::uint64_t position = 0;
    // Goes to 1000 + 10 = 1010 without writing. The size changes only with the write, whose four
    // bytes end at 1014.
    ASSERT_EQ(fs_->Seek(id, 10, kFsSeekEnd, &position, true), kFsOk);
    ASSERT_EQ(fs_->Write(id, "tail", 4, &count), kFsOk);
    ASSERT_EQ(fs_->GetFileInfo(id, &info), kFsOk);
    EXPECT_EQ(info.size, 1014u);
    // Filled with '#', so the ten zero bytes expected below must have come from the gap in the
    // file.
    std::string back(14, '#');
    ASSERT_EQ(fs_->ReadAt(id, 1000, back.data(), 14, &count), kFsOk);
    EXPECT_EQ(back, std::string(10, '\0') + "tail");
    CloseOk(id);

    // Create always empties an existing file and reports size 0.
    id = OpenOk("DATA:/w.bin", kFsOpenReadWrite | kFsOpenCreate);
    ASSERT_EQ(fs_->GetFileInfo(id, &info), kFsOk);
    EXPECT_EQ(info.size, 0u);
    // The emptied file can be read at once: success with a count of 0.
    ASSERT_EQ(fs_->Read(id, back.data(), 14, &count), kFsOk);
    EXPECT_EQ(count, 0u);
    CloseOk(id);
    ASSERT_TRUE(platform::ReadWholeFile(TestPath("files/w.bin"), onDisk));
    EXPECT_EQ(onDisk, "");
}

TEST_F(FsFixture, ResultCodes) {
    WriteTestFile("files/a.bin", "abc");
    WriteTestFile("files/sub/b.bin", "b");
    // Two request records in all. The failing rows outnumber them, so the two good opens near the
    // end work only if each failure gave its record back.
    Start(FsDesc(kFsDescDeviceMask, 2));
    // Starts at a value that is not 0, so the check in the loop shows that a failed open sets the
    // id to 0.
    std::uint64_t id = 99;
    struct OpenCase {
        const char* path;
        std::uint32_t flags;
        int priority;
        int code;
    };
    // Order matters: the last row expects kFsErrNoRecord because the two rows before it hold both
    // records open.
    const OpenCase opens[] = {
        {"DATA:/a.bin", 0, 2, kFsErrArgument},                       // access 0
        {"DATA:/a.bin", kFsOpenRead, 8, kFsErrArgument},             // priority outside 0-7
        {"DATA:/missing.bin", kFsOpenRead, 2, kFsErrNotFound},
        {"DATA:/missing.bin", kFsOpenReadWrite, 2, kFsErrNotFound},  // without create it must exist
        {"DATA:/no/such/x.bin", kFsOpenWrite | kFsOpenCreate, 2, kFsErrNotFound},
        {"DATA:/sub", kFsOpenRead, 2, kFsErrSystem},  // a folder
        {"NONE:/a.bin", kFsOpenRead, 2, kFsErrPath},
        {"NONE:/a.bin", kFsOpenRead | kFsOpenMountOnly, 2, kFsErrPath},
        {"DATA:/../a.bin", kFsOpenRead | kFsOpenMountOnly, 2, kFsErrPath},
        {"DATA:/a.bin", kFsOpenRead, 0, kFsOk},
        {"DATA:/sub/b.bin", kFsOpenRead, 7, kFsOk},
        {"DATA:/a.bin", kFsOpenRead, 2, kFsErrNoRecord},  // two records in all
    };
    std::vector<std::uint64_t> opened;
    for (const OpenCase& c : opens) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(fs_->Open(c.path, c.flags, c.priority, &id), c.code);
        if (c.code == kFsOk) {
            opened.push_back(id);
        } else {
            EXPECT_EQ(id, 0u);
        }
    }
    EXPECT_EQ(fs_->Open(nullptr, kFsOpenRead, 2, &id), kFsErrArgument);
    EXPECT_EQ(fs_->Open("DATA:/a.bin", kFsOpenRead, 2, nullptr), kFsErrArgument);
    ASSERT_EQ(opened.size(), 2u);
    // This id came from the row with priority 7, the highest accepted value. The priority can
    // still be changed while the file is open, within the same limits.
    EXPECT_EQ(fs_->GetPriority(opened[1]), 7);
    EXPECT_EQ(fs_->SetPriority(opened[1], 8), kFsErrArgument);
    EXPECT_EQ(fs_->SetPriority(opened[1], 3), kFsOk);
    EXPECT_EQ(fs_->GetPriority(opened[1]), 3);
    // Nothing is under way on an idle request, and Cancel reports that with a code of its own.
    EXPECT_EQ(fs_->Cancel(opened[0]), kFsErrNothingToCancel);
    std::uint64_t count = 0;
    EXPECT_EQ(fs_->Read(opened[0], nullptr, 1, &count), kFsErrArgument);
    EXPECT_EQ(fs_->Read(opened[0], &id, 1, nullptr), kFsErrArgument);
    for (std::uint64_t o : opened) CloseOk(o);

    // Failed opens gave their records back.
    CloseOk(OpenOk("DATA:/a.bin"));
    // Id 0 means no file. Closing it succeeds, so cleanup code needs no test for a file that was
    // never opened.
    std::uint64_t none = 0;
    EXPECT_EQ(fs_->Close(&none), kFsOk);
}

TEST_F(FsFixture, StaleIdsAreRefusedLongAfterTheirRecordIsReused) {
    WriteTestFile("files/a.bin", "abc");
    Start(FsDesc(kFsDescDeviceMask, 1));
    // One request record: every open reuses it. Far more opens than a small generation counter
    // could tell apart.
    std::vector<std::uint64_t> ids;
    // Every round tries all older ids while the newest one is open, 4950 reads over the 100
    // rounds. That is the dangerous moment, since an old id taken for valid would read from the
    // new file.
    for (int i = 0; i < 100; ++i) {
        ids.push_back(OpenOk("DATA:/a.bin"));
        for (std::size_t old = 0; old + 1 < ids.size(); ++old) {
            std::uint64_t count = 0;
            char byte;
            ASSERT_EQ(fs_->Read(ids[old], &byte, 1, &count), kFsErrStaleId) << "open " << i << ", id " << old;
        }
        // Close takes a pointer to the id, so it gets a copy and the list keeps the values for the
        // later checks.
        std::uint64_t current = ids.back();
        ASSERT_EQ(fs_->Close(&current), kFsOk);
    }
    // A set drops duplicates, so equal sizes mean that all 100 ids differ although they shared one
    // record.
    EXPECT_EQ(std::set<std::uint64_t>(ids.begin(), ids.end()).size(), ids.size());
    for (std::uint64_t old : ids) {
        std::uint64_t copy = old;
        EXPECT_EQ(fs_->Close(&copy), kFsErrStaleId);
        // State, position and priority have no room for an error code in their result. A stale id
        // gets the neutral values instead: free, 0 and the default priority.
        EXPECT_EQ(fs_->GetState(old, nullptr), kFsStateFree);
        EXPECT_EQ(fs_->GetPosition(old), 0u);
        EXPECT_EQ(fs_->GetPriority(old), kFsDefaultPriority);
        std::uint64_t position;
        EXPECT_EQ(fs_->Seek(old, 0, kFsSeekBegin, &position), kFsErrStaleId);
        S_FILE_INFO info;
        EXPECT_EQ(fs_->GetFileInfo(old, &info), kFsErrStaleId);
        EXPECT_EQ(fs_->ClearError(old), kFsErrStaleId);
        EXPECT_EQ(fs_->CancelAndClose(old), kFsErrStaleId);
    }
    // Ids that were never given.
    for (std::uint64_t made : {std::uint64_t{1}, std::uint64_t{0}, ids[0] + 1, ~std::uint64_t{0}}) {
        EXPECT_EQ(fs_->GetState(made, nullptr), kFsStateFree);
    }
}

TEST_F(FsFixture, SubFilesShareTheNativeFile) {
    const std::string data = PatternBytes(100, 3);
    WriteTestFile("files/a.bin", data);
    Start(FsDesc(kFsDescDeviceMask));
    // Taken after the start, so descriptors opened by the file system itself do not disturb the
    // differences below.
    const int before = OpenDescriptorCount();
    std::uint64_t source = OpenOk("DATA:/a.bin");
    EXPECT_EQ(OpenDescriptorCount(), before + 1);

    std::uint64_t sub = 0;
    // 60 + 41 = 101 is one more than the file has. A window that does not fit is refused, not
    // shortened.
    EXPECT_EQ(fs_->OpenSubFile(source, 60, 41, kFsOpenRead, 2, &sub), kFsErrArgument);  // past the end
    // A window cannot grant more than its source, which was opened for reading only.
    EXPECT_EQ(fs_->OpenSubFile(source, 10, 50, kFsOpenReadWrite, 2, &sub), kFsErrNotWritable);
    EXPECT_EQ(fs_->OpenSubFile(source, 10, 50, 0, 2, &sub), kFsErrArgument);
    ASSERT_EQ(fs_->OpenSubFile(source, 10, 50, kFsOpenRead, 2, &sub), kFsOk);

    std::string buffer(100, '\0');
    std::uint64_t count = 0;
    ASSERT_EQ(fs_->Read(sub, buffer.data(), 100, &count), kFsOk);
    // Reads stop at the window's end although the file has 40 more bytes after it.
    EXPECT_EQ(count, 50u);
    EXPECT_EQ(buffer.substr(0, 50), data.substr(10, 50));
    std::uint64_t position = 0;
    ASSERT_EQ(fs_->Seek(sub, 0, kFsSeekEnd, &position), kFsOk);
    // Positions count from the window's start, so its end is 50, not 60 as in the file.
    EXPECT_EQ(position, 50u);
    S_FILE_INFO info;
    ASSERT_EQ(fs_->GetFileInfo(sub, &info), kFsOk);
    EXPECT_EQ(info.size, 50u);
    EXPECT_STREQ(info.name, "");

    // A window of a window: offsets add up, and it must lie inside its source's window.
    std::uint64_t inner = 0;
    // Measured against the window of 50 and not the file of 100: 40 + 20 = 60 is too much, 40 + 10
    // = 50 just fits.
    EXPECT_EQ(fs_->OpenSubFile(sub, 40, 20, kFsOpenRead, 2, &inner), kFsErrArgument);
    ASSERT_EQ(fs_->OpenSubFile(sub, 40, 10, kFsOpenRead, 2, &inner), kFsOk);
    ASSERT_EQ(fs_->ReadAt(inner, 0, buffer.data(), 10, &count), kFsOk);
    // The inner window begins at 10 + 40 = 50 in the file.
    EXPECT_EQ(buffer.substr(0, 10), data.substr(50, 10));

    // The native file stays open until its last user closes.
    CloseOk(source);
    EXPECT_EQ(OpenDescriptorCount(), before + 1);
    ASSERT_EQ(fs_->ReadAt(sub, 0, buffer.data(), 5, &count), kFsOk);
    EXPECT_EQ(buffer.substr(0, 5), data.substr(10, 5));
    CloseOk(inner);
    EXPECT_EQ(OpenDescriptorCount(), before + 1);
    CloseOk(sub);
    EXPECT_EQ(OpenDescriptorCount(), before);

    // Only a file open for reading alone lends itself.
    std::uint64_t writer = OpenOk("DATA:/a.bin", kFsOpenReadWrite);
    // Reading alone is what counts: this source can read too, but it can also write and is
    // refused.
    EXPECT_EQ(fs_->OpenSubFile(writer, 0, 10, kFsOpenRead, 2, &sub), kFsErrNotReadable);
    CloseOk(writer);
}

TEST_F(FsFixture, StatLooksAtTheExactPath) {
    WriteTestFile("files/ab.bin", "12345");
    Start(FsDesc(kFsDescDeviceMask));
    S_FILE_INFO info;
    ASSERT_EQ(fs_->Stat("DATA:/ab.bin", &info), kFsOk);
    EXPECT_EQ(info.type, kFsInfoFile);
    EXPECT_EQ(info.size, 5u);
    EXPECT_EQ(info.deviceCode, kFsDeviceCodeHdd);
    EXPECT_STREQ(info.name, "DATA:/ab.bin");
    EXPECT_GE(info.lastWriteTime.year, 2000);
    // The root of a mount is reported as a folder, and its name comes back without the trailing
    // separator.
    ASSERT_EQ(fs_->Stat("DATA:\\", &info), kFsOk);
    EXPECT_EQ(info.type, kFsInfoDirectory);
    EXPECT_STREQ(info.name, "DATA:");
    // Pattern characters are plain characters of a name: they match no other file.
    for (const char* pattern : {"DATA:/a?.bin", "DATA:/*.bin", "DATA:/ab*", "DATA:/missing"}) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(fs_->Stat(pattern, &info), kFsErrNotFound);
    }
    // A '?' is allowed in a file name on Linux. The size tells the files apart: 1 byte here, 5
    // bytes for ab.bin, which a pattern match could have found.
    WriteTestFile("files/a?.bin", "1");
    ASSERT_EQ(fs_->Stat("DATA:/a?.bin", &info), kFsOk);
    EXPECT_EQ(info.size, 1u);
    EXPECT_EQ(fs_->Stat("NONE:/x", &info), kFsErrPath);
    EXPECT_EQ(fs_->Stat("DATA:/x", nullptr), kFsErrArgument);
}

TEST_F(FsFixture, Big5FileNames) {
    if (!HaveCp950()) GTEST_SKIP() << "no code page 950 converter";
    // Checks the two constants against the converter first, so a later failure lies in the path
    // handling and not in the test data.
    ASSERT_EQ(platform::Cp950ToUtf8(kBig5Name), kUtf8Name);
    // On disk the names are UTF-8, while the path below uses Big5. The open works only if every
    // part of the path is converted.
    WriteTestFile(std::string("files/") + kUtf8Name + "/" + kUtf8Name + ".bin", "big5");
    Start(FsDesc(kFsDescDeviceMask));
    // Here 0x5C occurs both as a separator and as the second byte of a character, in the folder
    // name as well as in the file name.
    const std::string path = std::string("DATA:\\") + kBig5Name + "\\" + kBig5Name + ".bin";
    const std::uint64_t id = OpenOk(path);
    std::string buffer(8, '\0');
    std::uint64_t count = 0;
    ASSERT_EQ(fs_->Read(id, buffer.data(), 8, &count), kFsOk);
    EXPECT_EQ(buffer.substr(0, count), "big5");
    S_FILE_INFO info;
    ASSERT_EQ(fs_->GetFileInfo(id, &info), kFsOk);
    // The reported name is in the caller's encoding, with the mount name in front and slashes as
    // separators.
    EXPECT_EQ(std::string(info.name), std::string("DATA:/") + kBig5Name + "/" + kBig5Name + ".bin");
    CloseOk(id);
}

TEST_F(FsFixture, NativePathsOnlyWhenAskedFor) {
    WriteTestFile("files/a.bin", "native");
    Start(FsDesc(kFsDescDeviceMask));
    const std::string full = TestPath("files/a.bin");
    std::uint64_t id = 0;
    // Without the fall-back (the game's setting) a path that names no mount opens nothing.
    EXPECT_EQ(fs_->Open(("Q:" + full).c_str(), kFsOpenRead, 2, &id), kFsErrPath);
    // Asked for, a native path opens the file: absolute, with a drive, or from the current folder.
    for (const std::string& native : {full, "Q:" + full, std::string("files/a.bin"), std::string("./files\\a.bin")}) {
        SCOPED_TRACE(native);
        // The relative forms need the test root as the current folder. The old folder returns at
        // the end of each round.
        ScopedCurrentFolder here(zorel::test::TestRoot());
        id = OpenOk(native, kFsOpenRead | kFsOpenNative);
        S_FILE_INFO info;
        ASSERT_EQ(fs_->GetFileInfo(id, &info), kFsOk);
        EXPECT_EQ(info.size, 6u);
        std::string expectedName = native;
        // Only the separators change in the reported name. The "Q:" and "./" at the front stay as
        // they were given.
        for (char& c : expectedName) c = c == '\\' ? '/' : c;
        EXPECT_EQ(std::string(info.name), expectedName);
        CloseOk(id);
    }
    // The network-share form is refused either way.
    EXPECT_EQ(fs_->Open("\\\\server\\share\\a.bin", kFsOpenRead | kFsOpenNative, 2, &id), kFsErrPath);
    // An empty path is refused as well, even with the native flag.
    EXPECT_EQ(fs_->Open("", kFsOpenRead | kFsOpenNative, 2, &id), kFsErrPath);
}

TEST_F(FsFixture, NativeFallBackWhenTheDescriptionAllowsIt) {
    WriteTestFile("files/a.bin", "native");
    Start(FsDesc(kFsDescDeviceMask | kFsDescNativeFallback));
    const std::string path = "Q:" + TestPath("files/a.bin");
    // The description's flag is enough here: the open itself does not ask for a native path, and
    // Q: names no mount.
    std::uint64_t id = OpenOk(path);
    CloseOk(id);
    // The mount-only flag on a single open overrides the fall-back that the description allows.
    EXPECT_EQ(fs_->Open(path.c_str(), kFsOpenRead | kFsOpenMountOnly, 2, &id), kFsErrPath);
    EXPECT_EQ(fs_->Open("\\\\server\\share\\a.bin", kFsOpenRead, 2, &id), kFsErrPath);
}

TEST_F(FsFixture, NoWaitOpenIsPolled) {
    WriteTestFile("files/a.bin", "abc");
    Start(FsDesc(kFsDescDeviceMask));
    std::uint64_t id = 0;
    // The last argument asks not to wait. kFsOk then says only that the request was accepted;
    // whether the file opened is known once Settle sees a final state.
    ASSERT_EQ(fs_->Open("DATA:/a.bin", kFsOpenRead, 2, &id, 0, true), kFsOk);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(Settle(id), kFsStateIdle);
    // A no-wait open that fails leaves the request failed until it is closed.
    std::uint64_t missing = 0;
    ASSERT_EQ(fs_->Open("DATA:/missing", kFsOpenRead, 2, &missing, 0, true), kFsOk);
    int error = 0;
    EXPECT_EQ(Settle(missing, &error), kFsStateFailed);
    EXPECT_EQ(error, kFsErrNotFound);
    std::uint64_t count = 0;
    char byte;
    // A failed request answers later calls with the error of its open, so the cause is not lost.
    EXPECT_EQ(fs_->Read(missing, &byte, 1, &count), kFsErrNotFound);
    // A no-wait close keeps the id until the device has closed the file.
    std::uint64_t closing = missing;
    // Closes through a copy, because the original id is needed to watch the request until it is
    // free.
    ASSERT_EQ(fs_->Close(&closing, true), kFsOk);
    EXPECT_EQ(Settle(missing), kFsStateFree);
    CloseOk(id);
}

// --- the input stream ------------------------------------------------------------------------------

TEST_F(FsFixture, SimpleFileInputStreamReadsThroughTheFileSystem) {
    const std::string data = PatternBytes(50, 4);
    WriteTestFile("files/s.bin", data);
    Start(FsDesc(kFsDescDeviceMask));
    // Bound to the fixture's file system by the constructor, so no system object is needed here.
    CSimpleFileInputStream stream(fs_);
    EXPECT_FALSE(stream.Open("DATA:/missing.bin"));
    EXPECT_EQ(stream.GetRequestId(), 0u);
    std::uint8_t byte = 0;
    // A stream without an open file reads 0 bytes. The caller gets no error code from it, only the
    // count.
    EXPECT_EQ(stream.ReadByte(&byte), 0u);

    ASSERT_TRUE(stream.Open("DATA:/s.bin"));
    ASSERT_EQ(stream.ReadByte(&byte), 1u);
    EXPECT_EQ(byte, static_cast<std::uint8_t>(data[0]));
    // One byte read and nine skipped put the stream at 10, where the next read is expected to
    // begin.
    EXPECT_EQ(stream.Skip(9), 9u);
    std::string buffer(64, '#');
    // The second argument is an offset into the buffer: the 20 bytes land at 4 to 23, and the '#'
    // before them must survive.
    EXPECT_EQ(stream.Read(buffer.data(), 4, 20), 20u);
    EXPECT_EQ(buffer.substr(0, 4), "####");
    EXPECT_EQ(buffer.substr(4, 20), data.substr(10, 20));
    // The stream stands at 30 of 50, so only 20 of the 100 bytes can be skipped, and that is the
    // count returned.
    EXPECT_EQ(stream.Skip(100), 20u);  // never past the end
    EXPECT_EQ(stream.Read(buffer.data(), 0, 10), 0u);
    EXPECT_EQ(stream.Skip(1), 0u);

    // Opening again closes the first file.
    ASSERT_TRUE(stream.Open("DATA:/s.bin"));
    // Kept because Close resets the stream's own id to 0, and the old one is needed to see that
    // the request was freed.
    const std::uint64_t id = stream.GetRequestId();
    // All 50 bytes come back, so the second open started at the beginning and not where the first
    // had stopped.
    EXPECT_EQ(stream.Read(buffer.data(), 0, 64), 50u);
    EXPECT_EQ(stream.Close(), kFsOk);
    EXPECT_EQ(stream.GetRequestId(), 0u);
    EXPECT_EQ(fs_->GetState(id, nullptr), kFsStateFree);
    // A second close has nothing left to do and still reports success.
    EXPECT_EQ(stream.Close(), kFsOk);
}

TEST(SimpleFileInputStream, UsesTheSystemObjectsFileSystem) {
    const std::string data = PatternBytes(10, 5);
    WriteTestFile("game/res/s.bin", data);
    // Set before the system is created, because its file system mounts the current folder when it
    // starts.
    ScopedCurrentFolder here(TestPath("game"));
    // The system is built in this block, which must outlive it. Release comes before the vector
    // goes out of scope.
    std::vector<std::uint8_t> block(8 << 20);
    S_SYSTEM_PARAMS params;
    params.fileSystem = {{0x20007, 10, 0, 1, 0, 0}};
    CDX9System* system = CreateSystem(block.data(), block.size(), &params);
    ASSERT_NE(system, nullptr);
    ASSERT_NE(system->GetFileSystem(), nullptr);
    {
        // Without an argument the stream uses the file system of the system object. The inner
        // scope ends the stream, which still has a file open, before that system is released.
        CSimpleFileInputStream stream;
        ASSERT_TRUE(stream.Open("res/s.bin"));
        std::string buffer(10, '\0');
        EXPECT_EQ(stream.Read(buffer.data(), 0, 10), 10u);
        EXPECT_EQ(buffer, data);
        // The game's mode for additional content: a native path.
        ASSERT_TRUE(stream.Open("./res/s.bin", kFsOpenNative));
        EXPECT_EQ(stream.Skip(4), 4u);
    }
    system->Release();
}

}  // namespace
