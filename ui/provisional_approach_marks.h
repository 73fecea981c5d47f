// Stand-in until the message window draws the approach marks: the three marks that a recruiting
// message sets before it is shown. Until then the marks are kept here and the conversation trace
// records each setting ("Approach marks 0 1 0").
#pragma once

#include <array>

// Clears the three marks and sets the one of the approach (0-2; any other value sets none).
void SetMessageApproachMark(int approach);
void ClearMessageApproachMarks();
[[nodiscard]] std::array<int, 3> GetMessageApproachMarks();
