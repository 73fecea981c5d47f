// The mission letters' numbering by issuer, small queries on a letter, and the tables that grade
// and reward the end of a letter.
#pragma once

#include <vector>

class CBushou;
class CCity;
class CNinmujou;

// The letter of an issuer's slot 0-8: city c (0-59) c x 9 + slot, force f (0-59) 540 + f x 9 +
// slot, corps g (0-119) 1080 + g x 9 + slot; -1 for a bad issuer or slot.
[[nodiscard]] int GetCityNinmujouId(int cityId, int slot);
[[nodiscard]] int GetForceNinmujouId(int forceId, int slot);
[[nodiscard]] int GetGundanNinmujouId(int corpsId, int slot);

// The slots that hold an officer; 0 for null.
[[nodiscard]] int CountNinmujouBushou(const CNinmujou* letter);
// Whether one of its slots holds the player's officer; false for null.
[[nodiscard]] bool IsPlayerInNinmujou(const CNinmujou* letter);
// Whether the letter carries an army order (kinds 50-56); false for an id of 3160 or more.
[[nodiscard]] bool IsGunzeiOrderNinmujouById(int letterId);

// The cities the letter's lead officer's superior answers for: his home city for a city letter,
// his corps' cities for a corps letter, his force's cities for a force letter. Empty for an army
// order, a letter without a lead officer or a lead officer without a superior.
void ListNinmujouScopeCities(std::vector<CCity*>* out, const CNinmujou* letter);

// Stops the clock when the letter concerns the player's officer (a council letter when he is among
// its officers, an army order never, any other when he carries it), and asks the map screen, when
// it is up, to refresh and show its city information. Nothing for null, a kind above 59 or an army
// order's letter.
void PauseForPlayerNinmujou(const CNinmujou* letter);
void PauseForPlayerNinmujouById(int letterId);

// The reward grade of a letter of the kind ended with the result code (the officer's mission
// value 0); -1 when the pair earns no reward.
[[nodiscard]] int GetNinmujouRewardGrade(int kind, int resultCode);
// An entry of the merit factor table: kind 0-59, group 0-2, grade 0-3. Mode 3 marks an empty
// entry, whose factor is 0; out of range gives an empty entry.
struct NinmujouMeritFactor {
    int factor;
    int mode;
};
[[nodiscard]] NinmujouMeritFactor GetNinmujouMeritFactor(int kind, int group, int grade);
// The percent a reached goal of grade 0-4 adds to a positive reward (0, 10, 20, 30, 40); 0 for
// another grade.
[[nodiscard]] int GetNinmujouGoalGradeBonus(int grade);

// The officer's letter flags: achieved (set by the letter handlers when he reported the goal met;
// it keeps a late letter's reward whole) and assisted (set on the officers of a scheduled action
// the player's officer has joined).
[[nodiscard]] int GetBushouAchievedFlag(const CBushou& officer);
void SetBushouAchievedFlag(CBushou& officer, int flag);
[[nodiscard]] int GetBushouAssistedFlag(const CBushou& officer);

// Whether the player's officer may join the city work (kinds 0-4) by which the letter's holder
// carries it out: he can visit each of its officers (unless he holds it himself), none of them is
// assisted already, at least 10 days are left and at least 3 have passed since it began.
[[nodiscard]] bool CanPlayerJoinNinmujouAction(const CNinmujou* letter);

// Ends the officer's letter: the player's mission fund goes back to his home city (a shortfall of
// the purse costs renown), the reward when asked, the scheduled action he leads for it, the other
// members of a council group he leads, his slot (the letter and the issuer's slot freed when he
// was the last), and for an army order, unless keepUnit, his place in his unit.
void EndBushouNinmujou(CBushou* officer, bool showMessages, bool reward, bool keepUnit);
// Hands the letter to the officer as its holder after his present letter ends
// (EndBushouNinmujou, no reward); no letter only ends it.
void SetBushouNinmujou(CBushou* officer, int letterId, bool notice, bool flagA, bool flagB);
