// Where the story fields of the game live in the state block. The story events write them and
// the game saves them with the "Game" section; the block keeps them in its general fields, so
// this file is the one place that says which field is which. The save layout is untouched.
//
//   story set A       scenarioFlagBits (100 bits, bit N of byte N / 8); the rules read them as
//                     the scenario flags
//   story set B       eventFlagBits (100 bits)
//   story set C       commandLockBits (100 bits): set bit N locks the player's command N
//   story value       eventWord (the task window's limit)
//   story texts A, B  eventBlockA, eventBlockB (160 bytes each, the task window's two lines)
//   story switch      stepByte[0], the event's decisive battle: set, the player's army fights
//                     without being asked, and losing the player's main camp ends the game
//   scheduled-action change flag
//                     miscBytes[14] (set when a story event changed an officer's scheduled action)
//   command-enable set
//                     turnCounterA (100 bits): a command of the command windows is offered
//                     while every bit of its group is set
//   computer-force set
//                     turnCounterB (100 bits), read by the computer forces' planners
//   scenario switches miscBytes[15-16] (13 bits, little-endian)
//   game switches 0-2 miscBytes[17-19]: 0 holds the map focus off a new battlefield, 1 holds
//                     back the merit ranking, 2 skips a prompt rule of the player's officer
//   companion officer specialOfficerId
//   officer-action copy
//                     kind miscBytes[4], second byte miscBytes[5], place miscWords[3],
//                     item miscWords[4], officer miscBytes[6-7], second officer
//                     miscBytes[8-9], required money miscBytes[10-13] (little-endian)
//   battle guidance   miscBytes[20]: bit 0x2 asks for the guided battle of hero-story scenario 53,
//                     bit 0x4 switches it off
//   chain talk seen   miscBytes[21]: the battle talk along the chain of command has been held
//   no withdrawal     miscBytes[22]: set, the player may not end a battle by withdrawing
#pragma once

#include <cstdint>
#include <span>

struct GameStateBlock;

inline constexpr int kStorySetBits = 100;
inline constexpr int kStoryTextBytes = 160;
inline constexpr int kStoryCommandEnableSet = 3;
inline constexpr int kStoryForceSet = 4;

// The story sets by letter (0 A, 1 B, 2 C), then the command-enable set (3) and the
// computer-force set (4); bit N below 100. A bit or set out of range
// reads as clear and is never written.
[[nodiscard]] bool TestStoryBit(const GameStateBlock& s, int set, int bit);
void SetStoryBit(GameStateBlock& s, int set, int bit, bool on);

[[nodiscard]] int GetStoryValue(const GameStateBlock& s);
// Stored only when 0..65535.
void SetStoryValue(GameStateBlock& s, int value);
[[nodiscard]] bool GetStorySwitch(const GameStateBlock& s);
void SetStorySwitch(GameStateBlock& s, bool on);
// Story text 0 (A) or 1 (B), 160 bytes; empty for another index.
[[nodiscard]] std::span<std::uint8_t> StoryText(GameStateBlock& s, int which);

// The copy of an officer-action request that the game keeps for the story events. Ids are kept
// as stored (16-bit, 0xFFFF none); readers test them against their own ranges.
struct SOfficerActionCopy {
    std::uint8_t kind = 0;
    std::uint8_t second = 0;
    std::uint16_t place = 0;
    std::uint16_t officer = 0;
    std::uint16_t secondOfficer = 0;
    std::uint32_t money = 0;
    std::uint16_t item = 0;
};
void SetScheduledActionChanged(GameStateBlock& s);
[[nodiscard]] bool IsScheduledActionChanged(const GameStateBlock& s);

[[nodiscard]] SOfficerActionCopy GetOfficerActionCopy(const GameStateBlock& s);
void SetOfficerActionCopy(GameStateBlock& s, const SOfficerActionCopy& copy);

// Scenario switch N (0-12); another N reads clear and is never written.
[[nodiscard]] bool TestScenarioSwitch(const GameStateBlock& s, int bit);
void SetScenarioSwitch(GameStateBlock& s, int bit, bool on);
// Game switch byte n (0-2); 0 for another n.
[[nodiscard]] int GetGameSwitch(const GameStateBlock& s, int n);
void SetGameSwitch(GameStateBlock& s, int n, int value);

// The battle guidance byte and the chain-of-command talk's seen flag.
[[nodiscard]] int GetBattleGuidance(const GameStateBlock& s);
void SetBattleGuidance(GameStateBlock& s, int flags);
[[nodiscard]] bool IsChainTalkSeen(const GameStateBlock& s);
void SetChainTalkSeen(GameStateBlock& s, bool seen);
// The no-withdrawal flag: while set, the battle's end-battle button is greyed.
[[nodiscard]] bool IsNoWithdrawal(const GameStateBlock& s);
void SetNoWithdrawal(GameStateBlock& s, bool on);
