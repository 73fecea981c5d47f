// The event runner: packs indexed into slot tables and priority lists, the checks that walk the
// lists, the run of a started entry and the re-arming of events; the pack builder's errors and the
// checks that keep a bad set out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/archive.h"
#include "data/game.h"
#include "data/player.h"
#include "events/story/event_manager.h"
#include "events/story/event_records.h"
#include "events/story/event_runner.h"
#include "events/story/event_state.h"
#include "events/story/two_d_scene.h"
#include "tests/events/event_desk.h"
#include "tools/databuild/command_pack_writer.h"
#include "tools/databuild/event_pack_writer.h"

namespace zorel::test {
namespace {

// An entry that always holds at timing T and raises value 0 by one.
std::string AlwaysEntry(const std::string& name, int priority, int timing = 0, const std::string& extra = "") {
    // The first list holds when the check's timing equals `timing`, the second holds outright; an
    // entry without a second list would never start. `extra` goes after the first action and needs
    // whole lines. Value 0 is shared by all such entries, so it counts their runs together.
    return "entry " + name + " priority " + std::to_string(priority) + "\nif 1 1457 0 " + std::to_string(timing) +
           "\nif 2 679 1 0 0 0\ndo 10 0 1 1\n" + extra;
}

using EventRunnerTest = EventWorldTest;

TEST_F(EventRunnerTest, EqualPrioritiesKeepTheirOrderAndAHigherOneGoesFirst) {
    Load("set 1\n" + AlwaysEntry("a", 5) + AlwaysEntry("b", 5) + AlwaysEntry("c", 9));
    const EventRunner& r = *GetEventRunner();
    std::vector<int> order;
    // Ids follow the source, so a, b and c are 0, 1 and 2. c goes first with 9; a and b tie at 5
    // and must stay in source order, which an unstable sort would not promise.
    for (const EventScriptEntry* e : r.lists[0].entries) order.push_back(e->EventId());
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1}));
}

TEST_F(EventRunnerTest, IdsRunSlotAfterSlotAndForeignSlotsAreIgnored) {
    // The common pack's slot 1 set and the scenario pack's slot 0 set count for nothing.
    Load("set 1\n" + AlwaysEntry("s1", 1) + "set 3\n" + AlwaysEntry("s3a", 1) + AlwaysEntry("s3b", 1) + "set 0\n" +
             AlwaysEntry("foreign", 1),
         "set 0\n" + AlwaysEntry("c0", 1) + "set 1\n" + AlwaysEntry("foreign", 1) + "set 2\n" + AlwaysEntry("c2", 1));
    const EventRunner& r = *GetEventRunner();
    EXPECT_EQ(r.setsLoaded, 4);
    // The common pack gives slots 1 and 3 here, the scenario pack 0 and 2. A base is the sum of
    // the sizes before it: 0, 1, 2, 3, then 5 for the empty slot 4. An id is base plus index, so
    // the second entry of slot 3 is 3 + 1 = 4.
    const std::array<std::size_t, 5> sizes{1, 1, 1, 2, 0};
    const std::array<int, 5> bases{0, 1, 2, 3, 5};
    for (std::size_t s = 0; s < 5; ++s) {
        EXPECT_EQ(r.tables[s].size(), sizes[s]) << s;
        EXPECT_EQ(r.slots[s].idBase, bases[s]) << s;
    }
    EXPECT_EQ(r.tables[3][1].EventId(), 4);
}

TEST_F(EventRunnerTest, ALoadedGamesOccurredEntriesAreInNoListAndADormantOneIsNeverEvaluated) {
    // Ids count a as 0, seen as 1 and sleeper as 2. The bit has to be set before the load, since
    // that is when occurred entries are kept out of the lists.
    MarkEventOccurred(1);
    Load("set 1\n" + AlwaysEntry("a", 1) + AlwaysEntry("seen", 1) + "entry sleeper kind 28\nif 1 1457 0 0\nif 2 679 1 0 0 0\ndo 10 1 1 1\n");
    const EventRunner& r = *GetEventRunner();
    EXPECT_EQ(r.tables[1].size(), 3u) << "the entry stays in its table";
    EXPECT_EQ(r.lists[0].entries.size(), 1u);
    EXPECT_EQ(r.lists[2].entries.size(), 1u) << "the dormant list";
    EXPECT_TRUE(CheckEvents(0, false));
    EXPECT_EQ(Fired(), (std::vector<int>{0}));
    EXPECT_EQ(GetEventValue(1), 0) << "the dormant entry did not run";
}

TEST_F(EventRunnerTest, AScenarioWithoutAPackLoadsNothing) {
    GetGameData().state.scenarioNo = 20;
    EXPECT_FALSE(LoadEventScripts());
    EXPECT_TRUE(GetEventRunner()->lists[0].entries.empty());
    EXPECT_FALSE(CheckEvents(0, false));
}

using EventCheckTest = EventWorldTest;

TEST_F(EventCheckTest, HoldingEntriesRunHighestFirstAndTheStopFlagKeepsTheSecondForLater) {
    Load("set 1\n" + AlwaysEntry("low", 1, 19) + AlwaysEntry("high", 7, 19));
    // With the stop flag the check ends after the first event that runs, so high (id 1) takes this
    // check and low the next.
    EXPECT_TRUE(CheckEvents(19, true));
    EXPECT_EQ(Fired(), (std::vector<int>{1}));
    EXPECT_TRUE(CheckEvents(19, true));
    EXPECT_EQ(Fired(), (std::vector<int>{0}));

    // Occurred bits outlive a new load. Without clearing them, both entries would be left out of
    // the lists and the next check would run nothing.
    ClearEventOccurred(0);
    ClearEventOccurred(1);
    Load("set 1\n" + AlwaysEntry("low", 1) + AlwaysEntry("high", 7));
    EXPECT_TRUE(CheckEvents(0, false));
    EXPECT_EQ(Fired(), (std::vector<int>{1, 0}));
    EXPECT_FALSE(CheckEvents(0, false)) << "both left the list";
}

TEST_F(EventCheckTest, ALaterEntrySeesTheOccurredBitSetBeforeTheFirstsActionsRan) {
    // b tests that a has occurred; a's own action tests it too (condition 40 in a command).
    Load("set 1\n" + AlwaysEntry("a", 9) + "entry b priority 1\nif 1 40 0 @a 1\nif 2 679 1 0 0 0\ndo 20 2 7\n");
    // a goes first with priority 9 and its bit is set as it starts. b is evaluated afterwards in
    // the same check, so its condition 40 on a already holds and its action puts 7 in mark 2.
    EXPECT_TRUE(CheckEvents(0, false));
    EXPECT_EQ(Fired(), (std::vector<int>{0, 1}));
    EXPECT_EQ(GetEventMark(2), 7);
}

TEST_F(EventCheckTest, ASelfReArmRunsAtTheNextCheckNotThisOne) {
    Load("set 1\n" + AlwaysEntry("again", 1, 0, "do 30 @again\n"));
    EXPECT_TRUE(CheckEvents(0, false));
    // The action asks for the re-arm while the event still runs, but it takes effect when the
    // check ends. Done at once, the entry could hold again in the same check.
    EXPECT_EQ(Fired(), (std::vector<int>{0}));
    EXPECT_TRUE(IsEventOccurred(0) == false) << "re-armed at the check's end";
    EXPECT_TRUE(CheckEvents(0, false));
    EXPECT_EQ(GetEventValue(0), 2);
}

TEST_F(EventCheckTest, ACheckWhileAnEventRunsIsRefused) {
    Load("set 1\n" + AlwaysEntry("a", 1));
    HoldEventRunning(true);
    EXPECT_FALSE(CheckEvents(0, false));
    EXPECT_FALSE(PushEventCheck(false));
    HoldEventRunning(false);
    EXPECT_TRUE(Fired().empty());
    EXPECT_TRUE(CheckEvents(0, false));
}

TEST_F(EventCheckTest, AnEventRunsItsCommandScriptAndTheRunningTestHoldsMeanwhile) {
    // Script 0 of the common pack: its observer sees the event running and a nested check refused.
    databuild::CommandScriptSource script;
    script.blocks = {{{2270, 4, 1}}};
    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonPackA, databuild::WriteCommandPack({script})));
    // Both start at the opposite of what is expected, so the test fails if the observer is never
    // called.
    bool running = false;
    bool nested = true;
    SetCommandScriptObserver([&](int) {
        running = IsStoryEventRunning();
        nested = CheckEvents(0, false);
    });
    Load("set 1\nentry a\nif 1 1457 0 0\nif 2 679 1 0 0 0\ndo 1600 0\n");
    EXPECT_TRUE(CheckEvents(0, false));
    // The observer refers to this test's locals and must not outlast them.
    SetCommandScriptObserver(nullptr);
    EXPECT_TRUE(running);
    EXPECT_FALSE(nested);
    EXPECT_FALSE(IsStoryEventRunning());
}

// The scenes' auto mode lasts across the scenes of one event only: the run switches it off before
// the event's first action and again after its last.
TEST_F(EventCheckTest, TheScenesAutoModeIsSwitchedOffAsAnEventStartsAndEnds) {
    databuild::CommandScriptSource script;
    script.blocks = {{{2270, 4, 1}}};
    ASSERT_TRUE(AdoptCommandPack(EventManager::kCommonPackA, databuild::WriteCommandPack({script})));
    bool autoAtStart = true;
    SetCommandScriptObserver([&](int) {
        autoAtStart = Is2DSceneAutoMode();
        // The player switches it on in one of the event's scenes.
        Set2DSceneAutoMode(true);
    });
    Load("set 1\nentry a\nif 1 1457 0 0\nif 2 679 1 0 0 0\ndo 1600 0\n");
    // The mode is on here, off when the observer reads it, on again by the observer and off after
    // the last action. Without the observer's own switch the final check would not test the end of
    // the event.
    Set2DSceneAutoMode(true);
    EXPECT_TRUE(CheckEvents(0, false));
    SetCommandScriptObserver(nullptr);
    EXPECT_FALSE(autoAtStart) << "a mode left on before the event";
    EXPECT_FALSE(Is2DSceneAutoMode()) << "the mode outlived its event";
}

TEST_F(EventCheckTest, TheThirdListChoosesTheFirstActionList) {
    // The third list does not decide whether an event runs, only which actions: false takes the do
    // list (a puts 2 in mark 1), true takes the instead list (b puts 1 in mark 3). c lacks its
    // second list, so mark 4 stays 0.
    Load("set 1\nentry a\nif 1 1457 0 0\nif 2 679 1 0 0 0\nif 3 30 0 5\ninstead 20 1 1\ndo 20 1 2\n"
         "entry b\nif 1 1457 0 0\nif 2 679 1 0 0 0\nif 3 679 1 0 0 0\ninstead 20 3 1\ndo 20 3 2\n"
         "entry c\nif 1 1457 0 0\ndo 20 4 9\n");
    EXPECT_TRUE(CheckEvents(0, false));
    EXPECT_EQ(GetEventMark(1), 2) << "third list false";
    EXPECT_EQ(GetEventMark(3), 1) << "third list true";
    EXPECT_EQ(GetEventMark(4), 0) << "no second list: never starts";
}

TEST_F(EventCheckTest, ThirtyTwoFramesAtMostArePushed) {
    Load("set 1\n" + AlwaysEntry("a", 1, 5));
    for (int n = 0; n < 40; ++n) (void)PushEventCheck(false);
    EXPECT_EQ(GetEventRunner()->frameCount, kEventCheckFrames);
    // The entry waits for timing 5, so timing 0 finds nothing and the result is false, yet all the
    // pushed frames are used up.
    EXPECT_FALSE(RunEventChecks(0));
    EXPECT_EQ(GetEventRunner()->frameCount, 0);
}

TEST_F(EventCheckTest, AnUnknownActionEndsItsListAndTheEventStillFinishes) {
    std::vector<databuild::EventSetSource> sets;
    std::string error;
    ASSERT_TRUE(databuild::CompileEventPackSource(
        "set 1\nentry a\nif 1 1457 0 0\nif 2 679 1 0 0 0\ndo 20 0 1\ndo 20 1 1\ndo 20 2 1\n", &sets, &error));
    // The builder refuses an unknown code, so it is put in after compiling: the second action of
    // the do list, list 1, becomes 4321. Load takes source text and could not carry it, hence the
    // runner set up by hand: created, given the pack, then indexed.
    sets[0].entries[0].actions[1][1] = {4321, 1, 1};
    DestroyEventRunner();
    ASSERT_TRUE(CreateEventRunner());
    ASSERT_TRUE(AdoptEventPack(true, databuild::WriteEventScriptPack(sets)));
    IndexEventScripts();
    EXPECT_TRUE(CheckEvents(0, false));
    EXPECT_EQ(GetEventMark(0), 1);
    EXPECT_EQ(GetEventMark(2), 0);
    EXPECT_FALSE(CheckEvents(0, false)) << "finished and gone";
}

TEST_F(EventCheckTest, ADamagedActionCountEndsWithItsLastAction) {
    std::vector<databuild::EventSetSource> sets;
    std::string error;
    ASSERT_TRUE(databuild::CompileEventPackSource("set 1\nentry a\nif 1 1457 0 0\nif 2 679 1 0 0 0\ndo 20 0 1\n", &sets, &error));
    DestroyEventRunner();
    ASSERT_TRUE(CreateEventRunner());
    ASSERT_TRUE(AdoptEventPack(true, databuild::WriteEventScriptPack(sets)));
    IndexEventScripts();
    // The count says billions; the list itself ends after its one action.
    for (auto& table : GetEventRunner()->tables)
        for (EventScriptEntry& e : table) e.actionCounts = {0xFFFFFFFFu, 0xFFFFFFFFu};
    // The counts are changed in the tables after indexing because the load check turns away a
    // count its list cannot hold. The run itself must therefore stop at the end of the stored
    // actions as well.
    EXPECT_TRUE(CheckEvents(0, false));
    EXPECT_EQ(GetEventMark(0), 1);
    EXPECT_FALSE(IsStoryEventRunning());
}

TEST_F(EventCheckTest, AfterALoadOccurredEventsStayAwayAndReArmedOnesComeBack) {
    const std::string pack = "set 1\n" + AlwaysEntry("once", 1) + AlwaysEntry("again", 1, 0, "do 30 @again\n");
    Load(pack);
    EXPECT_TRUE(CheckEvents(0, false));
    EXPECT_EQ(Fired(), (std::vector<int>{0, 1}));
    // The story state through its save body, as a load gives it back.
    std::vector<std::uint8_t> bytes(1024);
    CArchive out;
    ASSERT_TRUE(out.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    ASSERT_TRUE(GetGameData().scenarioFlow.Serialize(out));
    GetGameData().scenarioFlow.Clear();
    CArchive in;
    // The reader is given just the length written, not the whole buffer, so it has no spare zeros
    // to read on into.
    ASSERT_TRUE(in.Open(ArchiveMode::Read, static_cast<std::uint32_t>(out.Position()), bytes.data()));
    ASSERT_TRUE(GetGameData().scenarioFlow.Serialize(in));
    Load(pack);
    EXPECT_TRUE(CheckEvents(0, false));
    // once (0) was saved with its bit set and stays out of the lists; again (1) was re-armed at
    // the end of its check, before the save, so it alone runs.
    EXPECT_EQ(Fired(), (std::vector<int>{1}));
}

TEST_F(EventCheckTest, TheRequestFlagRoundTripsThroughThePlayersBody) {
    GetGameData().player.requestFlag = 9;
    std::vector<std::uint8_t> bytes(1u << 16);
    CArchive out;
    ASSERT_TRUE(out.Open(ArchiveMode::Write, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
    ASSERT_TRUE(GetGameData().player.Serialize(out));
    GetGameData().player.requestFlag = 0;
    CArchive in;
    ASSERT_TRUE(in.Open(ArchiveMode::Read, static_cast<std::uint32_t>(out.Position()), bytes.data()));
    ASSERT_TRUE(GetGameData().player.Serialize(in));
    EXPECT_EQ(GetGameData().player.requestFlag, 9);
}

// ---- the set checks and the builder ----

TEST(EventRunnerSetCheck, ABadSetIsRejectedAtLoad) {
    std::vector<databuild::EventSetSource> sets;
    std::string error;
    ASSERT_TRUE(databuild::CompileEventPackSource(
        "set 1\nentry a\nif 1 99997 0 {\n  1580 0 60\n  1693 0\n}\nif 2 679 1 0 0 0\ndo 20 0 1\n", &sets, &error))
        << error;
    const std::vector<std::uint8_t> good = databuild::WriteEventScriptSet(sets[0]);
    ASSERT_TRUE(CheckEventScriptSet(good));
    const auto word = [](std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // The count is at byte 16 and the single offset at 20, which puts the entry at 24; a second
    // entry would add an offset and move it to 28.
    const std::size_t entry = 24;  // the one entry after the header and its offset
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"the entry count", 16, 9},
        {"the entry offset", 20, static_cast<std::uint32_t>(good.size() - 8)},
        {"the first condition list", entry + 16, static_cast<std::uint32_t>(good.size() - 4)},
        {"the group's body size", entry + 44 + 12, 1000},
        {"the action count", entry + 28, 0},
        {"the action count", entry + 36, 50},
        {"the magic", 0, 0x41424344},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = good;
        word(bad, c.at, c.value);
        // A case spoils one word of a fresh copy. Only the count at entry + 28 may become 0, as a
        // list without actions is allowed; the other six are refused, such as an entry offset 8
        // bytes before the end, where an entry does not fit.
        EXPECT_EQ(CheckEventScriptSet(bad), c.at == entry + 28) << c.what;
    }
    // Groups nested 17 deep.
    databuild::EventConditionSource deep;
    deep.group = true;
    deep.words = {99998, 0};
    // Each turn puts the group built so far inside a new one, so 17 turns leave 18 groups, one
    // within another.
    for (int n = 0; n < 17; ++n) {
        databuild::EventConditionSource outer;
        outer.group = true;
        outer.words = {99998, 0};
        outer.body.push_back(deep);
        deep = outer;
    }
    databuild::EventSetSource set{1, {}};
    set.entries.emplace_back();
    set.entries[0].conditions[0] = {deep};
    EXPECT_FALSE(CheckEventScriptSet(databuild::WriteEventScriptSet(set)));
}

TEST(EventRunnerBuilder, TheBuilderRefusesWhatTheGameCouldNotRead) {
    const struct {
        const char* source;
        const char* why;
    } cases[] = {
        {"entry a\n", "before the first set"},
        {"set 5\n", "set <slot 0-4>"},
        {"set 1\nentry a\nentry a\n", "given twice"},
        {"set 1\nentry a\nif 1 30 0\n", "takes 1 operands"},
        {"set 1\nentry a\nif 1 31 0 1\n", "no condition has the code 31"},
        {"set 1\nentry a\ndo 12345\n", "no entry action"},
        {"set 1\nentry a\ndo 30 @b\n", "no entry named b"},
        {"set 1\nentry a\nif 1 99997 0 {\n", "still open at the end"},
        {"set 1\nentry a\nif 1 99997 0\n", "opens its body with {"},
        {"set 1\nentry a\nif 1 30 0 1 {\n", "only a group"},
        {"set 1\nentry a\n}\n", "closes no group"},
        {"set 1\nentry a\n1457 0 0\n", "outside a list"},
    };
    for (const auto& c : cases) {
        std::vector<databuild::EventSetSource> sets;
        std::string error;
        EXPECT_FALSE(databuild::CompileEventPackSource(c.source, &sets, &error)) << c.source;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.source << " gave " << error;
    }
    std::string deep = "set 1\nentry a\nif 1 99998 0 {\n";
    // With the first group this opens 17 and closes none. The error must still be about the depth
    // and not the open groups, so the depth has to be tested before the end of the source is
    // reached.
    for (int n = 0; n < 16; ++n) deep += "99998 0 {\n";
    std::vector<databuild::EventSetSource> sets;
    std::string error;
    EXPECT_FALSE(databuild::CompileEventPackSource(deep, &sets, &error));
    EXPECT_NE(error.find("16 deep"), std::string::npos) << error;
}

}  // namespace
}  // namespace zorel::test
