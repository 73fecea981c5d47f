// The command packs' source: what it builds, the errors it refuses, and the demo's packs as the
// game takes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/story/event_manager.h"
#include "platform/file.h"
#include "tests/support/demo_folder.h"
#include "tools/databuild/command_pack_writer.h"

namespace {

// Reading a source starts at the number after "first", so scripts[0] is script 5 and scripts[1] is
// script 6. "count 4" fixes the length: scripts 7 and 8 are never written in the source and still
// come out, which is why four are expected.
TEST(EventCommandPackTest, TheSourceBuildsScriptsNamedByTheGamesNumbers) {
    const std::string source =
        "first 5\n"
        "script 6 header 9   # script 5 stays empty\n"
        "block start\n"
        "2290 0 @done @later\n"
        "block later\n"
        "2270 0 1\n"
        "block done\n"
        "99999\n"
        "count 4\n";
    std::vector<databuild::CommandScriptSource> scripts;
    std::string error;
    ASSERT_TRUE(databuild::CompileCommandPackSource(source, &scripts, &error)) << error;
    ASSERT_EQ(scripts.size(), 4u);
    EXPECT_TRUE(scripts[0].blocks.empty());
    EXPECT_EQ(scripts[1].headerWord, 9u);
    ASSERT_EQ(scripts[1].blocks.size(), 3u);
    // A block label becomes the block's place in its script. With start 0, later 1 and done 2,
    // "@done @later" turns into 2, 1; both labels are used before their blocks are given, so they
    // can't be resolved while the record is being read.
    EXPECT_EQ(scripts[1].blocks[0][0], (std::vector<std::int32_t>{2290, 0, 2, 1}));
    // Scripts without blocks go through the check too, so an empty one must also be written in a
    // form that passes.
    for (const auto& s : scripts) EXPECT_TRUE(CheckCommandScript(databuild::WriteCommandScript(s)));
}

TEST(EventCommandPackTest, TheSourceRefusesWhatCouldNotRun) {
    struct Case {
        const char* what;
        const char* source;
        const char* error;
    };
    const Case cases[] = {
        {"an operand too few", "script 0\nblock a\n2270 0\n", "line 3: code 2270 takes 2 operands, not 1"},
        {"an operand too many", "script 0\nblock a\n0 1\n", "line 3: code 0 takes 0 operands, not 1"},
        {"no command", "script 0\nblock a\n1370\n", "line 3: no command has the code 1370"},
        {"a block never named", "script 0\nblock a\n10 @b\n", "line 3: no block named b"},
        {"a jump to its own block", "script 0\nblock a\n2270 0 1\nblock b\n10 @b\n",
         "line 5: a jump to its own block b only goes on with the next record"},
        {"a block named twice", "script 0\nblock a\nblock a\n", "line 3: block a given twice"},
        {"a record outside a block", "script 0\n0\n", "line 2: a record outside a block"},
        {"numbers going back", "script 3\nblock a\nscript 2\n", "line 3: script numbers ascend from the first"},
        {"not a number", "script 0\nblock a\n10 x\n", "line 3: not a number: x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<databuild::CommandScriptSource> scripts;
        std::string error;
        EXPECT_FALSE(databuild::CompileCommandPackSource(c.source, &scripts, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(EventCommandPackTest, TheDemosPacksCheckAndNumberTheirScriptsAsTheGameStartsThem) {
    const char* const sources[] = {"events/common_a.txt", "events/common_b.txt", "events/scenario_0.txt",
                                   "events/scenario_1.txt"};
    ResetEventManager();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(sources[i]);
        std::string text;
        ASSERT_TRUE(platform::ReadWholeFile(zorel::test::DemoFolder() + "/" + sources[i], text));
        std::vector<databuild::CommandScriptSource> scripts;
        std::string error;
        ASSERT_TRUE(databuild::CompileCommandPackSource(text, &scripts, &error)) << error;
        const std::vector<std::uint8_t> pack = databuild::WriteCommandPack(scripts);
        // The pack number is the loop index, so the order of the sources decides which pack each
        // file fills.
        ASSERT_TRUE(AdoptCommandPack(i, pack));
        for (const std::uint8_t ok : GetEventManager()->packs[static_cast<std::size_t>(i)].scriptOk) EXPECT_EQ(ok, 1);
    }
    const EventContext& c = *GetEventContext();
    // The counts come from the live context, so they are read before the manager is released. They
    // imply 236 scripts in the second pack: 300 + 236 = 536.
    EXPECT_EQ(c.countA, 300u) << "the second pack starts at 300";
    EXPECT_EQ(c.countA + c.countB, 536u) << "the scenario packs start at 536";
    ReleaseEventManager();
}

}  // namespace
