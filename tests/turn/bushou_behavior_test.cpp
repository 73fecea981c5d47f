// The scheduled actions' daily walks: when an action is due, what a handler that makes or ends
// actions during the walk does to it, and how an action ends, even one whose links disagree.
#include "turn/bushou_behavior.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/bushou_behavior.h"
#include "data/game.h"
#include "tests/rules/test_world.h"

namespace {

using zorel::test::TestWorld;
using zorel::test::World;
using zorel::test::WorldIsConsistent;

// Kind 0 is the table slot most tests here swap a handler into.
constexpr int kMarket = 0;
constexpr int kLesson = 21;

// Swaps one table entry for the test and puts it back.
class HandlerSwap {
public:
    // The old handler is saved through kind_, which works because members are initialised in
    // declaration order: kind_ stands before old_. Moving old_ up would index the table with an
    // unset value.
    HandlerSwap(std::array<BushouBehaviorHandler, 50>& table, int kind, BushouBehaviorHandler handler)
        : table_(table), kind_(static_cast<std::size_t>(kind)), old_(table[kind_]) {
        table_[kind_] = handler;
    }
    // Restoring in the destructor keeps the shared table right for later tests even when an ASSERT
    // leaves the test early.
    ~HandlerSwap() { table_[kind_] = old_; }
    // A copy would write the old handler back a second time, perhaps over a newer swap, so copying
    // is shut off.
    HandlerSwap(const HandlerSwap&) = delete;
    HandlerSwap& operator=(const HandlerSwap&) = delete;

private:
    std::array<BushouBehaviorHandler, 50>& table_;
    std::size_t kind_;
    BushouBehaviorHandler old_;
};

// Ids of the finished records in the order their handlers ran. It is a global because a handler is
// given nothing but its context.
std::vector<int> g_finished;
// Made by the handler of record 500, once: (record, due day).
std::vector<std::pair<int, int>> g_toMake;

int IdOf(const SBushouBehaviorContext& context) { return context.record->id; }

// The id is noted before the action is ended, so the log does not depend on what ending leaves in
// the context.
void RecordingDue(SBushouBehaviorContext& context) {
    g_finished.push_back(IdOf(context));
    EndCurrentBushouBehavior(context);
}

class BushouBehaviorTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.BuildStandardScenario();
        g_finished.clear();
        g_toMake.clear();
    }
    // Each test must leave officers and actions agreeing with each other, which is why the tests
    // below undo the damage they make by hand.
    void TearDown() override { EXPECT_TRUE(WorldIsConsistent(world.Game())); }
    // A record is free when its kind is 50 or more; there is no separate flag. A kind of 200
    // therefore counts as free too.
    bool InUse(int record) { return world.Game().bushouBehaviors[static_cast<std::size_t>(record)].kind < 50; }

    TestWorld world;
};

TEST_F(BushouBehaviorTest, TheDueDispatchFinishesWhatIsDueInIdOrder) {
    HandlerSwap due(g_BushouBehaviorDueHandlers, kMarket, &RecordingDue);
    struct Case {
        int today;
        int due;
        bool finished;
    };
    // The pairs are today and due day: one day early, on the day, four days late, and both ends of
    // the 16-bit day count. An overdue action is still finished, so a skipped day loses nothing.
    const Case cases[] = {{4, 5, false}, {5, 5, true}, {9, 5, true}, {0, 0, true}, {65535, 65535, true}, {65534, 65535, false}};
    for (const Case& c : cases) {
        g_finished.clear();
        world.AddAction(7, kMarket, 0, c.due, {World::kLi});
        world.Game().state.dayCount = static_cast<std::uint16_t>(c.today);
        RunDueRecordHandlers();
        EXPECT_EQ(!InUse(7), c.finished) << "day " << c.today << ", due " << c.due;
        EXPECT_EQ(g_finished.size(), c.finished ? 1u : 0u);
        // The action that was not due is ended by hand, so that record 7 and its officer are free
        // for the next case.
        if (InUse(7)) EndBushouBehavior(7);
    }
    // Record 9 is made before record 2, so the expected order 2, 9 can only come from the record
    // numbers and not from the order of making.
    world.AddAction(9, kMarket, 0, 3, {World::kLi});
    world.AddAction(2, kMarket, 0, 3, {World::kXun});
    world.Game().state.dayCount = 3;
    g_finished.clear();
    RunDueRecordHandlers();
    EXPECT_EQ(g_finished, (std::vector<int>{2, 9}));
    EXPECT_EQ(world.Officer(World::kLi).behaviorId, -1);
}

// Finishes its own action, then fills the records of g_toMake directly, without participants. The
// list is emptied afterwards because a new record of the same kind runs this handler too and would
// make them all again.
void MakingDue(SBushouBehaviorContext& context) {
    g_finished.push_back(IdOf(context));
    EndCurrentBushouBehavior(context);
    for (auto [record, dueDay] : g_toMake) {
        CBushouBehavior& made = GetGameData().bushouBehaviors[static_cast<std::size_t>(record)];
        made.kind = kMarket;
        made.dueDay = static_cast<std::uint16_t>(dueDay);
    }
    g_toMake.clear();
}

TEST_F(BushouBehaviorTest, AnActionMadeDuringTheWalkFinishesWhenTheWalkReachesIt) {
    HandlerSwap due(g_BushouBehaviorDueHandlers, kMarket, &MakingDue);
    world.Game().state.dayCount = 10;
    // MakingDue sets only the kind and the due day, so the ids that the log reads are put in
    // beforehand.
    for (int record : {100, 900, 901}) world.Game().bushouBehaviors[static_cast<std::size_t>(record)].id =
        static_cast<std::uint16_t>(record);
    world.AddAction(500, kMarket, 0, 10, {World::kLi});
    // Above the current record and due today: finished in this walk; below it: the next day;
    // above but due tomorrow: waits.
    g_toMake = {{900, 10}, {100, 10}, {901, 11}};
    // On day 10 the walk reaches 500, which makes the other three. Record 100 lies behind the
    // walk, 900 lies ahead and is due, and 901 lies ahead but is due on day 11.
    RunDueRecordHandlers();
    EXPECT_EQ(g_finished, (std::vector<int>{500, 900}));
    EXPECT_TRUE(InUse(100));
    EXPECT_TRUE(InUse(901));
    g_finished.clear();
    world.Game().state.dayCount = 11;
    RunDueRecordHandlers();
    // Record 100 is one day late by now and comes first by its number.
    EXPECT_EQ(g_finished, (std::vector<int>{100, 901}));
}

void EndingPass(SBushouBehaviorContext& context) { EndCurrentBushouBehavior(context); }

TEST_F(BushouBehaviorTest, AWorkEndedByTheDailyPassNeverReachesItsDueHandler) {
    HandlerSwap pass(g_BushouBehaviorPassHandlers, kMarket, &EndingPass);
    HandlerSwap due(g_BushouBehaviorDueHandlers, kMarket, &RecordingDue);
    // Due on the very day both walks run, so only the order of the two calls below decides which
    // handler gets the action.
    world.AddAction(3, kMarket, 0, 6, {World::kLi, World::kXun});
    world.Game().state.dayCount = 6;
    RunRecordPassHandlers();
    RunDueRecordHandlers();
    EXPECT_TRUE(g_finished.empty());
    EXPECT_FALSE(InUse(3));
    EXPECT_EQ(world.Officer(World::kXun).behaviorId, -1);
}

TEST_F(BushouBehaviorTest, AKindWithoutHandlerIsPassedOverUntilDueAndThenEnded) {
    // No handler is swapped in for kind 5, so the walks meet the table's own entry.
    world.AddAction(4, 5, 0, 8, {World::kLi, World::kXun});
    world.Officer(World::kXun).workKind = 1;  // joined while it ran
    world.Game().state.dayCount = 7;
    RunRecordPassHandlers();
    RunDueRecordHandlers();
    EXPECT_TRUE(InUse(4)) << "not yet due";
    world.Game().state.dayCount = 8;
    RunDueRecordHandlers();
    EXPECT_FALSE(InUse(4)) << "a kind that only a save can hold does not stay for ever";
    EXPECT_EQ(world.Officer(World::kLi).behaviorId, -1);
    EXPECT_EQ(world.Officer(World::kXun).workKind, 0);
    // A kind read as a signed byte below zero is free to both walks.
    world.Game().bushouBehaviors[5].id = 5;
    // As a signed byte 200 is 200 - 256 = -56. The kind must still be 200 after the walk, since
    // ending it would have changed the record.
    world.Game().bushouBehaviors[5].kind = 200;
    RunDueRecordHandlers();
    EXPECT_EQ(world.Game().bushouBehaviors[5].kind, 200);
}

TEST_F(BushouBehaviorTest, EndingTakesEveryParticipantOutEvenWhenTheLinksDisagree) {
    // The leader is also listed in a second action and linked to that one.
    world.AddAction(10, kLesson, 0, 20, {World::kDian, World::kLi});
    world.AddAction(11, kMarket, 0, 20, {World::kXun, World::kDian});
    // The participants are written by hand so that Dian stands in the lists of both records, while
    // the next line links him to 11 alone.
    world.Game().bushouBehaviors[10].bushouId = {World::kDian, World::kLi, -1};
    world.Officer(World::kDian).behaviorId = 11;
    EndBushouBehavior(10);
    EXPECT_FALSE(InUse(10));
    EXPECT_TRUE(InUse(11));
    // Dian held place 1 of record 11. Ending record 10 clears that place, yet record 11 goes on
    // with Xun.
    EXPECT_EQ(world.Game().bushouBehaviors[11].GetBushouId(1), -1) << "he left the other action first";
    for (int officer : {World::kDian, World::kLi}) EXPECT_EQ(world.Officer(officer).behaviorId, -1) << officer;
    EndBushouBehavior(11);

    // A leader whose own record is empty can never leave: four tries, then the links are cut.
    constexpr int kGhost = 700;
    world.AddAction(12, kMarket, 0, 20, {World::kLi});
    CBushouBehavior& looping = world.Game().bushouBehaviors[12];
    looping.bushouId = {kGhost, World::kLi, -1};
    // An id of 0xFFFF marks the officer's record as empty, although his link still points to
    // action 12.
    world.Officer(kGhost).id = 0xFFFF;
    world.Officer(kGhost).behaviorId = 12;
    EndBushouBehavior(12);
    EXPECT_FALSE(InUse(12));
    EXPECT_EQ(looping.GetBushouId(0), -1);
    EXPECT_EQ(world.Officer(World::kLi).behaviorId, -1);
    EXPECT_EQ(world.Officer(kGhost).behaviorId, -1);
    // The id goes back in before TearDown tests the world for consistency.
    world.Officer(kGhost).id = kGhost;

    EndBushouBehavior(1000);
    EndBushouBehavior(-1);
    EndBushouBehavior(13);  // a free record: nothing happens
    EXPECT_FALSE(InUse(13));
}

TEST_F(BushouBehaviorTest, ThePassOfOneOfficersActionRunsOnlyForAnActionInUse) {
    int runs = 0;
    // A static pointer can be used in the lambda without a capture, which keeps it usable as a
    // plain handler.
    static int* counter = nullptr;
    counter = &runs;
    HandlerSwap pass(g_BushouBehaviorPassHandlers, kMarket, [](SBushouBehaviorContext& c) {
        ASSERT_NE(c.record, nullptr);
        ++*counter;
    });
    world.AddAction(6, kMarket, 0, 9, {World::kLi});
    RunBushouBehaviorPassHandlerByBushou(GetBushouBehaviorPassContext(), World::kLi);
    RunBushouBehaviorPassHandlerByBushou(GetBushouBehaviorPassContext(), World::kXun);  // has none
    RunBushouBehaviorPassHandlerByBushou(GetBushouBehaviorPassContext(), 1300);
    RunBushouBehaviorPassHandler(GetBushouBehaviorPassContext(), 1000);
    // Only the first call counts: the others name an officer without an action or numbers that
    // lead to no action in use.
    EXPECT_EQ(runs, 1);
    // The shared context must not keep pointing at a record once a run is over.
    EXPECT_EQ(GetBushouBehaviorPassContext().record, nullptr);
    EndBushouBehavior(6);
}

TEST_F(BushouBehaviorTest, MissionCountersAreRangeTestedAndCapped) {
    CBushou& o = world.Officer(World::kLi);
    o.missionValue = {-1, -1, -1, 0, 0, 0, 0, 0};
    AddBushouMissionProgress(&o, 2, 40);
    EXPECT_EQ(o.missionValue[0], 2);
    EXPECT_EQ(o.missionValue[1], 40) << "progress -1 is set to the amount";
    // 40 + 32760 = 32800 is past the signed 16-bit top, so the progress stops at 32767 instead of
    // wrapping to a negative number.
    AddBushouMissionProgress(&o, -5, 32760);
    EXPECT_EQ(o.missionValue[0], 2) << "a result below -1 is not stored";
    EXPECT_EQ(o.missionValue[1], 32767);
    SetBushouMissionCounters(&o, 1, 40000, 7);
    EXPECT_EQ(o.missionValue[0], 1);
    EXPECT_EQ(o.missionValue[1], 32767) << "a progress above 32767 is not stored";
    EXPECT_EQ(o.missionValue[2], 7);
    // The top value 32767 is itself within the range and is stored.
    SetBushouMissionCounters(&o, 1, 3, 32767);
    EXPECT_EQ(o.missionValue[2], 32767);
    // A null officer is accepted; the check is simply that the call returns.
    AddBushouMissionProgress(nullptr, 1, 1);
}

}  // namespace
