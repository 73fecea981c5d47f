// The story events' manager: the script numbering over the three packs, the block loop with its
// jumps, ends and cuts, the checks a script passes at load, and the message arguments.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/field_operate.h"
#include "data/game.h"
#include "events/story/event_manager.h"
#include "events/story/event_state.h"
#include "tests/support/map_camera.h"
#include "text/message_manager.h"
#include "tools/databuild/command_pack_writer.h"

namespace {

using databuild::CommandScriptSource;
using Records = std::vector<std::vector<std::int32_t>>;

// Mark n = v: a record that leaves a trace in the lasting state.
std::vector<std::int32_t> Mark(int n, int v) { return {2270, n, v}; }

// A record is a command code followed by its arguments, and a block is a list of records:
// Script({{Mark(0, 1)}, {Mark(1, 1)}}) has two blocks of one record each.
CommandScriptSource Script(std::vector<Records> blocks) {
    CommandScriptSource s;
    s.headerWord = 7;
    s.blocks = std::move(blocks);
    return s;
}

// Scripts that each set mark 0 to their own item number plus the pack's tag.
std::vector<CommandScriptSource> TaggedScripts(int count, int tag) {
    std::vector<CommandScriptSource> out;
    // With tag 100, item 2 sets mark 0 to 102, so the mark alone tells which pack and which item
    // ran.
    for (int i = 0; i < count; ++i) out.push_back(Script({{Mark(0, tag + i)}}));
    return out;
}

// Cases load a pack, run a script by number and read the marks it left. Marks live in the game
// data, while the packs and the running script live in the manager, so both are reset around each
// case.
class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetGameData();
        // A script's camera move waits on the map camera: one that another case stepped last
        // would keep it waiting for frames that nothing here draws.
        zorel::test::ResetMapCamera();
        ResetEventManager();
        // Scripts are cut before their first record while the mode is kLoopLeave, so the mode has
        // to be set before a case starts one.
        StrategyLoopMode = kLoopRun;
    }
    void TearDown() override {
        ReleaseEventManager();
        StrategyLoopMode = kLoopPaused;
        zorel::test::ResetMapCamera();
        ResetGameData();
    }
    // One script as the whole first pack.
    static void OnlyScript(const CommandScriptSource& s) {
        // The first pack's numbers begin at 0, so the script loaded here is always started as
        // number 0.
        ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonPackA, databuild::WriteCommandPack({s})));
    }
    static std::vector<int> Marks(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(GetEventMark(i));
        return out;
    }
};

TEST_F(EventManagerTest, ScriptNumbersRunOverTheThreePacksInTurn) {
    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonPackA, databuild::WriteCommandPack(TaggedScripts(10, 0))));
    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonPackB, databuild::WriteCommandPack(TaggedScripts(5, 100))));
    ASSERT_TRUE(AdoptCommandPack(EventManager::kScenarioPack, databuild::WriteCommandPack(TaggedScripts(3, 200))));
    const EventContext& c = *GetEventContext();
    // Each base is the count of scripts in the packs before it: 0, then 10, then 10 + 5 = 15. The
    // three scenario scripts therefore end at number 17.
    EXPECT_EQ(c.bases, (std::array<std::uint32_t, 3>{0, 10, 15}));
    struct Case {
        int number;
        bool runs;
        int mark;
    };
    // Number 12 is item 12 - 10 = 2 of the second pack and sets 102; 17 is item 2 of the third and
    // sets 202. 18 and -1 lie just outside the range and must leave the mark alone.
    const Case cases[] = {{0, true, 0},    {9, true, 9},    {10, true, 100}, {12, true, 102},
                          {15, true, 200}, {17, true, 202}, {18, false, 77}, {-1, false, 77}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.number);
        // No script here writes 77, since the tags give 0 to 9, 100 to 104 and 200 to 202, so a
        // mark still at 77 proves that nothing ran.
        SetEventMark(0, 77);
        EXPECT_EQ(StartCommandScript(k.number), k.runs);
        EXPECT_EQ(GetEventMark(0), k.mark);
        EXPECT_EQ(GetEventContext()->running.headerWord, RunningScript::kNoScript) << "the header is dropped";
        EXPECT_EQ(GetCommandRunner()->running, 0);
    }
    // The scenario's pack leaves: its numbers run nothing.
    UnloadScenarioCommandScripts();
    EXPECT_FALSE(StartCommandScript(15));
}

TEST_F(EventManagerTest, BlocksRunInTurnAndJumpsChooseTheNext) {
    struct Case {
        const char* what;
        std::vector<Records> blocks;
        bool done;
        std::vector<int> marks;  // marks 0-3 after the run, from 0
    };
    // Record {10, n} jumps to block n. In the backward case {2290, 3, 2, 1} branches on mark 3: it
    // is 0 at first, so block 1 runs, sets marks 0 and 3 and jumps back; now mark 3 is 1 and block
    // 2 is chosen. Mark 1 stays 0 because no record in that script sets it.
    const Case cases[] = {
        {"blocks in turn", {{Mark(0, 1)}, {Mark(1, 1)}, {Mark(2, 1)}}, true, {1, 1, 1, 0}},
        {"a jump to a later block skips the ones between",
         {{Mark(0, 1), {10, 2}, Mark(3, 9)}, {Mark(1, 1)}, {Mark(2, 1)}},
         true,
         {1, 0, 1, 0}},
        {"a jump to the running block goes on with the next record",
         {{Mark(0, 1), {10, 0}, Mark(3, 1)}, {Mark(1, 1)}},
         true,
         {1, 1, 0, 1}},
        {"a jump past the count ends the script", {{Mark(0, 1), {10, 5}, Mark(3, 1)}, {Mark(1, 1)}}, true, {1, 0, 0, 0}},
        {"code 0 ends the script", {{Mark(0, 1), {0}, Mark(3, 1)}, {Mark(1, 1)}}, true, {1, 0, 0, 0}},
        {"a jump back runs the earlier block again from its first record",
         {{{2290, 3, 2, 1}}, {Mark(0, 1), Mark(3, 1), {10, 0}}, {Mark(2, 1)}},
         true,
         {1, 0, 1, 1}},
        {"no blocks", {}, true, {0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The marks belong to the game data, so resetting the manager alone would carry the marks
        // of one case into the next.
        ResetGameData();
        ResetEventManager();
        OnlyScript(Script(k.blocks));
        EXPECT_EQ(StartCommandScript(0), k.done);
        EXPECT_EQ(Marks(4), k.marks);
    }
}

TEST_F(EventManagerTest, AnEndOfBlockRecordEndsOnlyItsBlock) {
    // A block counting five records whose third is the end of the block: two commands run, then
    // the next block.
    OnlyScript(Script({{Mark(0, 1), Mark(1, 1), {99999}, Mark(2, 1), Mark(3, 1)}, {Mark(4, 1)}}));
    EXPECT_TRUE(StartCommandScript(0));
    EXPECT_EQ(Marks(5), (std::vector<int>{1, 1, 0, 0, 1}));
}

// Code 1370 stands for the value that is no command. Meeting it stops the whole script, not just
// the block, so mark 2 stays 0, yet the start still returns true as for a script that ran to its
// end.
TEST_F(EventManagerTest, AValueThatIsNoCommandEndsTheScriptThereOnEveryRunAndWritesNothing) {
    struct Case {
        const char* what;
        std::vector<Records> blocks;
        std::vector<int> marks;
    };
    const Case cases[] = {
        {"in the middle of a block", {{Mark(0, 1), {1370}, Mark(1, 1)}, {Mark(2, 1)}}, {1, 0, 0}},
        {"as the last record of a block", {{Mark(0, 1), {1370}}, {Mark(2, 1)}}, {1, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ResetGameData();
        ResetEventManager();
        OnlyScript(Script(k.blocks));
        // This is a copy, not a reference, because the comparison after the runs needs the bytes
        // as they were before them.
        const std::vector<std::uint8_t> before = GetEventManager()->packs[EventManager::kCommonPackA].image;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            // Clearing the marks makes the second run set them itself; otherwise those of the
            // first run would hide a script that had stopped working.
            for (int i = 0; i < 3; ++i) SetEventMark(i, 0);
            EXPECT_TRUE(StartCommandScript(0));
            EXPECT_EQ(Marks(3), k.marks);
        }
        EXPECT_EQ(GetEventManager()->packs[EventManager::kCommonPackA].image, before) << "the pack is left as loaded";
    }
}

TEST_F(EventManagerTest, LeavingPlayCutsTheRunShortAsIfItsBlocksWereDone) {
    OnlyScript(Script({{Mark(0, 1)}, {Mark(1, 1)}}));
    StrategyLoopMode = kLoopLeave;
    // False means cut short, unlike a script that reaches its end or code 0, which returns true.
    // The same script then runs from its first block once the mode is kLoopRun, so the cut leaves
    // nothing behind that blocks a later start.
    EXPECT_FALSE(StartCommandScript(0));
    EXPECT_EQ(Marks(2), (std::vector<int>{0, 0})) << "no record runs";
    EXPECT_EQ(GetCommandRunner()->running, 0);
    StrategyLoopMode = kLoopRun;
    EXPECT_TRUE(StartCommandScript(0));
    EXPECT_EQ(Marks(2), (std::vector<int>{1, 1}));
}

TEST_F(EventManagerTest, AStepLimitCutsAnEndlessLoopBetweenTwoRecords) {
    // Block 0 jumps to block 1 and block 1 back to block 0.
    OnlyScript(Script({{Mark(0, 1), {10, 1}}, {Mark(1, 1), {10, 0}}}));
    // The running script and the runner are filled in by hand so that RunEventCommands can be
    // called directly with a limit of 100; StartCommandScript is given just a number.
    EventManager& m = *GetEventManager();
    // The span only views the item's bytes, so the pack has to stay loaded until the run is over.
    const std::span<const std::uint8_t> item = CommandPackItem(m.packs[0], 0);
    m.context.running.bytes = item;
    m.context.running.blockCount = 2;
    // A script opens with four header words, 16 bytes, followed by one 4-byte offset for each
    // block, so with two blocks the records begin at byte 24.
    m.context.running.dataArea = 16 + 2 * 4;
    m.runner.script = &m.context.running;
    m.runner.blockCount = 2;
    EXPECT_FALSE(RunEventCommands(m.runner, m.context, 100));
    // The cut moves the current block to the block count, one past the last block, so the loop
    // finds no block left to run.
    EXPECT_EQ(m.runner.currentBlock, 2u);
    EXPECT_EQ(Marks(2), (std::vector<int>{1, 1}));
}

// The bytes of a script whose words are given.
std::vector<std::uint8_t> Words(std::initializer_list<std::uint32_t> words) {
    std::vector<std::uint8_t> out;
    // Words are written lowest byte first: 2270 is 0x8DE and becomes DE 08 00 00.
    for (const std::uint32_t w : words)
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(w >> (8 * b)));
    return out;
}

TEST_F(EventManagerTest, AScriptWhoseCountsOrOffsetsLeaveItDoesNotRun) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool runs;
        int mark;  // mark 0 after the run
    };
    // The fourth word is the block count, then comes one offset for each block, counted from the
    // end of that table, and at each offset a record count and the records. The whole script thus
    // reads as one block at offset 0 with one record, mark 0 = 5. A record count that is too high
    // does no harm when an end of block or an unknown code comes first, because the check of the
    // block stops there.
    const Case cases[] = {
        {"a whole script", Words({0, 0, 0, 1, 0, 1, 2270, 0, 5}), true, 5},
        {"shorter than its header", Words({0, 0, 0}), false, 0},
        {"more blocks than its table holds", Words({0, 0, 0, 9, 0}), false, 0},
        {"a block offset outside the script", Words({0, 0, 0, 1, 400}), false, 0},
        {"a record count past the script's end", Words({0, 0, 0, 1, 0, 2, 2270, 0, 5}), false, 0},
        {"a record cut short", Words({0, 0, 0, 1, 0, 1, 2270, 0}), false, 0},
        {"records after an end of block are not looked at", Words({0, 0, 0, 1, 0, 3, 2270, 0, 5, 99999}), true, 5},
        {"a value that is no command ends the check of its block", Words({0, 0, 0, 1, 0, 3, 2270, 0, 5, 1370}), true, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ResetGameData();
        ResetEventManager();
        // The case's script between two whole ones: they run whatever the case is.
        const std::vector<std::uint8_t> whole = Words({0, 0, 0, 1, 0, 1, 2270, 1, 6});
        // The items go in as raw bytes, so the bad counts and offsets reach the loader exactly as
        // written.
        ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonPackA, databuild::WriteCommandPackItems({whole, k.bytes, whole})));
        EXPECT_EQ(StartCommandScript(1), k.runs);
        EXPECT_EQ(GetEventMark(0), k.mark);
        EXPECT_TRUE(StartCommandScript(2));
        EXPECT_EQ(GetEventMark(1), 6);
    }
}

TEST_F(EventManagerTest, APackWhoseIndexLeavesItCountsAsNoScripts) {
    std::vector<std::uint8_t> pack = databuild::WriteCommandPack(TaggedScripts(2, 0));
    // Each of the two scripts takes 36 bytes: header 16, offset 4, record count 4 and record 12. A
    // size of at least 255 therefore reaches past the end of the pack.
    pack[8] = 0xFF;  // the first item's size
    EXPECT_FALSE(AdoptCommandPack(EventManager::kCommonPackA, pack));
    // The pack is refused as a whole: the second item is not kept either, and no number is given
    // out for it.
    EXPECT_EQ(GetEventContext()->countA, 0u);
    EXPECT_FALSE(StartCommandScript(0));
}

TEST_F(EventManagerTest, AMessageStringIsPassedOnCutBeforeACharacterThatWouldNotFitWhole) {
    EventContext& c = *GetEventContext();
    // 126 single bytes, then a two-byte character across the 127-byte limit.
    std::string text(126, 'a');
    // The character takes bytes 126 and 127, counted from 0, and a text of 127 bytes has room for
    // just its first half, so the text is cut to 126.
    text += "\xA4\x40";
    text += std::string(40, 'b');
    // The slot is filled to its last byte with no terminator, so the copy must find its own end.
    // The source has 126 + 2 + 40 = 168 bytes, and kArgString must not exceed that.
    std::memcpy(c.argStrings[0].data(), text.data(), EventContext::kArgString);
    const std::string plain(127, 'c');
    std::memcpy(c.argStrings[1].data(), plain.data(), plain.size());
    c.argNumbers[2] = 42;
    // References are checked against the limit of their kind as they are passed on: 1299 goes
    // through, while 1300 arrives as -1.
    c.argReferences[0][3] = 1299;  // officers below 1300
    c.argReferences[0][4] = 1300;
    c.argReferences[8][5] = 2499;  // places below 2500
    CopyEventMessageArgs(c);
    const CMessageManager& mm = GetMessageManager();
    EXPECT_EQ(std::string(mm.StringArg(0)), std::string(126, 'a'));
    EXPECT_EQ(std::string(mm.StringArg(1)), plain);
    EXPECT_EQ(mm.NumberArg(2), 42);
    EXPECT_EQ(mm.ReferenceArg(MessageArgKind::Bushou, 3), 1299);
    EXPECT_EQ(mm.ReferenceArg(MessageArgKind::Bushou, 4), -1);
    EXPECT_EQ(mm.ReferenceArg(MessageArgKind::Place, 5), 2499);
    // The message manager is shared and is not part of the event manager, so the arguments are
    // cleared here rather than left for later tests.
    GetMessageManager().ClearArgs();
}

TEST_F(EventManagerTest, PrepareAndFinishClearWhatLastsOneEvent) {
    EventContext& c = *GetEventContext();
    c.officerSlots[0] = 5;
    c.variables[63] = 9;
    c.flags = 3;
    c.flags2 = EventContext::kSkipBit;
    // Two of the six entries are set, which gives the count of 2 below.
    c.sceneSounds = {0, 0, 0, 0, 1, 1};
    EXPECT_EQ(CountHeldSceneSounds(c), 2);
    c.forceList = {1, 2};
    c.argNumbers[0] = 4;
    PrepareEventContext(c);
    EXPECT_EQ(c.variables[63], 0);
    EXPECT_EQ(c.flags | c.flags2, 0u);
    EXPECT_EQ(CountHeldSceneSounds(c), 0);
    EXPECT_TRUE(c.forceList.empty());
    EXPECT_EQ(c.argNumbers[0], -1);
    EXPECT_EQ(c.officerSlots[0], 5) << "the officer slots last from event to event";
    // Prepare has just emptied these two, so they are filled again to show what the finish clears
    // and what it leaves.
    c.argNumbers[0] = 4;
    c.variables[1] = 2;
    FinishEventContext(c);
    EXPECT_EQ(c.variables[1], 0);
    EXPECT_EQ(c.argNumbers[0], 4) << "the finish leaves the message arguments";
    // Only the full reset empties the officer slots, to -1; preparing a context for the next event
    // keeps them.
    ResetEventContext(c);
    EXPECT_EQ(c.officerSlots[0], -1);
}

}  // namespace
