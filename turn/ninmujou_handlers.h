// The daily handlers of the mission letters, by letter kind.
#pragma once

#include <vector>

// Runs the daily handler of the letter's kind at once.
//
// Provisional until the letter handlers land: the call is only recorded.
void RunNinmujouHandler(int letterId);

// The letters whose handler ran, in order, for the tests; they may empty it.
[[nodiscard]] std::vector<int>& RanNinmujouHandlers();
