// How a battle goes and ends: camps that fall and are repaired, armies that arrive while it runs
// and the review of the chain of command they bring, the end conditions with the winner and the
// end kind, the end announcement, morale regained from held camps, the camp alarm and the
// battle's ambience. Written into the battle records, where the battle mode and the map read the
// result. Main thread.
#pragma once

#include <cstdint>

// What the battle root keeps for the end of its battle; cleared with every battle prepared.
struct SWarEndState {
    // Forces the battle over.
    std::uint8_t over = 0;
    std::uint8_t announcing = 0;
    std::uint8_t resultAnnounced = 0;
    // The game-over sequence ran (once per battle).
    std::uint8_t gameOverRun = 0;
    // The unit (battle unit index) that broke a gate part and takes the camp; -1 none.
    int pendingCaptureUnit = -1;
    int ambienceHandle = 0;
    int alarmHandle = 0;
    std::uint8_t alarmPlaying = 0;
    // The battle screen shows a cut-in: the announcement waits for it.
    std::uint8_t cutInShowing = 0;

    void Clear() { *this = SWarEndState{}; }
};

// The tuning value by which a camp that was not hit for a while regains durability (per 3000
// ticks).
inline constexpr int kWarCampRepairRate = 100;

void CheckBattleEnd(SWarEndState& end);
[[nodiscard]] bool IsBattleOver(const SWarEndState& end);
[[nodiscard]] bool IsBattleDecided();
void AnnounceBattleEnd(SWarEndState& end);
void StepCamps(SWarEndState& end, unsigned elapsed);
// What a camp regains in a frame of e ticks that ends at battle time t, at rate k.
[[nodiscard]] int GetCampRepairAmount(int k, unsigned t, unsigned e);
// The arrivals of the battlefield join the battle; true when a command review ran to its end.
bool AdmitReinforcements();
// The command review after arrivals (battle unit indexes): hand-overs to the player, a new
// commander for the side and the battle talk; true when it ran to its end (the root's follow-up).
bool ReviewCommand(int side, const int* arrivals, int count);
[[nodiscard]] bool HasAlliedOpponents();
void StepBattleSounds(SWarEndState& end);
void RegenerateMorale(unsigned elapsed);
