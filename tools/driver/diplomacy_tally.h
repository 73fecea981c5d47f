// The driver's count of the forces' diplomacy while the clock runs: the envoys' letters that
// ended, their days on the road and those still on it at the end, and the agreements and
// favours between forces that came of it.
#pragma once

#include <array>
#include <cstdint>

#include "data/ninmujou.h"

// The kind of every letter as the hour left it, 0xFF for a record out of use.
using LetterKinds = std::array<std::uint8_t, CNinmujou::kCount>;

// Takes the state of the hour just run, with its letters' kinds as the driver's one walk over
// the letters read them; hour 0 also counts the envoys away from home.
void TallyDiplomacyHour(int hour, const LetterKinds& kinds);
// Prints the counts.
void PrintDiplomacyTally();
