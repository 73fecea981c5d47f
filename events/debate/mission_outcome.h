// The amounts a diplomacy mission's negotiation measures itself against, by the letter's kind.
#pragma once

class CNinmujou;

// The amount a proposal of the kind must reach: 30 1000, 31 and 34 3000, 32 and 35 5000, 33
// 4000; 0 for any other kind (such a letter is no mission).
[[nodiscard]] int GetMissionAmount(int kind);
// 70 % of the amount.
[[nodiscard]] int GetMissionThreshold(int kind);
// The value is at least the threshold and below the amount of the letter's kind, and the kind is
// not 30 (goodwill is never debated). False without a letter.
[[nodiscard]] bool IsMissionValueNearAmount(int value, const CNinmujou* letter);
