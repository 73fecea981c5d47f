// The scripted course of history: the steps in their order, and small worlds for its rules.
#include "rules/history_course.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/rules/test_world.h"

namespace zorel::test {
namespace {

// Pins the table row by row, because steps are identified by their position and their flags;
// inserting or moving one shows up here.
TEST(HistoryCourseTest, TheStepsInTheirOrder) {
    const std::vector<std::string> names = {"A", "B", "C", "D1", "D2", "D3", "D4", "D5",
                                            "D6", "D7", "D8", "E", "F", "G", "H", "I"};
    // Each pair is the flag that must be set and the flag that must be clear for a step to apply,
    // with -1 for no condition. Step B, {29, 31}, applies from the time flag 29 is set until flag
    // 31 is.
    const std::vector<std::pair<int, int>> flags = {{-1, 29}, {29, 31}, {31, 14}, {-1, 15}, {-1, 32}, {-1, 2},
                                                    {-1, 35}, {-1, 36}, {-1, 39}, {-1, 45}, {-1, 46}, {46, 23},
                                                    {-1, 49}, {14, 23}, {29, 45}, {46, 49}};
    const std::vector<int> deadlines = {191, 192, 193, 194, 195, 197, 201, 202};
    std::vector<int> seenDeadlines;
    // This must stop the test on a mismatch, since the loop uses the table's index on names and
    // flags as well.
    ASSERT_EQ(kHistoryCourse.size(), names.size());
    for (std::size_t n = 0; n < kHistoryCourse.size(); ++n) {
        EXPECT_EQ(kHistoryCourse[n].name, names[n]);
        EXPECT_EQ(kHistoryCourse[n].whenSet, flags[n].first) << names[n];
        EXPECT_EQ(kHistoryCourse[n].whenClear, flags[n].second) << names[n];
        // F is a deadline too, but its year 210 is checked on its own below, so the list holds
        // just the years of the other deadline steps.
        if (kHistoryCourse[n].test == CourseTest::Deadline && names[n] != "F")
            seenDeadlines.push_back(kHistoryCourse[n].fromYear);
    }
    EXPECT_EQ(seenDeadlines, deadlines);
    EXPECT_EQ(kHistoryCourse[12].fromYear, 210);
}

// Forces 29, 30, 5 and 1 ruled by officers 88, 452, 480 and 610; officer 333 serves force 29,
// 635 force 30 (force 5 in phase C), 586 force 5; the key officer 940 lives in a city of
// force 29 (force 5 in phase C); city 17 is held by no one.
struct CourseWorld {
    // Without it only the first three forces are built, which the cases on three rulers need.
    bool fourthForce = true;
    bool phaseC = false;
};

// Corps n, city 20 + n and the nth force belong together, so corps 0 stands for force 29 and corps
// 2 for force 5. No scenario flag is set here; that is left to each case.
void Build(TestWorld& world, const CourseWorld& shape) {
    const int forces[4] = {29, 30, 5, 1};
    const int rulers[4] = {88, 452, 480, 610};
    for (int n = 0; n < (shape.fourthForce ? 4 : 3); ++n) {
        world.AddForce(forces[n]);
        world.AddCorps(n, forces[n]);
        world.AddCity(20 + n, n);
        world.AddServing(rulers[n], n, 20 + n);
        world.MakeRuler(forces[n], rulers[n]);
    }
    world.AddServing(333, 0, 20);
    world.AddServing(635, shape.phaseC ? 2 : 1, shape.phaseC ? 22 : 21);
    world.AddServing(586, 2, 22);
    world.AddFree(940, shape.phaseC ? 22 : 20);
    world.AddCity(17, TestWorld::kNone);
    world.Game().state.specialOfficerId = 940;
    world.SetYear(188);
}

// Bits are added and none is cleared, so calls add up: flag 29 is bit 5 of byte 3, and a later
// call for 32 sets bit 0 of byte 4 beside it.
void SetFlags(TestWorld& world, std::initializer_list<int> flags) {
    for (int f : flags)
        world.Game().state.scenarioFlagBits[static_cast<std::size_t>(f / 8)] |= static_cast<std::uint8_t>(1 << (f % 8));
}

// Months count from 0 with 30 days each: month 0 is day 0, month 8 is day 240.
void SetDate(TestWorld& world, int year, int month) {
    world.SetYear(year);
    world.SetDay(month * 30);
}

TEST(HistoryCourseTest, TheRulesInOrder) {
    // Flags 29, 31, 14 and 15 put steps A, B, C and D1 behind, and 23 keeps E and G from applying.
    // In 192 flag 32 is then what decides, through step D2.
    const std::initializer_list<int> quietTo192 = {29, 31, 14, 15, 23};
    // Holds the closing flag of every step, so none applies and only the year can still end the
    // course.
    const std::initializer_list<int> every = {29, 31, 14, 15, 32, 2, 35, 36, 39, 45, 46, 49, 23};
    struct Case {
        const char* what;
        CourseWorld shape;
        std::function<void(TestWorld&)> setUp;
        std::uint8_t argument;
        bool want;
    } cases[] = {
        {"the course holds at its start", {}, [](TestWorld&) {}, 0, false},
        {"option 6 frees history", {}, [](TestWorld& w) { w.Game().state.option[6] = 1; }, 1, true},
        {"three rulers, argument 0", {false, false}, [](TestWorld&) {}, 0, true},
        {"three rulers, argument 1 goes on to the steps", {false, false}, [](TestWorld&) {}, 1, false},
        {"step A: the key officer lives in another force's city", {}, [](TestWorld& w) { (void)w.AddFree(940, 21); }, 0,
         true},
        {"step B: month 7 of year 189 keeps it", {},
         [](TestWorld& w) {
             SetFlags(w, {29});
             SetDate(w, 189, 7);
         },
         0, false},
        {"step B: month 8 of year 189 ends it", {},
         [](TestWorld& w) {
             SetFlags(w, {29});
             SetDate(w, 189, 8);
         },
         0, true},
        {"step B: officer 452 is the player's", {},
         [](TestWorld& w) {
             SetFlags(w, {29});
             w.SetPlayer(452);
         },
         0, true},
        {"flag 32 clear in 192", {},
         [&](TestWorld& w) {
             SetFlags(w, quietTo192);
             SetDate(w, 192, 0);
         },
         0, true},
        {"flag 32 set in 192", {},
         [&](TestWorld& w) {
             SetFlags(w, quietTo192);
             SetFlags(w, {32});
             SetDate(w, 192, 0);
         },
         0, false},
        {"phase C with city 17 unowned", {true, true},
         [](TestWorld& w) {
             // Flags 29 and 31 with 14 clear make step C the current one, and 190 is still before
             // the first deadline, 191.
             SetFlags(w, {29, 31});
             SetDate(w, 190, 0);
         },
         0, false},
        {"phase C with city 17 held by force 29", {true, true},
         [](TestWorld& w) {
             SetFlags(w, {29, 31});
             SetDate(w, 190, 0);
             // Corps 0 belongs to force 29, so this gives the city that Build left unowned to that
             // force.
             w.AddCity(17, 0);
         },
         0, true},
        {"every step done in 213", {},
         [&](TestWorld& w) {
             SetFlags(w, every);
             SetDate(w, 213, 11);
         },
         0, false},
        {"year 214 ends the course", {},
         [&](TestWorld& w) {
             SetFlags(w, every);
             SetDate(w, 214, 0);
         },
         0, true},
    };
    // Each case gets a world of its own, since flags and moves would otherwise carry over. The
    // setup runs after Build because it changes what Build placed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld world;
        Build(world, c.shape);
        c.setUp(world);
        EXPECT_EQ(HasHistoryDiverged(c.argument), c.want);
        EXPECT_TRUE(WorldIsConsistent(world.Game()));
    }
}

}  // namespace
}  // namespace zorel::test
