/*
 * Gives the command drivers their common parts: lock bits, refusal texts, the hiding and showing
 * of the main-screen layers, and the choice of who speaks to the player. Locks live as single bits
 * in the game state, so a change made by SetCommandLock is seen by the next availability check.
 * CCommandRun pairs each hide with one show, through Finish or the destructor, and both paths
 * raise g_CommandExecuted and update the shared layer counts. Message functions expect the caller
 * to have filled the message arguments beforehand.
 */
#include "command/command_frame.h"

#include <cstdint>
#include <tuple>

#include "app/call_log.h"
#include "app/frame_services.h"
#include "command/command_trace.h"
#include "command/main_screen_layers.h"
#include "screens/commands/command_state.h"
#include "data/game.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_values.h"
#include "rules/command_state.h"
#include "rules/ninmujou_posts.h"
#include "rules/player.h"
#include "rules/map_result.h"
#include "rules/record_ids.h"
#include "screens/strategy_screen.h"
#include "sound/sound_entry.h"
#include "text/big5_text.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

constexpr int kMsgLocked = 12528;
constexpr int kMsgNoOrders = 10530;
constexpr int kMsgNoLetter = 10529;
constexpr int kLocationInCity = 1;

// Running totals across all runs until reset; hides ahead of shows means that a run still has the
// layers hidden.
SCommandLayerCounts g_layerCounts;

// The lock table is sorted and every lock falls in the record's lock bytes.
constexpr bool LockTableFits() {
    // Evaluated by the static_assert below, so a bad table entry stops the build. Strictly rising
    // locks also rule out duplicates. The highest entry, 58, falls in byte 7, so the array needs
    // at least 8 bytes.
    const std::size_t bytes = std::tuple_size_v<decltype(GameStateBlock{}.commandLockBits)>;
    for (std::size_t i = 0; i < kCommandLocks.size(); ++i) {
        if (static_cast<std::size_t>(CommandLockByte(kCommandLocks[i].lock)) >= bytes) return false;
        if (i > 0 && kCommandLocks[i - 1].lock >= kCommandLocks[i].lock) return false;
    }
    return true;
}
static_assert(LockTableFits());

}  // namespace

int FindCommandLockOfSubCommand(int subCommand) {
    // Table entries may use -1 for a command without a menu entry; returning early keeps a
    // negative argument from matching one of those.
    if (subCommand < 0) return -1;
    for (const SCommandLock& entry : kCommandLocks)
        if (entry.subCommand == subCommand) return entry.lock;
    return -1;
}

bool IsCommandLockSet(int lock) {
    // A negative lock means that nothing bars the command, so the -1 from
    // FindCommandLockOfSubCommand can be passed straight in.
    if (lock < 0) return false;
    return IsCommandLocked(CommandLockByte(lock), CommandLockBit(lock));
}

void SetCommandLock(int lock, bool on) {
    auto& bytes = GetGameData().state.commandLockBits;
    // A lock outside the array is ignored without a write. Lock 42, for example, is byte 5 and bit
    // 2, so its mask is 4 and the other seven locks in that byte keep their state.
    if (lock < 0 || static_cast<std::size_t>(CommandLockByte(lock)) >= bytes.size()) return;
    const auto mask = static_cast<std::uint8_t>(1u << CommandLockBit(lock));
    auto& byte = bytes[static_cast<std::size_t>(CommandLockByte(lock))];
    byte = static_cast<std::uint8_t>(on ? (byte | mask) : (byte & ~mask));
}

void SetCommandReason(char* reason, int messageId) {
    if (reason == nullptr) return;
    const char* text = messageId < 0 ? nullptr : GetMessage(static_cast<std::uint32_t>(messageId));
    // The limit of one less than the buffer size leaves the last byte for the terminator.
    CopyBig5Text(reason, kCommandReasonSize, text, kCommandReasonSize - 1);
}

bool CheckCommandFrame(char* reason, int lock, int officerId, unsigned tests) {
    // Emptied before any test, so a reason from an earlier check does not survive a success.
    if (reason != nullptr) reason[0] = '\0';
    int refusal = -1;
    // The first failing test decides the message. The lock is tested whatever the tests mask says;
    // the other two run only when their bit is set.
    if (IsCommandLockSet(lock))
        refusal = kMsgLocked;
    else if ((tests & kTestTakesOrders) != 0 && !IsBushouAvailableForOrders(officerId))
        refusal = kMsgNoOrders;
    else if ((tests & kTestHasLetter) != 0 && FindBushouNinmujou(officerId) < 0)
        refusal = kMsgNoLetter;
    if (refusal < 0) return true;
    SetCommandReason(reason, refusal);
    return false;
}

CCommandRun::~CCommandRun() {
    // Covers a run that returns early after hiding the layers. Unlike Finish it does not refresh
    // the main command bar.
    if (hid_ && !shown_) {
        ShowMainScreenLayers(true, false);
        g_CommandExecuted = 1;
        ++g_layerCounts.shows;
        TraceLine("Layers shown");
    }
}

void CCommandRun::HideLayers() {
    // The flag stays set for the life of the object, so calling this again does nothing, even
    // after Finish has shown the layers.
    if (hid_) return;
    hid_ = true;
    ShowMainScreenLayers(false, false);
    ++g_layerCounts.hides;
    TraceLine("Layers hidden");
}

void CCommandRun::Finish(bool refreshMap) {
    // A second Finish skips this part, and so does a run that hid nothing, but the command bar
    // below is still refreshed.
    if (hid_ && !shown_) {
        shown_ = true;
        ShowMainScreenLayers(true, false);
        // The office lays out its families again on its next pass.
        g_CommandExecuted = 1;
        ++g_layerCounts.shows;
        TraceLine("Layers shown");
    }
    if (refreshMap && CanShowResultOnMap()) GetStrategyWinMgr().m_MainCmdWin.Show(true);
}

SCommandLayerCounts GetCommandLayerCounts() { return g_layerCounts; }
void ResetCommandLayerCounts() { g_layerCounts = {}; }

int ChooseCommandEnvoy(int headId, int actorId, int chosenId) {
    const int player = GetPlayerBushouId();
    if (ReadRecordId(player, CBushou::kCount) < 0) return kMessengerBushou;
    const CBushou& officer = GetGameData().bushous[static_cast<std::size_t>(player)];
    const int home = ReadCityId(officer.cityId);
    // Home must be a valid city as well as match the present one, since two unreadable ids could
    // otherwise compare equal.
    const bool atHome =
        home >= 0 && ReadCityId(officer.presentCityId) == home && officer.locationKind == kLocationInCity;
    if (!atHome || headId < 0) return kMessengerBushou;
    return GetEnvoyBushouById(static_cast<std::uint32_t>(headId), home, actorId, chosenId);
}

int GetEnvoyVoiceKind(int envoyId) {
    // The two special ids are settled before the range test and before the id is used as an index
    // into the officers.
    if (envoyId == kEnvoyOutOfRange) return command_voice::kEnvoy970;
    if (envoyId == kMessengerBushou) return command_voice::kEnvoy971;
    if (ReadRecordId(envoyId, CBushou::kCount) < 0) return command_voice::kEnvoy970;
    const CBushou* officer = &GetGameData().bushous[static_cast<std::size_t>(envoyId)];
    if (IsBushouJuushin0(officer) || IsBushouJuushin1(officer) || IsBushouJuushin2(officer))
        return command_voice::kRetainerEnvoy;
    return command_voice::kInPerson;
}

void SayCommandMessage(int speaker, int messageId) {
    const char* text = messageId < 0 ? "" : GetMessage(static_cast<std::uint32_t>(messageId));
    TraceMessageSlots(messageId);
    GetMessageWin().ShowSpeakerMessage(speaker, text, 1, 0, 1);
}

void CloseCommandMessages() { GetMessageWin().CloseMessage(true); }

bool IsCommandPlayer(int officerId) {
    // Negative ids are turned away before the cast, which would make -1 a huge unsigned number.
    return officerId >= 0 && IsPlayerBushou(static_cast<std::uint32_t>(officerId));
}

void PausePlayerProposalsFrom(int officerId) {
    const CBushou* officer = FindBushou(officerId);
    if (officer == nullptr) return;
    constexpr int kPost12 = 12;
    constexpr int kPause = 90;
    const int post = ReadBushouPost(officer);
    int seat = -1;
    // Post 12 needs its own case because 12 % 4 is 0, which the second branch rejects. Posts 1, 5
    // and 9 give seat 0, posts 2, 6 and 10 seat 1, posts 3, 7 and 11 seat 2, while 4 and 8 give
    // none.
    if (post == kPost12) seat = 3;
    else if (post >= 1 && post <= 11 && post % 4 != 0) seat = post % 4 - 1;
    const int day = GetGameData().state.dayCount + kPause;
    // Day 65445 is the last on which a pause can be set, as adding 90 gives exactly 65535; later
    // the seat's stored day stays as it was.
    if (seat >= 0 && day <= 65535) SetPlayerNextLetterDay(seat, day);
}

void PlayCommandSe(int seId) {
    if (frame_services::IsQuitRequested()) return;
    PlaySe(seId);
}
