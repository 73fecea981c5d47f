// What every command driver shares: the command locks, the availability check with its reason
// text, the run around the modal dialog (the main-screen layers hidden at most once and shown
// again on every way out, the main command bar refreshed at the end) and the conversation
// between two officers.
#pragma once

#include <array>
#include <cstddef>

#include "rules/bushou_values.h"

// The caller-owned reason buffer of CanExecute.
inline constexpr std::size_t kCommandReasonSize = 64;

// One command lock: bit lock % 8 of lock byte lock / 8 of the game record bars one command;
// subCommand is the menu entry's id, -1 for a command reached from no sub-command menu.
struct SCommandLock {
    int lock;
    int subCommand;
};

namespace command_lock {
inline constexpr int kCommerce = 0;
inline constexpr int kFarming = 1;
inline constexpr int kCulture = 2;
inline constexpr int kSortie = 3;
inline constexpr int kTraining = 4;
inline constexpr int kPopularSupport = 5;
inline constexpr int kInvestigation = 6;
inline constexpr int kRecruiting = 7;
inline constexpr int kScouting = 8;
inline constexpr int kRumour = 9;
inline constexpr int kWinTowns = 11;
inline constexpr int kGoodwill = 12;
inline constexpr int kDemand = 13;
inline constexpr int kAlliance = 14;
inline constexpr int kBreakAgreement = 15;
inline constexpr int kReinforcement = 16;
inline constexpr int kTruce = 17;
inline constexpr int kAdviseSurrender = 18;
inline constexpr int kForceCouncil = 19;
inline constexpr int kCorpsCouncil = 20;
inline constexpr int kCityCouncil = 21;
inline constexpr int kCorpsFounding = 22;
inline constexpr int kCorpsReorganisation = 23;
inline constexpr int kViceroy = 24;
inline constexpr int kGovernor = 25;
inline constexpr int kSeniorRetainer = 26;
inline constexpr int kTransferOrder = 27;
inline constexpr int kTransferProposal = 28;
inline constexpr int kRanks = 29;
inline constexpr int kGrantTreasure = 30;
inline constexpr int kConfiscateTreasure = 31;
inline constexpr int kPunishment = 32;
inline constexpr int kBuyProvisions = 33;
inline constexpr int kSellProvisions = 34;
inline constexpr int kRedistribution = 35;
inline constexpr int kEvaluation = 36;
inline constexpr int kRelease = 37;
inline constexpr int kLeaveForce = 55;
inline constexpr int kAudience = 58;
}  // namespace command_lock

inline constexpr std::array<SCommandLock, 39> kCommandLocks = {{
    {0, 178},  {1, 179},  {2, 180},  {3, 181},  {4, 182},  {5, 183},  {6, 184},  {7, 185},
    {8, 186},  {9, 187},  {11, 188}, {12, 189}, {13, 190}, {14, 191}, {15, 192}, {16, 193},
    {17, 194}, {18, 195}, {19, 198}, {20, 199}, {21, 200}, {22, 201}, {23, 202}, {24, 203},
    {25, 204}, {26, 205}, {27, 206}, {28, 207}, {29, 208}, {30, 209}, {31, 210}, {32, 211},
    {33, 212}, {34, 213}, {35, 214}, {36, 196}, {37, 197}, {55, 244}, {58, 240},
}};

[[nodiscard]] constexpr int CommandLockByte(int lock) { return lock / 8; }
[[nodiscard]] constexpr int CommandLockBit(int lock) { return lock % 8; }
// The lock of a sub-command menu entry; -1 when none bars it.
[[nodiscard]] int FindCommandLockOfSubCommand(int subCommand);
[[nodiscard]] bool IsCommandLockSet(int lock);
// Set and cleared by the story events' commands.
void SetCommandLock(int lock, bool on);

// The reason buffer gets the message's text, cut at a character boundary to fit with its
// terminator. A null buffer is left alone.
void SetCommandReason(char* reason, int messageId);

// The officer tests that a driver's availability check makes, in their order.
enum ECommandFrameTest : unsigned {
    kTestNone = 0,
    kTestTakesOrders = 1,  // 10530: post 12 while carrying a mission letter
    kTestHasLetter = 2,    // 10529: no mission letter he could fill
};
// Steps 1-3 of every CanExecute: empties the reason, refuses a set lock with 12528, then the
// chosen officer tests. True when the driver's own tests may follow.
[[nodiscard]] bool CheckCommandFrame(char* reason, int lock, int officerId, unsigned tests);

// One Run of a driver. The layers are hidden at most once and shown again by Finish or, on any
// way out that forgot it, by the destructor.
class CCommandRun {
public:
    CCommandRun() = default;
    CCommandRun(const CCommandRun&) = delete;
    CCommandRun& operator=(const CCommandRun&) = delete;
    ~CCommandRun();

    void HideLayers();
    [[nodiscard]] bool HidLayers() const { return hid_; }
    // The common last steps: the layers shown again when this Run hid them, then the main command
    // bar shown again when the map screen may show the result (refreshMap).
    void Finish(bool refreshMap = true);

private:
    bool hid_ = false;
    bool shown_ = false;
};

// How often the drivers hid and showed the main-screen layers, for the conversation trace.
struct SCommandLayerCounts {
    int hides = 0;
    int shows = 0;
};
[[nodiscard]] SCommandLayerCounts GetCommandLayerCounts();
void ResetCommandLayerCounts();

// The conversation between two officers.
inline constexpr int kEnvoyOutOfRange = 970;
// The voice kinds of the conversations.
namespace command_voice {
inline constexpr int kInPerson = 120;
inline constexpr int kRetainerEnvoy = 121;
inline constexpr int kEnvoy970 = 101;
inline constexpr int kEnvoy971 = 113;
inline constexpr int kOrderBrought = 115;
inline constexpr int kAccepts = 117;
inline constexpr int kApproves = 128;
inline constexpr int kRefuses = 129;
}  // namespace command_voice
inline constexpr int kSeApproval = 8;
inline constexpr int kSeRefusal = 10;

// The envoy who carries words to the player's officer when the two cannot meet: 971, unless the
// player's officer is at home, when the head's envoy in his home city speaks.
[[nodiscard]] int ChooseCommandEnvoy(int headId, int actorId, int chosenId);
// The voice kind of an envoy: 101 for 970, 113 for 971, 121 for a key retainer, else 120.
[[nodiscard]] int GetEnvoyVoiceKind(int envoyId);
// A message with its slots already filled, shown with the officer as speaker.
void SayCommandMessage(int speaker, int messageId);
void CloseCommandMessages();
// The player's officer, by id (false for ids out of range).
[[nodiscard]] bool IsCommandPlayer(int officerId);
// The player as head refused the officer's proposal: proposals from that officer's post class
// (the first, second or third key-retainer seat, or post 12) pause for 90 days; nothing for
// another post, or when the day would pass 65535.
void PausePlayerProposalsFrom(int officerId);
// Sound effect 8 or 10 at full volume; nothing once quit has been requested.
void PlayCommandSe(int seId);
