// zorel_slotinfo run as a user runs it, on slots the game wrote: its usage, a slot with a player's
// officer, and a slot whose header no longer matches its checksum.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/save_slot.h"
#include "platform/file.h"
#include "platform/folders.h"
#include "tests/data/save_test_world.h"
#include "tests/support/test_env.h"

namespace zorel::test {
namespace {

struct ToolRun {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// The tool beside this test's own executable, with the arguments as one shell word each.
ToolRun RunSlotInfo(const std::string& arguments) {
    const std::filesystem::path tool = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "zorel_slotinfo";
    EXPECT_TRUE(std::filesystem::exists(tool)) << tool;
    ToolRun run;
    FILE* pipe = ::popen(("'" + tool.string() + "' " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) run.output.append(chunk.data(), got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

class SlotInfoTest : public SaveWorldTest {
protected:
    void SetUp() override {
        SaveWorldTest::SetUp();
        ASSERT_TRUE(platform::CreateUserFolders());
    }
};

TEST_F(SlotInfoTest, HelpPrintsTheUsage) {
    const ToolRun help = RunSlotInfo("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("usage: zorel_slotinfo <slot file>")) << help.output;
    const ToolRun none = RunSlotInfo("");
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(none.output.starts_with("usage:")) << none.output;
}

TEST_F(SlotInfoTest, ShowsThePlayersOfficerAndRefusesAHeaderThatNoLongerMatchesItsChecksum) {
    FillGame(game, 4);
    game.forces[3].colorId = 7;
    game.gundans[5].forceId = 3;
    game.cities[2].gundanId = 5;
    CBushou& officer = game.bushous[20];
    officer.state = 3;
    officer.gundanId = 5;
    officer.cityId = 2;
    officer.post = 8;
    game.player.bushouId = 20;
    ASSERT_TRUE(WriteSaveSlot(0, "seen"));
    std::string path;
    ASSERT_TRUE(SaveSlotPath(path, 0));

    const ToolRun good = RunSlotInfo(Quoted(path));
    EXPECT_EQ(good.status, 0) << good.output;
    EXPECT_NE(good.output.find("force            3 colour 7"), std::string::npos) << good.output;
    EXPECT_NE(good.output.find("officer          20 "), std::string::npos) << good.output;
    EXPECT_NE(good.output.find("city colours     -1 -1 7 -1"), std::string::npos) << good.output;

    // One byte of the comment changed in the file: the magic still restores, the sum does not.
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(path, bytes));
    bytes[30] = static_cast<char>(bytes[30] ^ 0x04);
    const std::string damaged = TestPath("damaged.zrl");
    ASSERT_TRUE(platform::WriteFileAtomically(damaged, bytes.data(), bytes.size()));
    const ToolRun bad = RunSlotInfo(Quoted(damaged));
    EXPECT_EQ(bad.status, 1) << bad.output;
    EXPECT_NE(bad.output.find("header checksum does not match"), std::string::npos) << bad.output;
}

}  // namespace
}  // namespace zorel::test
