/*
 * Records achievements, announces them one at a time and hands out their rewards.
 * SetPlayRecordUnlock sets an unlock flag and raises the one-time tips flag;
 * ShowPendingAchievement returns at once while that flag is down, and otherwise picks the lowest
 * achievement that is unlocked but not marked shown. The choice and its display style sit in
 * g_state, which GrantAchievementRewards and TellReward read, so rewards must be granted while the
 * achievement is still current. Unlock flags, shown marks and rewards are kept separately in the
 * play record, and a reward already held is skipped, so a repeated announcement grants nothing
 * twice.
 */
#include "rules/achievement.h"

#include <cstddef>

#include "app/call_log.h"
#include "app/field_operate.h"
#include "app/frame.h"
#include "app/frame_services.h"
#include "app/frame_stack.h"
#include "data/game.h"
#include "data/play_record.h"
#include "data/rule_hooks.h"
#include "data/system_data.h"
#include "rules/labels.h"
#include "rules/player.h"
#include "rules/record_ids.h"
#include "sound/sound_entry.h"
#include "text/message_manager.h"
#include "text/text_getters.h"
#include "text/text_tables.h"
#include "ui/system/message_win.h"
#include "ui/system/fade_filter.h"
#include "ui/system/one_report_win.h"

namespace {

// Where the achievements' own fields lie among the play record's byte blocks: reward entries
// 0-29 fill the first block after the extra-officer bytes; entries 30-34, their five new marks
// and the special flag open the next; the story-event seen flags are the hundred bytes after.
constexpr std::size_t kDerivedEntryAt = 0;
constexpr std::size_t kNewMarkAt = 5;
constexpr std::size_t kSpecialFlagAt = 10;

constexpr std::uint32_t kMsgAchieved = 13306;
constexpr std::uint32_t kMsgEntry = 13307;
constexpr std::uint32_t kMsgOfficer = 13308;
constexpr std::uint32_t kMsgSpecial = 13309;
constexpr int kSeAchieved = 7;
constexpr int kSeReward = 8;

constexpr int kFirstStoryEventText = 19193;
constexpr int kLastStoryEventText = 19253;
constexpr int kManyItems = 50;
constexpr int kManyMet = 50;
constexpr std::uint8_t kLastWorldKind = 3;

constexpr int kFirstRewardBushou = 850;
constexpr int kLastRewardBushou = 898;
constexpr int kSecondDuelBushou = 858;
constexpr int kDuelAchievement = 9;

using Reward = AchievementReward;
constexpr Reward Entries(int a, int b = -1) {
    return {RewardKind::Entries, {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b)}};
}
constexpr Reward Officer(int a, int b = -1) {
    return {RewardKind::Officers, {static_cast<std::int16_t>(a), static_cast<std::int16_t>(b)}};
}

// Each of the entries 0-29 stands in exactly one row, so no two achievements grant the same one;
// GrantReward would silently skip a duplicate.
constexpr std::array<Reward, kAchievementCount> kTable = {{
    {},                                       // 0: every other one
    Entries(28, 22),                          // 1: the six story scenarios completed
    Entries(2, 20),                           // 2: every story event seen
    Officer(851), Officer(850), Officer(865), Officer(866), Officer(896), Officer(898),  // 3-8
    Officer(857, 858),                        // 9: a hundred duels
    Officer(853),                             // 10: a hundred debates
    Officer(859),                             // 11: fifty items
    Entries(13),                              // 12: every hero scenario
    Officer(854), Officer(856), Officer(855), Officer(897),  // 13-16
    {RewardKind::SpecialFlag, {0, -1}},       // 17: a story scenario unified
    Entries(29), Entries(10), Entries(25), Entries(16), Entries(6), Entries(0), Entries(21),  // 18-24
    Entries(4), Entries(1), Entries(9), Entries(8), Entries(23), Entries(14), Entries(18),   // 25-31
    Entries(19), Entries(24), Entries(27), Entries(7), Entries(26), Entries(11), Entries(17), // 32-38
    Entries(5), Entries(3), Entries(12), Entries(15),                                        // 39-42
}};

// Entry d (30-34) appears when all of its entries are set (-1 ends a list; 33 asks the
// special flag instead).
constexpr std::array<std::array<std::int8_t, 3>, 5> kDerived = {{
    {21, 27, 3},
    {0, 1, 12},
    {14, 8, 26},
    {-1, -1, -1},
    {13, -1, -1},
}};
// Its row in kDerived is empty, which the plain list test would count as fulfilled, so this entry
// needs its own branch.
constexpr int kSpecialDerived = 33;

enum class NoticeStyle : std::uint8_t { MessageWindow, NoticeWindow };

// Whether a notice may be pending is the one-time tips flag the report window shares.
struct Announcer {
    // From 0 to 42 while an announcement is under way, which can last over several calls; -1 lets
    // the next call pick another.
    int current = -1;
    NoticeStyle style = NoticeStyle::MessageWindow;
    // While set, SetPlayRecordUnlock drops reports outright; they are not queued for later.
    bool held = false;
};
Announcer g_state;

CPlayRecord& Record() { return GetPlayRecord(); }

// Maps an entry to its byte across the two blocks: 29 gives recordBytesB[29], 30 gives
// recordBytesC[0] and 34 gives recordBytesC[4]. An entry outside 0-34 gives null, so code that
// writes through the result must check the range first.
std::uint8_t* EntryByte(int entry) {
    CPlayRecord& r = Record();
    if (entry < 0 || entry >= kRewardEntryCount) return nullptr;
    if (entry < kGrantedEntryCount) return &r.recordBytesB[static_cast<std::size_t>(entry)];
    return &r.recordBytesC[kDerivedEntryAt + static_cast<std::size_t>(entry - kGrantedEntryCount)];
}

bool IsQuitting() { return frame_services::IsQuitRequested(); }

bool NoticeWindowUsable() { return !IsQuitting() && StrategyLoopMode < kLoopLeave; }

bool AlwaysInMessageWindow(int n) { return n == 1 || (n >= 3 && n <= 8) || n == 12 || n == 17 || n == 20; }

void SetShown(int n) {
    if (n >= 0 && n < kAchievementCount) Record().secondFlags[static_cast<std::size_t>(n)] = 1;
}

// The reward's message, as a further notice line or in the message window.
void TellReward(std::uint32_t id) {
    const char* text = GetMessage(id);
    if (g_state.style == NoticeStyle::NoticeWindow) {
        // The reward is already recorded by now, so leaving here loses only its line.
        if (!NoticeWindowUsable()) return;
        if (COneReportWinBase* win = GetOneReportWin()) win->AddReport(text, 0);
        return;
    }
    if (!IsQuitting()) PlaySe(kSeReward);
    CMessageWin& win = GetMessageWin();
    win.ShowMessage(text);
    win.CloseMessage(true);
}

int CountPlayerItems(int playerId) {
    int count = 0;
    for (const CItem& item : GetGameData().items) {
        if (item.GetOwnerId() == playerId) ++count;
    }
    return count;
}

bool AllStoryEventsSeen() {
    // Text 19193 belongs to event 0 and 19253 to event 60. An event whose text is null or empty is
    // passed over, since it would otherwise have to be seen as well.
    for (int id = kFirstStoryEventText; id <= kLastStoryEventText; ++id) {
        const char* text = GetGameText(id);
        if (text != nullptr && text[0] != '\0' && !IsStoryEventSeen(id - kFirstStoryEventText)) return false;
    }
    return true;
}

bool ManyOfficersMetInTheWorld() {
    const CGame& game = GetGameData();
    const CPlayRecord& r = Record();
    int count = 0;
    for (std::size_t id = 0; id < CPlayRecord::kBushouCount; ++id) {
        if (game.bushous[id].kind <= kLastWorldKind && r.bushouFlag[id] != 0) ++count;
    }
    return count >= kManyMet;
}

// The records call these through their hooks; the rules install them as the library starts.
struct HookInstaller {
    // Runs during static initialisation through g_installer. The order between source files is not
    // fixed there, so another file's static initialiser must not count on these hooks being in
    // place.
    HookInstaller() {
        DataRuleHooks hooks;
        hooks.isKaoIdAvailable = &IsKaoIdAvailable;
        hooks.setPlayRecordUnlock = &SetPlayRecordUnlock;
        hooks.playerBushou = &GetPlayerBushou;
        InstallDataRuleHooks(hooks);
    }
};
HookInstaller g_installer;

}  // namespace

const std::array<AchievementReward, kAchievementCount>& GetAchievementTable() { return kTable; }

bool SetPlayRecordUnlock(int n) {
    if (g_state.held || n < 0 || n >= kAchievementCount) return false;
    CPlayRecord& r = Record();
    if (r.GetUnlocked(static_cast<unsigned>(n)) != 0) return true;
    (void)r.SetUnlocked(static_cast<unsigned>(n));
    // Without this, ShowPendingAchievement would return before it looks for the new unlock.
    OneTimeTipsFlag() = true;
    return false;
}

void SetPlayRecordHold(bool held) { g_state.held = held; }
bool IsPlayRecordHeld() { return g_state.held; }

void CheckPlayRecordUnlocks() {
    RecordCall("CheckPlayRecordUnlocks");
    if (AllStoryEventsSeen()) (void)SetPlayRecordUnlock(2);
    const int playerId = ReadOwnBushouId(GetPlayerBushou());
    // A negative id means no usable player officer; without the check, items whose owner reads as
    // the same negative number would be counted.
    if (playerId >= 0 && CountPlayerItems(playerId) >= kManyItems) (void)SetPlayRecordUnlock(11);
    if (ManyOfficersMetInTheWorld()) (void)SetPlayRecordUnlock(kManyOfficersMetUnlock);
}

int GetJissekiConditionKind(int n) {
    if (n <= 0 || n >= kAchievementCount) return -1;
    // The enum's numbers serve directly as the cases in GrantAchievementRewards and match the
    // kinds passed to GrantReward, so the three must stay in step.
    return static_cast<int>(kTable[static_cast<std::size_t>(n)].kind);
}

int GetJissekiConditionBushou(int n, int slot) {
    if (GetJissekiConditionKind(n) != static_cast<int>(RewardKind::Officers)) return -1;
    if (slot == 0) return kTable[static_cast<std::size_t>(n)].items[0];
    // The second slot is answered from a constant and only for achievement 9; a second officer
    // added to another table row would stay ungranted until this line is changed.
    return slot == 1 && n == kDuelAchievement ? kSecondDuelBushou : -1;
}

bool CanShowAchievementNotice() {
    const CFrame& frame = GetActiveFrame();
    // A finished fade can also have counter 0, so the direction is needed to tell a dark screen
    // from a clear one.
    return frame.state == 0 && frame.fade.counter == 0 && frame.fade.direction != CFade::kFadeOut;
}

void GrantAchievementRewards() {
    const int n = g_state.current;
    if (n < 0 || n >= kAchievementCount) return;
    const Reward& reward = kTable[static_cast<std::size_t>(n)];
    switch (GetJissekiConditionKind(n)) {
    case 0:
        for (const std::int16_t entry : reward.items) {
            if (entry >= 0 && entry < kGrantedEntryCount) GrantReward(entry, 0);
        }
        break;
    case 1:
        for (int slot = 0; slot < 2; ++slot) {
            const int officer = GetJissekiConditionBushou(n, slot);
            if (officer >= kFirstRewardBushou && officer <= kLastRewardBushou) GrantReward(officer, 1);
        }
        break;
    case 2:
        GrantReward(0, 2);
        break;
    default:
        break;
    }
}

void GrantReward(int item, int kind) {
    CMessageManager& m = GetMessageManager();
    CPlayRecord& r = Record();
    if (kind == 0) {
        // Checked before EntryByte is written through: the derived entries 30-34 are refused here
        // and come only from DeriveRewardEntries.
        if (item < 0 || item >= kGrantedEntryCount || IsRewardEntrySet(item)) return;
        *EntryByte(item) = 1;
        // This replaces the achievement title in slot 0, so the achieved message must have been
        // fetched before.
        m.SetStringArg(GetUnlockText31(item), 0);
        TellReward(kMsgEntry);
    } else if (kind == 1) {
        if (item < kFirstRewardBushou || item > kLastRewardBushou) return;
        const auto index = static_cast<unsigned>(item - CPlayRecord::kExtraBushouBase);
        if (r.IsExtraBushouUnlocked(index)) return;
        r.extraBushouFlag[index] = 1;
        m.SetBushouArg(item, 0);
        TellReward(kMsgOfficer);
    } else if (kind == 2) {
        if (IsSpecialRewardSet()) return;
        r.recordBytesC[kSpecialFlagAt] = 1;
        TellReward(kMsgSpecial);
    }
}

void DeriveRewardEntries() {
    CPlayRecord& r = Record();
    // The needed entries are all below 30, so one pass in any order is enough. Entry 30 wants 21,
    // 27 and 3, which achievements 24, 34 and 40 grant; once the last of those is granted, the
    // next call makes it appear.
    for (std::size_t d = 0; d < kDerived.size(); ++d) {
        const int entry = kGrantedEntryCount + static_cast<int>(d);
        bool all = true;
        if (entry == kSpecialDerived) {
            all = IsSpecialRewardSet();
        } else {
            for (const std::int8_t need : kDerived[d]) {
                if (need >= 0 && !IsRewardEntrySet(need)) all = false;
            }
        }
        if (!all || IsRewardEntrySet(entry)) continue;
        *EntryByte(entry) = 1;
        r.recordBytesC[kNewMarkAt + d] = 1;
    }
}

void ShowPendingAchievement() {
    if (!OneTimeTipsFlag()) return;
    CPlayRecord& r = Record();
    if (g_state.current >= 0) {
        COneReportWinBase* win = GetOneReportWin();
        if (g_state.style == NoticeStyle::NoticeWindow && win != nullptr) {
            // Rewards were granted when the line was added; only the shown mark waits for the line
            // to end. The next call then looks for another achievement.
            if (win->IsShowingLine()) return;
            SetShown(g_state.current);
            g_state.current = -1;
            return;
        }
        // Reached when a message-window announcement could not start earlier, or when the notice
        // window is gone; the same achievement is then tried again with its style chosen anew.
        if (!CanShowAchievementNotice()) return;
    } else {
        for (int n = 0; n < kAchievementCount; ++n) {
            if (r.GetUnlocked(static_cast<unsigned>(n)) != 0 && !IsAchievementShown(n)) {
                g_state.current = n;
                break;
            }
        }
        if (g_state.current < 0) {
            // Nothing is left, and lowering the flag spares the scan of all 43 until a new unlock
            // raises it.
            OneTimeTipsFlag() = false;
            return;
        }
    }
    const int n = g_state.current;
    g_state.style = !AlwaysInMessageWindow(n) && NoticeWindowUsable() ? NoticeStyle::NoticeWindow
                                                                      : NoticeStyle::MessageWindow;
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    m.SetStringArg(GetTipsTitle(n), 0);
    for (int slot = 1; slot <= 4; ++slot) m.SetStringArg("", slot);

    if (g_state.style == NoticeStyle::MessageWindow) {
        if (CanShowAchievementNotice()) {
            // Lowered while the message is up: the shown mark comes only later, so a nested call
            // would otherwise announce the same achievement again. It is raised afterwards so that
            // further unshown ones are found.
            OneTimeTipsFlag() = false;
            if (!IsQuitting()) PlaySe(kSeAchieved);
            CMessageWin& win = GetMessageWin();
            win.ShowMessage(GetMessage(kMsgAchieved));
            win.CloseMessage(true);
            GrantAchievementRewards();
            SetShown(n);
            g_state.current = -1;
            OneTimeTipsFlag() = true;
            (void)SaveSystemData(false);
        }
        // Runs even when the screen could not take the message and the achievement stays current
        // for the next call.
        DeriveRewardEntries();
        return;
    }
    if (COneReportWinBase* win = GetOneReportWin()) win->AddReport(GetMessage(kMsgAchieved), 0);
    GrantAchievementRewards();
    DeriveRewardEntries();
}

bool IsRewardEntrySet(int entry) {
    const std::uint8_t* byte = EntryByte(entry);
    return byte != nullptr && *byte != 0;
}

bool IsRewardEntryNew(int entry) {
    if (entry < kGrantedEntryCount || entry >= kRewardEntryCount) return false;
    return Record().recordBytesC[kNewMarkAt + static_cast<std::size_t>(entry - kGrantedEntryCount)] != 0;
}

bool IsSpecialRewardSet() { return Record().recordBytesC[kSpecialFlagAt] != 0; }

bool IsStoryEventSeen(int event) {
    return event >= 0 && event < 100 && Record().recordBytesD[static_cast<std::size_t>(event)] != 0;
}

void MarkStoryEventSeen(int event) {
    if (event >= 0 && event < 100) Record().recordBytesD[static_cast<std::size_t>(event)] = 1;
}

bool IsAchievementShown(int n) {
    return n >= 0 && n < kAchievementCount && Record().secondFlags[static_cast<std::size_t>(n)] != 0;
}

void ResetAchievementAnnouncer() {
    // Also clears the hold flag. Unlocks not yet shown stay in the record but wait until the tips
    // flag is raised again.
    g_state = Announcer();
    OneTimeTipsFlag() = false;
}

int GetAnnouncedAchievement() { return g_state.current; }

bool AreManyOfficersMet() { return ManyOfficersMetInTheWorld(); }
