// The scripted course of history: whether the running game has left it. The course is a row of
// story steps, each live while its story flags say it has begun and not ended, and each left
// when its deadline passes or an officer or city it needs is no longer where it should be.
#pragma once

#include <array>
#include <cstdint>

// What a live step tests: only its deadline year, or the officers and cities of steps A-G and
// of the steps that need officer 610 to rule.
enum class CourseTest : std::uint8_t { Deadline, StepA, StepB, StepC, StepE, StepG, Ruler610 };

// One step: live while story flag `whenSet` is set (-1: no such flag) and flag `whenClear` is
// clear; a deadline step is left from the year `fromYear` on.
struct CourseStep {
    const char* name;
    int whenSet;
    int whenClear;
    CourseTest test;
    int fromYear;
};

// The steps in the order they are tried.
inline constexpr std::array<CourseStep, 16> kHistoryCourse = {{
    {"A", -1, 29, CourseTest::StepA, 0},
    {"B", 29, 31, CourseTest::StepB, 0},
    {"C", 31, 14, CourseTest::StepC, 0},
    {"D1", -1, 15, CourseTest::Deadline, 191},
    {"D2", -1, 32, CourseTest::Deadline, 192},
    {"D3", -1, 2, CourseTest::Deadline, 193},
    {"D4", -1, 35, CourseTest::Deadline, 194},
    {"D5", -1, 36, CourseTest::Deadline, 195},
    {"D6", -1, 39, CourseTest::Deadline, 197},
    {"D7", -1, 45, CourseTest::Deadline, 201},
    {"D8", -1, 46, CourseTest::Deadline, 202},
    {"E", 46, 23, CourseTest::StepE, 0},
    {"F", -1, 49, CourseTest::Deadline, 210},
    {"G", 14, 23, CourseTest::StepG, 0},
    {"H", 29, 45, CourseTest::Ruler610, 0},
    {"I", 46, 49, CourseTest::Ruler610, 0},
}};

// True when the game has left the course: free history is chosen (option 6), three or fewer
// forces have a ruler (unless ignoreForceCount), a live step of the course has been left, or the
// year is 214 or later.
[[nodiscard]] bool HasHistoryDiverged(std::uint8_t ignoreForceCount);
