/*
 * Changes officers' renown and runs the notices in which groups of officers turn to the player. A
 * renown change for the player's own officer makes the others weigh him anew. Each notice picks a
 * speaker, adds a history entry, may show text or a screen, and then rewrites the members' day
 * stamps in the player record. The speaker is chosen by those same stamps, so picking must come
 * before the rewriting. The timer queries read the stamps against today's day count.
 */
#include "rules/bushou_renown.h"

#include <algorithm>
#include <string>

#include "data/game.h"
#include "library/social/social_run.h"
#include "rules/address_forms.h"
#include "rules/bushou_identity.h"
#include "rules/bushou_intimacy.h"
#include "rules/bushou_proposals.h"
#include "rules/bushou_work.h"
#include "rules/history.h"
#include "rules/list_sort.h"
#include "rules/player.h"
#include "rules/achievement.h"
#include "rules/army_command.h"
#include "rules/butai_destroy.h"
#include "rules/butai_values.h"
#include "rules/random.h"
#include "rules/record_ids.h"
#include "text/column_orderings.h"
#include "text/message_manager.h"
#include "ui/system/message_win.h"

namespace {

// The largest value a 16-bit stamp can hold; it serves as the endless stamp and as the ceiling for
// dated ones.
constexpr int kStampForGood = 0xFFFF;
constexpr int kStampDays = 90;
constexpr int kUnlockNoticeD = 34;
constexpr int kUnlockNoticeC = 33;
constexpr int kScreenWordSent = 1;
constexpr int kScreenRelationBegins = 2;
constexpr int kReputeCodeMax = 4;

constexpr int kMsgWordSentEntry = 13228;
constexpr int kMsgWordSentText = 13229;  // 13229-13231 by renown
constexpr int kMsgRelationBegins = 13232;
constexpr int kMsgRelationBeginsEntry = 13233;
constexpr int kMsgRelationEnds = 13234;
constexpr int kMsgRelationEndsEntry = 13235;

int Today() { return GetGameData().GetDayCount(); }

// The player's stamp of an officer below 1000 (0 above), and its slot.
std::uint16_t* StampSlot(std::array<std::uint16_t, CPlayer::kOfficerSlots>& table, const CBushou* officer) {
    const int id = ReadOwnBushouId(officer);
    // An id past the table has no slot. Writers must test for null before storing, and Stamp reads
    // such an officer as 0.
    return id >= 0 && static_cast<std::size_t>(id) < table.size() ? &table[static_cast<std::size_t>(id)] : nullptr;
}
int Stamp(std::array<std::uint16_t, CPlayer::kOfficerSlots>& table, const CBushou* officer) {
    const std::uint16_t* slot = StampSlot(table, officer);
    return slot == nullptr ? 0 : *slot;
}

// For the player's officer: every officer in play weighs him anew.
void ReweighPlayerBushou(CBushou* officer) {
    // The check sits here so that the renown functions can call this for whichever officer they
    // changed.
    if (!IsPlayerBushouRecord(officer)) return;
    for (CBushou& other : GetGameData().bushous) {
        if (&other == officer) continue;
        const int post = ReadBushouPost(&other);
        // Officers in these four posts are left out, so their relation to the player's officer is
        // not updated by this pass.
        if (post == kPostWaiting || post == kPostNotAppeared || post == kPostDead || post == kPostState7) continue;
        UpdateBushouRelationEvents(&other, officer, false, 0, 0, false);
    }
}

void MarkOfficer(const CBushou* officer) {
    // The marks are packed eight officers to a byte: officer 19 is byte 2, bit 3. The id is
    // checked first because a negative one would give a bad shift.
    const int id = ReadOwnBushouId(officer);
    auto& marks = GetGameData().player.markedBushou;
    if (id >= 0 && static_cast<std::size_t>(id / 8) < marks.size())
        marks[static_cast<std::size_t>(id / 8)] = static_cast<std::uint8_t>(marks[static_cast<std::size_t>(id / 8)] | (1u << (id % 8)));
}

bool TimerActive(const CBushou* officer, std::array<std::uint16_t, CPlayer::kOfficerSlots>& table) {
    const CBushou* player = GetPlayerBushou();
    const int id = ReadOwnBushouId(officer);
    if (officer == nullptr || player == nullptr || officer == player || id < 0) return false;
    // The stamp is the first day on which the timer no longer runs: with stamp 100 it is active on
    // day 99 and over on day 100.
    if (Today() >= Stamp(table, officer)) return false;
    const int playerId = ReadOwnBushouId(player);
    // A grudge on either side silences the timer without clearing the stamp, so it counts again if
    // the grudge goes before the stamp runs out.
    return ReadBushouId(officer->linkedId4) != playerId && ReadBushouId(player->linkedId4) != id;
}

// These tests choose speakers and differ from TimerActive on the last day: a stamp equal to today
// is no longer active, yet it is not before today either.
bool StampDBeforeToday(const CBushou* officer) { return Stamp(GetGameData().player.dayStampD, officer) < Today(); }
bool StampCBeforeToday(const CBushou* officer) { return Stamp(GetGameData().player.dayStampC, officer) < Today(); }
bool StampCFromToday(const CBushou* officer) { return Stamp(GetGameData().player.dayStampC, officer) >= Today(); }

// The history entry of a notice, dated today at the speaker's home city.
void AddNoticeEntry(int speaker, int messageId, int size) {
    CMessageManager& m = GetMessageManager();
    // The message arguments are shared state, so they are cleared and set before the text is
    // fetched.
    m.ClearArgs();
    m.SetBushouArgs(speaker, GetPlayerBushouId(), -1, -1, -1);
    m.SetNumberArg(size, 0);
    const std::string text = GetMessage(static_cast<std::uint32_t>(messageId));
    int x = 0;
    int z = 0;
    const CBushou* officer = FindBushou(speaker);
    // The position stays 0, 0 when the speaker has no record.
    if (officer != nullptr) GetCityMapPosition(ReadCityId(officer->cityId), &x, &z);
    AddBushouJishouEntry(Today(), speaker, text.c_str(), x, z);
}

void SpeakNotice(int speaker, int messageId) {
    CMessageManager& m = GetMessageManager();
    m.ClearArgs();
    // The player goes in the third officer slot here but in the second for the history entry, so
    // the two kinds of message cannot share one argument setup.
    m.SetBushouArgs(speaker, -1, GetPlayerBushouId(), -1, -1);
    CMessageWin& win = GetMessageWin();
    win.ShowSpeakerMessage(speaker, GetMessage(static_cast<std::uint32_t>(messageId)));
    win.CloseMessage(true);
}

}  // namespace

void ChangeBushouRenown(CBushou* officer, int workKind, int a, int b, int c, int d, int index, int amount) {
    if (officer == nullptr) return;
    // A negative amount is a request to work the gain out, not a loss; use AddBushouRenown or
    // ChangeBushouRenownEachById to take renown away. The caller's index is replaced as well.
    if (amount < 0) {
        const WorkGain gain = GetWorkRenownGain(workKind, a, b, c, d);
        // The gain is scaled to a hundredth by whole-number division: 250 gives 2, and 99 gives 0.
        amount = gain.amount * 10 / 1000;
        index = gain.index;
    }
    // An index outside 0-2 changes no renown, but the weighing below still takes place.
    if (index >= 0 && index <= 2) {
        officer->AddRepute(index, amount);
        OnBushouReputeChanged(officer, amount, index);
    }
    ReweighPlayerBushou(officer);
}

void AddBushouRenown(CBushou* officer, int amount) {
    if (officer == nullptr) return;
    // OnBushouReputeChanged is not called on this path, unlike in the other renown changes.
    officer->AddRepute(0, amount);
    ReweighPlayerBushou(officer);
}

void ChangeBushouRenownById(std::uint32_t id, int workKind, int a, int c, int d, int index, int amount) {
    if (id < CBushou::kCount) ChangeBushouRenown(FindBushou(static_cast<int>(id)), workKind, a, -1, c, d, index, amount);
}

void ChangeBushouRenownEachById(std::uint32_t id, int amount) {
    CBushou* officer = id < CBushou::kCount ? FindBushou(static_cast<int>(id)) : nullptr;
    if (officer == nullptr) return;
    for (int index = 0; index < 3; ++index) {
        officer->AddRepute(index, amount);
        OnBushouReputeChanged(officer, amount, index);
    }
    // Done once after all three values, as the pass walks every officer.
    ReweighPlayerBushou(officer);
}

bool IsPlayerTimerActiveC(const CBushou* officer) { return TimerActive(officer, GetGameData().player.dayStampC); }
bool IsPlayerTimerActiveD(const CBushou* officer) { return TimerActive(officer, GetGameData().player.dayStampD); }
bool IsPlayerTimerActiveCById(std::uint32_t id) {
    return id < CBushou::kCount && IsPlayerTimerActiveC(FindBushou(static_cast<int>(id)));
}
bool IsPlayerTimerActiveDById(std::uint32_t id) {
    return id < CBushou::kCount && IsPlayerTimerActiveD(FindBushou(static_cast<int>(id)));
}

int PickNoticeSpeaker(const NoticeGroup& group, bool (*qualifies)(const CBushou*)) {
    std::vector<CBushou*> candidates;
    for (CBushou* member : group.members)
        if (member != nullptr && qualifies(member)) candidates.push_back(member);
    // The reference may itself be no valid officer, which is why the notices look the speaker up
    // before using him.
    if (candidates.empty()) return group.reference;
    if (candidates.size() > 1) {
        // The comparison takes its reference from a global, so the old value is put back for
        // whatever sort was relying on it.
        const int saved = g_BushouSortReference;
        g_BushouSortReference = group.reference;
        SortRecordList(candidates, CompareBushouForSuccession);
        g_BushouSortReference = saved;
    }
    return ReadOwnBushouId(candidates.front());
}

void PickNoticeBushou(const NoticeGroup& group, int kind, int index) {
    constexpr int kFactor[3] = {7, 10, 15};
    if (kind < 0 || kind > 2 || index < 0 || index > 2) return;
    const CBushou* player = GetPlayerBushou();
    if (player == nullptr) return;
    CGame& game = GetGameData();
    const int today = Today();
    std::vector<CBushou*> pool;
    if (group.allLiving) {
        for (std::uint16_t id : game.officerList)
            if (CBushou* officer = FindBushou(ReadBushouId(id))) pool.push_back(officer);
    } else {
        pool = group.members;
    }
    NoticeGroup drawn;
    drawn.reference = group.reference;
    drawn.showText = group.showText;
    for (CBushou* member : pool) {
        if (member == nullptr || member == player) continue;
        if (member->state != kBushouFree && member->state != kBushouServing) continue;
        if (GetBushouRelationLevel(member, player) < 2) continue;
        // ShowNoticeD sets the stamp to today + 90, so a member who sent word on day 100 holds 190
        // and is passed over for the rest of that day. On day 101 the limit is 191 and he can be
        // drawn again.
        if (Stamp(game.player.dayStampD, member) >= today + kStampDays) continue;
        const int code = member->reputeCode[static_cast<std::size_t>(index)];
        if (code > kReputeCodeMax) continue;
        const bool own = !group.allLiving ||
                         std::find(group.members.begin(), group.members.end(), member) != group.members.end();
        // Code 3 on a deed of kind 2 gives 3 * 15 = 45 for a member of the group and 45 / 2 = 22
        // for an outsider. Code 0 gives no chance at all.
        const int chance = std::min(100, code * kFactor[kind] / (own ? 1 : 2));
        // The roll is given both officers and the kind but not the renown index.
        if (SeededRandom(100, 1, ReadOwnBushouId(player), ReadOwnBushouId(member), kind, 0, 0) < chance)
            drawn.members.push_back(member);
    }
    if (!drawn.members.empty()) ShowNoticeD(drawn, index, true);
}

void ShowNoticeD(const NoticeGroup& group, int index, bool openScreen) {
    if (group.members.empty()) return;
    (void)SetPlayRecordUnlock(kUnlockNoticeD);
    // Must come before the stamps are rewritten below; afterwards no stamp would lie before today
    // and the choice would fall to the reference.
    const int speaker = PickNoticeSpeaker(group, StampDBeforeToday);
    if (FindBushou(speaker) != nullptr) {
        AddNoticeEntry(speaker, kMsgWordSentEntry, static_cast<int>(group.members.size()));
        if (openScreen) {
            OpenSocialWndOnBushou(speaker, kScreenWordSent);
            RunSocialWnd();
        }
        // The index picks one of three consecutive texts, so one outside 0-2 shows none.
        if (group.showText && index >= 0 && index <= 2) SpeakNotice(speaker, kMsgWordSentText + index);
    }
    // Capped because the slot is 16 bits wide; a later day would wrap round to a small number and
    // end the timer at once.
    const int later = std::min(Today() + kStampDays, kStampForGood);
    CPlayer& player = GetGameData().player;
    for (const CBushou* member : group.members) {
        // The larger value wins, so a stamp that already runs longer is not cut short. Stamps are
        // set even when no speaker was found.
        if (std::uint16_t* slot = StampSlot(player.dayStampD, member)) *slot = static_cast<std::uint16_t>(std::max<int>(*slot, later));
        MarkOfficer(member);
    }
}

void ShowNoticeCStart(const NoticeGroup& group, bool showText, bool openScreen) {
    if (group.members.empty()) return;
    (void)SetPlayRecordUnlock(kUnlockNoticeC);
    // Members whose stamp C has already run out are preferred, which has to be judged before all
    // of them get the endless stamp.
    const int speaker = PickNoticeSpeaker(group, StampCBeforeToday);
    if (FindBushou(speaker) != nullptr) {
        if (showText) SpeakNotice(speaker, kMsgRelationBegins);
        AddNoticeEntry(speaker, kMsgRelationBeginsEntry, static_cast<int>(group.members.size()));
        if (openScreen) {
            OpenSocialWndOnBushou(speaker, kScreenRelationBegins);
            RunSocialWnd();
        }
    }
    CPlayer& player = GetGameData().player;
    for (const CBushou* member : group.members) {
        if (std::uint16_t* slot = StampSlot(player.dayStampC, member)) *slot = kStampForGood;
        MarkOfficer(member);
    }
}

void ShowNoticeCEnd(const NoticeGroup& group, bool showText, int reference) {
    if (group.members.empty()) return;
    // The group is read-only and its own reference is not used here, so a copy carries the one
    // passed in.
    NoticeGroup withReference = group;
    withReference.reference = reference;
    // Looks for members whose relation still runs, so it has to come before the stamps are set to
    // 0.
    const int speaker = PickNoticeSpeaker(withReference, StampCFromToday);
    if (FindBushou(speaker) != nullptr) {
        if (showText) SpeakNotice(speaker, kMsgRelationEnds);
        AddNoticeEntry(speaker, kMsgRelationEndsEntry, static_cast<int>(group.members.size()));
    }
    CPlayer& player = GetGameData().player;
    for (const CBushou* member : group.members)
        if (std::uint16_t* slot = StampSlot(player.dayStampC, member)) *slot = 0;
}
