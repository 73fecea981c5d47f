/*
 * Gives the story fields names and bounds over the general arrays of the game state block. Nothing
 * is held here: each call reads or writes the block it is given. The bit sets go through one
 * selector, and values wider than a byte inside miscBytes go through a little-endian pair of
 * helpers, so the stored bytes do not depend on the processor.
 */
#include "data/story_fields.h"

#include <array>
#include <cstddef>

#include "data/game.h"

namespace {

constexpr std::size_t kCopyKindByte = 4;
constexpr std::size_t kCopySecondByte = 5;
constexpr std::size_t kCopyOfficerByte = 6;
constexpr std::size_t kCopySecondOfficerByte = 8;
constexpr std::size_t kCopyMoneyByte = 10;
// The place and item count in elements of miscWords, unlike the neighbouring positions, which
// count in miscBytes; the two ranges therefore do not collide.
constexpr std::size_t kCopyPlaceWord = 3;
constexpr std::size_t kCopyItemWord = 4;
constexpr std::size_t kStorySwitchByte = 0;
constexpr std::size_t kActionChangedByte = 14;
constexpr std::size_t kScenarioSwitchByte = 15;
constexpr std::size_t kBattleGuidanceByte = 20;
constexpr std::size_t kChainTalkByte = 21;
constexpr std::size_t kNoWithdrawalByte = 22;
constexpr std::size_t kGameSwitchByte = 17;
constexpr int kScenarioSwitchBits = 13;
constexpr int kGameSwitches = 3;

// Block is deduced as const or not, so one switch serves both the reader and the writer, and a
// const block yields a pointer to const. The return type makes all five fields share one array
// type.
template <typename Block>
auto StorySet(Block& s, int set) -> decltype(&s.scenarioFlagBits) {
    switch (set) {
        case 0: return &s.scenarioFlagBits;
        case 1: return &s.eventFlagBits;
        case 2: return &s.commandLockBits;
        case kStoryCommandEnableSet: return &s.turnCounterA;
        case kStoryForceSet: return &s.turnCounterB;
        default: return nullptr;
    }
}

// Goes from the highest byte down, so the bytes 0x34, 0x12 give 0x1234. The position is not
// checked; callers pass the constants above and at most 4 bytes.
std::uint32_t ReadLe(const GameStateBlock& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | s.miscBytes[at + static_cast<std::size_t>(i)];
    return v;
}

void WriteLe(GameStateBlock& s, std::size_t at, int bytes, std::uint32_t v) {
    for (int i = 0; i < bytes; ++i) s.miscBytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

// Bit 99 is bit 3 of byte 12. The range test must precede the indexing, as the sets have no bounds
// of their own here.
bool TestStoryBit(const GameStateBlock& s, int set, int bit) {
    const auto* bits = StorySet(s, set);
    if (bits == nullptr || bit < 0 || bit >= kStorySetBits) return false;
    return ((*bits)[static_cast<std::size_t>(bit / 8)] >> (bit % 8) & 1) != 0;
}

void SetStoryBit(GameStateBlock& s, int set, int bit, bool on) {
    auto* bits = StorySet(s, set);
    if (bits == nullptr || bit < 0 || bit >= kStorySetBits) return;
    std::uint8_t& byte = (*bits)[static_cast<std::size_t>(bit / 8)];
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    byte = on ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
}

int GetStoryValue(const GameStateBlock& s) { return s.eventWord; }

// A value out of range leaves the old one in place; the cast alone would turn 65536 into 0.
void SetStoryValue(GameStateBlock& s, int value) {
    if (value >= 0 && value <= 0xFFFF) s.eventWord = static_cast<std::uint16_t>(value);
}

bool GetStorySwitch(const GameStateBlock& s) { return s.stepByte[kStorySwitchByte] != 0; }
void SetStorySwitch(GameStateBlock& s, bool on) { s.stepByte[kStorySwitchByte] = on ? 1 : 0; }

// The span is a view into the block: writing through it changes the game state, and it must not
// outlive the block.
std::span<std::uint8_t> StoryText(GameStateBlock& s, int which) {
    if (which == 0) return s.eventBlockA;
    if (which == 1) return s.eventBlockB;
    return {};
}

void SetScheduledActionChanged(GameStateBlock& s) { s.miscBytes[kActionChangedByte] = 1; }
bool IsScheduledActionChanged(const GameStateBlock& s) { return s.miscBytes[kActionChangedByte] != 0; }

// Must use the same positions and widths as SetOfficerActionCopy. The officers and the money are
// put together from single bytes, while place and item are whole words.
SOfficerActionCopy GetOfficerActionCopy(const GameStateBlock& s) {
    SOfficerActionCopy c;
    c.kind = s.miscBytes[kCopyKindByte];
    c.second = s.miscBytes[kCopySecondByte];
    c.place = s.miscWords[kCopyPlaceWord];
    c.item = s.miscWords[kCopyItemWord];
    c.officer = static_cast<std::uint16_t>(ReadLe(s, kCopyOfficerByte, 2));
    c.secondOfficer = static_cast<std::uint16_t>(ReadLe(s, kCopySecondOfficerByte, 2));
    c.money = ReadLe(s, kCopyMoneyByte, 4);
    return c;
}

void SetOfficerActionCopy(GameStateBlock& s, const SOfficerActionCopy& c) {
    s.miscBytes[kCopyKindByte] = c.kind;
    s.miscBytes[kCopySecondByte] = c.second;
    s.miscWords[kCopyPlaceWord] = c.place;
    s.miscWords[kCopyItemWord] = c.item;
    WriteLe(s, kCopyOfficerByte, 2, c.officer);
    WriteLe(s, kCopySecondOfficerByte, 2, c.secondOfficer);
    WriteLe(s, kCopyMoneyByte, 4, c.money);
}

bool TestScenarioSwitch(const GameStateBlock& s, int bit) {
    if (bit < 0 || bit >= kScenarioSwitchBits) return false;
    return (ReadLe(s, kScenarioSwitchByte, 2) >> bit & 1u) != 0;
}

// Both bytes are read, changed and written back together, so the other switches and the three
// spare high bits survive. Switch 10, for example, lands in bit 2 of miscBytes[16].
void SetScenarioSwitch(GameStateBlock& s, int bit, bool on) {
    if (bit < 0 || bit >= kScenarioSwitchBits) return;
    std::uint32_t v = ReadLe(s, kScenarioSwitchByte, 2);
    v = on ? (v | 1u << bit) : (v & ~(1u << bit));
    WriteLe(s, kScenarioSwitchByte, 2, v);
}

int GetGameSwitch(const GameStateBlock& s, int n) {
    return n >= 0 && n < kGameSwitches ? s.miscBytes[kGameSwitchByte + static_cast<std::size_t>(n)] : 0;
}

// Only the low byte of the value is kept, so 256 reads back as 0.
void SetGameSwitch(GameStateBlock& s, int n, int value) {
    if (n >= 0 && n < kGameSwitches)
        s.miscBytes[kGameSwitchByte + static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(value);
}

int GetBattleGuidance(const GameStateBlock& s) { return s.miscBytes[kBattleGuidanceByte]; }
void SetBattleGuidance(GameStateBlock& s, int flags) { s.miscBytes[kBattleGuidanceByte] = static_cast<std::uint8_t>(flags); }
bool IsChainTalkSeen(const GameStateBlock& s) { return s.miscBytes[kChainTalkByte] != 0; }
void SetChainTalkSeen(GameStateBlock& s, bool seen) { s.miscBytes[kChainTalkByte] = seen ? 1 : 0; }
bool IsNoWithdrawal(const GameStateBlock& s) { return s.miscBytes[kNoWithdrawalByte] != 0; }
void SetNoWithdrawal(GameStateBlock& s, bool on) { s.miscBytes[kNoWithdrawalByte] = on ? 1 : 0; }
