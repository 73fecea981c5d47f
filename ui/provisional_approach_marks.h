// Provisional: the message window's three approach marks, which a recruiting message sets before
// it is shown. Until the message window draws them the window keeps the marks and the
// conversation trace records each setting ("Approach marks 0 1 0").
#pragma once

#include <array>

// Clears the three marks and sets the one of the approach (0-2; any other value sets none).
void SetMessageApproachMark(int approach);
void ClearMessageApproachMarks();
[[nodiscard]] std::array<int, 3> GetMessageApproachMarks();
