/*
 * Keeps three marks of 0 or 1, of which at most one is set because every setting clears them all
 * first, and gives them out as a copy.
 */
#include "ui/provisional_approach_marks.h"

#include <string>

#include "app/call_log.h"

namespace {

std::array<int, 3> g_marks{};

}  // namespace

void SetMessageApproachMark(int approach) {
    g_marks = {};
    if (approach >= 0 && approach < 3) g_marks[static_cast<std::size_t>(approach)] = 1;
    TraceLine("Approach marks " + std::to_string(g_marks[0]) + " " + std::to_string(g_marks[1]) + " " +
              std::to_string(g_marks[2]));
}

void ClearMessageApproachMarks() { g_marks = {}; }

std::array<int, 3> GetMessageApproachMarks() { return g_marks; }
